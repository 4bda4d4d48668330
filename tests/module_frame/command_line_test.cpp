// The command-line reading every yarbo-host command shares: numbers in decimal or 0x
// hexadecimal (never octal), printable text of any bytes, usage errors that name the argument
// at fault, and error reports that always say something.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/tools/command_line.h"
#include "tests/harness/tool_process.h"
#include "yarbo/system_interface.h"
#include "yarbo/text_interface.h"

namespace yarbo::host {
namespace {

// Rows that use these full bounds can be refused only for their form or because the number does
// not fit an Int, not for a narrow range.
constexpr Int kMin = std::numeric_limits<Int>::min();
constexpr Int kMax = std::numeric_limits<Int>::max();

struct IntegerRow
{
  const char* _text;
  Int _min;
  Int _max;
  Bool _accepted;
  // Has no meaning in a refused row, where the output must keep what it held before.
  Int _value;
};

TEST(CommandLine, ReadsDecimalAndHexadecimalIntegersWithinTheirRangeAndNothingElse)
{
  // The rows sit at the edges. "0X1f" is 16 + 15 = 31, and "011" is 11 where octal would give 9.
  // 18446744073709551616 and 0x10000000000000000 are both 2 to the 64th, which would wrap to 0 if
  // overflow went unnoticed. The lowest Int has a magnitude one above the highest, so its digits
  // cannot be read as a positive Int and negated afterwards.
  const IntegerRow rows[] = {
    {"0", 0, 9, true, 0},
    {"011", 0, 100, true, 11}, // no octal
    {"08", 0, 100, true, 8},
    {"0x11", 0, 100, true, 17},
    {"0X1f", 0, 100, true, 31},
    {"0x0", 0, 100, true, 0},
    {"-16", -100, 100, true, -16},
    {"-0x10", -100, 100, true, -16},
    {"9223372036854775807", kMin, kMax, true, kMax},
    {"-9223372036854775808", kMin, kMax, true, kMin},
    {"0x7fffffffffffffff", kMin, kMax, true, kMax},
    {"9223372036854775808", kMin, kMax, false, 0},
    {"-9223372036854775809", kMin, kMax, false, 0},
    {"18446744073709551616", kMin, kMax, false, 0},
    {"0x10000000000000000", kMin, kMax, false, 0},
    {"4294967295", 0, 4294967295, true, 4294967295},
    {"4294967296", 0, 4294967295, false, 0},
    {"-1", 0, 9, false, 0},
    {"10", 0, 9, false, 0},
    // Malformed texts in a range that would take any value they could be misread as.
    {"", kMin, kMax, false, 0},
    {"-", kMin, kMax, false, 0},
    {"0x", kMin, kMax, false, 0},
    {"-0x", kMin, kMax, false, 0},
    {"+1", kMin, kMax, false, 0},
    {" 1", kMin, kMax, false, 0},
    {"1 ", kMin, kMax, false, 0},
    {"1e3", kMin, kMax, false, 0},
    {"0b1", kMin, kMax, false, 0},
    {"0xg", kMin, kMax, false, 0},
    {"0x1g", kMin, kMax, false, 0},
    {"12a", kMin, kMax, false, 0},
    {"0o7", kMin, kMax, false, 0},
    {"1.0", kMin, kMax, false, 0},
    {"--1", kMin, kMax, false, 0},
    {"-+1", kMin, kMax, false, 0},
    {"0x-1", kMin, kMax, false, 0},
    {"1_000", kMin, kMax, false, 0},
  };
  for (const IntegerRow& row : rows)
  {
    SCOPED_TRACE(row._text);
    // A marker that no accepted row produces, so the check below can tell an untouched output from
    // a written one.
    Int value = 12345;
    EXPECT_EQ(ParseInteger(row._text, row._min, row._max, value), row._accepted);
    EXPECT_EQ(value, row._accepted ? row._value : 12345);
  }
  // Without explicit bounds the range comes from the type of the output. "-1" must be refused
  // here, as a plain conversion would turn it into 0xffffffff.
  UInt32 flags = 0;
  EXPECT_TRUE(ParseInteger("0xffffffff", flags));
  EXPECT_EQ(flags, 0xffffffffu);
  EXPECT_FALSE(ParseInteger("-1", flags));
}

struct RealRow
{
  const char* _text;
  NonFinite _nonFinite;
  Bool _accepted;
  // Held as Float64 for both tables; the Float32 loop narrows it before comparing.
  Float64 _value;
};

constexpr Float64 kInf = std::numeric_limits<Float64>::infinity();

// A finite text that the type cannot hold is refused, not rounded to infinity or zero. That is
// separate from the NonFinite choice, which concerns only texts that spell inf or nan.
TEST(CommandLine, ReadsDecimalRealsWithinTheRangeOfTheirTypeAndNonFiniteOnesOnlyWhereTaken)
{
  constexpr NonFinite kFinite = NonFinite::Refused;
  constexpr NonFinite kAny = NonFinite::Taken;
  // "3.5e38" lies just above the largest Float32, about 3.4028235e38, and "1e-50" lies so far
  // below the smallest denormal, about 1e-45, that it would round to 0. A leading plus is taken,
  // but not with a second sign after it, not even before inf. Hexadecimal reals are refused,
  // although ParseInteger takes hexadecimal integers.
  const RealRow float32Rows[] = {
    {"1.5", kFinite, true, 1.5},
    {"+2", kFinite, true, 2.0},
    {"-0.25", kFinite, true, -0.25},
    {"1e3", kFinite, true, 1000.0},
    {".5", kFinite, true, 0.5},
    {"0", kFinite, true, 0.0},
    {"3.4028235e+38", kFinite, true, static_cast<Float64>(std::numeric_limits<Float32>::max())},
    {"1e-45", kFinite, true, static_cast<Float64>(std::numeric_limits<Float32>::denorm_min())},
    {"1e50", kFinite, false, 0},
    {"-1e50", kFinite, false, 0},
    {"3.5e38", kFinite, false, 0},
    {"1e-50", kFinite, false, 0},
    {"+-1", kFinite, false, 0},
    {"+-inf", kAny, false, 0},
    {"++1", kFinite, false, 0},
    {"--1", kFinite, false, 0},
    {"inf", kFinite, false, 0},
    {"-inf", kFinite, false, 0},
    {"nan", kFinite, false, 0},
    {"inf", kAny, true, kInf},
    {"+inf", kAny, true, kInf},
    {"-Infinity", kAny, true, -kInf},
    {"0x1p3", kFinite, false, 0},
    {"1,5", kFinite, false, 0},
    {"", kFinite, false, 0},
    {"+", kFinite, false, 0},
    {".", kFinite, false, 0},
    {"1e", kFinite, false, 0},
    {" 1", kFinite, false, 0},
    {"1 ", kFinite, false, 0},
  };
  for (const RealRow& row : float32Rows)
  {
    SCOPED_TRACE(row._text);
    Float32 value = 12345.0f;
    EXPECT_EQ(ParseReal(row._text, row._nonFinite, value), row._accepted);
    EXPECT_EQ(value, row._accepted ? static_cast<Float32>(row._value) : 12345.0f);
  }
  // 1e50 and 1e-50 were refused for Float32 and fit here, so the limits follow the type. "1e400"
  // is refused even where inf is taken: overflow does not count as a spelled infinity.
  const RealRow float64Rows[] = {
    {"1e50", kFinite, true, 1e50}, {"1e-50", kFinite, true, 1e-50}, {"1e400", kAny, false, 0},
    {"1e-400", kAny, false, 0},    {"+-1", kAny, false, 0},         {"-inf", kAny, true, -kInf},
    {"inf", kFinite, false, 0},
  };
  for (const RealRow& row : float64Rows)
  {
    SCOPED_TRACE(row._text);
    Float64 value = 12345.0;
    EXPECT_EQ(ParseReal(row._text, row._nonFinite, value), row._accepted);
    EXPECT_EQ(value, row._accepted ? row._value : 12345.0);
  }
  // Kept out of the tables because nan compares unequal to itself, so EXPECT_EQ could not check
  // it.
  Float64 value = 0;
  EXPECT_TRUE(ParseReal("nan", kAny, value));
  EXPECT_TRUE(std::isnan(value));
  // The range in the text runs from the smallest denormal to the largest finite value, with 0
  // named apart since it lies below that range.
  EXPECT_EQ(RealForm<Float32>(kFinite), "0 or a number of magnitude 1e-45 to 3.4028235e+38");
  EXPECT_EQ(RealForm<Float64>(kAny), "0 or a number of magnitude 5e-324 to 1.7976931348623157e+308, inf, -inf or nan");
}

TEST(CommandLine, PrintsEveryByteThatIsNotPrintableAsAnEscape)
{
  EXPECT_EQ(Printable("net.yarbo.kaleidon.noise.snoise3d"), "net.yarbo.kaleidon.noise.snoise3d");
  EXPECT_EQ(Printable(std::string("a\x01\n\t\x7f\x80\xff z", 9)), "a\\x01\\x0a\\x09\\x7f\\x80\\xff z");
  // The length is passed because construction from a plain C string would stop at the leading null
  // byte and leave nothing to print.
  EXPECT_EQ(Printable(std::string("\0x", 2)), "\\x00x");
  // Doubling the backslash keeps a typed "\x01" distinct from the escape written for the byte 1.
  EXPECT_EQ(Printable("back\\slash"), "back\\\\slash");
  // An empty text prints as a pair of quotes, so a message that ends in it still shows that
  // something was given.
  EXPECT_EQ(Printable(""), "\"\"");
}

struct ReadRow
{
  std::vector<std::string> _args;
  const char* _error; // the first line on err; null: read without error
};

// A command of three options (--even may be given any number of times), one operand and --help,
// read as the commands read theirs; the operand points into `args`, which gain the command's
// name in front.
std::string Read(std::vector<std::string>& args, UInt32& flags, const char*& name, const char*& operand)
{
  // Takes the place of argv[0]. The caller's own vector is changed, not a copy, so that `operand`
  // still points at living text after the return.
  args.insert(args.begin(), "try");
  // Filled only after the insertion above. The pointers lead into the strings of `args`, and a
  // later growth of that vector could move them.
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  std::FILE* err = std::tmpfile();
  CommandLine line("try", static_cast<int>(argv.size()), argv.data(), err);
  // Each reader is tried in turn until one claims the argument, and Reject is reached only when
  // none did. The operand comes last, after the named options had their chance. The loop has no
  // break for errors and relies on Next to end it.
  while (line.Next())
    if (!line.IsHelp() && !line.Take("--flags", flags) && !line.TakeChoice("--name", {"one", "two"}, name) &&
        !line.TakeEach("--even", "an even number", [](const char* t) { return (std::string(t).size() & 1) == 0; }) &&
        !line.TakeOperand("THING", operand))
      line.Reject();
  const std::string text = testing::ReadWhole(err);
  // Holds for every row: a failure always leaves text, and a reading without failure writes
  // nothing.
  EXPECT_EQ(line.HasFailed(), !text.empty());
  return text;
}

TEST(CommandLine, UsageErrorsNameTheArgumentAtFault)
{
  // A value is read as it stands even if it begins with a dash, so "--flags -1" is a range error
  // and not an unknown option. A lone "-" counts as an operand, unexpected here because THING is
  // already taken. A repeated option is reported before its missing value, as the row with a bare
  // second --flags shows.
  const ReadRow rows[] = {
    {{"thing", "--flags", "0x10", "--name", "two", "--even", "ab"}, nullptr},
    {{"--help"}, nullptr},
    {{"--bogus", "1"}, "yarbo-host try: unknown option: --bogus"},
    {{"-x"}, "yarbo-host try: unknown option: -x"},
    {{"thing", "extra"}, "yarbo-host try: unexpected argument: extra"},
    {{"thing", "-"}, "yarbo-host try: unexpected argument: -"},
    {{"thing", "--flags"}, "yarbo-host try: missing value of: --flags"},
    {{"--flags", "011x"}, "yarbo-host try: --flags takes a number from 0 to 4294967295, not: 011x"},
    {{"--flags", "-1"}, "yarbo-host try: --flags takes a number from 0 to 4294967295, not: -1"},
    {{"--name", "three"}, "yarbo-host try: --name takes one or two, not: three"},
    {{"--even", "abc"}, "yarbo-host try: --even takes an even number, not: abc"},
    {{""}, "yarbo-host try: empty THING"},
    {{"--name", ""}, "yarbo-host try: --name takes one or two, not: \"\""},
    {{"thing", "\x1b[2J"}, "yarbo-host try: unexpected argument: \\x1b[2J"},
    {{"--\x01"}, "yarbo-host try: unknown option: --\\x01"},
    // An option of one value may be given once, whatever the values; --even may be repeated.
    {{"--flags", "1", "--flags", "1"}, "yarbo-host try: option given twice: --flags"},
    {{"--name", "one", "thing", "--name", "two"}, "yarbo-host try: option given twice: --name"},
    {{"--flags", "1", "--flags"}, "yarbo-host try: option given twice: --flags"},
    {{"--even", "ab", "--even", "abcd", "--even", "ab"}, nullptr},
    {{"--even", "ab", "--even", "abc"}, "yarbo-host try: --even takes an even number, not: abc"},
    // The reading stops at the first error.
    {{"--bogus", "--worse"}, "yarbo-host try: unknown option: --bogus"},
  };
  for (const ReadRow& row : rows)
  {
    SCOPED_TRACE(::testing::PrintToString(row._args));
    UInt32 flags = 7;
    const char* name = nullptr;
    const char* operand = nullptr;
    // The rows are const and Read puts the command's name in front, so each row is read from a
    // copy.
    std::vector<std::string> args = row._args;
    const std::string err = Read(args, flags, name, operand);
    // The whole output is compared, so a second error line or a missing hint fails the row as
    // well.
    if (!row._error)
      EXPECT_EQ(err, "");
    else
      EXPECT_EQ(err, std::string(row._error) + "\n(see yarbo-host try --help)\n");
  }
  UInt32 flags = 7;
  const char* name = nullptr;
  const char* operand = nullptr;
  // The operand comes after the options here, while the table mostly puts it first; both orders
  // are read alike.
  std::vector<std::string> args = {"--flags", "0x10", "--name", "two", "thing"};
  EXPECT_EQ(Read(args, flags, name, operand), "");
  EXPECT_EQ(flags, 16u);
  EXPECT_STREQ(name, "two");
  EXPECT_STREQ(operand, "thing");
  // Reads into the same `flags`, which still holds 16 from the reading above, so a write of the
  // refused value would show.
  std::vector<std::string> refused = {"--flags", "-1"};
  EXPECT_NE(Read(refused, flags, name, operand), "");
  EXPECT_EQ(flags, 16u) << "a refused value leaves the option as it was";
}

TEST(CommandLine, FinishPrintsTheUsageForHelpUnlessTheReadingFailed)
{
  struct Row
  {
    std::vector<std::string> _args;
    // -1 means that there is nothing to exit for and the command should go on with its work.
    int _status;
    const char* _out;
  };
  // The last two rows put the bad option on either side of --help. Asking for help does not end
  // the reading, so the error wins in both orders and no usage is printed.
  const Row rows[] = {
    {{}, -1, ""},
    {{"thing"}, -1, ""},
    {{"--help"}, 0, "usage: try\n"},
    {{"thing", "-h"}, 0, "usage: try\n"},
    {{"--help", "--bogus"}, kUsageStatus, ""},
    {{"--bogus", "--help"}, kUsageStatus, ""},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(::testing::PrintToString(row._args));
    const testing::ToolProcessRun run =
      testing::RunCommandInProcess("try", row._args, [](int argc, char** argv, std::FILE* out, std::FILE* err) {
        CommandLine line("try", argc, argv, err);
        const char* operand = nullptr;
        while (line.Next())
          if (!line.TakeHelp() && !line.TakeOperand("THING", operand))
            line.Reject();
        // Called once the loop has read everything, because only then is it known whether an error
        // followed the request for help.
        return line.Finish("usage: try\n", out);
      });
    EXPECT_EQ(run._status, row._status);
    EXPECT_EQ(run._out, row._out);
    // The error stream is empty exactly when the status is not the usage status.
    EXPECT_EQ(run._err.empty(), row._status != kUsageStatus);
  }
}

TEST(CommandLine, AnErrorIsReportedByItsMessageMadePrintableOrByItsClassWithoutOne)
{
  struct Row
  {
    Error _error;
    const char* _command;
    // When null, the report begins with "yarbo-host:" and names no command.
    const char* _line;
  };
  // The first two errors carry no message, so the Id of their class is printed instead. In the
  // third the line feed becomes \x0a, which keeps the report on a single line.
  const Row rows[] = {
    {MakeError(HostError::OutOfMemory, YARBO_HERE), nullptr, "yarbo-host: net.yarbo.error.outofmemory\n"},
    {MakeError(HostError::NullPtr, YARBO_HERE), "show", "yarbo-host show: net.yarbo.error.nullptr\n"},
    {MakeError(HostError::IllegalArgument, YARBO_HERE, ConstString("noise Id a\nb is unknown")), "noise",
     "yarbo-host noise: noise Id a\\x0ab is unknown\n"},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row._line);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(ReportError(err, row._command, row._error), kFailureStatus);
    EXPECT_EQ(testing::ReadWhole(err), row._line);
  }
  // Leaves an empty current error behind, so that none of the errors made above can still be held
  // there when later tests run.
  SystemInterface::SetCurrentError(Error());
}

// A message of the host's text holds the user's bytes that are no UTF-8 as U+FFFD: the texts the
// user gave print as given, and nothing else of the message changes.
TEST(CommandLine, AnErrorMessagePrintsTheBytesOfTheTextsTheUserGave)
{
  struct Row
  {
    const char* _path;
    std::string_view _given[3]; // empty: none
    const char* _line;
  };
  // A given text is put back wherever the message holds its converted form, and the order in the
  // list does not matter: the fourth row gives the path last although it comes first in the
  // message. The last row is valid UTF-8 and is escaped all the same, because Printable escapes
  // bytes, not characters; its closing backslash is doubled.
  const Row rows[] = {
    {"/a\xff.so", {"/a\xff.so"}, "yarbo-host show: cannot load module /a\\xff.so: gone\n"},
    {"/a\xe2\x82.so", {"/a\xe2\x82.so"}, "yarbo-host show: cannot load module /a\\xe2\\x82.so: gone\n"},
    // An overlong sequence and a surrogate.
    {"/a\xc0\xaf\xed\xa0\x80.so",
     {"/a\xc0\xaf\xed\xa0\x80.so"},
     "yarbo-host show: cannot load module /a\\xc0\\xaf\\xed\\xa0\\x80.so: gone\n"},
    // Two given texts that the message holds, and one that it does not.
    {"/a\xff.so in b\xfe",
     {"other\xff", "b\xfe", "/a\xff.so"},
     "yarbo-host show: cannot load module /a\\xff.so in b\\xfe: gone\n"},
    // Without the text given, the message's own bytes: U+FFFD in UTF-8.
    {"/a\xff.so", {}, "yarbo-host show: cannot load module /a\\xef\\xbf\\xbd.so: gone\n"},
    {"/caf\xc3\xa9\\", {"/caf\xc3\xa9\\"}, "yarbo-host show: cannot load module /caf\\xc3\\xa9\\\\: gone\n"},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row._line);
    std::FILE* err = std::tmpfile();
    // The two @ marks are filled in order, the first with the path and the second with "gone".
    const Error error = MakeIllegalArgument("cannot load module @: @", {row._path, "gone"});
    // All three places are passed every time; those a row leaves out are empty views, which must
    // not match anything.
    EXPECT_EQ(ReportError(err, "show", error, {row._given[0], row._given[1], row._given[2]}), kFailureStatus);
    EXPECT_EQ(testing::ReadWhole(err), row._line);
  }
  SystemInterface::SetCurrentError(Error());
}

} // namespace
} // namespace yarbo::host
