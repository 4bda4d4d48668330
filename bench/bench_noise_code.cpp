// The noise code generator's cost, as ratios against a limit measured in the same run.
//
// BM_NoiseCode: ProgramFactoryAddNoiseCode for the closure of every accepted identifier and
// flag value (flags corrected as the call builder does), all appended to one string, beside
// memcpy of the same number of bytes. `ratio` = generator time / memcpy time.
//
// BM_MesaCompileLink: compiling and linking, in Mesa, one compute shader holding the prelude,
// the code of one set with the closure of every variant that has a definition, and a main
// that calls each of them (so that none is dropped as dead code), beside writing that code.
// `generator_share` = generator time / (generator time + compile and link time): the
// generator's part of a shader build. Skipped where no GL context can be made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "noise/kd_noise_call.h"
#include "noise/kd_noise_catalogue.h"
#include "noise/kd_noise_closure.h"
#include "noise/kd_noise_code.h"
#include "tests/noise_glsl/defined_noise_calls.h"
#include "tests/support/compute_runner.h"
#include "tests/support/gl_context.h"
#include "tests/support/noise_prelude.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

template <typename F> double Seconds(F&& f)
{
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The flags the call builder returns for `flags` asked of `id`.
UInt32 CorrectedFlags(const Id& id, UInt32 flags)
{
  const Result<CString> statement = ProgramFactoryAddNoiseCall(id, flags, CString(), CString());
  return statement.IsOk() ? flags : 0;
}

// One set per identifier and flag value, each the closure of that request.
std::vector<std::unique_ptr<NoiseFunctionSet>> EveryClosure()
{
  std::vector<std::unique_ptr<NoiseFunctionSet>> sets;
  for (const NoiseCatalogueRow& row : GetNoiseCatalogue())
  {
    for (UInt32 flags = 0; flags < 4; ++flags)
    {
      auto set = std::make_unique<NoiseFunctionSet>();
      (void)ProgramFactoryAddNoiseFunction(*set, row._id, CorrectedFlags(row._id, flags));
      sets.push_back(std::move(set));
    }
  }
  return sets;
}

void BM_NoiseCode(benchmark::State& state)
{
  const Bool compatibilityMode = state.range(0) != 0;
  const UInt32 noiseDataMode = static_cast<UInt32>(state.range(1));
  const auto sets = EveryClosure();
  Int bytes = 0;
  {
    CString probe;
    for (const auto& set : sets)
      ProgramFactoryAddNoiseCode(compatibilityMode, *set, noiseDataMode, probe);
    bytes = probe.GetLength();
  }
  std::vector<char> source(static_cast<size_t>(bytes));
  std::vector<char> target(static_cast<size_t>(bytes));
  double generatorSeconds = 0;
  double memcpySeconds = 0;
  for (auto _ : state)
  {
    const double generate = Seconds([&] {
      CString out;
      for (const auto& set : sets)
        ProgramFactoryAddNoiseCode(compatibilityMode, *set, noiseDataMode, out);
      benchmark::DoNotOptimize(out.GetData());
    });
    memcpySeconds += Seconds([&] {
      std::memcpy(target.data(), source.data(), target.size());
      benchmark::ClobberMemory();
    });
    generatorSeconds += generate;
    state.SetIterationTime(generate);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes));
  state.counters["ratio"] = benchmark::Counter(generatorSeconds / memcpySeconds);
}
BENCHMARK(BM_NoiseCode)
  ->ArgNames({"r18_compatibility", "data_mode"})
  ->Args({1, 3})
  ->Args({0, 3})
  ->Args({0, 2})
  ->UseManualTime();

// Compiles and links `source` as a compute shader; false on a failure.
bool CompileAndLink(const testbed::GlContext& context, const std::string& source)
{
  const testbed::GlApi& gl = context.gl;
  const GLuint shader = gl.CreateShader(GL_COMPUTE_SHADER);
  const char* text = source.c_str();
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint compiled = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, shader);
  gl.LinkProgram(program);
  GLint linked = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
  gl.DeleteProgram(program);
  gl.DeleteShader(shader);
  return compiled && linked;
}

// A main that calls every variant of every defined function, so that none is dead code.
std::string CallingMain(NoiseFunctionSet& set)
{
  std::string main = "layout(local_size_x = 64) in;\nvoid main()\n{\n\tvec4 p = points[0];\n"
                     "\tNoiseData data = NoiseData(0);\n\tFbmData fbm = FbmData(0, 2);\n\tfloat sum = 0.0;\n";
  for (const testing::DefinedNoiseCall& noise : testing::kDefinedNoiseCalls)
  {
    for (UInt32 asked = 0; asked < 4; ++asked)
    {
      UInt32 flags = asked;
      const std::string arguments = std::string(noise.arguments) + ((asked & KALEIDON_NOISE_FLAGS_REPEAT) ? ", 7" : "");
      const Id id = MakeId(noise.identifier);
      const Result<CString> probe = ProgramFactoryAddNoiseCall(id, flags, CString(), CString());
      if (!probe.IsOk() || flags != asked)
        continue; // a variant the identifier lacks
      Result<CString> statement = ProgramFactoryAddNoiseCall(
        id, flags, CStringInterface::Create("\tsum +", 5, YARBO_HERE).GetValue(),
        CStringInterface::Create(arguments.data(), static_cast<Int>(arguments.size()), YARBO_HERE).GetValue());
      if (!statement.IsOk())
        continue;
      main += std::string(statement.GetValue().GetView());
      (void)ProgramFactoryAddNoiseFunction(set, id, flags);
    }
  }
  return main + "\tresults[0] = sum;\n}\n";
}

void BM_MesaCompileLink(benchmark::State& state)
{
  // Every iteration compiles anew: no shader cache, and the source differs in a comment.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  std::string whyNot;
  const testbed::GlContext* context = testbed::AcquireGlContext(&whyNot);
  if (context == nullptr)
  {
    state.SkipWithError(("no GL context: " + whyNot).c_str());
    return;
  }
  const Bool compatibilityMode = state.range(0) != 0;
  const UInt32 noiseDataMode = static_cast<UInt32>(state.range(1));
  NoiseFunctionSet all;
  const std::string main = CallingMain(all);
  const auto prelude = testbed::NoisePrelude({.noiseDataMode = noiseDataMode});
  if (!prelude.ok())
  {
    state.SkipWithError(prelude.error.c_str());
    return;
  }
  const std::string head = std::string(testbed::kGlsl430) + prelude.value + std::string(testbed::kComputeInterfaceGlsl);
  double generatorSeconds = 0;
  double compileSeconds = 0;
  Int iteration = 0;
  Int bytes = 0;
  for (auto _ : state)
  {
    CString code;
    generatorSeconds += Seconds([&] { ProgramFactoryAddNoiseCode(compatibilityMode, all, noiseDataMode, code); });
    bytes = code.GetLength();
    const std::string source =
      head + "// build " + std::to_string(iteration++) + "\n" + std::string(code.GetView()) + main;
    bool ok = false;
    const double compile = Seconds([&] { ok = CompileAndLink(*context, source); });
    if (!ok)
    {
      state.SkipWithError("the shader does not compile or link");
      return;
    }
    compileSeconds += compile;
    state.SetIterationTime(compile);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes));
  state.counters["generator_share"] = benchmark::Counter(generatorSeconds / (generatorSeconds + compileSeconds));
}
BENCHMARK(BM_MesaCompileLink)
  ->ArgNames({"r18_compatibility", "data_mode"})
  ->Args({1, 3})
  ->Args({0, 2})
  ->UseManualTime()
  ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace yarbo
