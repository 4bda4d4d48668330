#include "host/tools/noise_command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/errors/errors.h"
#include "host/runtime.h"
#include "host/tools/module_path.h"
#include "host/tools/noise_module_session.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/text_interface.h"

namespace yarbo::host {
namespace {

constexpr const char* kUsage =
  "usage: yarbo-host noise IDENTIFIER [options]\n"
  "Prints the GLSL statement that samples noise IDENTIFIER (e.g. net.yarbo.kaleidon.noise.turbulence4d), a blank\n"
  "line, and the declarations and definitions of every noise function the statement needs.\n"
  "  --flags N         KALEIDON_NOISE_FLAGS asked for: 1 ABSOLUTE, 2 REPEAT (default 0); corrected to the\n"
  "                    variants the identifier has before the code is written\n"
  "  --class NAME      r18_compatibility (default) or future_version\n"
  "  --data-mode N     noise data mode (default 3: the integer form; 1, 3 and 4 are integer, others float)\n"
  "  --target TEXT     left-hand side of the statement (default \"float value\")\n"
  "  --args TEXT       arguments of the call (default \"data, p\")\n";

struct Options
{
  const char* identifier = nullptr;
  UInt32 flags = 0;
  const char* className = "r18_compatibility";
  UInt32 noiseDataMode = 3;
  std::string_view target = "float value";
  std::string_view arguments = "data, p";
};

int UsageError(std::FILE* err, const char* what, const char* value)
{
  std::fprintf(err, "yarbo-host noise: %s%s%s\n(see yarbo-host noise --help)\n", what, value ? ": " : "",
               value ? value : "");
  return 2;
}

// A whole unsigned 32-bit number, decimal or 0x hexadecimal.
Bool ParseUInt32(const char* text, UInt32& value)
{
  if (*text == '-' || *text == '+' || *text == 0)
    return false;
  errno = 0;
  char* stop = nullptr;
  const unsigned long long v = std::strtoull(text, &stop, 0);
  if (*stop != 0 || errno != 0 || v > 0xffffffffull)
    return false;
  value = static_cast<UInt32>(v);
  return true;
}

// 0 when parsed, else the exit status of the usage error already reported; -1 for --help.
int ParseOptions(int argc, char** argv, Options& options, std::FILE* err)
{
  for (int i = 1; i < argc; ++i)
  {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h")
      return -1;
    if (!arg.starts_with("--"))
    {
      if (options.identifier)
        return UsageError(err, "more than one identifier", argv[i]);
      options.identifier = argv[i];
      continue;
    }
    if (i + 1 >= argc)
      return UsageError(err, "missing value of", argv[i]);
    const char* value = argv[++i];
    if (arg == "--flags")
    {
      if (!ParseUInt32(value, options.flags))
        return UsageError(err, "--flags needs a number from 0 to 4294967295", value);
    }
    else if (arg == "--data-mode")
    {
      if (!ParseUInt32(value, options.noiseDataMode))
        return UsageError(err, "--data-mode needs a number from 0 to 4294967295", value);
    }
    else if (arg == "--class")
    {
      if (std::strcmp(value, "r18_compatibility") != 0 && std::strcmp(value, "future_version") != 0)
        return UsageError(err, "--class is r18_compatibility or future_version", value);
      options.className = value;
    }
    else if (arg == "--target")
      options.target = value;
    else if (arg == "--args")
      options.arguments = value;
    else
      return UsageError(err, "unknown option", argv[i]);
  }
  if (!options.identifier)
    return UsageError(err, "no noise identifier given", nullptr);
  return 0;
}

CString Text(std::string_view text)
{
  Result<CString> r = CStringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE);
  return r.IsOk() ? r.GetValue() : CString();
}

int Report(std::FILE* err, const Error& error)
{
  std::string storage;
  const std::string_view message = ErrorMessageView(error, storage);
  std::fprintf(err, "yarbo-host noise: %s\n", message.empty() ? "failed" : std::string(message).c_str());
  return 1;
}

// The statement and the closure's code, written by `noise`.
int Generate(const ObjectHeader* noise, const Options& options, std::FILE* out, std::FILE* err)
{
  const Id noiseId = MakeId(options.identifier);
  UInt32 flags = options.flags;
  const Result<CString> statement = KaleidonNoiseInterface::ProgramFactoryAddNoiseCall(
    noise, noiseId, flags, Text(options.target), Text(options.arguments));
  if (!statement.IsOk())
    return Report(err, statement.GetError());
  NoiseFunctionSet set;
  if (const Result<void> r = KaleidonNoiseInterface::ProgramFactoryAddNoiseFunction(noise, set, noiseId, flags);
      !r.IsOk())
    return Report(err, r.GetError());
  CString code;
  KaleidonNoiseInterface::ProgramFactoryAddNoiseCode(noise, set, options.noiseDataMode, code);
  const std::string_view call = statement.GetValue().GetView();
  const std::string_view glsl = code.GetView();
  std::fwrite(call.data(), 1, call.size(), out);
  std::fputc('\n', out);
  std::fwrite(glsl.data(), 1, glsl.size(), out);
  return 0;
}

} // namespace

int RunNoiseCommand(int argc, char** argv, std::FILE* out, std::FILE* err, const char* modulePath)
{
  StartHostRuntime();
  Options options;
  if (const int status = ParseOptions(argc, argv, options, err); status != 0)
  {
    if (status > 0)
      return status;
    std::fputs(kUsage, out);
    return 0;
  }
  NoiseModuleSession session;
  if (const Result<void> opened = session.Open(modulePath, options.className); !opened.IsOk())
    return Report(err, opened.GetError());
  return Generate(session.GetNoise(), options, out, err);
}

int RunNoiseCommand(int argc, char** argv)
{
  return RunNoiseCommand(argc, argv, stdout, stderr, DefaultModulePath().c_str());
}

} // namespace yarbo::host
