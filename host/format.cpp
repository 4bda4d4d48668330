/*
 * Expands "@" placeholders in format strings and turns numbers into text. `FormatToUtf8` scans the
 * format once and takes the next argument for each placeholder; the argument's kind then picks its
 * text form, and numbers go on to `snprintf` with a checked spec. The work is done on 8-bit
 * strings, and the functions that give a `String` convert only the finished text.
 */
#include "host/format.h"

#include <cinttypes>
#include <cstdio>

#include "host/errors.h"
#include "host/text.h"

namespace yarbo::host {
namespace {

// A spec is a printf conversion without the '%', e.g. "02x", "d", ".3f". Only flags, width,
// precision and one conversion letter are accepted; anything else falls back to the default.
Bool ValidSpec(std::string_view spec, std::string_view conversions)
{
  if (spec.empty() || spec.size() > 16 || conversions.find(spec.back()) == std::string_view::npos)
    return false;
  // The spec ends up in a `snprintf` pattern, so this check matters: a '*' would read an argument
  // that is not passed, and a length letter would clash with the "ll" added later.
  for (char c : spec.substr(0, spec.size() - 1))
    if (!(c == '-' || c == '+' || c == ' ' || c == '#' || c == '.' || (c >= '0' && c <= '9')))
      return false;
  return true;
}

void AppendNumber(std::string& out, const FormatArg& arg, std::string_view spec)
{
  // `snprintf` cuts longer results to 127 characters, for example with a width of 200.
  char buffer[128];
  std::string pattern = "%";
  switch (arg._kind)
  {
  case FormatArg::Kind::Signed:
    if (ValidSpec(spec, "dixXou"))
    {
      // The length goes in before the conversion letter: "02x" becomes "%02llx", which prints 10
      // as "0a".
      pattern.append(spec.substr(0, spec.size() - 1)).append("ll").push_back(spec.back());
      std::snprintf(buffer, sizeof(buffer), pattern.c_str(), static_cast<long long>(arg._signed));
    }
    else
      std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(arg._signed));
    break;
  case FormatArg::Kind::Unsigned:
    if (ValidSpec(spec, "dixXou"))
    {
      pattern.append(spec.substr(0, spec.size() - 1)).append("ll").push_back(spec.back());
      std::snprintf(buffer, sizeof(buffer), pattern.c_str(), static_cast<unsigned long long>(arg._unsigned));
    }
    else
      std::snprintf(buffer, sizeof(buffer), "%llu", static_cast<unsigned long long>(arg._unsigned));
    break;
  default:
    if (ValidSpec(spec, "fFeEgGaA"))
    {
      pattern.append(spec);
      std::snprintf(buffer, sizeof(buffer), pattern.c_str(), arg._float);
    }
    else
      std::snprintf(buffer, sizeof(buffer), "%g", arg._float);
    break;
  }
  out += buffer;
}

void AppendArg(std::string& out, const FormatArg& arg, std::string_view spec)
{
  // The spec is used for numbers only; the other kinds ignore it.
  switch (arg._kind)
  {
  case FormatArg::Kind::Signed:
  case FormatArg::Kind::Unsigned:
  case FormatArg::Kind::Float:
    AppendNumber(out, arg, spec);
    break;
  case FormatArg::Kind::Chars:
    out += arg._chars ? arg._chars : "nullptr";
    break;
  case FormatArg::Kind::CString:
    out += arg._cstring->GetView();
    break;
  case FormatArg::Kind::String:
    out += ToUtf8(*arg._string);
    break;
  case FormatArg::Kind::Id:
    out += arg._id->GetView();
    break;
  case FormatArg::Kind::Pointer: {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(arg._pointer));
    out += arg._pointer ? buffer : "nullptr";
    break;
  }
  case FormatArg::Kind::Error: {
    const Error& error = *arg._error;
    const ErrorData* data = error.GetData();
    // Tells three cases apart: no data at all, a message that is set, and otherwise the class id.
    // A message that is empty but not null adds nothing.
    if (!data)
      out += "no error";
    else if (!data->_message.IsNull())
      out += ToUtf8(data->_message);
    else
      out += error.GetClassId().GetView();
    break;
  }
  }
}

String FromUtf8(const std::string& text)
{
  Result<String> r = CreateString(text.data(), static_cast<Int>(text.size()), YARBO_HERE);
  // A failed conversion gives an empty string, so callers cannot tell it from empty text.
  return r.IsOk() ? r.GetValue() : String();
}

} // namespace

std::string FormatToUtf8(std::string_view format, const FormatArg* args, Int count)
{
  std::string out;
  Int next = 0;
  for (size_t i = 0; i < format.size(); ++i)
  {
    const char c = format[i];
    if (c != '@')
    {
      out += c;
      continue;
    }
    // Tested before any argument is taken, so "@@" prints one '@' and uses none up.
    if (i + 1 < format.size() && format[i + 1] == '@')
    {
      out += '@';
      ++i;
      continue;
    }
    std::string_view spec;
    // Index of the placeholder's last character: the '@' itself, or the closing brace if a spec
    // follows.
    size_t end = i;
    if (i + 1 < format.size() && format[i + 1] == '{')
    {
      const size_t close = format.find('}', i + 2);
      // Without a closing brace the '@' stands alone and the '{' is printed as ordinary text.
      if (close != std::string_view::npos)
      {
        spec = format.substr(i + 2, close - i - 2);
        end = close;
      }
    }
    // With no arguments left the placeholder is copied as written: "@ of @" with the single
    // argument 3 gives "3 of @".
    if (next >= count)
    {
      out.append(format.substr(i, end - i + 1));
      i = end;
      continue;
    }
    AppendArg(out, args[next++], spec);
    // The loop's increment then steps past the placeholder. For "@{02x}" at index 0, `end` is 5
    // and scanning goes on at 6.
    i = end;
  }
  return out;
}

String Format(const char* format, Int formatLength, const FormatArg* args, Int count)
{
  // The length is passed along, so `format` need not end in a zero.
  return FromUtf8(FormatToUtf8(std::string_view(format, static_cast<size_t>(formatLength)), args, count));
}

String IntToString(Int value)
{
  return FromUtf8(std::to_string(value));
}

String UIntToString(UInt value)
{
  return FromUtf8(std::to_string(value));
}

String FloatToString(Float64 value)
{
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%g", value);
  return FromUtf8(buffer);
}

String HexToString(UInt value)
{
  char buffer[32];
  // Pads to 16 digits, so 255 becomes 0x00000000000000ff.
  std::snprintf(buffer, sizeof(buffer), "0x%016llx", static_cast<unsigned long long>(value));
  return FromUtf8(buffer);
}

} // namespace yarbo::host
