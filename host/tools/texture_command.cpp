#include "host/tools/texture_command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/runtime.h"
#include "host/tools/module_path.h"
#include "host/tools/noise_module_session.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/system_interface.h"

namespace yarbo::host {
namespace {

constexpr const char* kUsage =
  "usage: yarbo-host texture --out FILE [options]\n"
  "Fills a zeroed buffer of ROWS x ROW-PITCH bytes with the noise texture and writes its raw bytes to FILE.\n"
  "  --out FILE                        file to write (required)\n"
  "  --class NAME                      r18_compatibility (default) or future_version\n"
  "  --width TEXELS                    texels per row (default 256)\n"
  "  --data-mode N                     noise data mode (default 3: UInt32 permutation entries)\n"
  "  --row-pitch BYTES                 bytes per row (default: 16 x the longest row the fill writes,\n"
  "                                    at least 256 texels)\n"
  "  --rows N                          rows of the buffer (default: 4 per layer, at least 1, and every\n"
  "                                    fbm table's row)\n"
  "  --layer SEED:POWER                a noise layer, tables of 2^POWER entries (repeatable)\n"
  "  --fbm LACUNARITY:INCREMENT:SLOT   an fbm table in channel SLOT & 3 of row SLOT >> 2 (repeatable)\n"
  "Layers and fbm tables enter their sets in the order given.\n";

struct Options
{
  const char* out = nullptr;
  const char* className = "r18_compatibility";
  Int width = 256;
  UInt32 noiseDataMode = 3;
  std::optional<Int> rowPitch; // derived when not given
  std::optional<Int> rows;
  std::vector<NoiseLayerEntry> layers;
  std::vector<FbmTableEntry> fbmTables;
};

int UsageError(const char* what, const char* value)
{
  std::fprintf(stderr, "yarbo-host texture: %s%s%s\n(see yarbo-host texture --help)\n", what, value ? ": " : "",
               value ? value : "");
  return 2;
}

// Whole text as a signed integer; `end` receives the first character not consumed.
Bool ParseInt(const char* text, Int& value, const char** end = nullptr)
{
  errno = 0;
  char* stop = nullptr;
  const long long v = std::strtoll(text, &stop, 10);
  if (stop == text || errno != 0 || (!end && *stop != 0))
    return false;
  value = v;
  if (end)
    *end = stop;
  return true;
}

Bool ParseFloat(const char* text, Float32& value, const char** end)
{
  errno = 0;
  char* stop = nullptr;
  value = std::strtof(text, &stop);
  *end = stop;
  return stop != text && errno == 0;
}

Bool ParseLayer(const char* text, NoiseLayerEntry& layer)
{
  const char* rest = nullptr;
  Int seed = 0;
  if (!ParseInt(text, seed, &rest) || *rest != ':' || seed < 0 || seed > 0xffffffffll)
    return false;
  layer._seed = static_cast<UInt32>(seed);
  return ParseInt(rest + 1, layer._permutationTablePower);
}

Bool ParseFbm(const char* text, FbmTableEntry& table)
{
  const char* rest = nullptr;
  if (!ParseFloat(text, table._lacunarity, &rest) || *rest != ':')
    return false;
  if (!ParseFloat(rest + 1, table._fractalIncrement, &rest) || *rest != ':')
    return false;
  return ParseInt(rest + 1, table._slot);
}

// 0 when parsed; otherwise the exit status (also for --help, which exits 0 with -1 here).
int ParseOptions(int argc, char** argv, Options& options)
{
  for (int i = 1; i < argc; ++i)
  {
    const char* option = argv[i];
    if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0)
    {
      std::fputs(kUsage, stdout);
      return -1;
    }
    if (i + 1 >= argc)
      return UsageError("missing value of", option);
    const char* value = argv[++i];
    Int number = 0;
    if (std::strcmp(option, "--out") == 0)
      options.out = value;
    else if (std::strcmp(option, "--class") == 0)
    {
      if (std::strcmp(value, "r18_compatibility") != 0 && std::strcmp(value, "future_version") != 0)
        return UsageError("unknown class", value);
      options.className = value;
    }
    else if (std::strcmp(option, "--width") == 0 && ParseInt(value, number))
      options.width = number;
    else if (std::strcmp(option, "--data-mode") == 0 && ParseInt(value, number) && number >= 0 &&
             number <= 0xffffffffll)
      options.noiseDataMode = static_cast<UInt32>(number);
    else if (std::strcmp(option, "--row-pitch") == 0 && ParseInt(value, number))
      options.rowPitch = number;
    else if (std::strcmp(option, "--rows") == 0 && ParseInt(value, number) && number >= 1)
      options.rows = number;
    else if (std::strcmp(option, "--layer") == 0)
    {
      NoiseLayerEntry layer;
      if (!ParseLayer(value, layer))
        return UsageError("--layer takes SEED:POWER, not", value);
      options.layers.push_back(layer);
    }
    else if (std::strcmp(option, "--fbm") == 0)
    {
      FbmTableEntry table;
      if (!ParseFbm(value, table))
        return UsageError("--fbm takes LACUNARITY:INCREMENT:SLOT, not", value);
      options.fbmTables.push_back(table);
    }
    else
      return UsageError(std::strncmp(option, "--", 2) == 0 ? "bad option or value" : "unexpected argument", option);
  }
  if (!options.out)
    return UsageError("--out FILE is required", nullptr);
  return 0;
}

// The smallest pitch the fill accepts: 16 bytes for each texel of the longest row it writes.
Int DerivedRowPitch(const Options& options)
{
  Int texels = options.width > 256 ? options.width : 256;
  for (const NoiseLayerEntry& layer : options.layers)
  {
    if (layer._permutationTablePower < 0 || layer._permutationTablePower > 16)
      continue;
    const Int n = Int{1} << layer._permutationTablePower;
    const Int tiled = (options.width + n - 1) / n * n;
    texels = tiled > texels ? tiled : texels;
  }
  return texels * 16;
}

// Rows the fill may write: four per layer of the set, and the row of every fbm table.
Int NeededRows(const NoiseLayerSet& layers, const Options& options)
{
  Int rows = 4 * layers.GetCount();
  for (const FbmTableEntry& table : options.fbmTables)
    if (table._slot >= 0 && (table._slot >> 2) + 1 > rows)
      rows = (table._slot >> 2) + 1;
  return rows > 1 ? rows : 1;
}

constexpr Int kMaxBufferBytes = Int{1} << 32;

int Fail(const Error& error)
{
  std::string storage;
  const std::string_view message = ErrorMessageView(error, storage);
  const std::string_view kind = error.GetClassId().GetView();
  std::fprintf(stderr, "yarbo-host texture: %.*s\n", static_cast<int>(message.empty() ? kind.size() : message.size()),
               message.empty() ? kind.data() : message.data());
  return 1;
}

int Fill(const Options& options, const NoiseLayerSet& layers, const FbmTableSet& fbmTables, const char* modulePath)
{
  const Int rowPitch = options.rowPitch.value_or(DerivedRowPitch(options));
  const Int needed = NeededRows(layers, options);
  const Int rows = options.rows.value_or(needed);
  if (rows < needed)
  {
    std::fprintf(stderr, "yarbo-host texture: --rows %lld is too few: the fill writes %lld rows\n",
                 static_cast<long long>(rows), static_cast<long long>(needed));
    return 2;
  }
  if (rowPitch > kMaxBufferBytes / rows)
  {
    std::fprintf(stderr, "yarbo-host texture: %lld rows of %lld bytes are more than this tool fills\n",
                 static_cast<long long>(rows), static_cast<long long>(rowPitch));
    return 1;
  }
  // A pitch of 0 or less gets a buffer of one byte: the fill refuses such a pitch unwritten.
  const Int bytes = rowPitch > 0 ? rows * rowPitch : 1;
  void* texels = std::calloc(static_cast<size_t>(bytes), 1);
  if (!texels)
  {
    std::fprintf(stderr, "yarbo-host texture: out of memory for %lld bytes\n", static_cast<long long>(bytes));
    return 1;
  }
  NoiseModuleSession session;
  Result<void> r = session.Open(modulePath, options.className);
  if (r.IsOk())
    r = KaleidonNoiseInterface::ProgramFactoryInitNoiseData(session.GetNoise(), options.width, options.noiseDataMode,
                                                            rowPitch, layers, fbmTables, texels);
  Bool written = false;
  if (r.IsOk())
  {
    FILE* file = std::fopen(options.out, "wb");
    written = file && std::fwrite(texels, 1, static_cast<size_t>(bytes), file) == static_cast<size_t>(bytes);
    written = file && std::fclose(file) == 0 && written;
    if (!written)
      std::fprintf(stderr, "yarbo-host texture: cannot write %s: %s\n", options.out, std::strerror(errno));
  }
  std::free(texels);
  if (!r.IsOk())
    return Fail(r.GetError());
  return written ? 0 : 1;
}

} // namespace

int RunTextureCommand(int argc, char** argv, const char* modulePath)
{
  StartHostRuntime();
  Options options;
  if (const int status = ParseOptions(argc, argv, options); status != 0)
    return status < 0 ? 0 : status;
  NoiseLayerSet layers;
  FbmTableSet fbmTables;
  for (const NoiseLayerEntry& layer : options.layers)
    if (const auto r = layers.Insert(layer); !r.IsOk())
      return Fail(r.GetError());
  for (const FbmTableEntry& table : options.fbmTables)
    if (const auto r = fbmTables.Insert(table); !r.IsOk())
      return Fail(r.GetError());
  const int status = Fill(options, layers, fbmTables, modulePath);
  SystemInterface::SetCurrentError(Error());
  return status;
}

int RunTextureCommand(int argc, char** argv)
{
  return RunTextureCommand(argc, argv, DefaultModulePath().c_str());
}

} // namespace yarbo::host
