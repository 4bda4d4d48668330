// Appending short cached constant pieces to a `CString`, against `std::string` appending the
// same pieces in the same run, once growing as it goes and once reserved to the final length.
// Every benchmark builds the same text of 1200 pieces per iteration; its figures are
//   ratio              std::string time / CString time (goal: at least 0.5),
//   ratio_to_reserved  reserved std::string time / CString time,
//   pieces_per_s       CString pieces per second (std_ and reserved_pieces_per_s: the baselines).
// - `BM_CStringAppendPieces`: `AppendPiece`, the literal fast path.
// - `BM_CStringAppendCachedConstants`: what callers with a piece that is not a literal do:
//   `GetAndCacheConstString`, then `Append`.
// - `BM_CStringAppendAsTheEmitters`: `AppendGlslPiece`, as the noise emitters append: make
//   writable, cached constant, append.
// - `BM_StdStringReserved`: the reserved std::string alone against the growing one; its `ratio`
//   is growing time / reserved time, the most that reserving gives std::string.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "noise/kd_noise_glsl_piece.h"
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

struct EmitterText : CString
{
  Int size() const { return GetLength(); }
};

template <std::size_t N> void Put(EmitterText& out, const char (&piece)[N])
{
  AppendGlslPiece(out, std::string_view(piece, N - 1));
}

template <std::size_t N> void Put(std::string& out, const char (&piece)[N])
{
  out.append(piece, N - 1);
}

// A std::string reserved to the length of the whole text before the first piece.
struct ReservedText : std::string
{
  ReservedText() { reserve(kReservedLength); }
  static constexpr std::size_t kReservedLength = 100 * 41; // 100 statements of 41 characters
};

template <std::size_t N> void Put(ReservedText& out, const char (&piece)[N])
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
  double reservedSeconds = 0;
  std::size_t textLength = 0;
  std::size_t stdLength = 0;
  std::size_t reservedLength = 0;
  for (auto _ : state)
  {
    const double seconds = SecondsToBuild<Text>(textLength);
    stdSeconds += SecondsToBuild<std::string>(stdLength);
    reservedSeconds += SecondsToBuild<ReservedText>(reservedLength);
    textSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  if (textLength != stdLength || reservedLength != stdLength)
    state.SkipWithError("the texts differ in length");
  if (stdLength != ReservedText::kReservedLength)
    state.SkipWithError("the reserved length is not the text's");
  const double pieces = static_cast<double>(state.iterations()) * kStatementsPerText * kPiecesPerStatement;
  state.counters["pieces_per_s"] = benchmark::Counter(pieces / textSeconds);
  state.counters["std_pieces_per_s"] = benchmark::Counter(pieces / stdSeconds);
  state.counters["reserved_pieces_per_s"] = benchmark::Counter(pieces / reservedSeconds);
  state.counters["ratio"] = benchmark::Counter(stdSeconds / textSeconds);
  state.counters["ratio_to_reserved"] = benchmark::Counter(reservedSeconds / textSeconds);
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

void BM_CStringAppendAsTheEmitters(benchmark::State& state)
{
  BM_AppendAgainstStdString<EmitterText>(state);
}
BENCHMARK(BM_CStringAppendAsTheEmitters)->UseManualTime();

void BM_StdStringReserved(benchmark::State& state)
{
  double reservedSeconds = 0;
  double stdSeconds = 0;
  std::size_t length = 0;
  for (auto _ : state)
  {
    const double seconds = SecondsToBuild<ReservedText>(length);
    stdSeconds += SecondsToBuild<std::string>(length);
    reservedSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  const double pieces = static_cast<double>(state.iterations()) * kStatementsPerText * kPiecesPerStatement;
  state.counters["reserved_pieces_per_s"] = benchmark::Counter(pieces / reservedSeconds);
  state.counters["std_pieces_per_s"] = benchmark::Counter(pieces / stdSeconds);
  state.counters["ratio"] = benchmark::Counter(stdSeconds / reservedSeconds);
}
BENCHMARK(BM_StdStringReserved)->UseManualTime();

} // namespace
} // namespace yarbo
