// The texts of the turbulence, fBm and ridged multifractal functions and of the fixed texts
// Fbm3d, GaseousNoise and ElectricNoise: header lines, the fixed lines of each variant, the
// flags each emitter reads, and one literal per definition.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "noise/kd_noise_emitters.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/noise_glsl/noise_text_helpers.h"
#include "tests/noise_glsl/piece_recorder.h"

namespace yarbo {
namespace {

using testing::EmitToString;
using testing::FindLine;

using Emitter = std::function<void(Bool compatibilityMode, CString& out, UInt32 flags)>;

// Runs the emitters on the CPU and checks the GLSL text they append to a CString; no shader is
// compiled. A shared table pairs an emitter and a flag value with the text expected from them, and
// most tests walk that table, so a new row is covered by them at once. They look in turn at the
// wording, at how the text is appended, at ignored flag bits, and at what remains of the output
// when an allocation fails. Text comparisons are exact, down to tabs and trailing spaces.
struct Definition
{
  const char* name;
  Emitter emit;
  // Bit 1 selects the absolute variant (suffix A), bit 2 the repeating one (suffix R), so 3 gives
  // AR.
  UInt32 flags;
  // Includes its newline, because the test appends the opening brace line directly.
  std::string_view header;
  std::vector<std::string_view> lines; // fixed lines of the body, in order
  // Lines that belong to another variant or family and must not occur anywhere in the text.
  std::vector<std::string_view> absent;
};

// The emitters take different parameters; these wrappers give them one signature so that they fit
// in one table. They are named objects because the flag test refers to them by address.
const Emitter kTurbulence4d = [](Bool c, CString& out, UInt32 flags) { EmitTurbulence4d(c, out, flags); };
const Emitter kTurbulence3d = [](Bool c, CString& out, UInt32 flags) { EmitTurbulence3d(c, out, flags); };
const Emitter kFbm4d = [](Bool c, CString& out, UInt32 flags) { EmitFbm4d(c, out, flags); };
const Emitter kRidged4d = [](Bool c, CString& out, UInt32 flags) { EmitRidgedMultifractal4d(c, out, flags); };
// The emitter takes no flags, so the wrapper drops them.
const Emitter kRidged3d = [](Bool c, CString& out, UInt32) { EmitRidgedMultifractal3d(c, out); };
// This text and the next two depend on neither class nor flags, so both arguments are dropped.
const Emitter kFbm3d = [](Bool, CString& out, UInt32) { EmitFbm3d(out); };
const Emitter kGaseous = [](Bool, CString& out, UInt32) { EmitGaseousNoise(out); };
const Emitter kElectric = [](Bool, CString& out, UInt32) { EmitElectricNoise(out); };

// The space before the newline is part of the emitted line. The line is required in Fbm4d and
// Fbm4dR and forbidden in the turbulence and ridged texts, which run every octave asked for.
constexpr std::string_view kMaxOctaves = "\toctaves = min(octaves, MAXFBMOCTAVES); \n";

const std::vector<Definition>& Definitions()
{
  // Built on the first call, from inside a test, when the emitter constants above are already
  // initialised; it holds copies of them. The last three rows list no body lines, so for them the
  // first test checks just the header and the closing brace.
  static const std::vector<Definition> definitions = {
    {"Turbulence4d",
     kTurbulence4d,
     0,
     "float Turbulence4d(NoiseData data, vec4 p, float octaves)\n",
     {"\t\tr.z = SNoise4d(data, p) * r.y;\n"},
     {kMaxOctaves}},
    {"Turbulence4dA",
     kTurbulence4d,
     1,
     "float Turbulence4dA(NoiseData data, vec4 p, float octaves)\n",
     {"\t\tr.z = abs(SNoise4d(data, p)) * r.y;\n"},
     {kMaxOctaves}},
    {"Turbulence4dR",
     kTurbulence4d,
     2,
     "float Turbulence4dR(NoiseData data, vec4 p, float octaves, int repeat)\n",
     {"\t\tr.z = SNoise4dR(data, p, repeat) * r.y;\n"},
     {kMaxOctaves}},
    {"Turbulence4dAR",
     kTurbulence4d,
     3,
     "float Turbulence4dAR(NoiseData data, vec4 p, float octaves, int repeat)\n",
     {"\t\tr.z = abs(SNoise4dR(data, p, repeat)) * r.y;\n"},
     {kMaxOctaves}},
    {"Turbulence3d",
     kTurbulence3d,
     0,
     "float Turbulence3d(NoiseData data, vec3 p, float octaves)\n",
     {"\t\tr.z = SNoise3d(data, p) * r.y;\n"},
     {kMaxOctaves}},
    {"Turbulence3dA",
     kTurbulence3d,
     1,
     "float Turbulence3dA(NoiseData data, vec3 p, float octaves)\n",
     {"\t\tr.z = abs(SNoise3d(data, p)) * r.y;\n"},
     {kMaxOctaves}},
    {"Fbm4d",
     kFbm4d,
     0,
     "float Fbm4d(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves)\n",
     {kMaxOctaves, "\t\tr.x += SNoise4d(noiseData, p) * GetFbm(noiseData, fbmData, ++fbmIndex) * min(1.0, octaves);\n",
      "\t\tp *= r.y;\n"},
     {"\t\tp.w += p.w; \n"}},
    {"Fbm4dR",
     kFbm4d,
     2,
     "float Fbm4dR(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves, int repeat)\n",
     {kMaxOctaves,
      "\t\tr.x += SNoise4dR(noiseData, p, repeat) * GetFbm(noiseData, fbmData, ++fbmIndex) * min(1.0, octaves);\n",
      "\t\tp.xyz *= r.y;\n\t\tp.w += p.w; \n"},
     {"\t\tp *= r.y;\n"}},
    {"RidgedMultifractal4d",
     kRidged4d,
     0,
     "float RidgedMultifractal4d(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves, float offset, float "
     "threshold)\n",
     {"\t\tr.x = abs(SNoise4d(noiseData, p));\n"},
     {kMaxOctaves}},
    {"RidgedMultifractal4dR",
     kRidged4d,
     2,
     "float RidgedMultifractal4dR(NoiseData noiseData, FbmData fbmData, vec4 p, float octaves, float offset, float "
     "threshold, int repeat)\n",
     {"\t\tr.x = abs(SNoise4dR(noiseData, p, repeat));\n"},
     {kMaxOctaves}},
    {"RidgedMultifractal3d",
     kRidged3d,
     0,
     "float RidgedMultifractal3d(NoiseData noiseData, FbmData fbmData, vec3 p, float octaves, float offset, float "
     "threshold)\n",
     {"\t\tr.x = abs(SNoise3d(noiseData, p));\n"},
     {kMaxOctaves}},
    {"Fbm3d", kFbm3d, 0, "float Fbm3d(NoiseData noiseData, FbmData fbmData, vec3 p, float octaves)\n", {}, {}},
    {"GaseousNoise", kGaseous, 0, "float GaseousNoise(NoiseData data, vec4 p, float octaves)\n", {}, {}},
    {"ElectricNoise", kElectric, 0, "float ElectricNoise(NoiseData data, vec4 p, float octaves)\n", {}, {}},
  };
  return definitions;
}

TEST(FractalTextTest, EachVariantHasItsHeaderAndFixedLines)
{
  for (const Definition& d : Definitions())
  {
    SCOPED_TRACE(d.name);
    // One class is enough here, since the next test requires the same text from both.
    const std::string text = EmitToString([&](CString& out) { d.emit(true, out, d.flags); });
    EXPECT_TRUE(text.starts_with(std::string(d.header) + "{\n")) << text;
    EXPECT_TRUE(text.ends_with("\n}\n")) << text;
    // The search starts behind the header and moves on past each match, so the lines must appear
    // in the listed order and without overlap.
    std::size_t position = d.header.size();
    for (std::string_view line : d.lines)
    {
      const std::size_t at = FindLine(text, line, position);
      // Has to stop the test: npos plus the line length would wrap round to a small position and
      // the next search would start at the wrong place.
      ASSERT_NE(at, std::string::npos) << ::testing::PrintToString(line);
      position = at + line.size();
    }
    // Searched from the start of the text, as a forbidden line is wrong wherever it stands.
    // Fbm4dR, for example, scales only xyz by the lacunarity and doubles w, so the plain "p *=
    // r.y" must be missing.
    for (std::string_view line : d.absent)
      EXPECT_EQ(FindLine(text, line, 0), std::string::npos) << ::testing::PrintToString(line);
  }
}

// One literal per complete definition, the same in both classes.
TEST(FractalTextTest, EachDefinitionIsOnePieceAndTheSameInBothClasses)
{
  for (const Definition& d : Definitions())
  {
    SCOPED_TRACE(d.name);
    // Created before the first emit so that it sees both, and anew for each definition so that the
    // counts start from zero.
    testing::PieceRecorder recorder;
    CString compat;
    CString future;
    d.emit(true, compat, d.flags);
    const std::size_t compatPieces = recorder.GetPieces().size();
    d.emit(false, future, d.flags);
    EXPECT_EQ(compatPieces, 1u);
    // The recorder keeps the pieces of both calls: 1 after the first and 2 now means one piece for
    // the second class too.
    EXPECT_EQ(recorder.GetPieces().size(), 2u);
    EXPECT_EQ(compat.GetView(), future.GetView());
  }
}

// Flags an emitter does not use give the variant without that suffix.
TEST(FractalTextTest, FlagsAnEmitterDoesNotUseChangeNothing)
{
  // The text for flags must equal, character for character, the text for sameAs.
  struct Case
  {
    const char* name;
    const Emitter* emit;
    UInt32 flags;
    UInt32 sameAs;
  };
  // Fbm4d reads only the repeat bit, so 3 acts like 2; Turbulence3d reads only the absolute bit,
  // so 3 acts like 1. In the last two rows the high bits are noise: 0xFFFFFFFF leaves 3 in the low
  // two bits, 0xFFFFFFFC leaves 0.
  const Case cases[] = {
    {"Fbm4d with ABSOLUTE", &kFbm4d, 1, 0},
    {"Fbm4d with ABSOLUTE and REPEAT", &kFbm4d, 3, 2},
    {"RidgedMultifractal4d with ABSOLUTE", &kRidged4d, 1, 0},
    {"RidgedMultifractal4d with ABSOLUTE and REPEAT", &kRidged4d, 3, 2},
    {"Turbulence3d with REPEAT", &kTurbulence3d, 2, 0},
    {"Turbulence3d with ABSOLUTE and REPEAT", &kTurbulence3d, 3, 1},
    {"RidgedMultifractal3d with any flags", &kRidged3d, 3, 0},
    {"Turbulence4d with other bits", &kTurbulence4d, 0xFFFFFFFFu, 3},
    {"Fbm4d with other bits", &kFbm4d, 0xFFFFFFFCu, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EmitToString([&](CString& out) { (*c.emit)(false, out, c.flags); }),
              EmitToString([&](CString& out) { (*c.emit)(false, out, c.sameAs); }));
  }
}

TEST(FractalTextTest, ASharedOutputIsCopiedAndAFailedCopyLeavesTheReferenceEmpty)
{
  for (const Definition& d : Definitions())
  {
    SCOPED_TRACE(d.name);
    const std::string full = EmitToString([&](CString& out) { d.emit(false, out, d.flags); });
    CString other = testing::MakeCString("shared");
    // Both now refer to the same text, so the emitter has to give out its own copy before it
    // appends; other shows whether it did.
    CString out = other;
    d.emit(false, out, d.flags);
    EXPECT_EQ(other.GetView(), "shared");
    EXPECT_EQ(out.GetView(), "shared" + full);

    CString failing = other;
    host::SetAllocatorFaults({1, 0, nullptr, 0});
    d.emit(false, failing, d.flags);
    // Cleared before the checks, so that the fault reaches the emitter call alone.
    host::ClearAllocatorFaults();
    // The failed output loses even the text it had before the call, whereas the other holder keeps
    // it.
    EXPECT_TRUE(failing.IsNull());
    EXPECT_EQ(other.GetView(), "shared");
  }
}

TEST(FractalTextTest, EveryAllocationFailureLosesTheDefinitionAndLeaksNothing)
{
  for (const Definition& d : Definitions())
  {
    SCOPED_TRACE(d.name);
    const std::string full = EmitToString([&](CString& out) { d.emit(false, out, d.flags); });
    // Made outside the swept lambda, so that its own allocation is not among those that fail.
    const CString before = testing::MakeCString("// before\n");
    std::string text;
    testing::SweepAllocations(
      [&] {
        CString out = before; // shared: the first append copies it
        d.emit(false, out, d.flags);
        // Copied out because out ends with the lambda, while the check runs afterwards.
        text = std::string(out.GetView());
      },
      [&](bool faulted) {
        // After a fault the old text is either intact or gone. A partly written definition is
        // never accepted, and without a fault the whole text must be there.
        if (faulted)
          EXPECT_TRUE(text == "// before\n" || text.empty()) << text;
        else
          EXPECT_EQ(text, "// before\n" + full);
      });
  }
}

} // namespace
} // namespace yarbo
