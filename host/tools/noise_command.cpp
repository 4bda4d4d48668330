/*
 * Prints the GLSL call of one noise function followed by the code that the call needs. ReadOptions
 * turns the command line into an Options; RunOnModuleObject then loads the module, creates the
 * noise object and passes it to Generate, which asks it for the statement, the set of functions
 * and their code, in that order. Errors from Generate go through Report, and their status becomes
 * the command's.
 */
#include "host/tools/noise_command.h"

#include <string>
#include <string_view>

#include "host/runtime.h"
#include "host/tools/command_line.h"
#include "host/tools/module_object_command.h"
#include "host/tools/module_path.h"
#include "host/tools/noise_module_session.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/owned_id.h"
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
  "  --args TEXT       arguments of the call (default \"data, p\")\n"
  "Numbers are decimal, or hexadecimal after 0x.\n";

struct Options
{
  // Null until an operand is read. ReadOptions returns -1 with this set, so Generate and Report
  // use it without a check.
  const char* identifier = nullptr;
  UInt32 flags = 0;
  const char* className = "r18_compatibility";
  UInt32 noiseDataMode = 3;
  std::string_view target = "float value";
  std::string_view arguments = "data, p";
};

// -1 when the command goes on, else its exit status: 0 after the usage went to `out` for --help,
// `kUsageStatus` after a usage error went to `err`.
int ReadOptions(int argc, char** argv, Options& options, std::FILE* out, std::FILE* err)
{
  CommandLine line("noise", argc, argv, err);
  while (line.Next())
  {
    // The tests run left to right and stop at the first that takes the word, so the operand is
    // tried after the options, and a word that none takes is rejected.
    if (!line.TakeHelp() && !line.Take("--flags", options.flags) && !line.Take("--data-mode", options.noiseDataMode) &&
        !line.TakeChoice("--class", {"r18_compatibility", "future_version"}, options.className) &&
        !line.Take("--target", options.target) && !line.Take("--args", options.arguments) &&
        !line.TakeOperand("IDENTIFIER", options.identifier))
      line.Reject();
  }
  if (const int status = line.Finish(kUsage, out); status >= 0)
    return status;
  // Checked after Finish, so that --help works without an identifier.
  if (!options.identifier)
    return line.UsageError("no noise identifier given");
  return -1;
}

CString Text(std::string_view text)
{
  // A failed creation is not reported: the caller gets an empty CString in its place.
  Result<CString> r = CStringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE);
  return r.IsOk() ? r.GetValue() : CString();
}

// The error of a call that took the identifier, which its message may hold.
int Report(std::FILE* err, const Error& error, const Options& options)
{
  return ReportError(err, "noise", error, {options.identifier});
}

// The statement and the closure's code, written by `noise`.
int Generate(const ObjectHeader* noise, const Options& options, std::FILE* out, std::FILE* err)
{
  const Result<Id> madeId = MakeIdOfText(options.identifier, YARBO_HERE);
  if (!madeId.IsOk())
    return Report(err, madeId.GetError(), options);
  const Id noiseId = madeId.GetValue();
  // A copy that the call below can correct, as the options are const. The same variable then goes
  // to ProgramFactoryAddNoiseFunction, so the functions collected are for the variant that the
  // statement calls.
  UInt32 flags = options.flags;
  const Result<CString> statement = KaleidonNoiseInterface::ProgramFactoryAddNoiseCall(
    noise, noiseId, flags, Text(options.target), Text(options.arguments));
  if (!statement.IsOk())
    return Report(err, statement.GetError(), options);
  // The set, the statement and the code are locals of this function, so they are released when it
  // returns, before RunOnModuleObject's session unloads the module.
  NoiseFunctionSet set;
  if (const Result<void> r = KaleidonNoiseInterface::ProgramFactoryAddNoiseFunction(noise, set, noiseId, flags);
      !r.IsOk())
    return Report(err, r.GetError(), options);
  CString code;
  KaleidonNoiseInterface::ProgramFactoryAddNoiseCode(noise, set, options.noiseDataMode, code);
  // Both views borrow from the CStrings above and are written by length, without relying on a
  // terminating zero.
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
  if (const int status = ReadOptions(argc, argv, options, out, err); status >= 0)
    return status;
  // The string from NoiseClassId is a temporary that lives until this whole call has returned, so
  // the view taken of it stays valid while the session opens.
  return RunOnModuleObject("noise", err, modulePath, kNoiseClassRegistryId, NoiseClassId(options.className),
                           "noise class",
                           [&](const ObjectHeader* noise) { return Generate(noise, options, out, err); });
}

int RunNoiseCommand(int argc, char** argv)
{
  return RunNoiseCommand(argc, argv, stdout, stderr, DefaultModulePath().c_str());
}

} // namespace yarbo::host
