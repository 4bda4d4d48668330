// The texts of the second group of named noises: the header of every variant, the quoted lines
// in their order, the whole texts of ModNoise and the ending of Fire, the flags each emitter
// ignores, and the lines by which the two classes differ.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "noise/kd_noise_emitters.h"
#include "tests/noise_glsl/noise_text_helpers.h"

namespace yarbo {
namespace {

using testing::SplitLines;

using testing::Emit;
using testing::Emitter;

// One expected opening of an emitted definition. Bit 0 of flags asks for the A variant and bit 1
// for the R variant, so 3 asks for AR.
struct Header
{
  Emitter emit;
  UInt32 flags;
  // Compared as a prefix of the text. It runs through the closing parenthesis and the line end, so
  // an extra or renamed parameter fails the check.
  std::string_view header;
};

// ModNoise and Fire have no A form: flags 1 repeats the header of 0, and 3 that of 2. The exact
// spacing counts, so DentsNoise has no space after its brace while the other quoted braces do; the
// Fbm rows stop before the brace.
constexpr Header kHeaders[] = {
  {EmitNakiNoise, 0, "float NakiNoise(NoiseData data, vec4 p, float octaves)\n{ \n"},
  {EmitNakiNoise, 1, "float NakiNoiseA(NoiseData data, vec4 p, float octaves)\n{ \n"},
  {EmitNakiNoise, 2, "float NakiNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n{ \n"},
  {EmitNakiNoise, 3, "float NakiNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n{ \n"},
  {EmitModNoise, 0, "float ModNoise(NoiseData data, vec4 p)\n{ \n"},
  {EmitModNoise, 1, "float ModNoise(NoiseData data, vec4 p)\n{ \n"},
  {EmitModNoise, 2, "float ModNoiseR(NoiseData data, vec4 p, int repeat)\n{ \n"},
  {EmitModNoise, 3, "float ModNoiseR(NoiseData data, vec4 p, int repeat)\n{ \n"},
  {EmitLukaNoise, 0, "float LukaNoise(NoiseData data, vec4 p, float octaves)\n{ \n"},
  {EmitLukaNoise, 3, "float LukaNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n{ \n"},
  {EmitHamaNoise, 1, "float HamaNoiseA(NoiseData data, vec4 p, float octaves)\n{ \n"},
  {EmitHamaNoise, 2, "float HamaNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n{ \n"},
  {EmitFire, 0, "float Fire(NoiseData noiseData, vec4 p, float octaves)\n{ \n"},
  {EmitFire, 1, "float Fire(NoiseData noiseData, vec4 p, float octaves)\n{ \n"},
  {EmitFire, 2, "float FireR(NoiseData noiseData, vec4 p, float octaves, int repeat)\n{ \n"},
  {EmitFire, 3, "float FireR(NoiseData noiseData, vec4 p, float octaves, int repeat)\n{ \n"},
  {EmitFbm, 0, "float Fbm(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves)\n"},
  {EmitFbm, 1, "float FbmA(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves)\n"},
  {EmitFbm, 2, "float FbmR(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves, int repeat)\n"},
  {EmitFbm, 3, "float FbmAR(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves, int repeat)\n"},
  {EmitDisplacedTurbulence, 0, "float DisplacedTurbulence(NoiseData data, vec4 p, float octaves)\n{ \n"},
  {EmitDisplacedTurbulence, 3, "float DisplacedTurbulenceAR(NoiseData data, vec4 p, float octaves, int repeat)\n{ \n"},
  {EmitDentsNoise, 1, "float DentsNoiseA(NoiseData data, vec4 p, float octaves)\n{\n"},
  {EmitDentsNoise, 2, "float DentsNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n{\n"},
  {EmitCranalNoise, 0, "float CranalNoise(NoiseData data, vec4 p, float octaves)\n{ \n"},
  {EmitCranalNoise, 3, "float CranalNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n{ \n"},
};

TEST(NamedSecondTextTest, EveryVariantBeginsWithItsHeaderInBothClassesWhateverTheOtherBits)
{
  for (const Header& h : kHeaders)
  {
    SCOPED_TRACE(::testing::PrintToString(h.header));
    for (Bool compat : {true, false})
    {
      const std::string text = Emit(h.emit, compat, h.flags);
      EXPECT_TRUE(text.starts_with(h.header)) << text;
      // Bits above the lowest two must change nothing. This line tries bit 2 alone, the next one
      // bits 2 to 31 together: flags 1 becomes 5 and then 0xFFFFFFFD, and both must give the text
      // of 1.
      EXPECT_EQ(Emit(h.emit, compat, h.flags | 4u), text);
      EXPECT_EQ(Emit(h.emit, compat, h.flags | 0xFFFFFFFCu), text);
    }
  }
}

// Expectations for one variant, in one class or in both.
struct Quoted
{
  const char* name;
  Emitter emit;
  UInt32 flags;
  int compat; // 1 the r18_compatibility class, 0 future_version, -1 both
  // The order matters, and the last entry has to close the definition, so a row ends with its
  // return statement and brace.
  std::vector<std::string_view> lines;
  // Fragments that may stand nowhere in the text; a row that leaves this out forbids nothing.
  std::vector<std::string_view> absent = {};
};

// Folds the value in f.x: .25 becomes .5, .5 becomes 0, and both 0 and 1 become 1. The space
// before the line end is part of the expected text. Luka keeps its result in f.y and Fbm folds in
// its return statement, so their A rows quote other lines.
constexpr std::string_view kFold = "\tf.x = abs(2.0 * f.x - 1.0); \n";
constexpr std::string_view kEnding = "\treturn f.x;\n}\n";
// The guarded form of "}\nf.x /= f.y;\n": no octaves leave nothing to divide.
constexpr std::string_view kCranalAverage = "}\nif (f.y != 0.0) f.x /= f.y;\n";
// Luka's guarded division: where f.x is 0, 1, 0 or .5 as f.y lies above, below or at .5.
constexpr std::string_view kLukaGuard = "\tif (f.x > 0.0)\n\t\tf.y = (f.y - .5 + f.x) / (f.x + f.x);\n\telse\n"
                                        "\t\tf.y = (f.y > .5) ? 1.0 : ((f.y < .5) ? 0.0 : .5);\n";

// Fbm scales all of p by r.y, while FbmR scales xyz and doubles w. Doubling keeps the repeat: with
// repeat 7 the period is 8, and w + 8 becomes 2w + 16, two whole periods further on. In
// DisplacedTurbulence the two branches meet at o = 1, where both give f.x; with f.x and o both 0
// the second gives .5 instead of dividing by 0.
const std::vector<Quoted>& QuotedLines()
{
  // Built on the first call and kept, since callers receive a reference. The views in it point at
  // string literals, which live as long as the program.
  static const std::vector<Quoted> quoted = {
    {"NakiNoise", EmitNakiNoise, 0, -1, {"\tf.x = Turbulence4dA(data, p, octaves) * .5;\n", kEnding}, {kFold}},
    {"NakiNoiseAR", EmitNakiNoise, 3, -1, {"\tf.x = Turbulence4dAR(data, p, octaves, repeat) * .5;\n", kFold, kEnding}},
    {"LukaNoise",
     EmitLukaNoise,
     0,
     -1,
     {kLukaGuard, "\treturn f.y;\n}\n"},
     {"\tf.y = abs(2.0 * f.y - 1.0); \n", kFold}},
    {"LukaNoiseA",
     EmitLukaNoise,
     1,
     -1,
     {kLukaGuard, "\tf.y = abs(2.0 * f.y - 1.0); \n", "\treturn f.y;\n}\n"},
     {kFold}},
    {"HamaNoiseAR", EmitHamaNoise, 3, -1, {kFold, kEnding}},
    {"Fire", EmitFire, 0, -1, {"\treturn r.x;\n}\n\n"}, {"SNoise4dR", kFold}},
    {"FireR", EmitFire, 2, -1, {"\treturn r.x;\n}\n\n"}},
    {"Fbm",
     EmitFbm,
     0,
     -1,
     {"\t\tp *= r.y;\n", "\tr.x = smoothstep(-1.75, 1.75, r.x); \n", "\treturn r.x;\n} \n"},
     {"\t\tp.w += p.w; \n", kFold}},
    {"FbmA", EmitFbm, 1, -1, {"\tr.x = smoothstep(-1.75, 1.75, r.x); \n", "\treturn abs(2.0 * r.x - 1.0);\n} \n"}},
    {"FbmR", EmitFbm, 2, -1, {"\t\tp.xyz *= r.y;\n\t\tp.w += p.w; \n", "\treturn r.x;\n} \n"}, {"\t\tp *= r.y;\n"}},
    {"FbmAR", EmitFbm, 3, -1, {"\t\tp.xyz *= r.y;\n\t\tp.w += p.w; \n", "\treturn abs(2.0 * r.x - 1.0);\n} \n"}},
    {"DisplacedTurbulence r18",
     EmitDisplacedTurbulence,
     0,
     1,
     {"\t\tp.x += 5.0;\n\t\toctaves--;\n\t}\n\tf.x = (o >= 1.0) ? (f.x / o) : (f.x - o * .5 + .5); \n", kEnding}},
    {"DisplacedTurbulenceA future",
     EmitDisplacedTurbulence,
     1,
     0,
     {"\t\tp.xyz += vec3(5.0);\n\t\toctaves--;\n\t}\n\tf.x = (o >= 1.0) ? (f.x / o) : (f.x - o * .5 + .5); \n", kFold,
      kEnding}},
    {"DentsNoise r18",
     EmitDentsNoise,
     0,
     1,
     {"\tvec3 f = vec3(0.0, 2.0, 0.0);\n\n\twhile (octaves > 0.0) \t{\n", kEnding}},
    {"DentsNoiseAR future",
     EmitDentsNoise,
     3,
     0,
     {"\tvec3 f = vec3(0.0, 1.0, 0.0);\n\n\twhile (octaves > 0.0) \t{\n", kFold, kEnding}},
    {"CranalNoise r18",
     EmitCranalNoise,
     0,
     1,
     {"\tconst float exponent = 0.3219281; \n", "\t\tp.x += 3.0;\n", kCranalAverage, kEnding}},
    {"CranalNoiseAR future",
     EmitCranalNoise,
     3,
     0,
     {"\tconst float exponent = 0.333333333; \n", "\t\tp.xyz += vec3(3.0);\n", kCranalAverage, kFold, kEnding}},
  };
  return quoted;
}

TEST(NamedSecondTextTest, QuotedLinesStandInTheirOrderAndEndTheDefinition)
{
  for (const Quoted& q : QuotedLines())
  {
    SCOPED_TRACE(q.name);
    for (Bool compat : {true, false})
    {
      // The sign test has to come first: -1 means both classes but converts to a nonzero value, so
      // the comparison alone would skip the future class for those rows.
      if (q.compat >= 0 && Bool(q.compat) != compat)
        continue;
      const std::string text = Emit(q.emit, compat, q.flags);
      EXPECT_TRUE(testing::EndsWithLinesInOrder(text, q.lines));
      // A plain substring search, so an entry can be less than a line: SNoise4dR in the Fire row
      // catches a repeating call in the plain variant.
      for (std::string_view line : q.absent)
        EXPECT_EQ(text.find(line), std::string::npos) << ::testing::PrintToString(line);
    }
  }
}

// Compares whole texts, so a change in spacing fails too. Only xyz is floored: the noise is
// constant across a unit cube at a given w but still varies with w. The A bit is ignored, hence
// two expected texts for four flag values.
TEST(NamedSecondTextTest, ModNoiseIsOneFixedTextPerVariant)
{
  const std::string plain =
    "float ModNoise(NoiseData data, vec4 p)\n{ \n\tp.xyz = floor(p.xyz);\n\treturn SNoise4d(data, p) * .5 + .5;\n} \n";
  const std::string repeat = "float ModNoiseR(NoiseData data, vec4 p, int repeat)\n{ \n\tp.xyz = floor(p.xyz);\n"
                             "\treturn SNoise4dR(data, p, repeat) * .5 + .5;\n} \n";
  for (Bool compat : {true, false})
  {
    EXPECT_EQ(Emit(EmitModNoise, compat, 0), plain);
    EXPECT_EQ(Emit(EmitModNoise, compat, 1), plain);
    EXPECT_EQ(Emit(EmitModNoise, compat, 2), repeat);
    EXPECT_EQ(Emit(EmitModNoise, compat, 3), repeat);
  }
}

// The R text is the plain text with every four-dimensional call renamed and given `repeat`.
TEST(NamedSecondTextTest, TheRBodyDiffersOnlyInItsCalls)
{
  // Fbm is left out because its R variant also changes how w is scaled, which renaming calls
  // cannot undo.
  const Emitter emitters[] = {EmitNakiNoise,  EmitLukaNoise,   EmitHamaNoise, EmitDisplacedTurbulence,
                              EmitDentsNoise, EmitCranalNoise, EmitFire,      EmitModNoise};
  for (Emitter emit : emitters)
  {
    for (Bool compat : {true, false})
    {
      // The A bit is the same on both sides of the comparison, so AR is held against A and R
      // against plain. For Fire and ModNoise, which ignore that bit, the second pass repeats the
      // first.
      for (UInt32 a : {0u, 1u})
      {
        const std::string plain = Emit(emit, compat, a);
        // The first line of the text, its signature, names the failing variant.
        SCOPED_TRACE(plain.substr(0, plain.find('\n')));
        EXPECT_EQ(testing::WithoutRepeat(Emit(emit, compat, a | 2u)), plain);
      }
    }
  }
}

// DisplacedTurbulence, DentsNoise and CranalNoise differ between the classes in the quoted
// lines alone; the other six give the same text in both.
TEST(NamedSecondTextTest, TheClassesDifferExactlyInTheirQuotedLines)
{
  // The lines in which the two classes differ, in text order; two empty lists require identical
  // texts.
  struct ClassLines
  {
    Emitter emit;
    std::vector<std::string_view> compatibility; // the lines of the r18 text that differ
    std::vector<std::string_view> future;
  };
  const ClassLines cases[] = {
    {EmitNakiNoise, {}, {}},
    {EmitModNoise, {}, {}},
    {EmitLukaNoise, {}, {}},
    {EmitHamaNoise, {}, {}},
    {EmitFire, {}, {}},
    {EmitFbm, {}, {}},
    {EmitDisplacedTurbulence, {"\t\tp.x += 5.0;\n"}, {"\t\tp.xyz += vec3(5.0);\n"}},
    {EmitDentsNoise, {"\tvec3 f = vec3(0.0, 2.0, 0.0);\n"}, {"\tvec3 f = vec3(0.0, 1.0, 0.0);\n"}},
    {EmitCranalNoise,
     {"\tconst float exponent = 0.3219281; \n", "\t\tp.x += 3.0;\n"},
     {"\tconst float exponent = 0.333333333; \n", "\t\tp.xyz += vec3(3.0);\n"}},
  };
  for (const ClassLines& c : cases)
  {
    // The same lists serve all four flag values, so the lines that differ between the classes may
    // not depend on the variant.
    for (UInt32 flags = 0; flags < 4; ++flags)
    {
      // Both texts need names: the split lines are views into them and would dangle if taken from
      // temporaries.
      const std::string compatText = Emit(c.emit, true, flags);
      const std::string futureText = Emit(c.emit, false, flags);
      const std::vector<std::string_view> compat = SplitLines(compatText);
      const std::vector<std::string_view> future = SplitLines(futureText);
      SCOPED_TRACE(std::string(compat.empty() ? "" : compat[0]));
      // Lines are paired by index, so the counts must match before the loop reads future[i]. The
      // assertion ends the test here, which also means a class may replace a line but not add or
      // drop one.
      ASSERT_EQ(compat.size(), future.size());
      std::vector<std::string_view> compatDiffers;
      std::vector<std::string_view> futureDiffers;
      for (std::size_t i = 0; i < compat.size(); ++i)
      {
        if (compat[i] != future[i])
        {
          // Both sides of a differing pair are recorded, line ends included. For CranalNoise that
          // gives two entries per class, the exponent and then the step of p.
          compatDiffers.push_back(compat[i]);
          futureDiffers.push_back(future[i]);
        }
      }
      // Equality rather than containment: an unlisted difference fails just as a listed one that
      // does not occur.
      EXPECT_EQ(compatDiffers, c.compatibility);
      EXPECT_EQ(futureDiffers, c.future);
    }
  }
}

} // namespace
} // namespace yarbo
