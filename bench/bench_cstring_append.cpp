// Appending short cached constant pieces to a `CString`, against `std::string` appending the
// same pieces in the same run. The figure is `ratio`: CString throughput / std::string
// throughput (goal: at least 0.5). `BM_CStringAppendPieces` appends through `AppendPiece`;
// `BM_CStringAppendCachedConstants` spells out what callers with a piece that is not a literal
// do: `GetAndCacheConstString`, then `Append`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

// The texts under test, with the `size()` that the comparison reads.
struct CStringText : CString
{
  Int size() const { return GetLength(); }
};

template <std::size_t N> void Put(CStringText& out, const char (&piece)[N])
{
  AppendPiece(out, piece);
}

struct CachedConstantText : CString
{
  Int size() const { return GetLength(); }
};

template <std::size_t N> void Put(CachedConstantText& out, const char (&piece)[N])
{
  (void)CStringInterface::Append(out, CStringInterface::GetAndCacheConstString(piece, N - 1));
}

template <std::size_t N> void Put(std::string& out, const char (&piece)[N])
{
  out.append(piece, N - 1);
}

constexpr int kStatementsPerText = 100;
constexpr int kPiecesPerStatement = 12;

// One text of short GLSL-like statements, as the noise emitters write them.
template <typename Text> void BuildText(Text& out)
{
  for (int i = 0; i < kStatementsPerText; ++i)
  {
    Put(out, "  ");
    Put(out, "float ");
    Put(out, "n");
    Put(out, " = ");
    Put(out, "snoise");
    Put(out, "(");
    Put(out, "p");
    Put(out, " * ");
    Put(out, "2.0");
    Put(out, ", ");
    Put(out, "lacunarity");
    Put(out, ");\n");
  }
}

template <typename Text> double SecondsToBuild(std::size_t& length)
{
  const auto start = std::chrono::steady_clock::now();
  Text text;
  BuildText(text);
  length = static_cast<std::size_t>(text.size());
  benchmark::DoNotOptimize(text);
  text = Text();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Text> void BM_AppendAgainstStdString(benchmark::State& state)
{
  double textSeconds = 0;
  double stdSeconds = 0;
  std::size_t textLength = 0;
  std::size_t stdLength = 0;
  for (auto _ : state)
  {
    const double seconds = SecondsToBuild<Text>(textLength);
    stdSeconds += SecondsToBuild<std::string>(stdLength);
    textSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  if (textLength != stdLength)
    state.SkipWithError("the two texts differ in length");
  const double pieces = static_cast<double>(state.iterations()) * kStatementsPerText * kPiecesPerStatement;
  state.counters["pieces_per_s"] = benchmark::Counter(pieces / textSeconds);
  state.counters["std_pieces_per_s"] = benchmark::Counter(pieces / stdSeconds);
  state.counters["ratio"] = benchmark::Counter(stdSeconds / textSeconds);
}

void BM_CStringAppendPieces(benchmark::State& state)
{
  BM_AppendAgainstStdString<CStringText>(state);
}
BENCHMARK(BM_CStringAppendPieces)->UseManualTime();

void BM_CStringAppendCachedConstants(benchmark::State& state)
{
  BM_AppendAgainstStdString<CachedConstantText>(state);
}
BENCHMARK(BM_CStringAppendCachedConstants)->UseManualTime();

} // namespace
} // namespace yarbo
