// The noise generator used from eight threads at once, as a multi-threaded host uses it: the
// call builder, the function set, code assembly and the texture fill, on one shared noise
// object and on objects of each thread's own, with shared target texts and a shared owned
// identifier. Every output equals the single-threaded reference, and the shared texts and
// identifier have the reference counts they had before.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "host/tools/noise_module_session.h"
#include "noise/kd_noise_catalogue.h"
#include "tests/module_frame/module_under_test.h"
#include "tests/noise_set/noise_test_support.h"
#include "yarbo/kd_programfactory_noise.h"
#include "yarbo/refcount.h"
#include "yarbo/text_interface.h"

namespace yarbo::testing {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 3;
constexpr const char* kClasses[] = {"r18_compatibility", "future_version"};

CString Text(std::string_view text)
{
  Result<CString> r = CStringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE);
  EXPECT_TRUE(r.IsOk());
  return r.IsOk() ? r.GetValue() : CString();
}

Int References(const CString& text)
{
  return CountWordOf(text.GetData()) / kCountUnit;
}

// The inputs every thread shares.
struct SharedInputs
{
  CString target = Text("float value");
  CString arguments = Text("data, p");
  OwnedId ownedId{"net.yarbo.kaleidon.noise.turbulence4d"};
};

// Everything the generator writes for one noise object, in one text: for every accepted
// identifier (and the shared owned one) and flag value, the statement and the code of its
// closure, in two data modes; then the bytes of a texture.
std::string Generate(const ObjectHeader* noise, const SharedInputs& shared)
{
  std::string out;
  std::vector<Id> ids;
  for (const NoiseCatalogueRow& row : GetNoiseCatalogue())
    ids.push_back(row._id);
  ids.push_back(shared.ownedId.Get());
  for (const Id& id : ids)
    for (UInt32 asked = 0; asked < 4; ++asked)
    {
      UInt32 flags = asked;
      const Result<CString> statement =
        KaleidonNoiseInterface::ProgramFactoryAddNoiseCall(noise, id, flags, shared.target, shared.arguments);
      if (!statement.IsOk())
        return "call failed";
      out += statement.GetValue().GetView();
      NoiseFunctionSet set;
      if (!KaleidonNoiseInterface::ProgramFactoryAddNoiseFunction(noise, set, id, flags).IsOk())
        return "closure failed";
      for (UInt32 mode : {3u, 2u})
      {
        CString code;
        KaleidonNoiseInterface::ProgramFactoryAddNoiseCode(noise, set, mode, code);
        out += code.GetView();
      }
    }

  NoiseLayerSet layers;
  FbmTableSet fbmTables;
  for (const NoiseLayerEntry layer : {NoiseLayerEntry{3, 2}, NoiseLayerEntry{17, 8}})
    if (!layers.Insert(layer).IsOk())
      return "layer insert failed";
  if (!fbmTables.Insert(FbmTableEntry{2.0f, 0.75f, 33}).IsOk())
    return "fbm insert failed";
  constexpr Int kWidth = 256, kRowPitch = kWidth * 16, kRows = 9;
  std::vector<char> texels(kRows * kRowPitch);
  if (!KaleidonNoiseInterface::ProgramFactoryInitNoiseData(noise, kWidth, 2, kRowPitch, layers, fbmTables,
                                                           texels.data())
         .IsOk())
    return "fill failed";
  out.append(texels.begin(), texels.end());
  return out;
}

TEST(NoiseConcurrencyTest, EightThreadsOnSharedAndPrivateObjectsWriteTheReferenceOutputs)
{
  if (ModuleUnderTest::CannotLoadAgain())
    GTEST_SKIP() << "the module was loaded by an earlier test of this process";
  ModuleUnderTest module;
  ASSERT_TRUE(module.IsLoaded());
  {
    const SharedInputs shared;
    const Int targetReferences = References(shared.target);
    const Int idReferences = shared.ownedId.GetReferenceCount();

    std::array<ObjectRef, 2> sharedNoise;
    std::array<std::string, 2> reference;
    for (int c = 0; c < 2; ++c)
    {
      Result<ObjectRef> created = host::CreateNoiseObject(kClasses[c]);
      ASSERT_TRUE(created.IsOk()) << kClasses[c];
      sharedNoise[c] = created.GetValue();
      reference[c] = Generate(sharedNoise[c].Get(), shared);
      ASSERT_GT(reference[c].size(), 100000u) << reference[c];
    }

    // Even threads share the objects made above; odd threads make their own.
    std::array<std::vector<std::string>, kThreads> outputs;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        for (int round = 0; round < kRounds; ++round)
        {
          const int c = (t / 2 + round) % 2;
          ObjectRef own;
          if (t % 2 == 1)
          {
            Result<ObjectRef> created = host::CreateNoiseObject(kClasses[c]);
            if (!created.IsOk())
            {
              outputs[t].push_back("create failed");
              continue;
            }
            own = created.GetValue();
          }
          outputs[t].push_back(Generate(own.Get() ? own.Get() : sharedNoise[c].Get(), shared));
        }
      });
    for (std::thread& thread : threads)
      thread.join();

    for (int t = 0; t < kThreads; ++t)
      for (int round = 0; round < kRounds; ++round)
      {
        const int c = (t / 2 + round) % 2;
        EXPECT_TRUE(outputs[t][round] == reference[c])
          << "thread " << t << " round " << round << " (" << kClasses[c] << ") differs from the reference";
      }
    EXPECT_EQ(References(shared.target), targetReferences);
    EXPECT_EQ(shared.ownedId.GetReferenceCount(), idReferences);
  }
  SystemInterface::SetCurrentError(Error());
}

} // namespace
} // namespace yarbo::testing
