#include "host/tools/spec_command.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "host/errors/errors.h"
#include "host/loader/loader.h"
#include "host/registry/registries.h"
#include "host/runtime.h"
#include "host/text/text.h"
#include "host/tools/command_line.h"
#include "host/tools/module_path.h"
#include "yarbo/kaleidon_specification.h"

namespace yarbo::host {
namespace {

constexpr const char* kUsage =
  "usage: yarbo-host spec [--flags N] [--data HEX | --data-file FILE]\n"
  "Builds a KaleidonSpecification through the module's data type, copies it, and prints its text, its hash\n"
  "(CRC-32C of the bytes) and whether the copy is equal: what a cache key made of it holds.\n"
  "  --flags N         KALEIDON_SPECIFICATION_INIT_FLAGS (decimal or 0x hexadecimal; default 0)\n"
  "  --data HEX        the bytes, two hexadecimal digits each (default: none)\n"
  "  --data-file FILE  the bytes of FILE, at most 256 MiB (a file, a pipe or a device)\n";

constexpr Id kSpecificationTypeId = MakeId("net.yarbo.kaleidon.kaleidonspecification");

struct Options
{
  UInt32 flags = 0;
  std::vector<UChar> data;
};

// Appends one byte for each pair of digits: "0aff" gives 0x0a and 0xff. An odd number of digits is
// refused before anything is appended, and an empty text gives no bytes and succeeds.
Bool ParseHex(std::string_view text, std::vector<UChar>& bytes)
{
  if (text.size() % 2 != 0)
    return false;
  for (std::size_t i = 0; i < text.size(); i += 2)
  {
    UChar byte = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
    // Both characters must be digits. In "0x0a" the first pair stops after its '0', so a 0x prefix
    // is refused.
    if (error != std::errc() || end != text.data() + i + 2)
      return false;
    bytes.push_back(byte);
  }
  return true;
}

// Closes the file it holds when it goes.
struct OpenFile
{
  int _fd;
  ~OpenFile()
  {
    if (_fd >= 0)
      close(_fd);
  }
};

// The most bytes `--data-file` reads: far more than a real specification holds, and few enough
// that the tool's copies of them fit in memory.
constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
constexpr const char* kMaxFileText = "256 MiB";

// What `ReadFile` returns for a file of more than `kMaxFileBytes` bytes.
constexpr int kFileTooLong = -1;

// Reads the bytes of `path` into `bytes` with calls that return their errors: a regular file
// into one buffer of its size, anything else (a pipe, a device) into one that doubles as the
// bytes come, up to one byte over the cap. 0 when the bytes were read, `kFileTooLong`, or the
// `errno` of the call that failed.
int ReadFile(const char* path, std::vector<UChar>& bytes)
{
  const OpenFile file{open(path, O_RDONLY | O_CLOEXEC)};
  if (file._fd < 0)
    return errno;
  struct stat status = {};
  const Bool regular = fstat(file._fd, &status) == 0 && S_ISREG(status.st_mode);
  if (regular && static_cast<std::size_t>(status.st_size) > kMaxFileBytes)
    return kFileTooLong;
  // One byte of room beyond a regular file's size, for the read that finds its end.
  bytes.resize(regular ? static_cast<std::size_t>(status.st_size) + 1 : std::size_t{1} << 16);
  std::size_t filled = 0;
  for (;;)
  {
    if (filled > kMaxFileBytes)
      return kFileTooLong;
    if (filled == bytes.size())
      bytes.resize(std::min(bytes.size() * 2, kMaxFileBytes + 1));
    const ssize_t n = read(file._fd, bytes.data() + filled, bytes.size() - filled);
    if (n == 0)
      break;
    if (n > 0)
      filled += static_cast<std::size_t>(n);
    else if (errno != EINTR)
      return errno;
  }
  bytes.resize(filled);
  return 0;
}

// -1 when the command goes on, else its exit status (help printed, or an error reported).
int ReadOptions(int argc, char** argv, Options& options, std::FILE* out, std::FILE* err)
{
  CommandLine line("spec", argc, argv, err);
  const char* file = nullptr;
  Bool hex = false;
  while (line.Next())
  {
    if (line.TakeHelp() || line.Take("--flags", options.flags) || line.TakePath("--data-file", "FILE", file))
      continue;
    // A second --data is refused by the rule of the bytes given once, as --data-file after it.
    if (line.TakeEach("--data", "two hexadecimal digits per byte",
                      [&](std::string_view text) { return ParseHex(text, options.data); }))
    {
      if (hex)
        line.UsageError("give the bytes once, with --data or --data-file");
      hex = true;
      continue;
    }
    line.Reject();
  }
  if (const int status = line.Finish(kUsage, out); status >= 0)
    return status;
  if (file)
  {
    if (hex)
      return line.UsageError("give the bytes once, with --data or --data-file");
    const int error = ReadFile(file, options.data);
    if (error == kFileTooLong)
    {
      ReportFailure(err, "spec", Printable(file) + " holds more than " + kMaxFileText + ", the most this tool reads");
      return kUsageStatus;
    }
    if (error != 0)
      return ReportFailure(err, "spec", "cannot read " + Printable(file) + ": " + std::strerror(error));
  }
  return -1;
}

// A value of the module's type, constructed and destructed through its record.
class SpecificationValue
{
public:
  // Index 0 and count 1 make the type's array operation work on the single member `_value`. The
  // type has to stay usable until the destructor has run.
  explicit SpecificationValue(DataType type) : _type(type) { _type->_operations._construct(_type, &_value, 0, 1); }
  ~SpecificationValue() { _type->_operations._destruct(_type, &_value, 0, 1); }
  // Not copyable, because a memberwise copy would bypass the type's own copy operation, and both
  // objects would then be destructed through the type. `CopyFrom` is the way to copy.
  SpecificationValue(const SpecificationValue&) = delete;
  SpecificationValue& operator=(const SpecificationValue&) = delete;
  KaleidonSpecification* Get() { return &_value; }

  // The operation reports through its first argument, so the result is created here and handed in
  // by address. The target must already be constructed, which the constructor sees to.
  Result<void> CopyFrom(const KaleidonSpecification& source)
  {
    Result<void> result;
    _type->_operations._copyFrom(&result, _type, &_value, 0, &source, 0, 1);
    return result;
  }

private:
  DataType _type;
  KaleidonSpecification _value;
};

// Bytes of the value whose text is made at a time: the tool holds the text of these only (four
// bytes a character), never the text of all.
constexpr Int kTextSliceBytes = Int{1} << 16;

// Writes the text of `value` as its type makes it, a slice of the bytes at a time. The text is
// the flags' text and ", data: " (the head), then two digits per byte, so each slice's text after
// its head goes on where the text of the slice before ended. False when a text cannot be had.
Bool WriteText(DataType type, const KaleidonSpecification& value, std::FILE* out)
{
  SpecificationValue slice(type);
  slice.Get()->_flags = value._flags;
  std::size_t headBytes = 0;
  Bool written = true;
  Int at = 0;
  do
  {
    const Int count = std::min(kTextSliceBytes, value._data._count - at);
    slice.Get()->_data._data = value._data._data + at;
    slice.Get()->_data._count = count;
    String text;
    type->_operations._toString(&text, type, slice.Get(), nullptr);
    const Result<CString> utf8 = GetCString(text, StringEncoding::Utf8);
    written = !text.IsNull() && utf8.IsOk();
    if (written)
    {
      std::string_view bytes = utf8.GetValue().GetView();
      if (at == 0)
        headBytes = bytes.size() - 2 * static_cast<std::size_t>(count);
      else
        bytes.remove_prefix(headBytes);
      std::fwrite(bytes.data(), 1, bytes.size(), out);
    }
    at += count;
  } while (written && at < value._data._count);
  slice.Get()->_data.MakeEmpty();
  return written;
}

int Show(DataType type, const Options& options, std::FILE* out, std::FILE* err)
{
  // The bytes enter the value as a copy from a value that only borrows them.
  SpecificationValue value(type), borrowed(type), copy(type);
  borrowed.Get()->_flags = options.flags;
  borrowed.Get()->_data._data = const_cast<UChar*>(options.data.data());
  borrowed.Get()->_data._count = static_cast<Int>(options.data.size());
  const Result<void> filled = value.CopyFrom(*borrowed.Get());
  borrowed.Get()->_data.MakeEmpty();
  if (!filled.IsOk())
    return ReportError(err, "spec", filled.GetError());
  if (const Result<void> copied = copy.CopyFrom(*value.Get()); !copied.IsOk())
    return ReportError(err, "spec", copied.GetError());

  std::fputs("text: ", out);
  if (!WriteText(type, *value.Get(), out))
    return ReportFailure(err, "spec", "out of memory for the text");
  const UInt hash = type->_operations._getHashCode(type, value.Get());
  const Bool equal = type->_operations._isEqual(type, copy.Get(), value.Get(), 0);
  std::fprintf(out, "\nhash: 0x%08llx\ncopy equal: %s\n", static_cast<unsigned long long>(hash), equal ? "yes" : "no");
  return 0;
}

} // namespace

int RunSpecCommand(int argc, char** argv, std::FILE* out, std::FILE* err, const char* modulePath)
{
  StartHostRuntime();
  Options options;
  if (const int status = ReadOptions(argc, argv, options, out, err); status >= 0)
    return status;
  Result<LoadedModule*> loaded = LoadModule(modulePath);
  if (!loaded.IsOk())
    return ReportError(err, "spec", loaded.GetError(), {modulePath});
  DataType type = nullptr;
  const void* entry = FindEntry(FindRegistryById(kDataTypeRegistryId), kSpecificationTypeId, nullptr);
  if (entry)
    type = *static_cast<const DataType*>(entry);
  int status = 1;
  if (type)
    status = Show(type, options, out, err);
  else
    ReportFailure(err, "spec", "the module registers no data type net.yarbo.kaleidon.kaleidonspecification");
  UnloadModule(loaded.GetValue());
  return status;
}

int RunSpecCommand(int argc, char** argv)
{
  return RunSpecCommand(argc, argv, stdout, stderr, DefaultModulePath().c_str());
}

} // namespace yarbo::host
