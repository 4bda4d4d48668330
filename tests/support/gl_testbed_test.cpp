// The GL test bed itself: the context, the compute runner, the noise prelude read over a
// hand-made texture, and glslangValidator.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/compute_runner.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_test_macros.h"
#include "tests/support/glslang.h"
#include "tests/support/noise_prelude.h"

namespace yarbo::testbed {
namespace {

TEST(GlContextTest, IsACore43ContextOnLlvmpipe)
{
  // The macro returns from the function it stands in, so it belongs in the test body itself, ahead
  // of any use of the context.
  YARBO_SKIP_WITHOUT_GL();
  const GlContext* context = AcquireGlContext();
  ASSERT_NE(context, nullptr);
  std::printf("GL_RENDERER: %s\nGL_VERSION: %s\n", context->renderer.c_str(), context->version.c_str());
  RecordProperty("renderer", context->renderer);
  // The software renderer is demanded, not just preferred: where the user's LIBGL_ALWAYS_SOFTWARE
  // selects another driver, this fails.
  EXPECT_NE(context->renderer.find("llvmpipe"), std::string::npos) << context->renderer;
  EXPECT_GE(context->majorVersion * 100 + context->minorVersion, 403) << context->version;
  GLint profile = 0;
  context->gl.GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
  // Equal pointers show that the second call returned the same object.
  EXPECT_EQ(AcquireGlContext(), context) << "the context is made once per process";
}

// One more point than a multiple of the local size, so the last group is partial.
TEST(ComputeRunnerTest, RunsEveryPointAndLeavesUnwrittenResultsNan)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::string source = std::string(kGlsl430) + std::string(kComputeInterfaceGlsl) + R"(
layout(local_size_x = 64) in;
void main()
{
	uint index = gl_GlobalInvocationID.x;
	if (index >= pointCount)
		return;
	vec4 p = points[index];
	results[2u * index] = p.x * p.y + p.z - p.w;
	results[2u * index + 1u] = float(index);
}
)";
  // 129 is 2 * 64 + 1, so three groups run 192 invocations, and the 63 beyond the last point have
  // to leave through the shader's early return.
  constexpr std::size_t kPoints = 129;
  std::vector<float> input;
  for (std::size_t i = 0; i < kPoints; ++i)
  {
    const float f = static_cast<float>(i);
    input.insert(input.end(), {f, 0.5f, -f, 2.0f});
  }
  // The shader writes 258 floats and 261 are asked for, so three stay unwritten.
  const auto run = RunCompute(source, nullptr, input, 2 * kPoints + 3);
  ASSERT_TRUE(run.ok()) << run.error;
  for (std::size_t i = 0; i < kPoints; ++i)
  {
    const float f = static_cast<float>(i);
    // Exact comparison works because each value is a multiple of one half and small: point 3 gives
    // 1.5 - 3 - 2 = -3.5 with no rounding.
    EXPECT_EQ(run.value[2 * i], f * 0.5f - f - 2.0f) << "point " << i;
    EXPECT_EQ(run.value[2 * i + 1], f) << "point " << i;
  }
  for (std::size_t i = 2 * kPoints; i < run.value.size(); ++i)
  {
    EXPECT_TRUE(std::isnan(run.value[i])) << "result " << i << " was never written";
  }
}

TEST(ComputeRunnerTest, ReportsBadShadersAndArguments)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::string writer = std::string(kGlsl430) + std::string(kComputeInterfaceGlsl) +
                             "layout(local_size_x = 1) in;\nvoid main() { results[0] = 1.0; }\n";
  const std::string sampler = std::string(kGlsl430) + std::string(kComputeInterfaceGlsl) +
                              "uniform highp usampler2D noiseTexture;\n"
                              "layout(local_size_x = 1) in;\n"
                              "void main() { results[0] = float(texelFetch(noiseTexture, "
                              "ivec2(0), 0).x); }\n";
  const std::uint32_t texel[4] = {};
  // Two texels in one row need 32 bytes, but `texel` holds only 16.
  const TextureBytes shortTexture{2, 1, 32, std::as_bytes(std::span(texel))};
  // A row of one texel takes 16 bytes, more than the pitch of 8. The data is too short as well (8
  // + 16 = 24 bytes against 16), so the expected message also fixes that the pitch is checked
  // first.
  const TextureBytes narrowPitch{1, 2, 8, std::as_bytes(std::span(texel))};
  const float points[4] = {};
  // The texture pointer and the input span refer to the locals above, which outlive the cases.
  struct Case
  {
    const char* name;
    std::string source;
    const TextureBytes* texture;
    std::span<const float> input;
    const char* expected; // a piece of the error text
  };
  const Case cases[] = {
    {"undeclared name",
     std::string(kGlsl430) + "layout(local_size_x = 1) in;\n"
                             "void main() { undeclaredName = 1; }\n",
     nullptr,
     {},
     "does not compile"},
    {"no main", std::string(kGlsl430) + "layout(local_size_x = 1) in;\n", nullptr, {}, "does not link"},
    {"partial point", writer, nullptr, std::span(points, 3), "not a whole number"},
    {"texture too short", writer, &shortTexture, {}, "texture needs 32 bytes, 16 given"},
    {"row pitch below the row", writer, &narrowPitch, {}, "row pitch 8 is below 16"},
    {"sampler without texture", sampler, nullptr, {}, "no texture was given"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const auto run = RunCompute(c.source, c.texture, c.input, 1);
    EXPECT_FALSE(run.ok());
    // Only a piece of the text is compared, since compile and link logs differ between drivers.
    EXPECT_NE(run.error.find(c.expected), std::string::npos) << run.error;
  }
  const auto log = RunCompute(cases[0].source, nullptr, {}, 1);
  EXPECT_NE(log.error.find("undeclaredName"), std::string::npos)
    << "the compile error carries the compiler's log: " << log.error;
}

// A hand-made noise texture: two layers of a table of 8 entries in the texture fill's layout,
// every channel value distinct. The fill repeats a table in every tile of 8 texels; here only
// the first tile is written and the rest holds NaN, so a read that does not wrap shows.
constexpr int kPower = 3;
// A power of two, which `Wrap` relies on for its mask.
constexpr int kTableSize = 1 << kPower;
constexpr int kLayers = 2;
// Each layer takes four rows, one of permutations and three of tables, so two layers fill rows 0
// to 7 and the extra fbm table goes into row 8.
constexpr int kFbmRow = 4 * kLayers; // an fbm table of slot 4 * kFbmRow + kFbmChannel
constexpr int kFbmChannel = 1;
constexpr int kRows = kFbmRow + 1;
// A quiet NaN when read as a float, so it equals no expected value. Read as an integer it is
// 2143289345, far above any table entry, so a stray read shows in the integer modes as well.
constexpr std::uint32_t kPoison = 0x7fc00001u;
// Each row holds 0 to 7 once, and the two layers differ at every position, so reading the wrong
// layer shows at any index.
constexpr int kPermutation[kLayers][kTableSize] = {{5, 0, 7, 2, 6, 1, 3, 4}, {3, 6, 1, 0, 7, 4, 2, 5}};

// The mask also wraps negative indices upwards, where % would give a negative remainder: 13
// becomes 5, and both -1 and -9 become 7.
int Wrap(int index)
{
  return index & (kTableSize - 1);
}
// 37 is odd, so the 256 indices give 256 different values: 0 gives 11, and 7 gives 270 & 255 = 14.
// An off-by-one read is therefore visible.
int Cell(int index)
{
  return (index * 37 + 11) & 255;
}
// The tables of rows 4L + 1 to 4L + 3: distinct and exactly representable.
float TableValue(int row, int k, int channel)
{
  // Row 1, entry 2, channel 0 gives 102.125. The entry stays below 100 and the channel adds at
  // most 0.5, so no two places share a value, and eighths are exact in a float.
  return static_cast<float>(row * 100 + k) + 0.125f * static_cast<float>(channel + 1);
}
// Falls by 1/128 per entry while `ExtraFbm` rises by 1/4. The two are not equal at any whole
// index, so mixing up the tables is caught.
float BuiltInFbm(int i)
{
  return 2.0f - 0.0078125f * static_cast<float>(i);
}
float ExtraFbm(int i)
{
  return 0.5f + 0.25f * static_cast<float>(i);
}
// Multiplies by the rounded reciprocal rather than dividing. For width 768 the two can differ in
// the last bit, and the results are compared exactly, so the texture and the expected values both
// go through this function.
float Scaled(int entry, int width)
{
  return static_cast<float>(entry) * (1.0f / static_cast<float>(width));
}

// Starts with all texels poisoned and then writes just what the layout defines. Row 0 is shared:
// channels 0 and 1 hold the first layer's permutation pairs, channel 2 the built-in fbm table and
// channel 3 the cell table.
std::vector<std::uint32_t> MakeNoiseTexture(int width, std::uint32_t mode)
{
  std::vector<std::uint32_t> words(4u * static_cast<std::size_t>(width) * kRows, kPoison);
  const auto at = [&](int row, int texel, int channel) -> std::uint32_t& {
    // Rows follow each other without padding, four words per texel: at width 256, row 8, texel 0,
    // channel 1 is word (8 * 256 + 0) * 4 + 1 = 8193.
    return words[(static_cast<std::size_t>(row) * width + texel) * 4 + channel];
  };
  for (int layer = 0; layer < kLayers; ++layer)
  {
    for (int k = 0; k < kTableSize; ++k)
    {
      for (int c = 0; c < 2; ++c)
      {
        // A texel carries an entry and its successor, so one fetch yields a pair. The successor
        // wraps: in layer 0, texel 7 holds 4 and 5.
        const int entry = kPermutation[layer][Wrap(k + c)];
        // The texture has integer channels, so the other modes store the bit pattern of the scaled
        // float and not a converted number.
        at(4 * layer, k, c) = IsIntegerNoiseDataMode(mode) ? static_cast<std::uint32_t>(entry)
                                                           : std::bit_cast<std::uint32_t>(Scaled(entry, width));
      }
      for (int row = 4 * layer + 1; row < 4 * layer + 4; ++row)
      {
        for (int c = 0; c < 4; ++c)
          at(row, k, c) = std::bit_cast<std::uint32_t>(TableValue(row, k, c));
      }
    }
  }
  // The fbm tables fill the whole width, because their index is clamped to the texture's edges and
  // not wrapped at the table size.
  for (int i = 0; i < width; ++i)
  {
    at(0, i, 2) = std::bit_cast<std::uint32_t>(BuiltInFbm(i));
    at(kFbmRow, i, kFbmChannel) = std::bit_cast<std::uint32_t>(ExtraFbm(i));
  }
  // 256 entries need a texture at least that wide. They are plain integers in each mode.
  for (int i = 0; i < 256; ++i)
    at(0, i, 3) = static_cast<std::uint32_t>(Cell(i));
  return words;
}

// What the probe shader writes per point (a, b, layer): every accessor, in both forms.
constexpr int kProbeFloats = 32;
// A point carries a, b, the layer and the extra fbm table's row as floats. In the float forms the
// first index stays in whole units, while the offset added to a fetched permutation is scaled by
// `invNoiseMapWidth`, to match the scaled entries. The literal 32 has to stay equal to
// `kProbeFloats`, and the order of `r` to that in `ExpectedProbe`.
constexpr std::string_view kProbeMain = R"(
layout(local_size_x = 16) in;
void main()
{
	uint index = gl_GlobalInvocationID.x;
	if (index >= pointCount)
		return;
	ivec4 q = ivec4(points[index]);
	int a = q.x;
	int b = q.y;
	NoiseData data = NoiseData(q.z);
	FbmData builtIn;
	builtIn.layer = 0;
	builtIn.component = 2;
	FbmData extra = FbmData(q.w, 1);
	float fa = float(a);
	float scaledB = float(b) * invNoiseMapWidth;
	float r[32];
	vec2 v2 = vec2(GetPermutation(data, a));
	r[0] = v2.x; r[1] = v2.y;
	v2 = vec2(GetPermutation(data, a, b));
	r[2] = v2.x; r[3] = v2.y;
	v2 = GetPermutation(data, fa);
	r[4] = v2.x; r[5] = v2.y;
	v2 = GetPermutation(data, fa, scaledB);
	r[6] = v2.x; r[7] = v2.y;
	r[8] = float(GetPermutationCell(data, a));
	r[9] = float(GetPermutationCell(data, a, b));
	vec4 v4 = GetRandom(data, a);
	r[10] = v4.x; r[11] = v4.y; r[12] = v4.z; r[13] = v4.w;
	vec3 v3 = GetGradient3D(data, a);
	r[14] = v3.x; r[15] = v3.y; r[16] = v3.z;
	v3 = GetGradient3D(data, scaledB + GetPermutation(data, fa).x);
	r[17] = v3.x; r[18] = v3.y; r[19] = v3.z;
	v4 = GetGradient4D(data, a);
	r[20] = v4.x; r[21] = v4.y; r[22] = v4.z; r[23] = v4.w;
	v4 = GetGradient4D(data, scaledB + GetPermutation(data, fa).y);
	r[24] = v4.x; r[25] = v4.y; r[26] = v4.z; r[27] = v4.w;
	r[28] = GetFbm(data, builtIn, a);
	r[29] = GetFbm(data, extra, a);
	// The lattice chain of the gradient noises, upper plane, in both forms.
	ivec2 AB = GetPermutation(data, a);
	ivec2 AAAB = GetPermutation(data, b, AB.x);
	int gradientOffset = a;
	gradientOffset++;
	r[30] = GetGradient4D(data, gradientOffset + AAAB.y).x;
	vec2 ABf = GetPermutation(data, fa);
	vec2 AAABf = GetPermutation(data, float(b), ABf.x);
	float gradientOffsetF = fa * invNoiseMapWidth;
	gradientOffsetF += invNoiseMapWidth;
	r[31] = GetGradient4D(data, gradientOffsetF + AAABf.y).x;
	for (int i = 0; i < 32; ++i)
		results[index * 32u + uint(i)] = r[i];
}
)";

// Works out the probe's answers from the C++ tables with integer indices, without reading the
// texture words, so an error in the shader's index arithmetic is not repeated here.
std::array<float, kProbeFloats> ExpectedProbe(int a, int b, int layer, int width)
{
  const int* perm = kPermutation[layer];
  const int row = 4 * layer;
  std::array<float, kProbeFloats> r{};
  const auto pair = [&](int k) { return std::array<int, 2>{perm[Wrap(k)], perm[Wrap(k + 1)]}; };
  // The two-argument lookup adds its arguments before wrapping: a = 6 and b = 3 give index 9,
  // which wraps to 1, so layer 0 returns 0 and 7. The float forms return the same entries divided
  // down by the width.
  for (int c = 0; c < 2; ++c)
  {
    r[0 + c] = static_cast<float>(pair(a)[c]);
    r[2 + c] = static_cast<float>(pair(a + b)[c]);
    r[4 + c] = Scaled(pair(a)[c], width);
    r[6 + c] = Scaled(pair(a + b)[c], width);
  }
  // Cells wrap at 256 and not at the table size: 300 reads entry 44, and -1 reads entry 255.
  r[8] = static_cast<float>(Cell(a & 255));
  r[9] = static_cast<float>(Cell((a + b) & 255));
  for (int c = 0; c < 4; ++c)
  {
    r[10 + c] = TableValue(row + 3, Wrap(a), c);
    if (c < 3)
      r[14 + c] = TableValue(row + 1, Wrap(a), c);
    // The index is b plus the first entry of the pair at a. For a = 0, b = 3 in layer 0 that is 3
    // + 5 = 8, which wraps to 0. The 4D case below adds the second entry instead: 3 + 0 = 3.
    if (c < 3)
      r[17 + c] = TableValue(row + 1, Wrap(b + pair(a)[0]), c);
    r[20 + c] = TableValue(row + 2, Wrap(a), c);
    r[24 + c] = TableValue(row + 2, Wrap(b + pair(a)[1]), c);
  }
  // Here -1 reads entry 0, and 300 reads entry 255 at width 256 but entry 300 at width 768.
  const int clamped = a < 0 ? 0 : (a >= width ? width - 1 : a);
  r[28] = BuiltInFbm(clamped);
  r[29] = ExtraFbm(clamped);
  // AB = pair(a), AAAB = pair(b + AB.x), upper-plane gradient index a + 1 + AAAB.y.
  const float chained = TableValue(row + 2, Wrap(a + 1 + pair(b + pair(a)[0])[1]), 0);
  // For a = 0, b = 3 in layer 0: the first entry at 0 is 5, the second entry at 3 + 5 = 8 is 0,
  // and the index 0 + 1 + 0 = 1 in row 2 gives 201.125. Both forms are held to this one number.
  r[30] = chained;
  r[31] = chained;
  return r;
}

// `version` is only a view, so it has to point at text that outlives the test run, such as a
// constant.
struct PreludeCase
{
  std::uint32_t mode;
  int width;
  std::string_view version;
};

// GoogleTest finds this overload by the argument's namespace. The last character dropped is the
// newline that ends the version line.
void PrintTo(const PreludeCase& c, std::ostream* out)
{
  *out << "mode " << c.mode << ", width " << c.width << ", " << c.version.substr(0, c.version.size() - 1);
}

class NoisePreludeReadTest : public ::testing::TestWithParam<PreludeCase>
{
};

// Every accessor returns exactly the texel the layout puts at the wrapped index, in both
// forms and every data mode; the float form of the lattice chain reaches the same gradient
// as the integer form, also for a width that is not a power of two.
TEST_P(NoisePreludeReadTest, AccessorsReturnTheWrittenTexels)
{
  YARBO_SKIP_WITHOUT_GL();
  const PreludeCase& param = GetParam();
  const auto prelude =
    NoisePrelude({.width = param.width, .permutationTablePower = kPower, .noiseDataMode = param.mode});
  ASSERT_TRUE(prelude.ok()) << prelude.error;
  const std::string source =
    std::string(param.version) + prelude.value + std::string(kComputeInterfaceGlsl) + std::string(kProbeMain);
  const std::vector<std::uint32_t> words = MakeNoiseTexture(param.width, param.mode);
  const TextureBytes texture{param.width, kRows, 16u * static_cast<std::size_t>(param.width),
                             std::as_bytes(std::span(words))};

  // These cover both sides of the table's end (7 and 8), negative indices, 300, which lies outside
  // width 256 but inside 768, and values far beyond either width.
  constexpr int kAs[] = {0, 1, 6, 7, 8, 13, -1, -9, 300, 54321, -77777};
  constexpr int kBs[] = {0, 3, -5, 1000};
  // Two layers, eleven values of a and four of b make 88 points, so 2816 floats come back.
  std::vector<float> input;
  for (int layer = 0; layer < kLayers; ++layer)
  {
    for (int a : kAs)
    {
      for (int b : kBs)
      {
        input.insert(input.end(), {static_cast<float>(a), static_cast<float>(b), static_cast<float>(layer),
                                   static_cast<float>(kFbmRow)});
      }
    }
  }
  const std::size_t points = input.size() / 4;
  const auto run = RunCompute(source, &texture, input, points * kProbeFloats);
  ASSERT_TRUE(run.ok()) << run.error;
  for (std::size_t p = 0; p < points; ++p)
  {
    // The way through float loses nothing, as integers of this size are exact in it.
    const int a = static_cast<int>(input[4 * p]);
    const int b = static_cast<int>(input[4 * p + 1]);
    const int layer = static_cast<int>(input[4 * p + 2]);
    SCOPED_TRACE(::testing::Message() << "a " << a << ", b " << b << ", layer " << layer);
    const auto expected = ExpectedProbe(a, b, layer, param.width);
    for (int i = 0; i < kProbeFloats; ++i)
    {
      // The comparison is exact on purpose. NaN equals nothing, so a poisoned texel and a result
      // left unwritten both fail here.
      EXPECT_EQ(run.value[p * kProbeFloats + i], expected[i]) << "probe value " << i;
    }
  }
}

// Each mode from 0 to 5 runs once; modes 0 and 1 use width 768, whose reciprocal is not exact in a
// float.
INSTANTIATE_TEST_SUITE_P(DataModes, NoisePreludeReadTest,
                         ::testing::Values(PreludeCase{3, 256, kGlsl430}, PreludeCase{1, 768, kGlsl430},
                                           PreludeCase{4, 256, kGlslEs310}, PreludeCase{2, 256, kGlsl430},
                                           PreludeCase{0, 768, kGlsl430}, PreludeCase{5, 256, kGlslEs310}),
                         [](const ::testing::TestParamInfo<PreludeCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // version is spelled out and not copied: the first case becomes
                           // Mode3Width256Glsl430.
                           return "Mode" + std::to_string(info.param.mode) + "Width" +
                                  std::to_string(info.param.width) +
                                  (info.param.version == kGlslEs310 ? "Es310" : "Glsl430");
                         });

TEST(NoisePreludeTest, RejectsOptionsOutsideItsLimits)
{
  struct Case
  {
    const char* name;
    NoisePreludeOptions options;
    const char* expected;
  };
  // The widths are picked so that one limit is hit at a time: 1 << 17 is wide enough for power 17,
  // so only the power is wrong, and 128 holds the 16 entries of power 4 but not the 256 cells.
  const Case cases[] = {
    {"negative power", {.permutationTablePower = -1}, "power -1"},
    {"power above 16", {.width = 1 << 17, .permutationTablePower = 17}, "power 17"},
    {"width below the cell table", {.width = 128, .permutationTablePower = 4}, "width 128"},
    {"width below the table", {.width = 512, .permutationTablePower = 10}, "(1024)"},
    {"infinite offset", {.artifactOffset = INFINITY}, "finite"},
    {"NaN octaves", {.maxFbmOctaves = NAN}, "finite"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const auto prelude = NoisePrelude(c.options);
    EXPECT_FALSE(prelude.ok());
    // A refusal leaves no partial prelude behind.
    EXPECT_TRUE(prelude.value.empty());
    EXPECT_NE(prelude.error.find(c.expected), std::string::npos) << prelude.error;
  }
}

TEST(NoisePreludeTest, GlslFloatReadsBackExactly)
{
  // 1/768 has no short decimal form, and 3.4e38 is close to the largest float, so too few digits
  // or an overflow would show.
  for (float value : {0.5f, 16.0f, 1.0f / 768.0f, -3.0f, 1e-7f, 3.4e38f})
  {
    const std::string literal = GlslFloat(value);
    // Without a point or an exponent, GLSL would read 16 as an int.
    EXPECT_NE(literal.find_first_of(".e"), std::string::npos) << literal;
    EXPECT_EQ(std::strtof(literal.c_str(), nullptr), value) << literal;
  }
}

// Uses every prelude name the way the emitted functions do.
constexpr std::string_view kPreludeUser = R"(
float PreludeUser(vec4 p)
{
	NoiseData data = NoiseData(0);
	FbmData fbmData;
	fbmData.layer = 0;
	fbmData.component = 2;
	p.xyz += vec3(ARTIFACT_OFFSET);
	ivec4 i = ivec4(floor(p));
	vec4 f = floor(p);
	ivec2 AB = GetPermutation(data, i.x);
	ivec2 AAAB = GetPermutation(data, i.y, AB.x);
	vec2 ABf = GetPermutation(data, f.x);
	vec2 AAABf = GetPermutation(data, f.y, ABf.x);
	int cell = GetPermutationCell(data, i.w);
	cell = GetPermutationCell(data, i.z, cell);
	float sum = abs(GetRandom(data, cell).x);
	sum += dot(p.xyz, GetGradient3D(data, i.z + AAAB.x));
	sum += dot(p.xyz, GetGradient3D(data, f.z * invNoiseMapWidth + AAABf.x));
	sum += dot(p, GetGradient4D(data, (i.w & 3) + AAAB.y));
	sum += dot(p, GetGradient4D(data, f.w * invNoiseMapWidth + AAABf.y));
	return sum * GetFbm(data, fbmData, 1) * min(2.5, MAXFBMOCTAVES) * PI / PI05;
}
)";

struct ValidationCase
{
  std::string_view version;
  GlslStage stage;
};

TEST(GlslangTest, AcceptsThePreludeInEveryDialect)
{
  const auto prelude = NoisePrelude({});
  ASSERT_TRUE(prelude.ok()) << prelude.error;
  // The result goes to a buffer so that the shader has an output; nothing is run here, only
  // validated.
  const std::string compute = "layout(local_size_x = 1) in;\n"
                              "layout(std430, binding = 1) buffer Out { float value; };\n"
                              "void main() { value = PreludeUser(vec4(1.5)); }\n";
  const std::string fragment = "out vec4 color;\n"
                               "void main() { color = vec4(PreludeUser(gl_FragCoord)); }\n";
  // GLSL ES 3.00 has no compute stage, so it is tried as a fragment shader. ES fragment shaders
  // also have no default float precision, so that case passes only if the prelude sets one.
  constexpr ValidationCase cases[] = {{kGlsl430, GlslStage::kCompute},
                                      {kGlslEs310, GlslStage::kCompute},
                                      {"#version 300 es\n", GlslStage::kFragment},
                                      {kGlsl430, GlslStage::kFragment}};
  for (const ValidationCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.version));
    const std::string source = std::string(c.version) + prelude.value + std::string(kPreludeUser) +
                               (c.stage == GlslStage::kCompute ? compute : fragment);
    // An empty string means that the validator found nothing wrong.
    EXPECT_EQ(ValidateGlsl(source, c.stage), "");
  }
}

TEST(GlslangTest, RejectsABrokenShaderWithItsDiagnostics)
{
  const auto prelude = NoisePrelude({});
  ASSERT_TRUE(prelude.ok()) << prelude.error;
  // `NoiseData` comes from the prelude but `GetNoise` is declared nowhere, so the call is the one
  // error.
  const std::string source = std::string(kGlslEs310) + prelude.value +
                             "layout(local_size_x = 1) in;\n"
                             "void main() { float v = GetNoise(NoiseData(0), 1.0); }\n";
  const std::string problems = ValidateGlsl(source);
  EXPECT_NE(problems.find("ERROR"), std::string::npos) << problems;
  // The name has to appear in the text, so a failure for some other reason does not pass as the
  // expected one.
  EXPECT_NE(problems.find("GetNoise"), std::string::npos) << problems;
}

} // namespace
} // namespace yarbo::testbed
