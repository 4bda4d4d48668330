// The command line of a `yarbo-host` command, read one argument at a time: options with a value
// ("--width 300"), "--help", operands, numbers in decimal or 0x hexadecimal, and usage errors
// that name the argument at fault. Text from outside (arguments, identifiers, error messages)
// is printed through `Printable`, so that no byte of it reaches the terminal as a control code.
//
//   CommandLine line("noise", argc, argv, err);
//   while (line.Next())
//     if (!line.TakeHelp() && !line.Take("--flags", options.flags) &&
//         !line.TakeOperand("IDENTIFIER", options.identifier))
//       line.Reject();
//   if (const int status = line.Finish(kUsage, out); status >= 0)
//     return status;
//
// A usage error reads "yarbo-host noise: unknown option: --bogus", then "(see yarbo-host noise
// --help)"; the tool itself (no command) says "yarbo-host: ..." and "(see yarbo-host --help)".
#pragma once

#include <concepts>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "yarbo/result.h"

namespace yarbo::host {

// Exit status of a command that failed at its work (1) and of a malformed command line (2).
inline constexpr int kFailureStatus = 1;
inline constexpr int kUsageStatus = 2;

// `text` with each byte outside printable ASCII (0x20 to 0x7e) written "\xNN" and each
// backslash "\\"; an empty text is written "" (two quotes), so that it shows.
std::string Printable(std::string_view text);

// `message`, which came from the host's text and may hold texts the user gave (a path, an
// identifier), made printable as `Printable` does; where it holds one of `given` that is no
// UTF-8, and so reached it with U+FFFD for its malformed bytes, the bytes given are printed.
std::string PrintableMessage(std::string_view message, std::initializer_list<std::string_view> given);

// `text` as a whole integer from `min` to `max`: decimal digits, or hexadecimal ones after "0x"
// or "0X", with a '-' in front of a negative number. A leading 0 is a decimal digit (no octal).
// False, `value` unchanged, for anything else: no sign but '-', no space, no empty digits.
Bool ParseInteger(std::string_view text, Int min, Int max, Int& value);

// "a number from MIN to MAX": how a usage error describes the numbers `ParseInteger` takes.
std::string NumberForm(Int min, Int max);

// The same over the range of T (at most 64 bits signed, 32 unsigned).
template <std::integral T> Bool ParseInteger(std::string_view text, T& value)
{
  static_assert(std::numeric_limits<T>::max() <= std::numeric_limits<Int>::max());
  Int parsed = 0;
  if (!ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), parsed))
    return false;
  value = static_cast<T>(parsed);
  return true;
}

// Whether a real-number option or operand takes the non-finite values inf, -inf and nan.
enum class NonFinite
{
  Refused,
  Taken
};

// `text` as a whole decimal real number of T (Float32 or Float64), as std::from_chars reads
// one, with a '+' or a '-' in front or neither; "inf", "infinity" and "nan" in any case only
// when `nonFinite` is Taken. False, `value` unchanged, for anything else and for a number out
// of T's range: one above its largest, or one so small that it would read as 0.
template <std::floating_point T> Bool ParseReal(std::string_view text, NonFinite nonFinite, T& value);

// How a usage error describes the numbers `ParseReal` takes: "0 or a number of magnitude 1e-45
// to 3.4028235e+38" for Float32, with ", inf, -inf or nan" where they are taken.
template <std::floating_point T> std::string RealForm(NonFinite nonFinite);

class CommandLine
{
public:
  // The arguments after argv[0]; `command` names the command in messages (null: the tool).
  CommandLine(const char* command, int argc, char** argv, std::FILE* err);

  // Moves to the next argument: false after the last one, and once a usage error was reported.
  Bool Next();
  std::string_view Current() const { return _argv[_at]; }
  // An argument that starts with '-' and is not "-" alone.
  Bool IsOption() const;
  // "--help" or "-h".
  Bool IsHelp() const;
  // When the current argument is "--help" or "-h": notes it for `Finish` and returns true.
  Bool TakeHelp();

  // When the current argument is the option `name`: takes the argument after it as its value
  // and returns true. A missing value ("missing value of: --width"), one that does not read as
  // the type ("--width takes a number from 1 to 9, not: wide") or the option given a second
  // time ("option given twice: --width") is reported as a usage error; the result is then
  // still true, and `Next` ends the reading.
  Bool Take(std::string_view name, const char*& value);
  Bool Take(std::string_view name, std::string_view& value);
  Bool Take(std::string_view name, Int& value, Int min, Int max);
  template <std::integral T> Bool Take(std::string_view name, T& value)
  {
    Int parsed = 0;
    if (!Take(name, parsed, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()))
      return false;
    if (!_failed)
      value = static_cast<T>(parsed);
    return true;
  }
  // A value that names a file or a folder, `operand` in messages: an empty one is a usage error
  // ("empty --out FILE").
  Bool TakePath(std::string_view name, const char* operand, const char*& value);
  // A value that is one of `choices` ("--class takes r18_compatibility or future_version, not: x").
  Bool TakeChoice(std::string_view name, std::initializer_list<const char*> choices, const char*& value);
  // A value of a form of the command's own: `parse(text)` says whether `text` has the form,
  // described as `form` in the usage error ("--layer takes SEED:POWER, not: 5"), unless it
  // reported an error of its own (a field's, through `ReadNumber`).
  template <typename Parse> Bool TakeParsed(std::string_view name, const char* form, Parse&& parse)
  {
    return TakeParsedValue(name, form, true, parse);
  }
  // The same for an option that may be given any number of times ("--layer 1:8 --layer 2:4"):
  // `parse` reads each value.
  template <typename Parse> Bool TakeEach(std::string_view name, const char* form, Parse&& parse)
  {
    return TakeParsedValue(name, form, false, parse);
  }

  // Reads `text`, the field or operand `name` ("--fbm LACUNARITY", "FAR"), as a number: true
  // when it reads, else false after the usage error "NAME takes FORM, not: TEXT".
  template <std::integral T> Bool ReadNumber(std::string_view name, std::string_view text, T& value)
  {
    if (ParseInteger(text, value))
      return true;
    ReportBadValue(name, NumberForm(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()), text);
    return false;
  }
  template <std::floating_point T>
  Bool ReadNumber(std::string_view name, std::string_view text, NonFinite nonFinite, T& value)
  {
    if (ParseReal(text, nonFinite, value))
      return true;
    ReportBadValue(name, RealForm<T>(nonFinite), text);
    return false;
  }

  // When the current argument is an operand (no option) and `value` is still null: takes it and
  // returns true. An empty operand is a usage error ("empty IDENTIFIER").
  Bool TakeOperand(const char* name, const char*& value);

  // Reports the current argument: "unknown option: --bogus" or "unexpected argument: extra".
  void Reject();

  // Reports `value` of the option or operand `name` as not of the form `form` ("--layer takes
  // SEED:POWER, not: 5") and ends the reading; returns `kUsageStatus`.
  int ReportBadValue(std::string_view name, std::string_view form, std::string_view value);

  // Prints the usage error "MESSAGE" or "MESSAGE: TOKEN" (the token printable) and ends the
  // reading; returns `kUsageStatus`.
  int UsageError(std::string_view message);
  int UsageError(std::string_view message, std::string_view token);

  Bool HasFailed() const { return _failed; }

  // The end of the reading: `kUsageStatus` after a usage error, 0 after `usage` went to `out`
  // for a help taken, else -1: the command goes on (and may still report a usage error).
  int Finish(const char* usage, std::FILE* out) const;

private:
  // The value after the option `name`, or null after reporting it missing, or given before when
  // it is to be given `once`.
  const char* TakeValue(std::string_view name, Bool once);
  template <typename Parse> Bool TakeParsedValue(std::string_view name, const char* form, Bool once, Parse& parse)
  {
    if (Current() != name)
      return false;
    if (const char* text = TakeValue(name, once); text && !parse(text) && !_failed)
      ReportBadValue(name, form, text);
    return true;
  }

  const char* _command;
  int _argc;
  char** _argv;
  std::FILE* _err;
  int _at = 0;
  Bool _failed = false;
  Bool _help = false;
  std::vector<std::string_view> _given; // the options taken that are given once
};

// Prints "yarbo-host COMMAND: " (or "yarbo-host: " for a null command) and `message`, which the
// caller made printable, on a line of `err`; returns `kFailureStatus`.
int ReportFailure(std::FILE* err, const char* command, std::string_view message);

// The same with the message of `error` made printable, or its class identifier when the error
// has no message (an out-of-memory error made when no text could be had). `given` are the texts
// of the user's that the message may hold, printed as `PrintableMessage` does.
int ReportError(std::FILE* err, const char* command, const Error& error,
                std::initializer_list<std::string_view> given = {});

} // namespace yarbo::host
