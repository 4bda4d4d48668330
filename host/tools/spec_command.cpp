#include "host/tools/spec_command.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "host/errors/errors.h"
#include "host/loader/loader.h"
#include "host/registry/registries.h"
#include "host/runtime.h"
#include "host/text/text.h"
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
  "  --data-file FILE  the bytes of FILE\n";

constexpr Id kSpecificationTypeId = MakeId("net.yarbo.kaleidon.kaleidonspecification");

struct Options
{
  UInt32 flags = 0;
  std::vector<UChar> data;
  Bool haveData = false;
};

int UsageError(std::FILE* err, const char* what, const char* value)
{
  std::fprintf(err, "yarbo-host spec: %s%s%s\n(see yarbo-host spec --help)\n", what, value ? ": " : "",
               value ? value : "");
  return 2;
}

Bool ParseFlags(std::string_view text, UInt32& flags)
{
  const Bool hex = text.starts_with("0x") || text.starts_with("0X");
  const std::string_view digits = hex ? text.substr(2) : text;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), flags, hex ? 16 : 10);
  return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
}

Bool ParseHex(std::string_view text, std::vector<UChar>& bytes)
{
  if (text.size() % 2 != 0)
    return false;
  for (std::size_t i = 0; i < text.size(); i += 2)
  {
    UChar byte = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
    if (error != std::errc() || end != text.data() + i + 2)
      return false;
    bytes.push_back(byte);
  }
  return true;
}

// 0 when parsed, -1 for --help, else the exit status of the error already reported.
int ParseOptions(int argc, char** argv, Options& options, std::FILE* err)
{
  for (int i = 1; i < argc; ++i)
  {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h")
      return -1;
    if (arg != "--flags" && arg != "--data" && arg != "--data-file")
      return UsageError(err, "unknown argument", argv[i]);
    if (i + 1 >= argc)
      return UsageError(err, "missing value of", argv[i]);
    const char* value = argv[++i];
    if (arg == "--flags")
    {
      if (!ParseFlags(value, options.flags))
        return UsageError(err, "--flags needs a number from 0 to 4294967295", value);
      continue;
    }
    if (options.haveData)
      return UsageError(err, "give the bytes once, with --data or --data-file", value);
    options.haveData = true;
    if (arg == "--data")
    {
      if (!ParseHex(value, options.data))
        return UsageError(err, "--data needs two hexadecimal digits per byte", value);
      continue;
    }
    std::ifstream file(value, std::ios::binary);
    if (!file)
    {
      std::fprintf(err, "yarbo-host spec: cannot read %s\n", value);
      return 1;
    }
    options.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad())
    {
      std::fprintf(err, "yarbo-host spec: cannot read %s\n", value);
      return 1;
    }
  }
  return 0;
}

int Report(std::FILE* err, const Error& error)
{
  std::string storage;
  const std::string_view message = ErrorMessageView(error, storage);
  std::fprintf(err, "yarbo-host spec: %s\n", message.empty() ? "failed" : std::string(message).c_str());
  return 1;
}

// A value of the module's type, constructed and destructed through its record.
class SpecificationValue
{
public:
  explicit SpecificationValue(DataType type) : _type(type) { _type->_operations._construct(_type, &_value, 0, 1); }
  ~SpecificationValue() { _type->_operations._destruct(_type, &_value, 0, 1); }
  SpecificationValue(const SpecificationValue&) = delete;
  SpecificationValue& operator=(const SpecificationValue&) = delete;
  KaleidonSpecification* Get() { return &_value; }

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
    return Report(err, filled.GetError());
  if (const Result<void> copied = copy.CopyFrom(*value.Get()); !copied.IsOk())
    return Report(err, copied.GetError());

  String text;
  type->_operations._toString(&text, type, value.Get(), nullptr);
  const UInt hash = type->_operations._getHashCode(type, value.Get());
  const Bool equal = type->_operations._isEqual(type, copy.Get(), value.Get(), 0);
  std::fprintf(out, "text: %s\nhash: 0x%08llx\ncopy equal: %s\n", ToUtf8(text).c_str(),
               static_cast<unsigned long long>(hash), equal ? "yes" : "no");
  return 0;
}

} // namespace

int RunSpecCommand(int argc, char** argv, std::FILE* out, std::FILE* err, const char* modulePath)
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
  Result<LoadedModule*> loaded = LoadModule(modulePath);
  if (!loaded.IsOk())
    return Report(err, loaded.GetError());
  DataType type = nullptr;
  const void* entry = FindEntry(FindRegistryById(kDataTypeRegistryId), kSpecificationTypeId, nullptr);
  if (entry)
    type = *static_cast<const DataType*>(entry);
  int status = 1;
  if (type)
    status = Show(type, options, out, err);
  else
    std::fprintf(err, "yarbo-host spec: the module registers no data type net.yarbo.kaleidon.kaleidonspecification\n");
  UnloadModule(loaded.GetValue());
  return status;
}

int RunSpecCommand(int argc, char** argv)
{
  return RunSpecCommand(argc, argv, stdout, stderr, DefaultModulePath().c_str());
}

} // namespace yarbo::host
