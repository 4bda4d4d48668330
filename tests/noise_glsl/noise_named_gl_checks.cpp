/*
 * Builds GLSL probes for named noises, evaluates them at many points and compares the numbers that
 * come back. A case's variant mask decides which functions are requested and called; the shader
 * text and the C++ loops then share one flat layout of floats per point, so an index changed on
 * one side must change on the other. One check sets each variant beside a reference function, its
 * allowed range and a copy with one line removed. The other tests that repeat variants are
 * periodic in w and, where the case says so, agree with the plain ones in the first period.
 */
#include "tests/noise_glsl/noise_named_gl_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "noise/kd_noise_closure.h"
#include "noise/kd_noise_code.h"
#include "tests/noise_glsl/noise_gl_helpers.h"
#include "tests/support/gl_test_macros.h"
#include "yarbo/kd_programfactory_noise.h"

namespace yarbo::testing {
namespace {

constexpr std::uint32_t kAbsolute = KALEIDON_NOISE_FLAGS_ABSOLUTE;
constexpr std::uint32_t kRepeat = KALEIDON_NOISE_FLAGS_REPEAT;
// The shader text in CheckNamedNoiseValues repeats these five values. Here they supply the loop
// count and the label of a failure, so both lists must stay the same and in the same order.
constexpr float kOctaveCases[] = {0.0f, 0.5f, 1.0f, 2.5f, 8.0f};
constexpr std::uint32_t kDataModes[] = {3u, 2u}; // an integer and a float mode

// A comes before R, so both flags give "AR". The result must equal the emitted function name,
// because it is used both to call the function and to find its header.
std::string VariantName(const NamedNoiseCase& c, std::uint32_t flags)
{
  return std::string(c.name) + ((flags & kAbsolute) ? "A" : "") + ((flags & kRepeat) ? "R" : "");
}

// The call of the variant `flags` under the name `name` at `position` with the octave count
// `octaves` and, for R variants, the mask `repeat`.
std::string Call(const NamedNoiseCase& c, const std::string& name, std::uint32_t flags, std::string_view position,
                 std::string_view octaves, std::string_view repeat)
{
  // The argument order is data, fbm, position, octaves, repeat, with the parts a variant lacks
  // left out. `octaves` and `repeat` are ignored when the signature has no place for them, so
  // callers can pass them regardless.
  std::string call = name + "(data, ";
  if (c.parameters == NamedNoiseParameters::kFbmDataOctaves)
    call += "fbm, ";
  call += position;
  if (c.parameters != NamedNoiseParameters::kPosition)
    call += ", " + std::string(octaves);
  if (flags & kRepeat)
    call += ", " + std::string(repeat);
  return call + ")";
}

// The variants of `c`, plain first.
std::vector<std::uint32_t> Variants(const NamedNoiseCase& c)
{
  // Keeps the flag values that use no bit outside the case's mask. A mask with the REPEAT bit
  // alone gives plain and R. Plain passes for any mask, so the list is never empty.
  std::vector<std::uint32_t> variants;
  for (std::uint32_t flags = 0; flags < 4; ++flags)
    if ((flags & ~c.variants) == 0)
      variants.push_back(flags);
  return variants;
}

// Asks for all variants of a case together, so a single shader can call them side by side.
std::vector<NoiseRequest> Requests(const NamedNoiseCase& c)
{
  std::vector<NoiseRequest> requests;
  for (std::uint32_t flags : Variants(c))
    requests.emplace_back(c.identifier, flags);
  return requests;
}

// The definition alone, as the code assembly writes it for one entry.
std::string Definition(const NamedNoiseCase& c, std::uint32_t flags, bool compatibilityMode)
{
  NoiseFunctionSet set;
  // EXPECT, not ASSERT, because ASSERT returns without a value and this function returns a string.
  EXPECT_TRUE(set.Insert(NoiseFunctionKey{MakeId(c.identifier), flags}).IsOk());
  CString out;
  ProgramFactoryAddNoiseCode(compatibilityMode, set, 3, out);
  const std::string text(out.GetView());
  return text.substr(text.find('\n') + 1);
}

std::string GlslBool(bool value)
{
  return value ? "true" : "false";
}

// Random points, then a grid of lattice points of the noise (x, y, z + ARTIFACT_OFFSET and w
// whole; the prelude's ARTIFACT_OFFSET is 0.5).
std::vector<float> ValuePoints()
{
  // The grid adds 3 * 3 * 2 * 3 = 54 points to the random ones. With the offset, z of -0.5 and 2.5
  // become 0 and 3.
  std::vector<float> points = RandomPoints(64, -10.0f, 10.0f, 31);
  for (float x : {-2.5f, -0.5f, 1.5f})
    for (float y : {-1.5f, 0.5f, 3.5f})
      for (float zw : {-0.5f, 2.5f})
        for (float w : {-1.0f, 0.0f, 3.0f})
          points.insert(points.end(), {x, y, zw, w});
  return points;
}

// The three neighbouring floats the shader writes for one variant at one octave count, in this
// order: the noise, the reference, and the probe's result.
struct Slot
{
  float value;
  float reference;
  float guard;
};

} // namespace

// Returns the variant's definition under the name with "Probe" appended and without
// c.lineAfterGuard, so a caller sees what the body yields when that line does not act on it. The
// new name lets the copy stand in the same shader as the real function.
std::string GuardProbe(const NamedNoiseCase& c, std::uint32_t flags, bool compatibilityMode)
{
  std::string text = Definition(c, flags, compatibilityMode);
  const std::string name = VariantName(c, flags);
  const std::size_t header = text.find(name + "(");
  const std::size_t line = text.find(c.lineAfterGuard);
  EXPECT_NE(header, std::string::npos);
  EXPECT_NE(line, std::string::npos) << c.name << " lacks " << ::testing::PrintToString(c.lineAfterGuard);
  // The failed EXPECT lines have already recorded the problem; going on with npos would make erase
  // or insert throw.
  if (header == std::string::npos || line == std::string::npos)
    return {};
  // The line lies in the body, after the header, so erasing it first leaves `header` valid.
  // Inserting "Probe" first would shift `line` by five characters.
  text.erase(line, c.lineAfterGuard.size());
  return text.insert(header + name.size(), "Probe");
}

// For each case, compatibility setting and data mode, one evaluation covers all variants, octave
// counts and points. The first failed ASSERT leaves the function, so later cases are not reached.
void CheckNamedNoiseValues(std::span<const NamedNoiseCase> cases, const std::string& references,
                           std::span<const std::pair<std::string_view, std::uint32_t>> referenceRequests)
{
  const std::vector<float> points = ValuePoints();
  for (const NamedNoiseCase& c : cases)
  {
    const std::vector<std::uint32_t> variants = Variants(c);
    // A noise without an octaves parameter would give the same value five times, so it runs once.
    const int octaveCount = c.parameters == NamedNoiseParameters::kPosition ? 1 : int(std::size(kOctaveCases));
    const int variantCount = int(variants.size());
    // Four variants at five octave counts make 3 * 5 * 4 = 60 floats per point.
    const int perPoint = 3 * octaveCount * variantCount;
    for (bool compat : {true, false})
    {
      std::string probes;
      std::string body = "\tfloat octaveCases[5] = float[](0.0, 0.5, 1.0, 2.5, 8.0);\n"
                         "\tfor (int c = 0; c < " +
                         std::to_string(octaveCount) + "; ++c)\n\t{\n\t\tfloat octaves = octaveCases[c];\n";
      for (int v = 0; v < variantCount; ++v)
      {
        const std::uint32_t flags = variants[std::size_t(v)];
        // The start of a variant's three slots. With four variants, c = 1 and v = 2 gives 3 * (1 *
        // 4 + 2) = 18, so slots 18 to 20. The `slot` lambda below computes the same index.
        const std::string at = "3 * (c * " + std::to_string(variantCount) + " + " + std::to_string(v) + ")";
        const std::string name = VariantName(c, flags);
        body +=
          "\t\tvalues[" + at + "] = " + Call(c, name, flags, "p", "octaves", std::to_string(kReferenceRepeat)) + ";\n";
        // One reference function serves all variants; the flags and the compatibility setting
        // reach it as arguments.
        body += "\t\tvalues[" + at + " + 1] = " + std::string(c.reference) + "(data, fbm, p, octaves, " +
                GlslBool(flags & kAbsolute) + ", " + GlslBool(flags & kRepeat) + ", " + GlslBool(compat) + ");\n";
        // A case without a guard line writes 0.0, which passes the finite check, so the layout
        // stays at three floats.
        std::string guard = "0.0";
        if (!c.lineAfterGuard.empty())
        {
          probes += GuardProbe(c, flags, compat);
          guard = Call(c, name + "Probe", flags, "p", "octaves", std::to_string(kReferenceRepeat));
        }
        body += "\t\tvalues[" + at + " + 2] = " + guard + ";\n";
      }
      body += "\t}\n";
      for (std::uint32_t mode : kDataModes)
      {
        SCOPED_TRACE(::testing::Message()
                     << c.name << ", " << (compat ? "r18_compatibility" : "future_version") << ", mode " << mode);
        // Filled for the same compatibility setting and data mode that Evaluate receives below.
        const auto texture = FillTestNoiseTexture(compat, mode);
        ASSERT_TRUE(texture.ok()) << texture.error;
        std::vector<NoiseRequest> requests = Requests(c);
        requests.insert(requests.end(), referenceRequests.begin(), referenceRequests.end());
        requests.emplace_back("net.yarbo.kaleidon.noise.snoise4d", 0); // for kReferenceHelpers
        requests.emplace_back("net.yarbo.kaleidon.noise.snoise4d", kRepeat);
        // GLSL needs a function declared before its use, so in the helper text the shared helpers
        // come before the references that build on them.
        const auto run = Evaluate({.compatibilityMode = compat,
                                   .noiseDataMode = mode,
                                   .requests = requests,
                                   .body = body,
                                   .helpers = std::string(kReferenceHelpers) + references + probes,
                                   .outputsPerPoint = perPoint},
                                  texture.value, points);
        ASSERT_TRUE(run.ok()) << run.error;
        // Makes sure every slot exists before the raw pointer arithmetic below.
        ASSERT_EQ(run.value.size(), points.size() / 4 * std::size_t(perPoint));
        for (std::size_t point = 0; point < points.size() / 4; ++point)
        {
          const auto slot = [&](int octave, int v) {
            const float* s = &run.value[point * std::size_t(perPoint) + 3u * std::size_t(octave * variantCount + v)];
            return Slot{s[0], s[1], s[2]};
          };
          for (int octave = 0; octave < octaveCount; ++octave)
          {
            for (int v = 0; v < variantCount; ++v)
            {
              const std::uint32_t flags = variants[std::size_t(v)];
              const Slot s = slot(octave, v);
              SCOPED_TRACE(::testing::Message()
                           << VariantName(c, flags) << ", octaves " << kOctaveCases[octave] << ", point " << point
                           << " (" << points[4 * point] << ", " << points[4 * point + 1] << ", "
                           << points[4 * point + 2] << ", " << points[4 * point + 3] << ")");
              // Checked ahead of the range and the tolerance, so NaN or infinity is reported as
              // such.
              ASSERT_TRUE(std::isfinite(s.value)) << s.value;
              ASSERT_TRUE(std::isfinite(s.guard)) << "the guarded quantity is " << s.guard;
              const ValueRange range = (flags & kAbsolute) ? c.absolute : c.plain;
              ASSERT_GE(s.value, range.low);
              ASSERT_LE(s.value, range.high);
              // The tolerance has a fixed and a relative part: 0.0002 at a reference of 1, and
              // still 0.0001 at 0.
              ASSERT_NEAR(s.value, s.reference, 1e-4f + 1e-4f * std::abs(s.reference));
              // Applies where the A variant is just the fold of the plain result: a plain 0.25
              // must give 0.5. A case can switch this off.
              if ((flags & kAbsolute) && c.absoluteIsFold)
              {
                // the plain variant of the same R-ness sits at the index without ABSOLUTE
                for (int u = 0; u < variantCount; ++u)
                {
                  // Searched by flag value because a position in `variants` is not the flag value
                  // when the mask leaves some out: with plain and R, R sits at index 1.
                  if (variants[std::size_t(u)] == (flags & ~kAbsolute))
                  {
                    ASSERT_NEAR(s.value, std::abs(2.0f * slot(octave, u).value - 1.0f), 1e-6f) << "not the fold";
                  }
                }
              }
            }
          }
        }
      }
    }
  }
}

// Needs no reference function: it compares calls of the same noise with each other.
void CheckNamedNoiseRepeat(std::span<const NamedNoiseCase> cases)
{
  // x, y and z random, w on a grid of 1/64 so that w + the period is exact.
  std::vector<float> points = RandomPoints(96, -10.0f, 10.0f, 32);
  std::mt19937 engine(33);
  std::uniform_int_distribution<int> w(-512, 511);
  // Index 3 is the w of the first point and every fourth float after it is the next w. The values
  // run from -8 to 7.984375.
  for (std::size_t i = 3; i < points.size(); i += 4)
    points[i] = float(w(engine)) / 64.0f;
  // `repeat` is a mask, so the pattern returns after mask + 1 steps: a mask of 7 would repeat
  // after 8.
  const int period = kReferenceRepeat + 1;
  for (const NamedNoiseCase& c : cases)
  {
    if ((c.variants & kRepeat) == 0)
      continue;
    // Call drops the octave argument for a noise without that parameter, so the single 0.0 there
    // just makes the loop run once.
    const std::vector<float> octaveCases =
      c.parameters == NamedNoiseParameters::kPosition ? std::vector<float>{0.0f} : std::vector<float>{2.5f, 8.0f};
    std::vector<std::uint32_t> withRepeat;
    for (std::uint32_t flags : Variants(c))
      if (flags & kRepeat)
        withRepeat.push_back(flags);
    // Per variant and octave count: R at p and at p + period in w; R with a wide mask and the
    // plain variant at p with w in [0, 1), where every w the steps sample lies below the mask.
    std::string body = "\tvec4 shifted = p + vec4(0.0, 0.0, 0.0, " + std::to_string(period) +
                       ".0);\n"
                       "\tvec4 inside = vec4(p.xyz, fract(p.w));\n";
    // Counts the slots while the body is written and ends as the number of floats per point. Two R
    // variants at two octave counts give 2 * 2 * 4 = 16.
    int at = 0;
    for (std::uint32_t flags : withRepeat)
    {
      for (float octaves : octaveCases)
      {
        const std::string o = testbed::GlslFloat(octaves);
        const std::string r = VariantName(c, flags);
        // Clears REPEAT alone, so AR is compared with A and R with plain.
        const std::string plain = VariantName(c, flags & ~kRepeat);
        const std::string repeat = std::to_string(kReferenceRepeat);
        // The order is fixed by the reading loop, which takes slots in fours: the first two are
        // the pair one period apart, the last two the wide mask and its counterpart without
        // repeat.
        for (const std::string& call :
             {Call(c, r, flags, "p", o, repeat), Call(c, r, flags, "shifted", o, repeat),
              Call(c, r, flags, "inside", o, "255"), Call(c, plain, flags & ~kRepeat, "inside", o, "")})
          body += "\tvalues[" + std::to_string(at++) + "] = " + call + ";\n";
      }
    }
    // The body does not depend on the setting or the mode, so the same text is used for all four
    // runs.
    for (bool compat : {true, false})
    {
      for (std::uint32_t mode : kDataModes)
      {
        SCOPED_TRACE(::testing::Message()
                     << c.name << ", " << (compat ? "r18_compatibility" : "future_version") << ", mode " << mode);
        const auto texture = FillTestNoiseTexture(compat, mode);
        ASSERT_TRUE(texture.ok()) << texture.error;
        const auto run = Evaluate({.compatibilityMode = compat,
                                   .noiseDataMode = mode,
                                   .requests = Requests(c),
                                   .body = body,
                                   .outputsPerPoint = at},
                                  texture.value, points);
        ASSERT_TRUE(run.ok()) << run.error;
        for (std::size_t point = 0; point < points.size() / 4; ++point)
        {
          const float* v = &run.value[point * std::size_t(at)];
          // k is the first slot of a group of four, so k / 4 in the trace numbers the variant and
          // octave pairs in the order they were written.
          for (int k = 0; k < at; k += 4)
          {
            SCOPED_TRACE(::testing::Message()
                         << "call " << k / 4 << ", point " << point << ", w " << points[4 * point + 3]);
            ASSERT_TRUE(std::isfinite(v[k]) && std::isfinite(v[k + 1]));
            ASSERT_NEAR(v[k], v[k + 1], 1e-6f) << "w and w + " << period;
            // The second pair is computed for all cases but compared only where the case states
            // that both forms agree there.
            if (c.repeatEqualsPlainInFirstPeriod)
            {
              ASSERT_NEAR(v[k + 2], v[k + 3], 1e-6f) << "R and plain inside the first period";
            }
          }
        }
      }
    }
  }
}

} // namespace yarbo::testing
