/*
 * Turns a command line into a noise texture file: it parses the options, gathers layers and fbm
 * tables into sets, works out a buffer large enough for the fill, lets the module's noise object
 * write into it and saves the raw bytes. Sizes are settled before the module is opened, so a
 * width, row count or pitch refused here costs no load. The output file is touched only after the
 * fill has succeeded. A status of 0 or more from the option reader ends the command, while -1 lets
 * it go on.
 */
#include "host/tools/texture_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime.h"
#include "host/tools/command_line.h"
#include "host/tools/module_path.h"
#include "host/tools/noise_module_session.h"
#include "host/tools/whole_file_write.h"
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
  "Layers and fbm tables enter their sets in the order given; a future_version layer of a POWER outside 0 to 16\n"
  "is skipped and takes no rows. Whole numbers are decimal, or hexadecimal after 0x; LACUNARITY and\n"
  "INCREMENT are finite decimal numbers.\n";

// What the command line asked for. The two text members are plain pointers that own nothing, and a
// null output path is how a missing --out is noticed. Pitch and rows stay empty unless given, so
// that an explicit pitch of 0 is not mistaken for an absent one.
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

// "A:B:C" split at its colons into exactly `count` fields.
Bool SplitFields(std::string_view text, std::string_view* fields, int count)
{
  // Each pass cuts one field off the front, and what remains becomes the last field. The final
  // search refuses surplus colons: "1:2:3" read as two fields leaves "2:3" and fails. Empty fields
  // pass here and are left to the number reader.
  for (int i = 0; i < count - 1; ++i)
  {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
      return false;
    fields[i] = text.substr(0, colon);
    text.remove_prefix(colon + 1);
  }
  fields[count - 1] = text;
  return text.find(':') == std::string_view::npos;
}

// A layer's fields, each read as a number of its type; false after a field's usage error.
Bool ReadLayer(CommandLine& line, std::string_view text, NoiseLayerEntry& layer)
{
  std::string_view fields[2];
  return SplitFields(text, fields, 2) && line.ReadNumber("--layer SEED", fields[0], layer._seed) &&
         line.ReadNumber("--layer POWER", fields[1], layer._permutationTablePower);
}

// An fbm table's fields; its factors are finite.
Bool ReadFbm(CommandLine& line, std::string_view text, FbmTableEntry& table)
{
  // Reading stops at the first field that fails. "2.0:0.5:5" gives lacunarity 2, increment 0.5 and
  // slot 5, which is channel 1 of row 1.
  std::string_view fields[3];
  return SplitFields(text, fields, 3) &&
         line.ReadNumber("--fbm LACUNARITY", fields[0], NonFinite::Refused, table._lacunarity) &&
         line.ReadNumber("--fbm INCREMENT", fields[1], NonFinite::Refused, table._fractalIncrement) &&
         line.ReadNumber("--fbm SLOT", fields[2], table._slot);
}

constexpr Int kMaxInt = std::numeric_limits<Int>::max();

// -1 when the command goes on, else its exit status: 0 after the usage went to stdout for --help,
// `kUsageStatus` after a usage error went to stderr.
int ReadOptions(int argc, char** argv, Options& options)
{
  CommandLine line("texture", argc, argv, stderr);
  Int number = 0;
  NoiseLayerEntry layer;
  FbmTableEntry table;
  while (line.Next())
  {
    if (line.TakeHelp() || line.TakePath("--out", "FILE", options.out) ||
        line.TakeChoice("--class", {"r18_compatibility", "future_version"}, options.className) ||
        line.Take("--width", options.width) || line.Take("--data-mode", options.noiseDataMode))
      continue;
    else if (line.Take("--row-pitch", number))
      options.rowPitch = number;
    else if (line.Take("--rows", number, 1, kMaxInt))
      options.rows = number;
    else if (line.TakeEach("--layer", "SEED:POWER", [&](const char* text) { return ReadLayer(line, text, layer); }))
      options.layers.push_back(layer);
    else if (line.TakeEach("--fbm", "LACUNARITY:INCREMENT:SLOT",
                           [&](const char* text) { return ReadFbm(line, text, table); }))
      options.fbmTables.push_back(table);
    else
      line.Reject();
  }
  // This comes before the check for --out, so that --help works without an output file.
  if (const int status = line.Finish(kUsage, stdout); status >= 0)
    return status;
  if (!options.out)
    return line.UsageError("--out FILE is required");
  return -1;
}

constexpr Int kTexelBytes = 16;

// A layer the fill writes: one whose table power is within 0 to 16. Others are refused by
// `r18_compatibility` and skipped by `future_version`, whose next layer takes their rows.
Bool IsWrittenLayer(const NoiseLayerEntry& layer)
{
  return layer._permutationTablePower >= 0 && layer._permutationTablePower <= 16;
}

// The bytes of the longest row the fill writes: 16 for each texel of at least 256, of `width`,
// and of `width` rounded up to whole tiles of each layer's table. None when they exceed an Int.
std::optional<Int> LongestRowBytes(const Options& options)
{
  // The floor of 256 texels also covers a width of 0 or less, for which the loop adds nothing;
  // such a width still reaches the fill.
  Int texels = options.width > 256 ? options.width : 256;
  for (const NoiseLayerEntry& layer : options.layers)
  {
    if (!IsWrittenLayer(layer) || options.width < 1)
      continue;
    // The power was checked above, so the shift is within range and n lies between 1 and 65536,
    // never a zero divisor.
    const Int n = Int{1} << layer._permutationTablePower;
    Int tiled = 0;
    // Rounds up by quotient and remainder, since adding n - 1 to the width first could itself
    // overflow. Width 300 with power 8 makes 1 + 1 tiles of 256, so 512 texels and a row of 8192
    // bytes.
    if (__builtin_mul_overflow(options.width / n + (options.width % n != 0 ? 1 : 0), n, &tiled))
      return std::nullopt;
    texels = tiled > texels ? tiled : texels;
  }
  Int bytes = 0;
  if (__builtin_mul_overflow(texels, kTexelBytes, &bytes))
    return std::nullopt;
  return bytes;
}

// Rows the fill may write: four per layer it writes, and the row of every fbm table.
Int NeededRows(const NoiseLayerSet& layers, const Options& options)
{
  // Layers are counted from the set that the fill receives, not from the options. Fbm tables share
  // the rows from row 0 on, so they raise the count only when a slot lies beyond it: two written
  // layers need 8 rows, and slot 37 in row 9 makes that 10. Negative slots ask for no row, and the
  // result is at least 1.
  Int rows = 0;
  for (const auto* node = layers.GetFirst(); node; node = layers.GetNext(node))
    rows += IsWrittenLayer(node->_key) ? 4 : 0;
  for (const FbmTableEntry& table : options.fbmTables)
    if (table._slot >= 0 && (table._slot >> 2) + 1 > rows)
      rows = (table._slot >> 2) + 1;
  return rows > 1 ? rows : 1;
}

constexpr Int kMaxBufferBytes = Int{1} << 32;

int Fail(const Error& error)
{
  return ReportError(stderr, "texture", error);
}

int Fill(const Options& options, const NoiseLayerSet& layers, const FbmTableSet& fbmTables, const char* modulePath)
{
  // Computed even when --row-pitch is given, so a width whose rows overflow is refused either way.
  const std::optional<Int> longestRow = LongestRowBytes(options);
  if (!longestRow)
  {
    ReportFailure(stderr, "texture",
                  "--width " + std::to_string(options.width) + " gives rows of more than " + std::to_string(kMaxInt) +
                    " bytes");
    return kUsageStatus;
  }
  const Int rowPitch = options.rowPitch.value_or(*longestRow);
  const Int needed = NeededRows(layers, options);
  const Int rows = options.rows.value_or(needed);
  if (rows < needed)
  {
    ReportFailure(stderr, "texture",
                  "--rows " + std::to_string(rows) + " is too few: the fill writes " + std::to_string(needed) +
                    " rows");
    return kUsageStatus;
  }
  // Dividing the cap avoids the overflow that multiplying rows by pitch could cause. The divisor
  // is at least 1, because rows is not below needed, which itself is at least 1. Past this check
  // the product for the buffer size cannot exceed the cap.
  if (rowPitch > kMaxBufferBytes / rows)
  {
    ReportFailure(stderr, "texture",
                  std::to_string(rows) + " rows of " + std::to_string(rowPitch) +
                    " bytes are more than 4 GiB, the most this tool fills");
    return kUsageStatus;
  }
  // A pitch of 0 or less gets a buffer of one byte: the fill refuses such a pitch unwritten.
  const Int bytes = rowPitch > 0 ? rows * rowPitch : 1;
  // Zeroed memory makes the bytes that the fill leaves alone come out as zeros in the file.
  void* texels = std::calloc(static_cast<size_t>(bytes), 1);
  if (!texels)
  {
    return ReportFailure(stderr, "texture", "out of memory for " + std::to_string(bytes) + " bytes");
  }
  NoiseModuleSession session;
  Result<void> r = session.Open(modulePath, options.className);
  // The session must stay open across this call, since the noise object comes from it. A failed
  // Open skips the fill and keeps its error in r for the report below.
  if (r.IsOk())
    r = KaleidonNoiseInterface::ProgramFactoryInitNoiseData(session.GetNoise(), options.width, options.noiseDataMode,
                                                            rowPitch, layers, fbmTables, texels);
  Bool written = false;
  if (r.IsOk())
  {
    // The whole buffer is written, including any padding between the texels and the pitch. A
    // failure is reported at once, because r holds only errors of the session and the fill.
    const int error = WriteWholeFile(options.out, texels, static_cast<size_t>(bytes));
    written = error == 0;
    if (!written)
      ReportFailure(stderr, "texture", "cannot write " + Printable(options.out) + ": " + std::strerror(error));
  }
  // Success and failure of the fill or the write all meet here, so the buffer is released once,
  // before r decides the status.
  std::free(texels);
  if (!r.IsOk())
    return ReportError(stderr, "texture", r.GetError(), {modulePath});
  return written ? 0 : 1;
}

} // namespace

int RunTextureCommand(int argc, char** argv, const char* modulePath)
{
  StartHostRuntime();
  Options options;
  if (const int status = ReadOptions(argc, argv, options); status >= 0)
    return status;
  // Insertion follows the order of the options, and a failed insertion ends the command before any
  // module is opened.
  NoiseLayerSet layers;
  FbmTableSet fbmTables;
  for (const NoiseLayerEntry& layer : options.layers)
    if (const auto r = layers.Insert(layer); !r.IsOk())
      return Fail(r.GetError());
  for (const FbmTableEntry& table : options.fbmTables)
    if (const auto r = fbmTables.Insert(table); !r.IsOk())
      return Fail(r.GetError());
  const int status = Fill(options, layers, fbmTables, modulePath);
  // Runs after Fill has returned, when its session and result are already destroyed, and replaces
  // whatever current error they left with a default one.
  SystemInterface::SetCurrentError(Error());
  return status;
}

int RunTextureCommand(int argc, char** argv)
{
  return RunTextureCommand(argc, argv, DefaultModulePath().c_str());
}

} // namespace yarbo::host
