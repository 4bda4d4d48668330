// The host formatter: "@" takes the next argument, "@{spec}" gives it a format, "@@" is an at
// sign; an "@" without an argument stays as written.
#include "host/text/format.h"

#include <cinttypes>
#include <cstdio>

#include "host/text/number_text.h"
#include "host/text/text.h"
#include "yarbo/error_interface.h"

namespace yarbo::host {
namespace {

// The error's message as its class gives it (a family error composes its own), or the class
// identifier when it has none.
void AppendError(std::string& out, const Error& error)
{
  if (error.IsNull())
  {
    out += "nullptr";
    return;
  }
  const std::string message = ToUtf8(ErrorInterface::GetMessage(error));
  if (!message.empty())
    out += message;
  else
    out += error.GetClassId().GetView();
}

void AppendArg(std::string& out, const FormatArg& arg, std::string_view spec)
{
  switch (arg._kind)
  {
  case FormatArg::Kind::Signed:
  case FormatArg::Kind::Unsigned:
  case FormatArg::Kind::Float:
    AppendNumberText(out, arg, spec);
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
  case FormatArg::Kind::Pointer:
    out += arg._pointer ? HexText(reinterpret_cast<std::uintptr_t>(arg._pointer), true, true, 0) : "nullptr";
    break;
  case FormatArg::Kind::Error:
    AppendError(out, *arg._error);
    break;
  }
}

} // namespace

std::string FormatToUtf8(std::string_view format, const FormatArg* args, Int count)
{
  std::string out;
  Int next = 0;
  for (std::size_t i = 0; i < format.size(); ++i)
  {
    if (format[i] != '@')
    {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '@')
    {
      out += '@';
      ++i;
      continue;
    }
    // The placeholder runs from `i` to `end`; an unclosed brace is plain text.
    std::string_view spec;
    std::size_t end = i;
    if (i + 1 < format.size() && format[i + 1] == '{')
    {
      const std::size_t close = format.find('}', i + 2);
      if (close != std::string_view::npos)
      {
        spec = format.substr(i + 2, close - i - 2);
        end = close;
      }
    }
    if (args && next < count)
      AppendArg(out, args[next++], spec);
    else
      out.append(format.substr(i, end - i + 1));
    i = end;
  }
  return out;
}

String Format(const char* format, Int formatLength, const FormatArg* args, Int count)
{
  if (!format || formatLength < 0)
    return String();
  return StringFromUtf8(FormatToUtf8(std::string_view(format, static_cast<std::size_t>(formatLength)), args, count));
}

String IntToString(Int value)
{
  return StringFromUtf8(std::to_string(value));
}

String UIntToString(UInt value)
{
  return StringFromUtf8(std::to_string(value));
}

String FloatToString(Float64 value)
{
  return StringFromUtf8(FloatText(value));
}

String HexToString(UInt value)
{
  return StringFromUtf8(HexText(value, true, true, 16));
}

String HexToStringWithOptions(UInt value, Bool prefix, Bool lowerCase, Int minimumDigits)
{
  return StringFromUtf8(HexText(value, prefix, lowerCase, minimumDigits));
}

} // namespace yarbo::host
