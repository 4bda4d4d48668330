// Building the dependency closures of all 33 accepted noise identifiers under the four flag
// values into fresh `NoiseFunctionSet`s, against `std::unordered_set` taking the same keys in the
// same order in the same run (the same depth-first walk over the catalogue's dependencies). The
// figure is `ratio`: std::unordered_set time / our time (goal: at least 1).
//
// Argument 0: a fresh set per closure, as a program with one noise needs it.
// Argument 1: a fresh set per flag value holding all 33 closures, so the table grows.
// `BM_NoiseFunctionSetInsertions` replays the same insertions without the closure walk, to
// compare the containers alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <unordered_set>
#include <vector>

#include "noise/kd_noise_catalogue.h"
#include "noise/kd_noise_closure.h"

namespace yarbo {
namespace {

struct KeyHash
{
  std::size_t operator()(const NoiseFunctionKey& key) const { return key.GetHash(); }
};

struct Request
{
  Id _id;
  UInt32 _flags;
};

std::vector<Request> AllRequests()
{
  std::vector<Request> requests;
  for (UInt32 flags = 0; flags < 4; ++flags)
    for (const NoiseCatalogueRow& row : GetNoiseCatalogue())
      requests.push_back({row._id, flags});
  return requests;
}

using StdSet = std::unordered_set<NoiseFunctionKey, KeyHash>;

// The same depth-first closure, handing each key to `insert`.
template <typename Insert> void WalkClosure(const Id& id, UInt32 flags, Insert&& insert)
{
  insert(NoiseFunctionKey{id, flags});
  const NoiseCatalogueRow* row = FindNoiseCatalogueRow(id);
  if (row == nullptr)
    return;
  for (const NoiseDependency& dependency : row->GetDependencies())
  {
    UInt32 dependencyFlags = 0;
    if (GetDependencyFlags(dependency, flags, dependencyFlags))
      WalkClosure(dependency._id, dependencyFlags, insert);
  }
}

// The requests that go into one fresh set each: one closure per set, or all 33 of a flag value.
std::vector<std::vector<Request>> GroupRequests(bool setPerClosure)
{
  std::vector<std::vector<Request>> groups;
  const std::vector<Request> requests = AllRequests();
  const size_t perSet = setPerClosure ? 1 : GetNoiseCatalogue().size();
  for (size_t i = 0; i < requests.size(); i += perSet)
    groups.emplace_back(requests.begin() + static_cast<std::ptrdiff_t>(i),
                        requests.begin() + static_cast<std::ptrdiff_t>(i + perSet));
  return groups;
}

// Per fresh set, every insertion its closures make, repeats included.
std::vector<std::vector<NoiseFunctionKey>> RecordInsertions(const std::vector<std::vector<Request>>& groups)
{
  std::vector<std::vector<NoiseFunctionKey>> sequences;
  for (const std::vector<Request>& group : groups)
  {
    sequences.emplace_back();
    for (const Request& r : group)
      WalkClosure(r._id, r._flags, [&](const NoiseFunctionKey& key) { sequences.back().push_back(key); });
  }
  return sequences;
}

Int CountOf(const NoiseFunctionSet& set)
{
  return set.GetCount();
}
Int CountOf(const StdSet& set)
{
  return static_cast<Int>(set.size());
}

// Seconds to fill one fresh `Set` per group with `fill(set, group)`, or -1 when a fill fails;
// `keys` receives the keys of all sets.
template <typename Set, typename Group, typename Fill>
double SecondsForFreshSets(const std::vector<Group>& groups, Fill fill, Int& keys)
{
  const auto start = std::chrono::steady_clock::now();
  keys = 0;
  for (const Group& group : groups)
  {
    Set set;
    if (!fill(set, group))
      return -1;
    keys += CountOf(set);
    benchmark::DoNotOptimize(&set);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `ours` and `theirs` alternately; `ratio` is their time over ours.
template <typename Ours, typename Theirs> void CompareWithStd(benchmark::State& state, Ours ours, Theirs theirs)
{
  double ourSeconds = 0;
  double theirSeconds = 0;
  Int ourKeys = 0;
  Int theirKeys = 0;
  for (auto _ : state)
  {
    const double seconds = ours(ourKeys);
    if (seconds < 0)
    {
      state.SkipWithError("an insertion failed");
      return;
    }
    theirSeconds += theirs(theirKeys);
    ourSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  if (ourKeys != theirKeys)
    state.SkipWithError("the two sets differ in size");
  const double keys = static_cast<double>(state.iterations()) * static_cast<double>(ourKeys);
  state.counters["keys_per_s"] = benchmark::Counter(keys / ourSeconds);
  state.counters["std_keys_per_s"] = benchmark::Counter(keys / theirSeconds);
  state.counters["ratio"] = benchmark::Counter(theirSeconds / ourSeconds);
}

// The whole closure: dependency lookup, insertion, the sets' memory.
void BM_NoiseFunctionSetClosures(benchmark::State& state)
{
  const auto groups = GroupRequests(state.range(0) == 0);
  CompareWithStd(
    state,
    [&](Int& keys) {
      return SecondsForFreshSets<NoiseFunctionSet>(
        groups,
        [](NoiseFunctionSet& set, const std::vector<Request>& group) {
          for (const Request& r : group)
            if (!ProgramFactoryAddNoiseFunction(set, r._id, r._flags).IsOk())
              return false;
          return true;
        },
        keys);
    },
    [&](Int& keys) {
      return SecondsForFreshSets<StdSet>(
        groups,
        [](StdSet& set, const std::vector<Request>& group) {
          for (const Request& r : group)
            WalkClosure(r._id, r._flags, [&](const NoiseFunctionKey& key) { set.insert(key); });
          return true;
        },
        keys);
    });
}
BENCHMARK(BM_NoiseFunctionSetClosures)->Arg(0)->Arg(1)->UseManualTime();

// The containers alone: the closures' insertions replayed from a recording.
void BM_NoiseFunctionSetInsertions(benchmark::State& state)
{
  using Sequence = std::vector<NoiseFunctionKey>;
  const std::vector<Sequence> sequences = RecordInsertions(GroupRequests(state.range(0) == 0));
  CompareWithStd(
    state,
    [&](Int& keys) {
      return SecondsForFreshSets<NoiseFunctionSet>(
        sequences,
        [](NoiseFunctionSet& set, const Sequence& sequence) {
          for (const NoiseFunctionKey& key : sequence)
            if (!set.Insert(key).IsOk())
              return false;
          return true;
        },
        keys);
    },
    [&](Int& keys) {
      return SecondsForFreshSets<StdSet>(
        sequences,
        [](StdSet& set, const Sequence& sequence) {
          set.insert(sequence.begin(), sequence.end());
          return true;
        },
        keys);
    });
}
BENCHMARK(BM_NoiseFunctionSetInsertions)->Arg(0)->Arg(1)->UseManualTime();

} // namespace
} // namespace yarbo
