// The texts of the named noises Zada, WavyTurbulence, Vl, Stupl, Sema, Poxo, Pezo, Ober and
// Nutous: the header of every variant and the fixed lines, as tables; the REPEAT body as the
// plain one with repeat calls; the flags and the class that change nothing; whole lines lost
// on a failed allocation.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "noise/kd_noise_emitters.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/noise_glsl/noise_text_helpers.h"

namespace yarbo {
namespace {

using testing::EmitToString;
using testing::FindLine;

using Emitter = void (*)(Bool compatibilityMode, CString& out, UInt32 flags);

// Pairs an emitter with a printable name, so that a failure inside a loop over all noises can say
// through SCOPED_TRACE which noise it was.
struct Function
{
  const char* name;
  Emitter emit;
};

// The repeat, flag and allocation tests loop over this table, so a noise without a row here is
// left out of those three tests and gets no failure to show for it.
constexpr Function kFunctions[] = {
  {"ZadaNoise", &EmitZadaNoise},     {"WavyTurbulenceNoise", &EmitWavyTurbulenceNoise},
  {"VlNoise", &EmitVlNoise},         {"StuplNoise", &EmitStuplNoise},
  {"SemaNoise", &EmitSemaNoise},     {"PoxoNoise", &EmitPoxoNoise},
  {"PezoNoise", &EmitPezoNoise},     {"OberNoise", &EmitOberNoise},
  {"NutousNoise", &EmitNutousNoise},
};

// Emits one variant and returns its text. The mode comes last here but first in the emitter, and
// defaults to false, so the tests that pass flags alone look at the text of that one mode. The
// test on the class passes true and expects the same characters.
std::string Text(Emitter emit, UInt32 flags, Bool compatibilityMode = false)
{
  return EmitToString([&](CString& out) { emit(compatibilityMode, out, flags); });
}

struct Header
{
  Emitter emit;
  // Bit 0 selects ABSOLUTE (suffix A) and bit 1 REPEAT (suffix R), so 3 is the AR variant.
  UInt32 flags;
  std::string_view header;
};

// Four rows per noise, spelled out in full, so suffix order, parameter order and the newline are
// compared character by character. The R variants add `int repeat` as the last parameter. Vl is
// the one noise without `octaves`.
constexpr Header kHeaders[] = {
  {&EmitZadaNoise, 0, "float ZadaNoise(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitZadaNoise, 1, "float ZadaNoiseA(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitZadaNoise, 2, "float ZadaNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitZadaNoise, 3, "float ZadaNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitWavyTurbulenceNoise, 0, "float WavyTurbulenceNoise(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitWavyTurbulenceNoise, 1, "float WavyTurbulenceNoiseA(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitWavyTurbulenceNoise, 2, "float WavyTurbulenceNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitWavyTurbulenceNoise, 3, "float WavyTurbulenceNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitVlNoise, 0, "float VlNoise(NoiseData data, vec4 p)\n"},
  {&EmitVlNoise, 1, "float VlNoiseA(NoiseData data, vec4 p)\n"},
  {&EmitVlNoise, 2, "float VlNoiseR(NoiseData data, vec4 p, int repeat)\n"},
  {&EmitVlNoise, 3, "float VlNoiseAR(NoiseData data, vec4 p, int repeat)\n"},
  {&EmitStuplNoise, 0, "float StuplNoise(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitStuplNoise, 1, "float StuplNoiseA(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitStuplNoise, 2, "float StuplNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitStuplNoise, 3, "float StuplNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitSemaNoise, 0, "float SemaNoise(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitSemaNoise, 1, "float SemaNoiseA(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitSemaNoise, 2, "float SemaNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitSemaNoise, 3, "float SemaNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitPoxoNoise, 0, "float PoxoNoise(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitPoxoNoise, 1, "float PoxoNoiseA(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitPoxoNoise, 2, "float PoxoNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitPoxoNoise, 3, "float PoxoNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitPezoNoise, 0, "float PezoNoise(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitPezoNoise, 1, "float PezoNoiseA(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitPezoNoise, 2, "float PezoNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitPezoNoise, 3, "float PezoNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitOberNoise, 0, "float OberNoise(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitOberNoise, 1, "float OberNoiseA(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitOberNoise, 2, "float OberNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitOberNoise, 3, "float OberNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitNutousNoise, 0, "float NutousNoise(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitNutousNoise, 1, "float NutousNoiseA(NoiseData data, vec4 p, float octaves)\n"},
  {&EmitNutousNoise, 2, "float NutousNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
  {&EmitNutousNoise, 3, "float NutousNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n"},
};

TEST(NamedNoiseFirstTextTest, EachVariantStartsWithItsHeaderAndTheBodyOpening)
{
  for (const Header& h : kHeaders)
  {
    const std::string text = Text(h.emit, h.flags);
    // The 3 is the length of "{ \n": brace, space, newline. The header already ends with its own
    // newline. If the text is too short, substr returns what there is and the comparison fails,
    // with no read past the end.
    EXPECT_EQ(text.substr(0, h.header.size() + 3), std::string(h.header) + "{ \n") << text;
  }
}

// The fold maps 0 to 1, 0.5 to 0 and 1 back to 1. The space before the newline belongs to the
// expected text, while kVlFold has none there.
constexpr std::string_view kFold = "\tf.x = abs(2.0 * f.x - 1.0); \n";
constexpr std::string_view kEnding = "\treturn f.x;\n}\n";
// Sema has no fold line in any variant. The clamp turns f.x from 0.95 to 1.0 into 0 to 1, and the
// f.y term adds a small base: f.y of -1 gives 0.0125 and f.y of 1 gives 0.0375.
constexpr std::string_view kSemaEnding =
  "\tf.y = (f.y * .25 + .5) * .05;\n\tf.x = clamp((f.x - .95) * 20.0, 0.0, 1.0) + f.y;\n\treturn f.x;\n}\n";
// The same for all four flags: abs and min keep the result within 0 to 1, so the A variant needs
// no fold line.
constexpr std::string_view kNutousEnding = "\tf.x = min(abs(f.x), 1.0);\n\treturn f.x;\n}\n";
// Vl keeps its result in `displace` where the others use `f`, so it needs its own fold and ending.
constexpr std::string_view kVlFold = "\tdisplace.x = abs(2.0 * displace.x - 1.0);\n";
constexpr std::string_view kVlEnding = "\treturn displace.x;\n}\n";

// The fixed end of each variant: its fold line, if any, directly before its ending.
struct Ending
{
  Emitter emit;
  UInt32 flags;
  // A view, so it has to point at text that outlives the table: a literal or one of the static
  // strings in Endings().
  std::string_view end;
};

// Counts occurrences, overlapping ones included, because the search resumes one character after
// each hit: "aa" occurs twice in "aaa".
std::size_t Count(std::string_view text, std::string_view what)
{
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// Returns an owning string. The caller must store it before taking a view of it.
std::string Folded(std::string_view fold, std::string_view ending)
{
  return std::string(fold) + std::string(ending);
}

// Builds the table on first use and hands out the same one afterwards. It has a row for each of
// the nine noises with each of the four flag values, 36 in all.
const std::vector<Ending>& Endings()
{
  static const std::vector<Ending> endings = [] {
    std::vector<Ending> e;
    for (Emitter emit :
         {&EmitZadaNoise, &EmitWavyTurbulenceNoise, &EmitStuplNoise, &EmitPoxoNoise, &EmitPezoNoise, &EmitOberNoise})
    {
      for (UInt32 flags = 0; flags < 4; ++flags)
      {
        // Static because the rows hold views into it; a plain local would be gone when the loop
        // body ends. Flags 1 and 3 get the folded ending, 0 and 2 the bare one.
        static const std::string folded = Folded(kFold, kEnding);
        e.push_back({emit, flags, (flags & 1) ? std::string_view(folded) : kEnding});
      }
    }
    static const std::string vlFolded = Folded(kVlFold, kVlEnding);
    for (UInt32 flags = 0; flags < 4; ++flags)
    {
      e.push_back({&EmitVlNoise, flags, (flags & 1) ? std::string_view(vlFolded) : kVlEnding});
      // Sema and Nutous end alike for every flag value. Their ABSOLUTE flag shows in a line
      // further up, which kChosenLines covers.
      e.push_back({&EmitSemaNoise, flags, kSemaEnding});
      e.push_back({&EmitNutousNoise, flags, kNutousEnding});
    }
    return e;
  }();
  return endings;
}

// Comparing the end alone would accept a text with a second fold higher up. The count rules that
// out: the A variant of Zada must have exactly 1 fold and its plain variant 0, the same numbers as
// in the expected ending.
TEST(NamedNoiseFirstTextTest, EachVariantEndsWithItsFoldLineAndEnding)
{
  for (const Ending& e : Endings())
  {
    const std::string text = Text(e.emit, e.flags);
    SCOPED_TRACE(text);
    // Without this stop a text shorter than its ending would make the unsigned subtraction below
    // wrap to a huge position, and substr would throw.
    ASSERT_GE(text.size(), e.end.size());
    EXPECT_EQ(text.substr(text.size() - e.end.size()), e.end);
    // No other fold line anywhere, in particular none in the A variants of Sema and Nutous.
    EXPECT_EQ(Count(text, "abs(2.0 * "), Count(e.end, "abs(2.0 * "));
  }
}

// The lines that the flags choose inside a body.
struct ChosenLine
{
  Emitter emit;
  UInt32 flags;
  // May hold several consecutive lines in one string, as the rows of kGuards do.
  std::string_view line;
};

// Both flags shape the callee's suffix here, and the R forms also pass `repeat`. Sema gives the
// turbulence a constant 1.0 where Nutous passes its own octaves.
constexpr ChosenLine kChosenLines[] = {
  {&EmitSemaNoise, 0, "\tf.y = Turbulence4d(data, p + pa.xxxy, 1.0);\n"},
  {&EmitSemaNoise, 1, "\tf.y = Turbulence4dA(data, p + pa.xxxy, 1.0);\n"},
  {&EmitSemaNoise, 2, "\tf.y = Turbulence4dR(data, p + pa.xxxy, 1.0, repeat);\n"},
  {&EmitSemaNoise, 3, "\tf.y = Turbulence4dAR(data, p + pa.xxxy, 1.0, repeat);\n"},
  {&EmitNutousNoise, 0, "\tf.x = Turbulence4d(data, p + f.xyxz, octaves);\n"},
  {&EmitNutousNoise, 1, "\tf.x = Turbulence4dA(data, p + f.xyxz, octaves);\n"},
  {&EmitNutousNoise, 2, "\tf.x = Turbulence4dR(data, p + f.xyxz, octaves, repeat);\n"},
  {&EmitNutousNoise, 3, "\tf.x = Turbulence4dAR(data, p + f.xyxz, octaves, repeat);\n"},
};

TEST(NamedNoiseFirstTextTest, SemaAndNutousChooseOneLineByBothFlags)
{
  for (const ChosenLine& c : kChosenLines)
  {
    const std::string text = Text(c.emit, c.flags);
    EXPECT_NE(FindLine(text, c.line, 0), std::string::npos) << c.line << " in\n" << text;
  }
  // The A variants differ from the plain ones in that line only.
  for (Emitter emit : {&EmitSemaNoise, &EmitNutousNoise})
  {
    // Plain is compared with A, and R with AR. Mixing them would count the repeat calls as
    // differences too.
    for (UInt32 repeat : {0u, 2u})
    {
      const std::string plainText = Text(emit, repeat);
      const std::string absoluteText = Text(emit, repeat | 1);
      const auto plain = testing::SplitLines(plainText);
      const auto absolute = testing::SplitLines(absoluteText);
      // Equal line counts are needed before the loop, which indexes both lists with the same i.
      ASSERT_EQ(plain.size(), absolute.size());
      int differing = 0;
      for (std::size_t i = 1; i < plain.size(); ++i)
        differing += plain[i] != absolute[i];
      EXPECT_EQ(differing, 1);
    }
  }
}

// The divisions by zero that the definitions guard, as they stand in the text: Stupl and Ober
// take 1, 0 or 0.5 where f.x is 0, as f.y lies above, below or at 0.5.
constexpr ChosenLine kGuards[] = {
  {&EmitPoxoNoise, 0, "\tif (f.y != 0.0)\n\t\tf.x /= f.y;\n"},
  {&EmitStuplNoise, 0,
   "\tif (f.x > 0.0)\n\t\tf.x = smoothstep(0.0, 1.0, (f.y - 0.5 + f.x) / (f.x + f.x));\n\telse\n"
   "\t\tf.x = (f.y > 0.5) ? 1.0 : ((f.y < 0.5) ? 0.0 : 0.5);\n"},
  {&EmitOberNoise, 0,
   "\tif (f.x > 0.0)\n\t\tf.y = clamp((f.y - 0.5 + f.x) / (f.x + f.x), 0.0, 1.0);\n\telse\n"
   "\t\tf.y = (f.y > 0.5) ? 1.0 : ((f.y < 0.5) ? 0.0 : 0.5);\n"},
};

// The flags column of the table is not read: the guards contain no noise calls, so the same lines
// must stand in all four variants. In Stupl f.x is the half width of a ramp around 0.5. With f.x =
// 0.25, f.y = 0.25 gives 0, 0.5 gives 0.5 and 0.75 gives 1. The else branch is the step that
// remains when the width is 0.
TEST(NamedNoiseFirstTextTest, TheGuardedDivisionsStandInEveryVariant)
{
  for (const ChosenLine& g : kGuards)
  {
    for (UInt32 flags = 0; flags < 4; ++flags)
    {
      const std::string text = Text(g.emit, flags);
      EXPECT_NE(FindLine(text, g.line, 0), std::string::npos) << text;
    }
  }
}

// `text` with every call of a four-dimensional noise or turbulence given its REPEAT form:
// the name takes "R" and the argument list ", repeat" before its closing parenthesis.
std::string WithRepeatCalls(std::string text)
{
  // The open parenthesis is part of each name, so "Turbulence4d(" does not match "Turbulence4dA(",
  // and a call that already took its "R" is not found again. RidgedMultifractal3d is absent
  // because it has no repeat form in these texts.
  for (std::string_view callee : {"SNoise4d(", "Turbulence4d(", "Turbulence4dA("})
  {
    // Resuming one character on, not after the call, also finds calls nested in the arguments of
    // the one just changed.
    for (std::size_t at = text.find(callee); at != std::string::npos; at = text.find(callee, at + 1))
    {
      // A letter or digit before the match means it is the tail of a longer name. The cast keeps
      // isalnum defined for negative char values.
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0))
        continue;
      // Scans from just after the opening parenthesis at depth 1 until the depth is 0. The text
      // must have balanced parentheses. In "SNoise4d(a, (b))" the depth goes 1, 2, 1, 0 and close
      // stops at 16, one past the last parenthesis, hence the `close - 1` below. The result is
      // "SNoise4dR(a, (b), repeat)".
      std::size_t close = at + callee.size();
      for (int depth = 1; depth > 0; ++close)
        depth += text[close] == '(' ? 1 : text[close] == ')' ? -1 : 0;
      // The later position is edited first. Inserting "R" before it would move the closing
      // parenthesis by one and make `close` wrong.
      text.insert(close - 1, ", repeat");
      text.insert(at + callee.size() - 1, "R");
    }
  }
  return text;
}

// Drops the header, whose name and parameter list differ between variants. Without a newline, npos
// + 1 is 0 and the whole text comes back.
std::string Body(const std::string& text)
{
  return text.substr(text.find('\n') + 1);
}

TEST(NamedNoiseFirstTextTest, TheRepeatBodyIsThePlainBodyWithRepeatCalls)
{
  for (const Function& f : kFunctions)
  {
    SCOPED_TRACE(f.name);
    for (UInt32 absolute : {0u, 1u})
    {
      // ABSOLUTE is held fixed within a pair: 0 against 2, then 1 against 3.
      const std::string plain = Text(f.emit, absolute);
      const std::string repeat = Text(f.emit, absolute | 2);
      EXPECT_EQ(Body(repeat), WithRepeatCalls(Body(plain)));
      // Checks the repeat text by itself, without WithRepeatCalls, so that a gap in the rewriting
      // cannot hide a call left plain.
      EXPECT_EQ(repeat.find("SNoise4d("), std::string::npos);
      EXPECT_EQ(repeat.find("RidgedMultifractal3dR"), std::string::npos);
    }
  }
  // Zada and Ober call RidgedMultifractal3d without repeat in their R variants.
  for (Emitter emit : {&EmitZadaNoise, &EmitOberNoise})
  {
    const std::string text = Text(emit, 3);
    // The search text stops before the next argument, which is f.w in Zada and octaves in Ober, so
    // one string serves both.
    const std::size_t at = text.find("RidgedMultifractal3d(data, fbmData, p.xyz + f.yzy, ");
    ASSERT_NE(at, std::string::npos);
    // Looks from the call to the end of its line only, since other lines of the R variants do
    // contain "repeat".
    EXPECT_EQ(text.substr(at, text.find('\n', at) - at).find("repeat"), std::string::npos);
  }
}

// Which callees each plain and A variant calls, whatever its own ABSOLUTE flag.
struct Callees
{
  Emitter emit;
  // An entry ending in "(" asks for a call with any arguments; a longer one pins the arguments
  // too.
  std::vector<std::string_view> calls;
};

// Only flags 0 and 1 are read here, because the R variants rename the callees; the repeat test
// ties those to the plain bodies. Names such as Turbulence4dA must appear even in the plain
// variant, so the suffix inside a body need not follow the function's own flag.
TEST(NamedNoiseFirstTextTest, EachCallsItsCallees)
{
  const std::vector<Callees> table = {
    {&EmitZadaNoise, {"SNoise4d(", "RidgedMultifractal3d(data, fbmData, p.xyz + f.yzy, f.w, 0.25, 1.0)"}},
    {&EmitWavyTurbulenceNoise, {"SNoise4d(", "Turbulence4dA("}},
    {&EmitVlNoise, {"SNoise4d("}},
    {&EmitStuplNoise, {"Turbulence4dA(", "SNoise4d(", "Turbulence4d("}},
    {&EmitSemaNoise, {"SNoise4d("}},
    {&EmitPoxoNoise, {"Turbulence4dA(data, p, 3.0)"}},
    {&EmitPezoNoise, {"SNoise4d(", "Turbulence4dA("}},
    {&EmitOberNoise,
     {"Turbulence4dA(", "SNoise4d(", "RidgedMultifractal3d(data, fbmData, p.xyz + f.yzy, octaves, 0.25, 1.0)"}},
    {&EmitNutousNoise, {"Turbulence4d(data, p, octaves)"}},
  };
  for (const Callees& c : table)
  {
    for (UInt32 flags : {0u, 1u})
    {
      const std::string text = Text(c.emit, flags);
      for (std::string_view call : c.calls)
        EXPECT_NE(text.find(call), std::string::npos) << call << " in\n" << text;
    }
  }
  // Zada and Ober are the two that pass fbmData on, so they must declare it and set its layer and
  // component in three adjacent lines, in all four variants.
  for (Emitter emit : {&EmitZadaNoise, &EmitOberNoise})
  {
    for (UInt32 flags = 0; flags < 4; ++flags)
    {
      const std::string text = Text(emit, flags);
      EXPECT_NE(FindLine(text, "\tFbmData fbmData;\n\tfbmData.layer = 0;\n\tfbmData.component = 2;\n", 0),
                std::string::npos)
        << text;
    }
  }
}

TEST(NamedNoiseFirstTextTest, NeitherTheClassNorTheFlagsBeyondBothVariantBitsChangeTheText)
{
  for (const Function& f : kFunctions)
  {
    SCOPED_TRACE(f.name);
    for (UInt32 flags = 0; flags < 4; ++flags)
    {
      const std::string text = Text(f.emit, flags);
      EXPECT_EQ(Text(f.emit, flags, true), text);
      // Bit 2 is tried here and bits 3 to 31 on the next line, so together they cover every bit
      // above the two variant bits.
      EXPECT_EQ(Text(f.emit, flags | 4), text);
      EXPECT_EQ(Text(f.emit, flags | 0xfffffff8u, true), text);
    }
  }
}

TEST(NamedNoiseFirstTextTest, AFailedAllocationLosesWholeLinesAndLeaksNothing)
{
  for (const Function& f : kFunctions)
  {
    SCOPED_TRACE(f.name);
    // Taken before the sweep starts, so the expected text is built with no allocation made to
    // fail.
    const std::string full = Text(f.emit, 3);
    // The prefix stands for code already written: a failed append must lose its own line and leave
    // what came earlier readable.
    const CString before = testing::MakeCString("// before\n");
    // Lives outside both lambdas because the first fills it and the second judges it.
    std::string text;
    testing::SweepAllocations(
      [&] {
        CString out = before; // shared: the first append copies it
        f.emit(false, out, 3);
        text = std::string(out.GetView());
      },
      [&](bool faulted) {
        // A run without a failed allocation must give the complete text. Otherwise lines may be
        // absent, but none may be cut short or changed.
        if (!faulted)
          EXPECT_EQ(text, "// before\n" + full);
        else
          EXPECT_TRUE(testing::IsFullTextWithLinesLeftOut(text, "// before\n" + full)) << text;
      });
  }
}

} // namespace
} // namespace yarbo
