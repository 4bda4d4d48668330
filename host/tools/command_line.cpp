/*
 * Walks argv with a cursor that the caller advances through `Next`, offering the current argument
 * to the Take methods: false passes it on, true means it was dealt with, even if that meant
 * reporting an error. Numbers are read by strict parsers that accept the whole text or leave the
 * target alone. Usage errors funnel into the one-argument `UsageError`, which prints and sets a
 * sticky flag; `Next` then stops and `Finish`, called after the loop, turns the flag into the exit
 * status. Quoted tokens are escaped on the way, and `PrintableMessage` also restores bytes that
 * decoding replaced.
 */
#include "host/tools/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "host/errors/errors.h"
#include "host/text/text.h"

namespace yarbo::host {
namespace {

int DigitValue(char c, int base)
{
  // Starting from `base` makes a character that is no digit fail the final test just as a digit
  // too large for the base does: 'a' is 10 in hexadecimal but gives -1 in decimal.
  int digit = base;
  if (c >= '0' && c <= '9')
    digit = c - '0';
  else if (c >= 'a' && c <= 'f')
    digit = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    digit = c - 'A' + 10;
  return digit < base ? digit : -1;
}

// Appends `text` to `printable` with each byte outside printable ASCII written "\xNN" and each
// backslash "\\".
void AppendPrintable(std::string_view text, std::string& printable)
{
  constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text)
  {
    // Unsigned, since a plain char may be negative and the shift below would then index outside
    // `kHex`; byte 0xE9 gives kHex[14] and kHex[9], "\xe9".
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\')
      printable += "\\\\";
    else if (byte >= 0x20 && byte <= 0x7e)
      printable += c;
    else
    {
      printable += "\\x";
      printable += kHex[byte >> 4];
      printable += kHex[byte & 15];
    }
  }
}

// The shortest decimal text that reads back as `value`.
template <std::floating_point T> std::string ShortestText(T value)
{
  char text[32];
  // `std::to_chars` writes no terminating zero, so the pointer it returns bounds the string.
  return std::string(text, std::to_chars(text, text + sizeof(text), value).ptr);
}

// "yarbo-host noise" or "yarbo-host".
std::string ToolName(const char* command)
{
  return command ? std::string("yarbo-host ") + command : std::string("yarbo-host");
}

} // namespace

std::string Printable(std::string_view text)
{
  if (text.empty())
    return "\"\"";
  std::string printable;
  AppendPrintable(text, printable);
  return printable;
}

std::string PrintableMessage(std::string_view message, std::initializer_list<std::string_view> given)
{
  struct Lossy
  {
    std::string _decoded; // as a message holds the text: its UTF-8 decoded, and encoded again
    std::string_view _bytes;
  };
  std::vector<Lossy> lossy;
  // Keeps only texts that decoding changes: bytes 61 FF come back as 61 EF BF BD. An empty result,
  // as when memory runs out, is dropped, because an empty match would never move `at` forward
  // below.
  for (const std::string_view bytes : given)
    if (std::string decoded = ToUtf8(StringFromUtf8(bytes)); !decoded.empty() && decoded != bytes)
      lossy.push_back({std::move(decoded), bytes});
  std::string printable;
  for (size_t at = 0;;)
  {
    const Lossy* found = nullptr;
    size_t next = message.size();
    // The earliest match wins, and on a tie the text listed first, because the comparison is
    // strict; `npos` is never below `next`.
    for (const Lossy& text : lossy)
      if (const size_t position = message.find(text._decoded, at); position < next)
      {
        found = &text;
        next = position;
      }
    AppendPrintable(message.substr(at, next - at), printable);
    if (!found)
      return printable;
    AppendPrintable(found->_bytes, printable);
    at = next + found->_decoded.size();
  }
}

Bool ParseInteger(std::string_view text, Int min, Int max, Int& value)
{
  const Bool negative = text.starts_with('-');
  if (negative)
    text.remove_prefix(1);
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X"))
  {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty())
    return false;
  // The magnitude, up to that of the most negative Int.
  constexpr UInt kLimit = UInt{1} << 63;
  UInt magnitude = 0;
  for (const char c : text)
  {
    const int digit = DigitValue(c, base);
    // Tested before multiplying, so the magnitude cannot wrap. In decimal, after
    // 922337203685477580 a digit 8 passes and reaches 2^63 exactly, while a 9 lowers the quotient
    // to 922337203685477579 and is refused.
    if (digit < 0 || magnitude > (kLimit - static_cast<UInt>(digit)) / static_cast<UInt>(base))
      return false;
    magnitude = magnitude * static_cast<UInt>(base) + static_cast<UInt>(digit);
  }
  if (!negative && magnitude == kLimit)
    return false;
  // Negated while still unsigned, so that a magnitude of 2^63 becomes the lowest Int without
  // signed overflow.
  const Int parsed = negative ? static_cast<Int>(0 - magnitude) : static_cast<Int>(magnitude);
  if (parsed < min || parsed > max)
    return false;
  value = parsed;
  return true;
}

std::string NumberForm(Int min, Int max)
{
  return "a number from " + std::to_string(min) + " to " + std::to_string(max);
}

template <std::floating_point T> Bool ParseReal(std::string_view text, NonFinite nonFinite, T& value)
{
  // std::from_chars takes a '-' but no '+'; one '+' is taken here, and no sign after it.
  if (text.starts_with('+'))
  {
    text.remove_prefix(1);
    // Otherwise "+-5" would read as -5.
    if (text.starts_with('-'))
      return false;
  }
  T parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // `std::from_chars` stops without an error at the first character it cannot use, so "1.5x" is
  // refused only by comparing `end` with the end of the text.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return false;
  if (nonFinite == NonFinite::Refused && !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

template <std::floating_point T> std::string RealForm(NonFinite nonFinite)
{
  return "0 or a number of magnitude " + ShortestText(std::numeric_limits<T>::denorm_min()) + " to " +
         ShortestText(std::numeric_limits<T>::max()) + (nonFinite == NonFinite::Taken ? ", inf, -inf or nan" : "");
}

// The header only declares these templates, so each type that callers use must be instantiated
// here; another one would fail to link.
template Bool ParseReal(std::string_view text, NonFinite nonFinite, Float32& value);
template Bool ParseReal(std::string_view text, NonFinite nonFinite, Float64& value);
template std::string RealForm<Float32>(NonFinite nonFinite);
template std::string RealForm<Float64>(NonFinite nonFinite);

CommandLine::CommandLine(const char* command, int argc, char** argv, std::FILE* err)
  : _command(command), _argc(argc), _argv(argv), _err(err)
{}

Bool CommandLine::Next()
{
  // `_at` starts at 0, on argv[0], so the first call steps to argv[1].
  if (_failed || _at + 1 >= _argc)
    return false;
  ++_at;
  return true;
}

Bool CommandLine::IsOption() const
{
  // A negative number such as "-5" counts as an option here, so `TakeOperand` declines it.
  // `TakeValue` does not ask, so "-5" can still be the value of an option.
  return Current().size() > 1 && Current()[0] == '-';
}

Bool CommandLine::IsHelp() const
{
  return Current() == "--help" || Current() == "-h";
}

Bool CommandLine::TakeHelp()
{
  if (!IsHelp())
    return false;
  _help = true;
  return true;
}

const char* CommandLine::TakeValue(std::string_view name, Bool once)
{
  if (once && std::find(_given.begin(), _given.end(), name) != _given.end())
  {
    UsageError("option given twice", name);
    return nullptr;
  }
  if (_at + 1 >= _argc)
  {
    UsageError("missing value of", name);
    return nullptr;
  }
  // Stores a view, not a copy: the characters of `name` must outlive this object, as those of a
  // literal do.
  if (once)
    _given.push_back(name);
  return _argv[++_at];
}

int CommandLine::ReportBadValue(std::string_view name, std::string_view form, std::string_view value)
{
  return UsageError(std::string(name) + " takes " + std::string(form) + ", not", value);
}

Bool CommandLine::Take(std::string_view name, const char*& value)
{
  if (Current() != name)
    return false;
  if (const char* text = TakeValue(name, true))
    value = text;
  return true;
}

Bool CommandLine::Take(std::string_view name, std::string_view& value)
{
  // Stays null when the call below reported an error; the argument still counts as taken, and
  // `value` keeps what it had.
  const char* text = nullptr;
  if (!Take(name, text))
    return false;
  if (text)
    value = text;
  return true;
}

Bool CommandLine::Take(std::string_view name, Int& value, Int min, Int max)
{
  const char* text = nullptr;
  if (!Take(name, text))
    return false;
  if (text && !ParseInteger(text, min, max, value))
    ReportBadValue(name, NumberForm(min, max), text);
  return true;
}

Bool CommandLine::TakePath(std::string_view name, const char* operand, const char*& value)
{
  const char* text = nullptr;
  if (!Take(name, text))
    return false;
  if (text && text[0] == 0)
    UsageError("empty " + std::string(name) + " " + operand);
  else if (text)
    value = text;
  return true;
}

Bool CommandLine::TakeChoice(std::string_view name, std::initializer_list<const char*> choices, const char*& value)
{
  const char* text = nullptr;
  if (!Take(name, text))
    return false;
  if (!text)
    return true;
  std::string form;
  for (const char* choice : choices)
  {
    if (std::strcmp(choice, text) == 0)
    {
      // Points at the caller's choice rather than into argv, so that string must live as long as
      // `value` is used.
      value = choice;
      return true;
    }
    form += form.empty() ? "" : " or ";
    form += choice;
  }
  ReportBadValue(name, form, text);
  return true;
}

Bool CommandLine::TakeOperand(const char* name, const char*& value)
{
  // A non-null `value` marks the operand as filled, so calls chained for several operands fill
  // them in order, and a surplus argument falls through to the caller's `Reject`.
  if (IsOption() || value)
    return false;
  if (Current().empty())
    UsageError(std::string("empty ") + name);
  value = _argv[_at];
  return true;
}

void CommandLine::Reject()
{
  UsageError(IsOption() ? "unknown option" : "unexpected argument", Current());
}

int CommandLine::UsageError(std::string_view message)
{
  const std::string tool = ToolName(_command);
  // The message is printed as it stands, so text from outside must be escaped before it gets here,
  // as the overload with a token does.
  std::fprintf(_err, "%s: %.*s\n(see %s --help)\n", tool.c_str(), static_cast<int>(message.size()), message.data(),
               tool.c_str());
  _failed = true;
  return kUsageStatus;
}

int CommandLine::UsageError(std::string_view message, std::string_view token)
{
  return UsageError(std::string(message) + ": " + Printable(token));
}

int CommandLine::Finish(const char* usage, std::FILE* out) const
{
  // Tested before help, since taking help does not stop the reading: "--help --bogus" returns 2
  // and prints no usage text.
  if (_failed)
    return kUsageStatus;
  if (!_help)
    return -1;
  std::fputs(usage, out);
  return 0;
}

int ReportFailure(std::FILE* err, const char* command, std::string_view message)
{
  // The precision bounds the output, because a `std::string_view` need not end in a zero.
  std::fprintf(err, "%s: %.*s\n", ToolName(command).c_str(), static_cast<int>(message.size()), message.data());
  return kFailureStatus;
}

int ReportError(std::FILE* err, const char* command, const Error& error, std::initializer_list<std::string_view> given)
{
  std::string storage;
  const std::string_view message = ErrorMessageView(error, storage);
  return ReportFailure(err, command, PrintableMessage(message.empty() ? error.GetClassId().GetView() : message, given));
}

} // namespace yarbo::host
