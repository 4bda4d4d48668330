// The texts of SNoise3d, SNoise4d and SNoise4dR: the fixed lines in their order, chosen by
// class, data form and REPEAT, and the way they are appended.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "noise/kd_noise_emitters.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/noise_glsl/noise_text_helpers.h"
#include "tests/noise_glsl/piece_recorder.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo {
namespace {

using testing::EmitToString;
using testing::FindLine;

// When a line is written: every bit given must hold.
enum : unsigned
{
  // With no bit set there is no condition that could fail, so Holds is true for every variant.
  kAlways = 0,
  kCompat = 1,     // r18_compatibility
  kNotCompat = 2,  // future_version
  kInteger = 4,    // noiseDataMode 1, 3, 4
  kFloat = 8,      // every other mode
  kRepeat = 16,    // REPEAT set
  kNotRepeat = 32, // REPEAT clear
  // Needs a bit of its own because it is an "or", while combined bits are joined by "and".
  kQuintic4d = 64, // the float form, or the integer form of future_version
};

// One row of an expected text. `text` carries its own line ends and may span several lines, as the
// function headers do, and rows stand in the order in which the emitter must write them.
struct Line
{
  std::string_view text;
  unsigned when;
};

// The choices that select a text. `integer` is the form and not a mode number; the tests turn it
// into mode 3 or 2.
struct Variant
{
  bool compat;
  bool integer;
  bool repeat;
};

bool Holds(unsigned when, const Variant& v)
{
  // Each term reads "bit clear, or condition met". For kInteger | kRepeat and an integer variant
  // without REPEAT, the kInteger term passes and the kRepeat term fails, so the row is not
  // expected. The kQuintic4d term fails for the integer form of the compatibility class alone.
  return (!(when & kCompat) || v.compat) && (!(when & kNotCompat) || !v.compat) && (!(when & kInteger) || v.integer) &&
         (!(when & kFloat) || !v.integer) && (!(when & kRepeat) || v.repeat) && (!(when & kNotRepeat) || !v.repeat) &&
         (!(when & kQuintic4d) || !v.integer || !v.compat);
}

// A corner value: the accumulator it is written to and the pair component its gradient
// index adds to `gradientOffset`.
struct Corner
{
  std::string_view accumulator;
  std::string_view pairComponent;
};

// The eight corner lines are left out here, as ExpectCorners checks them. The header must stay in
// the first row and the return in the last, because ExpectLines anchors both ends of the text to
// them. The cell `i` is taken before `p` is reduced to its fraction; the other way round it would
// be 0.
constexpr Line kSNoise3dLines[] = {
  {"float SNoise3d(NoiseData data, vec3 p)\n{\n", kAlways},
  {"\tp.x += ARTIFACT_OFFSET; \n", kCompat},
  {"\tp += vec3(ARTIFACT_OFFSET); \n", kNotCompat},
  {"\tivec3 i = ivec3(floor(p)); \n", kInteger},
  {"\tvec3 i = floor(p); \n", kFloat},
  {"\tp = fract(p); \n", kInteger},
  {"\tp -= i; \n", kFloat},
  {"\tivec2 AB = GetPermutation(data, i.x); \n", kInteger},
  {"\tvec2 AB = GetPermutation(data, i.x); \n", kFloat},
  {"\tivec2 AAAB = GetPermutation(data, i.y, AB.x); \n", kInteger},
  {"\tvec2 AAAB = GetPermutation(data, i.y, AB.x); \n", kFloat},
  {"\tivec2 BABB = GetPermutation(data, i.y, AB.y); \n", kInteger},
  {"\tvec2 BABB = GetPermutation(data, i.y, AB.y); \n", kFloat},
  {"\tint gradientOffset = i.z; \n", kInteger},
  {"\tfloat gradientOffset = i.z * invNoiseMapWidth; \n", kFloat},
  {"\tvec3 sss = p * p * (vec3(3.0) - 2.0 * p); \n", kCompat},
  {"\tvec3 sss = p * p; \n", kNotCompat},
  {"\tsss = sss * p * (p * (p * vec3(6.0) - vec3(15.0)) + vec3(10.0)); \n", kNotCompat},
  {"\tvec3 m = p - vec3(1.0); \n", kAlways},
  {"\tvec4 x, y; \n", kAlways},
  {"\tgradientOffset++; \n", kInteger},
  {"\tgradientOffset += invNoiseMapWidth; \n", kFloat},
  {"\tx = mix(x, y, sss.x); \n", kAlways},
  {"\tx.xy = mix(x.xz, x.yw, sss.y); \n", kAlways},
  {"\tx.x = mix(x.x, x.y, sss.z); \n", kAlways},
  {"\treturn clamp(x.x, -1.0, 1.0); \n}\n", kAlways},
};

constexpr Corner kSNoise3dCorners[] = {
  {"x.x", "AAAB.x"}, {"y.x", "BABB.x"}, {"x.y", "AAAB.y"}, {"y.y", "BABB.y"},
  {"x.z", "AAAB.x"}, {"y.z", "BABB.x"}, {"x.w", "AAAB.y"}, {"y.w", "BABB.y"},
};

// The float form of SNoise4dR takes the fraction before it wraps the w cell, and wraps the
// upper plane's index like the integer form (a line of its own after the step).
constexpr Line kSNoise4dLines[] = {
  {"float SNoise4d(NoiseData data, vec4 p)\n", kNotRepeat},
  {"float SNoise4dR(NoiseData data, vec4 p, int repeat)\n", kRepeat},
  {"{\n\tp.xyz += vec3(ARTIFACT_OFFSET); \n\tivec4 i = ivec4(floor(p)); \n", kInteger},
  {"{\n", kFloat},
  {"\tp.xyz += vec3(ARTIFACT_OFFSET); \n\tvec4 i = floor(p); \n", kFloat},
  {"\ti.w &= repeat; \n", kInteger | kRepeat},
  {"\tp = fract(p); \n", kInteger},
  {"\tp -= i; \n", kFloat},
  {"\ti.w = float(int(i.w) & repeat); \n", kFloat | kRepeat},
  {"\tivec2 AB = GetPermutation(data, i.x); \n", kInteger},
  {"\tvec2 AB = GetPermutation(data, i.x); \n", kFloat},
  {"\tivec2 AAAB = GetPermutation(data, i.y, AB.x); \n", kInteger},
  {"\tvec2 AAAB = GetPermutation(data, i.y, AB.x); \n", kFloat},
  {"\tivec2 BABB = GetPermutation(data, i.y, AB.y); \n", kInteger},
  {"\tvec2 BABB = GetPermutation(data, i.y, AB.y); \n", kFloat},
  {"\tivec2 AAAAAB = GetPermutation(data, i.z, AAAB.x); \n", kInteger},
  {"\tvec2 AAAAAB = GetPermutation(data, i.z, AAAB.x); \n", kFloat},
  {"\tivec2 ABAABB = GetPermutation(data, i.z, AAAB.y); \n", kInteger},
  {"\tvec2 ABAABB = GetPermutation(data, i.z, AAAB.y); \n", kFloat},
  {"\tivec2 BAABAB = GetPermutation(data, i.z, BABB.x); \n", kInteger},
  {"\tvec2 BAABAB = GetPermutation(data, i.z, BABB.x); \n", kFloat},
  {"\tivec2 BBABBB = GetPermutation(data, i.z, BABB.y); \n", kInteger},
  {"\tvec2 BBABBB = GetPermutation(data, i.z, BABB.y); \n", kFloat},
  {"\tint gradientOffset = i.w; \n", kInteger},
  {"\tfloat gradientOffset = i.w * invNoiseMapWidth; \n", kFloat},
  {"\tvec4 sss = p * p * (vec4(3.0) - 2.0 * p); \n", kInteger | kCompat},
  {"\tvec4 sss = p * p; \n", kQuintic4d},
  {"\tsss = sss * p * (p * (p * vec4(6.0) - vec4(15.0)) + vec4(10.0)); \n", kQuintic4d},
  {"\tvec3 m = p.xyz - vec3(1.0); \n", kAlways},
  {"\tvec4 x, y; \n", kAlways},
  {"\tfloat ee, ff; \n", kAlways},
  {"\tx = mix(x, y, sss.x); \n", kAlways},
  {"\tx.xy = mix(x.xz, x.yw, sss.y); \n", kAlways},
  {"\tee = mix(x.x, x.y, sss.z); \n", kAlways},
  {"\tif (p.w != 0.0) \n", kAlways},
  {"\t{ \n", kAlways},
  {"\t\tp.w -= 1.0; \n", kAlways},
  {"\t\tgradientOffset++; \n", kInteger},
  {"\t\tgradientOffset &= repeat; \n", kInteger | kRepeat},
  {"\t\tgradientOffset += invNoiseMapWidth; \n", kFloat},
  {"\t\tx = mix(x, y, sss.x); \n", kAlways},
  {"\t\tx.xy = mix(x.xz, x.yw, sss.y); \n", kAlways},
  {"\t\tff = mix(x.x, x.y, sss.z); \n", kAlways},
  {"\t\tee = mix(ee, ff, sss.w); \n", kAlways},
  {"\t} \n", kAlways},
  {"\treturn clamp(ee, -1.0, 1.0); \n}\n", kAlways},
};

// In 4D the permutation is also looked up with i.z, so the pair component now tells lower z (.x)
// from upper z (.y), and gradientOffset is left to carry w. Both w planes therefore use this same
// table; between them just gradientOffset and p.w change.
constexpr Corner kSNoise4dCorners[] = {
  {"x.x", "AAAAAB.x"}, {"y.x", "BAABAB.x"}, {"x.y", "ABAABB.x"}, {"y.y", "BBABBB.x"},
  {"x.z", "AAAAAB.y"}, {"y.z", "BAABAB.y"}, {"x.w", "ABAABB.y"}, {"y.w", "BBABBB.y"},
};

std::string Describe(const Variant& v)
{
  return std::string(v.compat ? "r18_compatibility" : "future_version") + (v.integer ? ", integer" : ", float") +
         (v.repeat ? ", REPEAT" : "");
}

// The lines that hold for `v` appear in the table's order, each at a line start; a line
// that does not hold appears nowhere (unless a holding row starts with its text).
void ExpectLines(const std::string& text, std::span<const Line> lines, const Variant& v)
{
  // Each search starts behind the previous match, which is what enforces the order. Text between
  // two matches is tolerated, and it has to be, since the corner lines and the float form's REPEAT
  // wrap have no row in the tables.
  std::size_t position = 0;
  for (const Line& line : lines)
  {
    if (!Holds(line.when, v))
      continue;
    const std::size_t at = FindLine(text, line.text, position);
    // A fatal failure leaves this helper but not the test that called it, so the corner checks
    // still run and report.
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << ::testing::PrintToString(line.text);
    position = at + line.text.size();
  }
  for (const Line& line : lines)
  {
    bool alsoHolds = false;
    // The loop also meets the row itself, so rows that hold are skipped here. The prefix test is
    // for "{\n": it is a row of the float form, yet the integer form's opening piece begins with
    // the same characters, and a search for it would report a false find.
    for (const Line& other : lines)
      alsoHolds |= other.text.starts_with(line.text) && Holds(other.when, v);
    if (!alsoHolds)
    {
      EXPECT_EQ(FindLine(text, line.text, 0), std::string::npos)
        << "not for this variant: " << ::testing::PrintToString(line.text);
    }
  }
  const Line& last = lines.back();
  EXPECT_TRUE(text.ends_with(last.text));
  // In the 4D table the first two rows are the headers without and with REPEAT, and exactly one of
  // them holds. The first row of the 3D table holds for every variant, so its second row is never
  // used here.
  EXPECT_TRUE(text.starts_with(Holds(lines[0].when, v) ? lines[0].text : lines[1].text));
}

// The offset from corner `k` of a cell to the position: bit 0 of k chooses m.x (the upper
// corner in x) over p.x, bit 1 m.y, bit 2 m.z; w is p.w in both planes of a 4D cell (the upper
// plane steps p itself). Written "p" and, in 3D, "m" where every component is one of them.
std::string CornerOffset(std::size_t k, bool threeD)
{
  // Corner 0 is written "p" in 4D as well, where p is already a vec4.
  if (k == 0)
    return "p";
  if (k == 7 && threeD)
    return "m";
  // Corner 5 gives "vec3(m.x, p.y, m.z)" in 3D and "vec4(m.x, p.y, m.z, p.w)" in 4D. Corner 7 has
  // no short form in 4D, because m is a vec3 there, and comes out as "vec4(m.x, m.y, m.z, p.w)".
  std::string offset = threeD ? "vec3(" : "vec4(";
  for (int c = 0; c < 3; ++c)
    offset += std::string((k >> c) & 1 ? "m." : "p.") + "xyz"[c] + ", ";
  // Drops the ", " left behind the third component; the 4D ending brings its own.
  offset.resize(offset.size() - 2);
  return offset + (threeD ? ")" : ", p.w)");
}

// The corner lines follow `after` in `corners` order, `indent` deep, the gradient accessor
// taking gradientOffset plus the pair component; the step to the next plane, if any, stands
// after the fourth.
void ExpectCorners(const std::string& text, std::string_view after, std::span<const Corner> corners,
                   std::string_view indent, std::string_view accessor, bool stepAfterFourth)
{
  std::size_t position = FindLine(text, after, 0);
  ASSERT_NE(position, std::string::npos);
  position += after.size();
  for (std::size_t k = 0; k < corners.size(); ++k)
  {
    // Skips one whole line without checking it; its content is a matter for ExpectLines.
    if (stepAfterFourth && k == 4)
      position = text.find('\n', position) + 1;
    const std::size_t end = text.find('\n', position);
    ASSERT_NE(end, std::string::npos);
    // The newline is kept in the cut, so the space that the emitter writes before it is compared
    // too.
    const std::string line = text.substr(position, end + 1 - position);
    // Both corner tables have eight entries, so in effect the accessor's name decides between the
    // 3D and the 4D spelling. A mismatch is not fatal, so the remaining corners are still
    // compared.
    EXPECT_EQ(line, std::string(indent) + std::string(corners[k].accumulator) + " = dot(" +
                      CornerOffset(k, corners.size() == 8 && accessor == "GetGradient3D") + ", " +
                      std::string(accessor) + "(data, gradientOffset + " + std::string(corners[k].pairComponent) +
                      ")); \n");
    position = end + 1;
  }
}

// All eight combinations, the four without REPEAT first.
constexpr Variant kVariants[] = {
  {true, true, false}, {true, false, false}, {false, true, false}, {false, false, false},
  {true, true, true},  {true, false, true},  {false, true, true},  {false, false, true},
};

TEST(SNoise3dTextTest, WritesTheFixedLinesOfItsClassAndDataForm)
{
  for (const Variant& v : kVariants)
  {
    // EmitSNoise3d takes no flags, so the REPEAT variants would repeat the same checks.
    if (v.repeat)
      continue;
    SCOPED_TRACE(Describe(v));
    const std::string text = EmitToString([&](CString& out) { EmitSNoise3d(v.compat, out, v.integer ? 3 : 2); });
    ExpectLines(text, kSNoise3dLines, v);
    // Both z planes stand in one run of eight lines with the gradientOffset step in the middle,
    // hence the true.
    ExpectCorners(text, "\tvec4 x, y; \n", kSNoise3dCorners, "\t", "GetGradient3D", true);
  }
}

TEST(SNoise4dTextTest, WritesTheFixedLinesOfItsClassDataFormAndRepeat)
{
  for (const Variant& v : kVariants)
  {
    SCOPED_TRACE(Describe(v));
    const std::string text = EmitToString([&](CString& out) {
      EmitSNoise4d(v.compat, out, v.integer ? 3 : 2, v.repeat ? UInt32(KALEIDON_NOISE_FLAGS_REPEAT) : 0u);
    });
    ExpectLines(text, kSNoise4dLines, v);
    // Checks the lower w plane, whose lines are indented by one tab. The step to the upper plane
    // lies outside this run of eight, hence the false.
    ExpectCorners(text, "\tfloat ee, ff; \n", kSNoise4dCorners, "\t", "GetGradient4D", false);
    const std::string upperStep = v.integer ? "\t\tgradientOffset++; \n" : "\t\tgradientOffset += invNoiseMapWidth; \n";
    const std::size_t step = FindLine(text, upperStep, 0);
    ASSERT_NE(step, std::string::npos);
    // The upper plane's corners follow its step (and, with REPEAT, the wrap of its index).
    const std::size_t wrap = text.find('\n', step + upperStep.size()) + 1;
    // The text is cut so that it begins with the upper plane's first corner. Those lines sit
    // inside the `if`, two tabs deep. With REPEAT, `wrap` is the position behind the line that
    // follows the step, so the wrapping line is left out of the comparison.
    ExpectCorners(text.substr(v.repeat ? wrap : step + upperStep.size()), "", kSNoise4dCorners, "\t\t", "GetGradient4D",
                  false);
  }
}

TEST(SNoise4dTextTest, TheFloatFormOfRepeatWrapsTheUpperPlaneIndexAfterItsStep)
{
  // Mode 0 is a float mode. GLSL has no & on floats, so this form cannot use the integer form's
  // plain "&= repeat". The checks fix where the wrap stands, what it assigns and that it masks
  // with `repeat`, but leave its exact wording open.
  const std::string text = EmitToString([](CString& out) { EmitSNoise4d(false, out, 0, KALEIDON_NOISE_FLAGS_REPEAT); });
  const std::size_t step = FindLine(text, "\t\tgradientOffset += invNoiseMapWidth; \n", 0);
  ASSERT_NE(step, std::string::npos);
  const std::size_t next = step + std::string_view("\t\tgradientOffset += invNoiseMapWidth; \n").size();
  const std::string wrap = text.substr(next, text.find('\n', next) + 1 - next);
  EXPECT_TRUE(wrap.starts_with("\t\tgradientOffset = ")) << wrap;
  EXPECT_NE(wrap.find("& repeat"), std::string::npos) << wrap;
}

// Modes 1, 3 and 4 are the integer form, every other value the float form.
TEST(LatticeTextTest, DataModesSelectTheForm)
{
  constexpr UInt32 kIntegerModes[] = {1, 3, 4};
  // 5 and 7 are odd like 1 and 3 but belong here, while the even 4 is an integer mode, so a test
  // of the low bit could not replace the list.
  constexpr UInt32 kFloatModes[] = {0, 2, 5, 6, 7, 0xFFFFFFFFu};
  for (bool compat : {true, false})
  {
    for (UInt32 flags : {0u, 2u})
    {
      // Both functions go into one output, so one comparison covers them; `flags` reaches SNoise4d
      // alone.
      const auto emit = [&](UInt32 mode) {
        return EmitToString([&](CString& out) {
          EmitSNoise3d(compat, out, mode);
          EmitSNoise4d(compat, out, mode, flags);
        });
      };
      const std::string integer = emit(3);
      const std::string floating = emit(2);
      // If the two forms were equal, the comparisons below would pass whatever the mode selected,
      // so the test stops here.
      ASSERT_NE(integer, floating);
      for (UInt32 mode : kIntegerModes)
        EXPECT_EQ(emit(mode), integer) << "mode " << mode;
      for (UInt32 mode : kFloatModes)
        EXPECT_EQ(emit(mode), floating) << "mode " << mode;
    }
  }
}

TEST(LatticeTextTest, SNoise4dReadsOnlyRepeat)
{
  for (bool compat : {true, false})
  {
    for (UInt32 mode : {2u, 3u})
    {
      const auto emit = [&](UInt32 flags) {
        return EmitToString([&](CString& out) { EmitSNoise4d(compat, out, mode, flags); });
      };
      EXPECT_EQ(emit(KALEIDON_NOISE_FLAGS_ABSOLUTE), emit(0));
      EXPECT_EQ(emit(KALEIDON_NOISE_FLAGS_ABSOLUTE | KALEIDON_NOISE_FLAGS_REPEAT), emit(KALEIDON_NOISE_FLAGS_REPEAT));
      // 0xFFFFFFFC has every bit but the lowest two, and must act like 0. With all bits set,
      // REPEAT (2) is among them and alone decides the text.
      EXPECT_EQ(emit(0xFFFFFFFCu), emit(0));
      EXPECT_EQ(emit(0xFFFFFFFFu), emit(KALEIDON_NOISE_FLAGS_REPEAT));
    }
  }
}

TEST(LatticeTextTest, TheFloatFormOfSNoise4dIsTheSameInBothClasses)
{
  for (UInt32 flags : {0u, 2u})
  {
    const auto emit = [&](bool compat, UInt32 mode) {
      return EmitToString([&](CString& out) { EmitSNoise4d(compat, out, mode, flags); });
    };
    // The float form fades with the quintic in either class. In mode 3 the compatibility class has
    // the cubic, so the texts must differ.
    EXPECT_EQ(emit(true, 0), emit(false, 0));
    EXPECT_NE(emit(true, 3), emit(false, 3));
  }
  // SNoise3d differs even in the float form, through both its offset line and its fade.
  EXPECT_NE(EmitToString([](CString& out) { EmitSNoise3d(true, out, 0); }),
            EmitToString([](CString& out) { EmitSNoise3d(false, out, 0); }));
}

// The pieces that the text gives as one stand as one piece: the integer form's brace,
// offset and cell, and each return line with its brace.
TEST(LatticeTextTest, AppendsThePiecesAsTheyAreGiven)
{
  // The recorder is set up ahead of the first emission, so that the joined pieces can be compared
  // with the whole output at the end.
  testing::PieceRecorder recorder;
  CString out;
  EmitSNoise4d(true, out, 3, 0);
  EmitSNoise4d(true, out, 2, 0);
  EmitSNoise3d(true, out, 1);
  const std::vector<std::string>& pieces = recorder.GetPieces();
  // Compares whole pieces: a text split over two appends would read the same in the output but
  // fail here.
  const auto has = [&](std::string_view piece) {
    return std::find(pieces.begin(), pieces.end(), piece) != pieces.end();
  };
  EXPECT_TRUE(has("{\n\tp.xyz += vec3(ARTIFACT_OFFSET); \n\tivec4 i = ivec4(floor(p)); \n"));
  EXPECT_TRUE(has("{\n"));
  EXPECT_TRUE(has("\tp.xyz += vec3(ARTIFACT_OFFSET); \n\tvec4 i = floor(p); \n"));
  EXPECT_TRUE(has("float SNoise3d(NoiseData data, vec3 p)\n{\n"));
  EXPECT_TRUE(has("\treturn clamp(ee, -1.0, 1.0); \n}\n"));
  EXPECT_TRUE(has("\treturn clamp(x.x, -1.0, 1.0); \n}\n"));
  std::string joined;
  for (const std::string& piece : pieces)
  {
    EXPECT_FALSE(piece.empty());
    // Since a piece ends with its line, losing one to a failed allocation removes whole lines,
    // which the allocation tests below depend on.
    EXPECT_TRUE(piece.ends_with('\n')) << piece;
    joined += piece;
  }
  EXPECT_EQ(joined, std::string(out.GetView()));
}

TEST(LatticeTextTest, AppendsBehindTheCallersTextAndTwiceGivesTwoDefinitions)
{
  const std::string once = EmitToString([](CString& out) { EmitSNoise4d(false, out, 3, 2); });
  CString out = testing::MakeCString("// prelude\n");
  EmitSNoise4d(false, out, 3, 2);
  EmitSNoise4d(false, out, 3, 2);
  // The emitter appends without looking for an earlier definition, so avoiding duplicates is up to
  // its caller.
  EXPECT_EQ(out.GetView(), "// prelude\n" + once + once);
}

TEST(LatticeTextTest, ASharedOutputIsCopiedAndAFailedCopyLosesOnlyThatPiece)
{
  const std::string full = EmitToString([](CString& out) { EmitSNoise3d(false, out, 3); });
  CString other = testing::MakeCString("shared");
  // `out` starts as a copy of `other`, so appending to it must leave the text seen through `other`
  // unchanged.
  CString out = other;
  EmitSNoise3d(false, out, 3);
  EXPECT_EQ(other.GetView(), "shared");
  EXPECT_EQ(out.GetView(), "shared" + full);

  CString failing = other;
  // The fault is in force for this one emission and cleared before the results are compared.
  host::SetAllocatorFaults({1, 0, nullptr, 0});
  EmitSNoise3d(false, failing, 3);
  host::ClearAllocatorFaults();
  EXPECT_EQ(other.GetView(), "shared");
  // The copy failed: the reference was reset and the header lost; the rest went on.
  const std::string_view header = "float SNoise3d(NoiseData data, vec3 p)\n{\n";
  // "shared" is missing from the expected text as well: the append that failed took the old
  // content with it, and the later pieces went into an empty string.
  EXPECT_EQ(failing.GetView(), full.substr(header.size()));
}

TEST(LatticeTextTest, EveryAllocationFailureLosesWholePiecesAndLeaksNothing)
{
  using Emit = void (*)(CString&);
  // The lambdas capture nothing, so they convert to the plain function pointer. SNoise3d appears
  // in all four class and form pairs, SNoise4d once with REPEAT and once without.
  const std::pair<const char*, Emit> kEmitters[] = {
    {"SNoise4dR, r18_compatibility, float", [](CString& out) { EmitSNoise4d(true, out, 2, 2); }},
    {"SNoise4d, future_version, integer", [](CString& out) { EmitSNoise4d(false, out, 3, 0); }},
    {"SNoise3d, r18_compatibility, integer", [](CString& out) { EmitSNoise3d(true, out, 3); }},
    {"SNoise3d, r18_compatibility, float", [](CString& out) { EmitSNoise3d(true, out, 2); }},
    {"SNoise3d, future_version, integer", [](CString& out) { EmitSNoise3d(false, out, 3); }},
    {"SNoise3d, future_version, float", [](CString& out) { EmitSNoise3d(false, out, 0); }},
  };
  for (const auto& [name, emit] : kEmitters)
  {
    SCOPED_TRACE(name);
    // Taken before the sweep begins, so it is the complete text to measure the faulted runs
    // against.
    const std::string full = EmitToString(emit);
    std::string text;
    testing::SweepAllocations(
      [&] {
        // `out` lives inside the run, so its memory is released when the run ends. The text is
        // copied out first, because the view would not outlive it.
        CString out;
        emit(out);
        text = std::string(out.GetView());
      },
      [&](bool faulted) {
        // A run without a fault must give the exact text; a faulted one may lack lines, but what
        // remains must be complete lines of the full text.
        if (!faulted)
          EXPECT_EQ(text, full);
        else
          EXPECT_TRUE(testing::IsFullTextWithLinesLeftOut(text, full)) << text;
      });
  }
}

} // namespace
} // namespace yarbo
