// What the named noises Zada, WavyTurbulence, Vl, Stupl, Sema, Poxo, Pezo, Ober and Nutous
// compute, on the GL test bed, in both classes and both data forms: finite values in each
// function's range, with no infinity or NaN reaching clamp, smoothstep, pow, min or max (where
// llvmpipe would hide a NaN); the A variants as the fold of the plain ones, or the form of
// the function; the period of the R variants in w, and their agreement with the plain ones
// inside the first period; the guarded divisions at the inputs that reach them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/noise_glsl/noise_gl_helpers.h"
#include "tests/support/gl_test_macros.h"
#include "tests/support/glslang.h"

namespace yarbo::testing {
namespace {

constexpr float kArtifactOffset = 0.5f; // the prelude's ARTIFACT_OFFSET

struct Named
{
  const char* identifier;
  const char* name;
  bool hasOctaves;
  float low, high;    // the range of every variant
  bool folds;         // the A variant is abs(2 f - 1) of the plain one
  float wPeriodScale; // the R period in w is this times (repeat + 1)
};

constexpr Named kNamed[] = {
  {"net.yarbo.render.rendernoiseclass.zada", "ZadaNoise", true, 0.0f, 1.0f, true, 1.0f},
  {"net.yarbo.render.rendernoiseclass.wavyturbulence", "WavyTurbulenceNoise", true, 0.0f, 1.0f, true, 5.0f},
  {"net.yarbo.render.rendernoiseclass.vl", "VlNoise", false, 0.0f, 1.0f, true, 1.0f},
  {"net.yarbo.render.rendernoiseclass.stupl", "StuplNoise", true, 0.0f, 1.0f, true, 1.0f},
  {"net.yarbo.render.rendernoiseclass.sema", "SemaNoise", true, 0.0125f, 1.0375f, false, 1.0f},
  {"net.yarbo.render.rendernoiseclass.poxo", "PoxoNoise", true, 0.0f, 1.0f, true, 1.0f},
  {"net.yarbo.render.rendernoiseclass.pezo", "PezoNoise", true, 0.0f, 1.0f, true, 1.0f},
  {"net.yarbo.render.rendernoiseclass.ober", "OberNoise", true, 0.0f, 1.0f, true, 1.0f},
  {"net.yarbo.render.rendernoiseclass.nutous", "NutousNoise", true, 0.0f, 1.0f, false, 1.0f},
};
constexpr int kVariants = 4; // flags 0 to 3

// The octave counts every test may use: none, below zero, partial, whole, many.
constexpr float kOctaves[] = {0.0f, -1.5f, 0.5f, 1.0f, 2.5f, 8.0f};
constexpr int kOctaveCount = static_cast<int>(std::size(kOctaves));

struct Form
{
  bool compat;
  std::uint32_t mode;
};
constexpr Form kForms[] = {{true, 3}, {true, 2}, {false, 3}, {false, 2}};
// Both classes and both data forms, in two runs.
constexpr Form kRelationForms[] = {{true, 3}, {false, 2}};

std::string Describe(const Form& f)
{
  return std::string(f.compat ? "r18_compatibility" : "future_version") + ", mode " + std::to_string(f.mode);
}

std::string VariantName(const Named& n, int variant)
{
  return std::string(n.name) + ((variant & 1) ? "A" : "") + ((variant & 2) ? "R" : "");
}

// The call of `variant` at `position` with `octaves` and `repeat`, both GLSL expressions.
std::string Call(const Named& n, int variant, const std::string& position, const std::string& octaves,
                 const std::string& repeat)
{
  return VariantName(n, variant) + "(data, " + position + (n.hasOctaves ? ", " + octaves : "") +
         ((variant & 2) ? ", " + repeat : "") + ")";
}

const std::vector<NoiseRequest>& AllVariants()
{
  static const std::vector<NoiseRequest> requests = [] {
    std::vector<NoiseRequest> r;
    for (const Named& n : kNamed)
      for (std::uint32_t flags = 0; flags < kVariants; ++flags)
        r.emplace_back(n.identifier, flags);
    return r;
  }();
  return requests;
}

// Wraps the built-ins where a NaN or an infinity would vanish: each records a non-finite
// argument or result in `nonFinite` and then returns what the built-in returns.
constexpr const char* kProbes = R"(
bool nonFinite = false;
bool IsNonFinite(float x)
{
	return (floatBitsToUint(x) & 0x7f800000u) == 0x7f800000u;
}
float Probe(float x)
{
	nonFinite = nonFinite || IsNonFinite(x);
	return x;
}
float ProbedClamp(float x, float low, float high) { return Probe(clamp(Probe(x), low, high)); }
float ProbedSmoothstep(float e0, float e1, float x) { return Probe(smoothstep(e0, e1, Probe(x))); }
float ProbedPow(float x, float y) { return Probe(pow(Probe(x), y)); }
float ProbedMin(float a, float b) { return Probe(min(Probe(a), Probe(b))); }
float ProbedMax(float a, float b) { return Probe(max(Probe(a), Probe(b))); }
#define clamp ProbedClamp
#define smoothstep ProbedSmoothstep
#define pow ProbedPow
#define min ProbedMin
#define max ProbedMax
)";

NoiseTexture Texture(const Form& f)
{
  auto texture = FillTestNoiseTexture(f.compat, f.mode);
  EXPECT_TRUE(texture.ok()) << texture.error;
  return texture.value;
}

std::vector<float> EvaluateNamed(const Form& f, const std::string& body, int outputsPerPoint,
                                 const std::vector<float>& points, bool probed = false)
{
  const auto run = Evaluate({.compatibilityMode = f.compat,
                             .noiseDataMode = f.mode,
                             .requests = AllVariants(),
                             .body = body,
                             .beforeFunctions = probed ? kProbes : "",
                             .outputsPerPoint = outputsPerPoint},
                            Texture(f), points);
  EXPECT_TRUE(run.ok()) << run.error;
  EXPECT_EQ(run.value.size(), points.size() / 4 * outputsPerPoint);
  return run.ok() ? run.value : std::vector<float>(points.size() / 4 * outputsPerPoint, NAN);
}

// `count` points where every lattice noise vanishes: x, y and z plus ARTIFACT_OFFSET and w
// whole.
std::vector<float> LatticePoints(int count, std::uint32_t seed)
{
  std::mt19937 engine(seed);
  std::uniform_int_distribution<int> whole(-20, 20);
  std::vector<float> points;
  for (int i = 0; i < count; ++i)
  {
    for (int c = 0; c < 3; ++c)
      points.push_back(float(whole(engine)) - kArtifactOffset);
    points.push_back(float(whole(engine)));
  }
  return points;
}

// A zero that the compiler cannot fold, added to the octave counts so that they reach the
// functions as run-time values, as from a uniform: with constant counts the compiler folds a
// loop that runs no pass, and with it a 0 / 0 that would follow.
constexpr const char* kRunTimeZero = "float(pointCount == 0u)";

std::string OctaveCases()
{
  std::string cases = "\tfloat octaveCases[" + std::to_string(kOctaveCount) + "] = float[](";
  for (int i = 0; i < kOctaveCount; ++i)
    cases += (i ? ", " : "") + testbed::GlslFloat(kOctaves[i]);
  return cases + ");\n";
}

// A loop over the octave counts: in each pass `octaves` holds the count and `at` the first
// of the pass's `perCase` outputs.
std::string OctaveLoop(int perCase, const std::string& inner)
{
  return OctaveCases() + "\tfor (int c = 0; c < " + std::to_string(kOctaveCount) +
         "; ++c)\n\t{\n\t\tfloat octaves = octaveCases[c] + " + std::string(kRunTimeZero) + ";\n\t\tint at = c * " +
         std::to_string(perCase) + ";\n" + inner + "\t}\n";
}

// In each pass of the octave loop, for every variant v (function-major): values[at + 2 v]
// the variant, + 1 whether a non-finite value reached a probed built-in.
std::string EveryVariantBody()
{
  std::string inner;
  for (const Named& n : kNamed)
  {
    for (int variant = 0; variant < kVariants; ++variant)
    {
      inner += "\t\tnonFinite = false;\n";
      inner += "\t\tvalues[at++] = " + Call(n, variant, "p", "octaves", "3") + ";\n";
      inner += "\t\tvalues[at++] = nonFinite ? 1.0 : 0.0;\n";
    }
  }
  return OctaveLoop(2 * static_cast<int>(std::size(kNamed)) * kVariants, inner);
}

TEST(NamedNoiseFirstGlTest, EveryVariantIsFiniteAndInItsRangeWithNoNonFiniteValueInside)
{
  YARBO_SKIP_WITHOUT_GL();
  constexpr int kCalls = static_cast<int>(std::size(kNamed)) * kVariants;
  constexpr int perPoint = 2 * kOctaveCount * kCalls;
  std::vector<float> points = RandomPoints(64, -20.0f, 20.0f, 31);
  const std::vector<float> lattice = LatticePoints(64, 32);
  points.insert(points.end(), lattice.begin(), lattice.end());
  for (const Form& f : kForms)
  {
    SCOPED_TRACE(Describe(f));
    const std::vector<float> v = EvaluateNamed(f, EveryVariantBody(), perPoint, points, true);
    for (std::size_t point = 0; point < points.size() / 4; ++point)
    {
      for (int c = 0; c < kOctaveCount; ++c)
      {
        for (int call = 0; call < kCalls; ++call)
        {
          const Named& n = kNamed[call / kVariants];
          const std::size_t at = point * perPoint + 2 * (c * kCalls + call);
          SCOPED_TRACE(::testing::Message() << VariantName(n, call % kVariants) << ", octaves " << kOctaves[c]
                                            << ", point " << point << (point >= 64 ? " (lattice)" : ""));
          ASSERT_TRUE(std::isfinite(v[at])) << v[at];
          ASSERT_GE(v[at], n.low);
          ASSERT_LE(v[at], n.high);
          ASSERT_EQ(v[at + 1], 0.0f) << "a non-finite value reached clamp, smoothstep, pow, min or max";
        }
      }
    }
    // Each variant varies over the random points.
    for (int call = 0; call < kCalls; ++call)
    {
      const std::size_t c = 4; // 2.5 octaves
      float low = INFINITY, high = -INFINITY;
      for (std::size_t point = 0; point < 64; ++point)
      {
        low = std::min(low, v[point * perPoint + 2 * (c * kCalls + call)]);
        high = std::max(high, v[point * perPoint + 2 * (c * kCalls + call)]);
      }
      EXPECT_GT(high - low, 0.01f) << VariantName(kNamed[call / kVariants], call % kVariants);
    }
  }
}

// The shader that calls every variant of the group at once compiles as GLSL 4.30 and ES 3.10.
TEST(NamedNoiseFirstGlTest, AShaderCallingEveryVariantCompilesInGlslang)
{
  ASSERT_FALSE(testbed::FindGlslangValidator().empty()) << "glslangValidator not found on PATH";
  for (const Form& f : kForms)
  {
    for (std::string_view version : {testbed::kGlsl430, testbed::kGlslEs310})
    {
      SCOPED_TRACE(::testing::Message() << Describe(f) << ", " << version);
      const auto source = ShaderSource({.compatibilityMode = f.compat,
                                        .noiseDataMode = f.mode,
                                        .requests = AllVariants(),
                                        .body = EveryVariantBody(),
                                        .beforeFunctions = kProbes,
                                        .outputsPerPoint = 2 * kOctaveCount * int(std::size(kNamed)) * kVariants,
                                        .version = version});
      ASSERT_TRUE(source.ok()) << source.error;
      EXPECT_EQ(testbed::ValidateGlsl(source.value), "");
    }
  }
}

// Per function and octave count: plain, A, R and AR (repeat 3), then for Sema and Nutous the
// values their A form is made of.
TEST(NamedNoiseFirstGlTest, EachAVariantIsTheFoldOrTheFormOfItsFunction)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::vector<float> points = RandomPoints(128, -20.0f, 20.0f, 33);
  constexpr int perCase = static_cast<int>(std::size(kNamed)) * kVariants + 8;
  constexpr int perPoint = kOctaveCount * perCase;
  std::string inner;
  for (const Named& n : kNamed)
    for (int variant = 0; variant < kVariants; ++variant)
      inner += "\t\tvalues[at++] = " + Call(n, variant, "p", "octaves", "3") + ";\n";
  // Sema: the turbulence of one octave that its A variant takes absolute, where the loop's
  // shift pa = (21, 11, 13, 0) * (passes + 1) leaves it.
  inner += "\t\tvec4 pa = vec4(21.0, 11.0, 13.0, 0.0) * (1.0 + (octaves > 0.0 ? ceil(octaves) : 0.0));\n"
           "\t\tvec4 q = vec4(75.0, 1.0, p.z, p.w) + pa.xxxy;\n"
           "\t\tvalues[at++] = Turbulence4d(data, q, 1.0);\n"
           "\t\tvalues[at++] = Turbulence4dR(data, q, 1.0, 3);\n"
           // Nutous: the turbulence at the position its first turbulence displaces.
           "\t\tfloat t = Turbulence4d(data, p, octaves) * 0.5;\n"
           "\t\tvalues[at++] = min(abs(Turbulence4d(data, p + vec4(t, -t, t, 0.0), octaves)), 1.0);\n"
           "\t\tvalues[at++] = min(Turbulence4dA(data, p + vec4(t, -t, t, 0.0), octaves), 1.0);\n"
           "\t\tt = Turbulence4dR(data, p, octaves, 3) * 0.5;\n"
           "\t\tvalues[at++] = min(abs(Turbulence4dR(data, p + vec4(t, -t, t, 0.0), octaves, 3)), 1.0);\n"
           "\t\tvalues[at++] = min(Turbulence4dAR(data, p + vec4(t, -t, t, 0.0), octaves, 3), 1.0);\n"
           "\t\tat += 2;\n";
  constexpr int kSema = 4, kNutous = 8, kExtra = static_cast<int>(std::size(kNamed)) * kVariants;
  for (const Form& f : kRelationForms)
  {
    SCOPED_TRACE(Describe(f));
    const std::vector<float> v = EvaluateNamed(f, OctaveLoop(perCase, inner), perPoint, points);
    for (std::size_t point = 0; point < points.size() / 4; ++point)
    {
      for (int c = 0; c < kOctaveCount; ++c)
      {
        const float* at = &v[point * perPoint + c * perCase];
        SCOPED_TRACE(::testing::Message() << "octaves " << kOctaves[c] << ", point " << point);
        for (int i = 0; i < static_cast<int>(std::size(kNamed)); ++i)
        {
          const float* value = at + i * kVariants;
          SCOPED_TRACE(kNamed[i].name);
          if (kNamed[i].folds)
          {
            ASSERT_NEAR(value[1], std::abs(2.0f * value[0] - 1.0f), 1e-6f);
            ASSERT_NEAR(value[3], std::abs(2.0f * value[2] - 1.0f), 1e-6f);
          }
        }
        const float* sema = at + kSema * kVariants;
        const float* nutous = at + kNutous * kVariants;
        const float* extra = at + kExtra;
        // SemaA adds .25 * .05 of |s| where Sema adds that of s.
        ASSERT_NEAR(sema[1] - sema[0], 0.0125f * (std::abs(extra[0]) - extra[0]), 1e-6f);
        ASSERT_NEAR(sema[3] - sema[2], 0.0125f * (std::abs(extra[1]) - extra[1]), 1e-6f);
        ASSERT_NEAR(nutous[0], extra[2], 1e-6f);
        ASSERT_NEAR(nutous[1], extra[3], 1e-6f);
        ASSERT_NEAR(nutous[2], extra[4], 1e-6f);
        ASSERT_NEAR(nutous[3], extra[5], 1e-6f);
      }
    }
  }
}

// R and AR with repeat 3 at p and p + (0, 0, 0, period), w on a grid of 1/64 so that the shift
// is exact; the period is 4, and 20 for WavyTurbulenceNoise, which takes the turbulence at a
// fifth of w.
TEST(NamedNoiseFirstGlTest, EachRVariantRepeatsWithThePeriodOfItsSteps)
{
  YARBO_SKIP_WITHOUT_GL();
  std::vector<float> points = RandomPoints(128, -20.0f, 20.0f, 34);
  for (std::size_t i = 3; i < points.size(); i += 4)
    points[i] = std::round(points[i] * 64.0f) / 64.0f;
  constexpr int kRepeat = 3;
  constexpr int kCalls = static_cast<int>(std::size(kNamed)) * 2;
  // values[at + 2 k + s]: call k (R, AR per function) at the shift s periods.
  std::string inner = "\t\tfor (int s = 0; s < 2; ++s)\n\t\t{\n";
  int k = 0;
  for (const Named& n : kNamed)
  {
    const std::string shifted =
      "p + vec4(0.0, 0.0, 0.0, " + testbed::GlslFloat(n.wPeriodScale * (kRepeat + 1)) + " * float(s))";
    for (int variant : {2, 3})
      inner += "\t\t\tvalues[at + " + std::to_string(2 * k++) +
               " + s] = " + Call(n, variant, shifted, "octaves", std::to_string(kRepeat)) + ";\n";
  }
  inner += "\t\t}\n";
  const int perPoint = kOctaveCount * 2 * kCalls;
  for (const Form& f : kRelationForms)
  {
    SCOPED_TRACE(Describe(f));
    const std::vector<float> v = EvaluateNamed(f, OctaveLoop(2 * kCalls, inner), perPoint, points);
    for (std::size_t point = 0; point < points.size() / 4; ++point)
    {
      for (int c = 0; c < kOctaveCount; ++c)
      {
        for (int call = 0; call < kCalls; ++call)
        {
          const Named& n = kNamed[call / 2];
          const float* at = &v[point * perPoint + c * 2 * kCalls + 2 * call];
          // The turbulence at a fifth of w rounds the shifted position differently.
          const float tolerance = n.wPeriodScale == 1.0f ? 1e-6f : 1e-5f;
          ASSERT_NEAR(at[0], at[1], tolerance)
            << VariantName(n, 2 + call % 2) << ", octaves " << kOctaves[c] << ", point " << point;
        }
      }
    }
  }
}

// With repeat 255 no lattice coordinate of w that an octave reaches from w in [0, 1) wraps, so
// R and AR equal the plain and the A variant.
TEST(NamedNoiseFirstGlTest, EachRVariantIsThePlainOneInsideTheFirstPeriod)
{
  YARBO_SKIP_WITHOUT_GL();
  std::vector<float> points = RandomPoints(128, -20.0f, 20.0f, 35);
  for (std::size_t i = 3; i < points.size(); i += 4)
    points[i] = std::abs(std::fmod(points[i], 1.0f));
  constexpr int kCalls = static_cast<int>(std::size(kNamed)) * kVariants;
  std::string inner;
  for (const Named& n : kNamed)
    for (int variant = 0; variant < kVariants; ++variant)
      inner += "\t\tvalues[at++] = " + Call(n, variant, "p", "octaves", "255") + ";\n";
  const int perPoint = kOctaveCount * kCalls;
  for (const Form& f : kRelationForms)
  {
    SCOPED_TRACE(Describe(f));
    const std::vector<float> v = EvaluateNamed(f, OctaveLoop(kCalls, inner), perPoint, points);
    for (std::size_t point = 0; point < points.size() / 4; ++point)
    {
      for (int c = 0; c < kOctaveCount; ++c)
      {
        for (int i = 0; i < static_cast<int>(std::size(kNamed)); ++i)
        {
          const float* at = &v[point * perPoint + c * kCalls + i * kVariants];
          SCOPED_TRACE(::testing::Message() << kNamed[i].name << ", octaves " << kOctaves[c] << ", point " << point);
          ASSERT_NEAR(at[2], at[0], 1e-6f);
          ASSERT_NEAR(at[3], at[1], 1e-6f);
        }
      }
    }
  }
}

// smoothstep(e0, e1, x) as GLSL defines it.
double Smoothstep(double e0, double e1, double x)
{
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Where the divisor of Poxo (the octave count), Stupl and Ober (the absolute turbulence) is
// 0: no octaves, and the lattice points at half and one octave. The guards give the limit
// of the unguarded step as its divisor falls to 0; the shader confirms that the divisor is 0
// there and gives the f.y that Stupl and Ober hold before the step.
TEST(NamedNoiseFirstGlTest, TheGuardedDivisionsGiveTheirLimitWhereTheDivisorIsZero)
{
  YARBO_SKIP_WITHOUT_GL();
  std::vector<float> points = LatticePoints(64, 36);
  const std::vector<float> random = RandomPoints(64, -20.0f, 20.0f, 37);
  points.insert(points.end(), random.begin(), random.end());
  struct Case
  {
    float octaves;
    bool latticeOnly;
  };
  constexpr Case kCases[] = {{0.0f, false}, {-1.5f, false}, {0.5f, true}, {1.0f, true}};
  constexpr int perCase = 12;
  std::string body;
  for (std::size_t c = 0; c < std::size(kCases); ++c)
  {
    const std::string o = "(" + testbed::GlslFloat(kCases[c].octaves) + " + " + kRunTimeZero + ")";
    const std::string at = std::to_string(c * perCase);
    body += "\t{\n\t\tint at = " + at + ";\n\t\tnonFinite = false;\n";
    for (const char* name : {"PoxoNoise", "StuplNoise", "OberNoise"})
    {
      body += std::string("\t\tvalues[at++] = ") + name + "(data, p, " + o + ");\n";
      body += std::string("\t\tvalues[at++] = ") + name + "AR(data, p, " + o + ", 3);\n";
    }
    body += "\t\tvalues[at++] = nonFinite ? 1.0 : 0.0;\n"
            // the divisor of Stupl and twice that of Ober
            "\t\tvalues[at++] = Turbulence4dA(data, p, " +
            o +
            ");\n"
            // Ober's f.y before the guarded step
            "\t\tFbmData builtIn = FbmData(0, 2);\n"
            "\t\tfloat n = SNoise4d(data, p);\n"
            "\t\tvalues[at++] = clamp((RidgedMultifractal3d(data, builtIn, p.xyz + vec3(n, -n, n), " +
            o +
            ", 0.25, 1.0) + 0.5) / 1.1, 0.0, 1.0);\n"
            // Stupl's f.y before the guarded step
            "\t\tvalues[at++] = clamp((Turbulence4d(data, p + vec4(n, -n, n, 0.0), " +
            o + ") + 2.0) / 4.0, 0.0, 1.0);\n\t}\n";
  }
  constexpr int perPoint = static_cast<int>(std::size(kCases)) * perCase;
  for (const Form& f : kForms)
  {
    SCOPED_TRACE(Describe(f));
    const std::vector<float> v = EvaluateNamed(f, body, perPoint, points, true);
    for (std::size_t point = 0; point < points.size() / 4; ++point)
    {
      for (std::size_t c = 0; c < std::size(kCases); ++c)
      {
        if (kCases[c].latticeOnly && point >= 64)
          continue;
        const float* at = &v[point * perPoint + c * perCase];
        SCOPED_TRACE(::testing::Message() << "octaves " << kCases[c].octaves << ", point " << point);
        ASSERT_EQ(at[6], 0.0f) << "a non-finite value reached clamp, smoothstep, pow, min or max";
        ASSERT_EQ(at[7], 0.0f) << "the turbulence divisor is not 0 here";
        // Poxo: nothing summed, 0 before the fold (only at no octaves is the divisor 0).
        if (kCases[c].octaves <= 0.0f)
        {
          ASSERT_EQ(at[0], 0.0f);
          ASSERT_EQ(at[1], 1.0f);
        }
        // Stupl: f.y is exactly 0.5 here, where the quotient is 0.5 for every divisor.
        ASSERT_EQ(at[9], 0.5f);
        const double stupl = Smoothstep(0.0, 1.0, QuotientNearZeroDivisor(at[9]));
        ASSERT_NEAR(at[2], stupl, 1e-6);
        ASSERT_NEAR(at[3], std::abs(2.0 * stupl - 1.0), 1e-6);
        // Ober: the clamped quotient, then smoothstep(0.4, 0.9, 1 - f.y).
        const double ober = Smoothstep(0.4, 0.9, 1.0 - std::clamp(QuotientNearZeroDivisor(at[8]), 0.0, 1.0));
        ASSERT_NEAR(at[4], ober, 1e-6);
        ASSERT_NEAR(at[5], std::abs(2.0 * ober - 1.0), 1e-6);
      }
    }
  }
}

// Where every shifted noise of its loop vanishes, SemaNoise's ridge term is 1 and its faint
// turbulence lifts it above 1.
TEST(NamedNoiseFirstGlTest, SemaNoiseRisesSlightlyAboveOneOnTheLattice)
{
  YARBO_SKIP_WITHOUT_GL();
  const std::vector<float> points = LatticePoints(64, 38);
  const std::string body = "\tvalues[0] = SemaNoise(data, p, 2.0);\n"
                           "\tvalues[1] = SemaNoiseA(data, p, 1.0);\n"
                           "\tvalues[2] = SemaNoiseR(data, p, 3.0, 3);\n";
  for (const Form& f : kForms)
  {
    SCOPED_TRACE(Describe(f));
    const std::vector<float> v = EvaluateNamed(f, body, 3, points);
    for (float value : v)
    {
      EXPECT_GT(value, 1.0f);
      EXPECT_LE(value, 1.0375f);
    }
  }
}

} // namespace
} // namespace yarbo::testing
