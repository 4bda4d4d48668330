/*
 * Calls one method of a projection object by name and prints its result. The table kMethods ties
 * each name to the kinds of its arguments and to a print function; ReadOptions finds the row and
 * ReadArguments converts the words by those kinds into an Arguments. After that the module is
 * loaded, and Print stores the conventions if given and calls the row's function, which picks its
 * arguments by position and calls the method. A new method needs a row whose kinds, names and
 * print function agree.
 */
#include "host/tools/project_command.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/runtime.h"
#include "host/tools/command_line.h"
#include "host/tools/module_object_command.h"
#include "host/tools/module_path.h"
#include "yarbo/kaleidon_projection.h"
#include "yarbo/kaleidon_registries.h"

namespace yarbo::host {
namespace {

constexpr std::string_view kClassId = "net.yarbo.kaleidon.class.defaultprojection";

constexpr const char* kUsage =
  "usage: yarbo-host project METHOD ARGUMENTS... [--init SIX_VALUES]\n"
  "Calls METHOD of a default projection object (class net.yarbo.kaleidon.class.defaultprojection) and prints a\n"
  "matrix as four rows of its four columns (OpenGL's column-major matrix as written on paper), then the out\n"
  "vector; a clip-space position as (x, y, z, w); a convention as its number.\n"
  "  MatrixFrustumRHS | MatrixFrustumLHS | MatrixParallelProjectionRHS | MatrixParallelProjectionLHS\n"
  "                    TARGET LEFT RIGHT BOTTOM TOP NEAR FAR\n"
  "  MatrixPerspectiveRHS | MatrixPerspectiveLHS\n"
  "                    TARGET FOVY ASPECT NEAR FAR        (FOVY: the full vertical angle in radians)\n"
  "  MatrixPerspectiveRHSFov90Deg\n"
  "                    TARGET ASPECT NEAR FAR\n"
  "  MatrixFragCoordToScreenCoord\n"
  "                    MODE WIDTH HEIGHT                  (mode 1 flips y to HEIGHT - y)\n"
  "  ScreenToClipSpace X Y Z WIDTH HEIGHT MODE            (mode 1 takes the pixel's centre)\n"
  "  GetScreenOrigin | GetXYRange | GetScreenDepthRange | GetFragCoordOrigin | GetTextureOrigin |\n"
  "  GetTextureDepthRange\n"
  "TARGET is screen (0), texture (1) or a number; numbers may be decimal or 0x hexadecimal where whole, and\n"
  "inf, -inf or nan where real.\n"
  "  --init SIX_VALUES  conventions stored first, comma-separated: screen origin, xy range, screen depth range,\n"
  "                     frag-coord origin, texture origin, texture depth range (default 0,1,1,0,0,1: OpenGL's).\n"
  "                     Origins: 0 lower left, 1 upper left. Depth ranges: 0 zero to one, 1 minus one to one.\n";

using P = KaleidonProjectionInterface;

// Real arguments take "inf" and "nan", so that degenerate cases can be shown.
constexpr NonFinite kRealArguments = NonFinite::Taken;

// The two names are matched exactly and stand for 0 and 1; other text must be a whole number, so
// "texture" and "0x1" give the same value.
Bool ParseTarget(std::string_view text, UInt32& value)
{
  if (text == "screen" || text == "texture")
  {
    value = text == "screen" ? 0 : 1;
    return true;
  }
  return ParseInteger(text, value);
}

// The method's arguments, read as the kinds it takes: 't' target, 'r' real, 'i' integer,
// 'w' 32-bit word.
struct Arguments
{
  // Each list counts its own kind, so an index is not the position on the command line. For
  // "rrriiw", X Y Z are _reals[0] to [2], WIDTH HEIGHT are _integers[0] and [1], and MODE is
  // _words[0]. Kinds 't' and 'w' share _words.
  std::vector<Float64> _reals;
  std::vector<Int> _integers;
  std::vector<UInt32> _words;
};

// One row of kMethods. _kinds has a letter for each argument and _names a word for each, in the
// same order. _print indexes the lists without checking their sizes; it relies on ReadArguments
// having matched the count to _kinds.
struct Method
{
  const char* _name;
  const char* _kinds;
  const char* _names; // the arguments' names for messages, space-separated
  void (*_print)(const ObjectHeader* projection, const Arguments& args, std::FILE* out);
};

std::string Number(Float64 value)
{
  char text[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same value, such
  // as "0.1" or "1"; 32 characters hold it for any double. It adds no terminating zero, hence the
  // string built from the two ends.
  const auto [end, error] = std::to_chars(text, text + sizeof(text), value);
  return error == std::errc() ? std::string(text, end) : std::string("?");
}

void PrintVector(const char* label, const Vector4d& v, std::FILE* out)
{
  std::fprintf(out, "%s(%s, %s, %s, %s)\n", label, Number(v.x).c_str(), Number(v.y).c_str(), Number(v.z).c_str(),
               Number(v.w).c_str());
}

// Row r holds elements r, 4 + r, 8 + r and 12 + r; each column right-aligned.
void PrintMatrix(const Matrix4d& m, std::FILE* out)
{
  std::string cells[16];
  size_t widths[4] = {};
  // The first pass formats all cells, because a column's width is known only once its four texts
  // exist. Element k lies in column k / 4 and row k % 4: element 13 is in column 3, row 1, and the
  // second pass finds it again as 4 * 3 + 1.
  for (int k = 0; k < 16; ++k)
  {
    cells[k] = Number(m.m[k]);
    widths[k / 4] = std::max(widths[k / 4], cells[k].size());
  }
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
      std::fprintf(out, "%s%*s", c ? "  " : "", static_cast<int>(widths[c]), cells[4 * c + r].c_str());
    std::fputc('\n', out);
  }
}

KALEIDON_PROJECTION_TARGET Target(const Arguments& a)
{
  return KALEIDON_PROJECTION_TARGET{a._words[0]};
}

// The method is a template argument, so that every instance has the plain signature that
// Method::_print needs. The six reals are left, right, bottom, top, near and far; the method
// writes the out vector through its last argument, so the matrix is printed first.
template <Matrix4d (*build)(P::Self, KALEIDON_PROJECTION_TARGET, Float64, Float64, Float64, Float64, Float64, Float64,
                            Vector4d*)>
void PrintBox(const ObjectHeader* projection, const Arguments& a, std::FILE* out)
{
  Vector4d v;
  const std::vector<Float64>& x = a._reals;
  PrintMatrix(build(projection, Target(a), x[0], x[1], x[2], x[3], x[4], x[5], &v), out);
  PrintVector("out = ", v, out);
}

// The same scheme for four reals: vertical angle, aspect, near and far.
template <Matrix4d (*build)(P::Self, KALEIDON_PROJECTION_TARGET, Float64, Float64, Float64, Float64, Vector4d*)>
void PrintPerspective(const ObjectHeader* projection, const Arguments& a, std::FILE* out)
{
  Vector4d v;
  const std::vector<Float64>& x = a._reals;
  PrintMatrix(build(projection, Target(a), x[0], x[1], x[2], x[3], &v), out);
  PrintVector("out = ", v, out);
}

// Separate from PrintPerspective because the angle is fixed by the method: it takes three reals,
// so x[0] is the aspect here.
void PrintFov90(const ObjectHeader* projection, const Arguments& a, std::FILE* out)
{
  Vector4d v;
  const std::vector<Float64>& x = a._reals;
  PrintMatrix(P::MatrixPerspectiveRHSFov90Deg(projection, Target(a), x[0], x[1], x[2], &v), out);
  PrintVector("out = ", v, out);
}

void PrintFragCoord(const ObjectHeader* projection, const Arguments& a, std::FILE* out)
{
  PrintMatrix(P::MatrixFragCoordToScreenCoord(projection, a._words[0], a._reals[0], a._reals[1]), out);
}

void PrintClip(const ObjectHeader* projection, const Arguments& a, std::FILE* out)
{
  // The pixel's coordinates are real, while width and height are integers and so come from the
  // other list.
  const Vector3d pixel{a._reals[0], a._reals[1], a._reals[2]};
  PrintVector("", P::ScreenToClipSpace(projection, pixel, a._integers[0], a._integers[1], a._words[0]), out);
}

// Taking the getter as auto lets one template serve getters whose return types differ; the cast
// brings them all to the number printed.
template <auto get> void PrintConvention(const ObjectHeader* projection, const Arguments&, std::FILE* out)
{
  std::fprintf(out, "%u\n", static_cast<unsigned>(get(projection)));
}

constexpr const char* kBox = "TARGET LEFT RIGHT BOTTOM TOP NEAR FAR";
constexpr const char* kPerspective = "TARGET FOVY ASPECT NEAR FAR";

const Method kMethods[] = {
  {"MatrixFrustumRHS", "trrrrrr", kBox, PrintBox<P::MatrixFrustumRHS>},
  {"MatrixFrustumLHS", "trrrrrr", kBox, PrintBox<P::MatrixFrustumLHS>},
  {"MatrixPerspectiveRHS", "trrrr", kPerspective, PrintPerspective<P::MatrixPerspectiveRHS>},
  {"MatrixPerspectiveRHSFov90Deg", "trrr", "TARGET ASPECT NEAR FAR", PrintFov90},
  {"MatrixPerspectiveLHS", "trrrr", kPerspective, PrintPerspective<P::MatrixPerspectiveLHS>},
  {"MatrixParallelProjectionLHS", "trrrrrr", kBox, PrintBox<P::MatrixParallelProjectionLHS>},
  {"MatrixParallelProjectionRHS", "trrrrrr", kBox, PrintBox<P::MatrixParallelProjectionRHS>},
  {"MatrixFragCoordToScreenCoord", "wrr", "MODE WIDTH HEIGHT", PrintFragCoord},
  {"GetScreenOrigin", "", "", PrintConvention<P::GetScreenOrigin>},
  {"GetXYRange", "", "", PrintConvention<P::GetXYRange>},
  {"GetScreenDepthRange", "", "", PrintConvention<P::GetScreenDepthRange>},
  {"GetFragCoordOrigin", "", "", PrintConvention<P::GetFragCoordOrigin>},
  {"GetTextureOrigin", "", "", PrintConvention<P::GetTextureOrigin>},
  {"GetTextureDepthRange", "", "", PrintConvention<P::GetTextureDepthRange>},
  {"ScreenToClipSpace", "rrriiw", "X Y Z WIDTH HEIGHT MODE", PrintClip},
};

const Method* FindMethod(std::string_view name)
{
  for (const Method& method : kMethods)
    if (name == method._name)
      return &method;
  return nullptr;
}

// The name of argument `index` in `names`.
std::string_view ArgumentName(std::string_view names, size_t index)
{
  // Each round drops one word and its space. For index 1 in "MODE WIDTH HEIGHT" it drops five
  // characters and the result is "WIDTH". At the last word find gives npos, npos + 1 wraps to 0
  // and nothing more is dropped.
  for (; index > 0; --index)
    names.remove_prefix(std::min(names.size(), names.find(' ') + 1));
  return names.substr(0, names.find(' '));
}

struct Options
{
  // Null until ReadOptions has found the method; when that returns -1, it is set and _args matches
  // its kinds.
  const Method* _method = nullptr;
  Arguments _args;
  Bool _init = false;
  UInt32 _conventions[6] = {};
};

Bool ParseConventions(std::string_view text, UInt32 (&values)[6])
{
  for (int i = 0; i < 6; ++i)
  {
    const size_t comma = text.find(',');
    // A comma must follow each of the first five numbers and none may follow the sixth.
    // "0,1,1,0,0,1" passes; "0,1" fails at i = 1 for want of a comma, and a seventh value or a
    // trailing comma fails at i = 5. Values read before a failure stay written.
    if ((comma == std::string_view::npos) != (i == 5) || !ParseInteger(text.substr(0, comma), values[i]))
      return false;
    text.remove_prefix(i == 5 ? text.size() : comma + 1);
  }
  return true;
}

constexpr UInt32 kMaxWord = std::numeric_limits<UInt32>::max();

// How a usage error describes the values of the argument kind `kind`.
std::string KindForm(char kind)
{
  // The cases must follow the parsers chosen in ReadArguments, or the message would describe other
  // values than those accepted. Kind 'r' takes the default.
  switch (kind)
  {
  case 't':
    return "screen, texture or " + NumberForm(0, kMaxWord);
  case 'w':
    return NumberForm(0, kMaxWord);
  case 'i':
    return NumberForm(std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
  default:
    return RealForm<Float64>(kRealArguments);
  }
}

// The method's arguments `texts`, each read as its kind says; false after the usage error.
Bool ReadArguments(CommandLine& line, const Method& method, const std::vector<std::string_view>& texts, Arguments& a)
{
  const std::string_view kinds = method._kinds;
  // This check makes the indexing below valid, as well as that in the print functions. A wrong
  // count gives, for example, "MatrixFragCoordToScreenCoord takes 3 arguments: MODE WIDTH HEIGHT";
  // for a method without arguments the text ends after "arguments".
  if (texts.size() != kinds.size())
  {
    line.UsageError(std::string(method._name) + " takes " + std::to_string(kinds.size()) + " arguments" +
                    (kinds.empty() ? "" : ": ") + method._names);
    return false;
  }
  for (size_t k = 0; k < kinds.size(); ++k)
  {
    const std::string_view text = texts[k];
    Float64 real = 0.0;
    Int integer = 0;
    UInt32 word = 0;
    // One of the three variables is filled, depending on the kind, and the same kind decides below
    // which list receives it.
    const Bool ok = kinds[k] == 't'   ? ParseTarget(text, word)
                    : kinds[k] == 'w' ? ParseInteger(text, word)
                    : kinds[k] == 'i' ? ParseInteger(text, integer)
                                      : ParseReal(text, kRealArguments, real);
    if (!ok)
    {
      line.ReportBadValue(ArgumentName(method._names, k), KindForm(kinds[k]), text);
      return false;
    }
    if (kinds[k] == 'r')
      a._reals.push_back(real);
    else if (kinds[k] == 'i')
      a._integers.push_back(integer);
    else
      a._words.push_back(word);
  }
  return true;
}

// -1 when the command goes on, else its exit status: 0 after the usage went to `out` for --help,
// `kUsageStatus` after a usage error went to `err`.
int ReadOptions(int argc, char** argv, Options& options, std::FILE* out, std::FILE* err)
{
  CommandLine line("project", argc, argv, err);
  std::vector<std::string_view> operands;
  while (line.Next())
  {
    if (line.TakeHelp())
      continue;
    if (line.TakeParsed("--init", "six comma-separated numbers from 0 to 4294967295",
                        [&](const char* text) { return ParseConventions(text, options._conventions); }))
      options._init = true;
    // A word with a single dash is an operand: the arguments may be negative numbers.
    else if (line.Current().starts_with("--"))
      line.Reject();
    else
      operands.push_back(line.Current());
  }
  // Runs before the operands are looked at, so that --help needs no method.
  if (const int status = line.Finish(kUsage, out); status >= 0)
    return status;
  if (operands.empty())
    return line.UsageError("no method given");
  options._method = FindMethod(operands[0]);
  if (!options._method)
    return line.UsageError("unknown method", operands[0]);
  // With the method's name gone, operand k lines up with letter k of the kinds.
  operands.erase(operands.begin());
  // ReadArguments has already written its message, so just the status is returned here.
  return ReadArguments(line, *options._method, operands, options._args) ? -1 : kUsageStatus;
}

// Stores the conventions when given, then prints what the method gives.
int Print(const ObjectHeader* projection, const Options& options, std::FILE* out)
{
  // Must precede the method's call, which works from the stored conventions. The six values go in
  // the order of the usage text, with the screen's three first; without --init the object keeps
  // those it was created with.
  if (options._init)
  {
    const UInt32* v = options._conventions;
    P::Init(projection, KALEIDON_ORIGIN{v[0]}, KALEIDON_XY_RANGE{v[1]}, KALEIDON_DEPTH_RANGE{v[2]},
            KALEIDON_ORIGIN{v[3]}, KALEIDON_ORIGIN{v[4]}, KALEIDON_DEPTH_RANGE{v[5]});
  }
  options._method->_print(projection, options._args, out);
  return 0;
}

} // namespace

int RunProjectCommand(int argc, char** argv, std::FILE* out, std::FILE* err, const char* modulePath)
{
  StartHostRuntime();
  Options options;
  // The whole command line is checked before the module is loaded, so a malformed one ends with
  // its usage error even where the module could not be loaded.
  if (const int status = ReadOptions(argc, argv, options, out, err); status >= 0)
    return status;
  return RunOnModuleObject("project", err, modulePath, KALEIDON_REGISTRY_KALEIDONPROJECTIONCLASSES, kClassId,
                           "projection class",
                           [&](const ObjectHeader* projection) { return Print(projection, options, out); });
}

int RunProjectCommand(int argc, char** argv)
{
  // The path is a temporary string that lasts until the call returns, which covers the module's
  // whole stay.
  return RunProjectCommand(argc, argv, stdout, stderr, DefaultModulePath().c_str());
}

} // namespace yarbo::host
