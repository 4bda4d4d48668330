// The texts of the third group of named noises: the header of every variant, the quoted lines
// in their order, the whole CellNoise texts of both classes, the flags each emitter ignores and
// the calls the R variants change.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "noise/kd_noise_emitters.h"
#include "tests/noise_glsl/noise_text_helpers.h"

namespace yarbo {
namespace {

using testing::Emit;
using testing::Emitter;

// One expected variant of an emitted definition. The flags go straight to the emitter: bit 0 asks
// for the A form and bit 1 for the R form, so flags of 3 belong to a name ending in AR.
struct Quoted
{
  const char* name;
  Emitter emit;
  UInt32 flags;
  // Must not be empty, since the test reads the front element. Lines of the text that lie between
  // two quoted ones may be left out, because the search simply moves on to the next match.
  std::vector<std::string_view> lines; // the header first, the last line ends the definition
  // Looked for anywhere in the text, not just at the start of a line, so a fragment such as Fbm4dR
  // is enough to rule out a call.
  std::vector<std::string_view> absent = {};
};

const std::vector<Quoted>& QuotedLines()
{
  // Built once, on first use. The views point at string literals, which live as long as the
  // program, so neither they nor the returned reference can dangle.
  static const std::vector<Quoted> quoted = {
    {"BuyaNoise",
     EmitBuyaNoise,
     0,
     {"float BuyaNoise(NoiseData data, vec4 p, float octaves)\n", "{ \n", "\tf = f * f / .35;\n",
      "\tf = clamp(f, 0.0, 1.0); \n", "\treturn f;\n}\n"},
     {"\tf = abs(2.0 * f - 1.0);\n", "Fbm4dR"}},
    {"BuyaNoiseA",
     EmitBuyaNoise,
     1,
     {"float BuyaNoiseA(NoiseData data, vec4 p, float octaves)\n", "{ \n", "\tf = f * f / .35;\n",
      "\tf = clamp(f, 0.0, 1.0); \n", "\tf = abs(2.0 * f - 1.0);\n", "\treturn f;\n}\n"}},
    {"BuyaNoiseR",
     EmitBuyaNoise,
     2,
     {"float BuyaNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n", "{ \n", "\treturn f;\n}\n"}},
    {"BuyaNoiseAR",
     EmitBuyaNoise,
     3,
     {"float BuyaNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n", "{ \n", "\tf = abs(2.0 * f - 1.0);\n",
      "\treturn f;\n}\n"}},
    {"BlisteredTurbulenceNoise",
     EmitBlisteredTurbulenceNoise,
     0,
     {"float BlisteredTurbulenceNoise(NoiseData data, vec4 p, float octaves)\n", "{ \n",
      "\tt.x = Turbulence4d(data, p * vec4(.4, .4, .4, 1.0), octaves); \n",
      "\tt.y = Turbulence4d(data, p, octaves); \n", "\tt = clamp((t + vec2(1.5)) / 3.0, 0.0, 1.0); \n",
      "\tt.y = clamp((t.y + t.x - .5) / (t.x + t.x), 0.0, 1.0);\n", "\treturn t.y;\n}\n"},
     {"\tt.y = abs(2.0 * t.y - 1.0); \n"}},
    {"BlisteredTurbulenceNoiseA",
     EmitBlisteredTurbulenceNoise,
     1,
     {"float BlisteredTurbulenceNoiseA(NoiseData data, vec4 p, float octaves)\n", "{ \n",
      "\tt.x = Turbulence4d(data, p * vec4(.4, .4, .4, 1.0), octaves); \n",
      "\tt.y = Turbulence4dA(data, p, octaves); \n", "\tt = clamp((t + vec2(1.5)) / 3.0, 0.0, 1.0); \n",
      "\tt.y = clamp((t.y + t.x - .5) / (t.x + t.x), 0.0, 1.0);\n", "\tt.y = abs(2.0 * t.y - 1.0); \n",
      "\treturn t.y;\n}\n"}},
    {"BlisteredTurbulenceNoiseR",
     EmitBlisteredTurbulenceNoise,
     2,
     {"float BlisteredTurbulenceNoiseR(NoiseData data, vec4 p, float octaves, int repeat)\n", "{ \n",
      "\tt.x = Turbulence4dR(data, p * vec4(.4, .4, .4, 1.0), octaves, repeat); \n",
      "\tt.y = Turbulence4dR(data, p, octaves, repeat); \n", "\treturn t.y;\n}\n"}},
    {"BlisteredTurbulenceNoiseAR",
     EmitBlisteredTurbulenceNoise,
     3,
     {"float BlisteredTurbulenceNoiseAR(NoiseData data, vec4 p, float octaves, int repeat)\n", "{ \n",
      "\tt.x = Turbulence4dR(data, p * vec4(.4, .4, .4, 1.0), octaves, repeat); \n",
      "\tt.y = Turbulence4dAR(data, p, octaves, repeat); \n", "\tt.y = abs(2.0 * t.y - 1.0); \n",
      "\treturn t.y;\n}\n"}},
    {"BoxNoise",
     EmitBoxNoise,
     0,
     {"float BoxNoise(NoiseData data, vec4 p)\n", "{ \n", "\toffset.x = SNoise4d(data, vec4(p.x, 0.0, 0.0, p.w)); \n",
      "\tp.xyz += offset; \n", "\tfloat result = SNoise4d(data, p) * .5 + .5; \n", "\treturn result;\n}\n"},
     {"\tresult = abs(2.0 * result - 1.0); \n"}},
    {"BoxNoiseA",
     EmitBoxNoise,
     1,
     {"float BoxNoiseA(NoiseData data, vec4 p)\n", "{ \n", "\tp.xyz += offset; \n",
      "\tresult = abs(2.0 * result - 1.0); \n", "\treturn result;\n}\n"}},
    {"BoxNoiseR",
     EmitBoxNoise,
     2,
     {"float BoxNoiseR(NoiseData data, vec4 p, int repeat)\n", "{ \n",
      "\toffset.x = SNoise4dR(data, vec4(p.x, 0.0, 0.0, p.w), repeat); \n", "\treturn result;\n}\n"}},
    {"BoxNoiseAR",
     EmitBoxNoise,
     3,
     {"float BoxNoiseAR(NoiseData data, vec4 p, int repeat)\n", "{ \n",
      "\toffset.x = SNoise4dR(data, vec4(p.x, 0.0, 0.0, p.w), repeat); \n", "\tresult = abs(2.0 * result - 1.0); \n",
      "\treturn result;\n}\n"}},
  };
  return quoted;
}

// Buya, BlisteredTurbulence and Box give the same text in both classes and ignore other bits.
TEST(NamedThirdTextTest, QuotedLinesStandInTheirOrderInBothClasses)
{
  for (const Quoted& q : QuotedLines())
  {
    SCOPED_TRACE(q.name);
    const std::string text = Emit(q.emit, true, q.flags);
    // EndsWithLinesInOrder would accept a header further down, after some other text, so this
    // check pins it to offset 0.
    EXPECT_TRUE(text.starts_with(q.lines.front())) << text;
    EXPECT_TRUE(testing::EndsWithLinesInOrder(text, q.lines));
    for (std::string_view line : q.absent)
      EXPECT_EQ(text.find(line), std::string::npos) << ::testing::PrintToString(line);
    // Whole texts are compared here, so the lines that the table does not quote are covered for
    // the other class too.
    EXPECT_EQ(Emit(q.emit, false, q.flags), text);
    // The mask sets every bit except 0 and 1. For BuyaNoiseA the flags become 0xFFFFFFFD, and the
    // text must still be the one for flags 1.
    EXPECT_EQ(Emit(q.emit, true, q.flags | 0xFFFFFFFCu), text);
  }
}

// The class decides which permutation function hashes the cell, and bit 1 adds the repeat
// parameter with its masking line. These two choices give four texts, each compared from the first
// character to the last.
TEST(NamedThirdTextTest, CellNoiseIsOneWholeTextPerClassAndRepeat)
{
  const std::string compatibility = "\tint f = GetPermutationCell(data, i.w);\n"
                                    "\tf = GetPermutationCell(data, i.z, f); \n"
                                    "\tf = GetPermutationCell(data, i.y, f); \n"
                                    "\tf = GetPermutationCell(data, i.x, f); \n";
  const std::string future = "\tint f = GetPermutation(data, i.w).x;\n"
                             "\tf = GetPermutation(data, i.z, f).x; \n"
                             "\tf = GetPermutation(data, i.y, f).x; \n"
                             "\tf = GetPermutation(data, i.x, f).x; \n";
  const std::string start = "{ \n\tp.xyz += vec3(0.000001); \n\tivec4 i = ivec4(floor(p)); \n";
  // Has to stand before the hash lines, because the first of them already reads i.w.
  const std::string wrap = "\ti.w = i.w & repeat; \n";
  const std::string end = "\treturn abs(GetRandom(data, f).x);\n}\n";
  const std::string plain = "float CellNoise(NoiseData data, vec4 p)\n";
  const std::string repeat = "float CellNoiseR(NoiseData data, vec4 p, int repeat)\n";
  // There is no A form of this noise and bit 2 selects no variant, so 0, 1 and 5 must give the
  // same text. With bit 1 added they become 2, 3 and 7, which must agree as well.
  for (UInt32 absolute : {0u, 1u, 5u})
  {
    EXPECT_EQ(Emit(EmitCellNoise, true, absolute), plain + start + compatibility + end);
    EXPECT_EQ(Emit(EmitCellNoise, false, absolute), plain + start + future + end);
    EXPECT_EQ(Emit(EmitCellNoise, true, absolute | 2u), repeat + start + wrap + compatibility + end);
    EXPECT_EQ(Emit(EmitCellNoise, false, absolute | 2u), repeat + start + wrap + future + end);
  }
}

TEST(NamedThirdTextTest, TheRBodyDiffersOnlyInItsCalls)
{
  // CellNoise is not in this list: its R body has an additional masking line, which WithoutRepeat
  // would leave in place.
  for (Emitter emit : {EmitBuyaNoise, EmitBlisteredTurbulenceNoise, EmitBoxNoise})
  {
    for (UInt32 a : {0u, 1u})
    {
      // One class is enough here, as the first test already holds both classes to the same text.
      const std::string plain = Emit(emit, false, a);
      SCOPED_TRACE(plain.substr(0, plain.find('\n')));
      // For the blistered noise with a of 1, Turbulence4dAR(data, p, octaves, repeat) turns back
      // into Turbulence4dA(data, p, octaves), and the header loses its R and its int repeat
      // parameter. What remains must equal the plain text exactly.
      EXPECT_EQ(testing::WithoutRepeat(Emit(emit, false, a | 2u)), plain);
    }
  }
}

} // namespace
} // namespace yarbo
