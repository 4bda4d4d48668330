/*
 * Checks how a noise identifier, a set of flags and two texts become one GLSL assignment
 * statement. ProgramFactoryAddNoiseCall takes the flags by reference and clears the variant bits
 * that the noise has no definition for, then names the variant that is left. One table of accepted
 * identifiers serves both the comparison with the catalogue and the run over the low flag values.
 * The remaining tests cover refused identifiers, ownership of the texts passed in, and allocation
 * failures, where an unknown identifier must still give an error while a failed append merely
 * shortens the statement.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/errors/errors.h"
#include "noise/kd_noise_call.h"
#include "noise/kd_noise_catalogue.h"
#include "noise_test_support.h"
#include "tests/harness/allocation_sweep.h"
#include "yarbo/text_interface.h"

namespace yarbo {
namespace {

using testing::OwnedId;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed creation
// is therefore recorded and the test runs on.
CString MakeText(std::string_view text)
{
  Result<CString> r = CStringInterface::Create(text.data(), static_cast<Int>(text.size()), YARBO_HERE);
  EXPECT_TRUE(r.IsOk());
  return r.GetValue();
}

// The expected catalogue entry for one identifier. Two identifiers may share a GLSL name, as
// snoise and snoise4d do, so the name alone does not identify a row.
struct AcceptedRow
{
  const char* id;
  const char* name;
  const char* kept; // the variant suffixes the identifier's definition has
};

// The accepted identifiers in match order, with their GLSL names and kept variants.
constexpr AcceptedRow kAccepted[] = {
  {"net.yarbo.kaleidon.noise.snoise3d", "SNoise3d", ""},
  {"net.yarbo.kaleidon.noise.snoise4d", "SNoise4d", "R"},
  {"net.yarbo.kaleidon.noise.snoise", "SNoise4d", "R"},
  {"net.yarbo.kaleidon.noise.turbulence3d", "Turbulence3d", "A"},
  {"net.yarbo.kaleidon.noise.turbulence4d", "Turbulence4d", "AR"},
  {"net.yarbo.kaleidon.noise.fbm3d", "Fbm3d", ""},
  {"net.yarbo.kaleidon.noise.fbm4d", "Fbm4d", "R"},
  {"net.yarbo.kaleidon.noise.ridgedmultifractal3d", "RidgedMultifractal3d", ""},
  {"net.yarbo.kaleidon.noise.ridgedmultifractal4d", "RidgedMultifractal4d", "R"},
  {"net.yarbo.render.rendernoiseclass.gaseous", "GaseousNoise", ""},
  {"net.yarbo.render.rendernoiseclass.electric", "ElectricNoise", ""},
  {"net.yarbo.render.rendernoiseclass.box", "BoxNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.blisteredturbulence", "BlisteredTurbulenceNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.buya", "BuyaNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.cranal", "CranalNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.dents", "DentsNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.cell", "CellNoise", "R"},
  {"net.yarbo.render.rendernoiseclass.displacedturbulence", "DisplacedTurbulence", "AR"},
  {"net.yarbo.render.rendernoiseclass.fbm", "Fbm", "AR"},
  {"net.yarbo.kaleidon.noise.fire", "Fire", "R"},
  {"net.yarbo.render.rendernoiseclass.hama", "HamaNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.luka", "LukaNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.mod", "ModNoise", "R"},
  {"net.yarbo.render.rendernoiseclass.naki", "NakiNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.nutous", "NutousNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.ober", "OberNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.pezo", "PezoNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.poxo", "PoxoNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.sema", "SemaNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.stupl", "StuplNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.vl", "VlNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.wavyturbulence", "WavyTurbulenceNoise", "AR"},
  {"net.yarbo.render.rendernoiseclass.zada", "ZadaNoise", "AR"},
};

TEST(NoiseIdentifierTableTest, HoldsTheAcceptedIdentifiersInMatchOrder)
{
  const auto table = GetNoiseCatalogue();
  // Must stop the test on a mismatch, since the loop below indexes kAccepted by the size of the
  // catalogue.
  ASSERT_EQ(table.size(), std::size(kAccepted));
  for (size_t i = 0; i < table.size(); ++i)
  {
    SCOPED_TRACE(kAccepted[i].id);
    // Compared position by position, so a catalogue with the right entries in another order fails
    // too.
    EXPECT_EQ(table[i]._id, MakeId(kAccepted[i].id));
    EXPECT_STREQ(table[i]._glslName, kAccepted[i].name);
  }
}

// Every accepted identifier under flags 0 to 7: the variant bits it lacks are cleared, bit 2
// stays, and the statement names the variant the corrected flags select.
TEST(NoiseCallTest, CorrectsFlagsAndBuildsTheStatementForEveryIdentifier)
{
  const CString target = MakeText("vec4 n");
  const CString arguments = MakeText("p, 4.0");
  for (const AcceptedRow& row : kAccepted)
  {
    const std::string_view kept = row.kept;
    // Eight values cover every mix of the two variant bits with bit 2 set or clear.
    for (UInt32 requested = 0; requested < 8; ++requested)
    {
      SCOPED_TRACE(::testing::Message() << row.id << " flags " << requested);
      // Works out the corrected flags independently of the code under test. For the cell noise,
      // which keeps just R, a request of 7 gives 4, gains nothing from bit 0 and gains 2 from bit
      // 1, so 6 is expected.
      UInt32 expected = requested & 4;
      if ((requested & 1) && kept.find('A') != kept.npos)
        expected |= 1;
      if ((requested & 2) && kept.find('R') != kept.npos)
        expected |= 2;
      std::string statement = std::string("vec4 n = ") + row.name;
      // The suffixes follow the corrected flags, not the requested ones, and A comes before R.
      // Flags of 7 for turbulence4d give "vec4 n = Turbulence4dAR(p, 4.0); \n".
      statement += (expected & 1) ? "A" : "";
      statement += (expected & 2) ? "R" : "";
      statement += "(p, 4.0); \n";

      // A copy, because the call writes the corrected value back through this argument.
      UInt32 flags = requested;
      Result<CString> r = ProgramFactoryAddNoiseCall(MakeId(row.id), flags, target, arguments);
      ASSERT_TRUE(r.IsOk());
      EXPECT_EQ(flags, expected);
      EXPECT_EQ(r.GetValue().GetView(), statement);
    }
  }
}

// A case with its results written out by hand, so that it does not depend on the expectation logic
// of the test above.
struct CallCase
{
  const char* id;
  UInt32 flags;
  UInt32 corrected;
  // The full GLSL name, with the suffixes that remain after the correction.
  const char* name;
};

// The last row shows that the correction leaves the high bits alone: 0xfffffff1 has bit 0 set and
// bit 1 clear, and this noise has an A form, so the value comes back unchanged.
constexpr CallCase kCallCases[] = {
  {"net.yarbo.kaleidon.noise.snoise3d", 3, 0, "SNoise3d"},
  {"net.yarbo.kaleidon.noise.snoise3d", 7, 4, "SNoise3d"},
  {"net.yarbo.kaleidon.noise.turbulence3d", 3, 1, "Turbulence3dA"},
  {"net.yarbo.kaleidon.noise.turbulence3d", 2, 0, "Turbulence3d"},
  {"net.yarbo.kaleidon.noise.fbm3d", 2, 0, "Fbm3d"},
  {"net.yarbo.render.rendernoiseclass.gaseous", 2, 0, "GaseousNoise"},
  {"net.yarbo.render.rendernoiseclass.electric", 2, 0, "ElectricNoise"},
  {"net.yarbo.render.rendernoiseclass.cell", 3, 2, "CellNoiseR"},
  {"net.yarbo.render.rendernoiseclass.zada", 4, 4, "ZadaNoise"},
  {"net.yarbo.kaleidon.noise.turbulence4d", 3, 3, "Turbulence4dAR"},
  {"net.yarbo.kaleidon.noise.snoise", 3, 2, "SNoise4dR"},
  {"net.yarbo.kaleidon.noise.snoise4d", 3, 2, "SNoise4dR"},
  {"net.yarbo.render.rendernoiseclass.buya", 0xfffffff1, 0xfffffff1, "BuyaNoiseA"},
};

TEST(NoiseCallTest, NamesTheCorrectedVariant)
{
  for (const CallCase& c : kCallCases)
  {
    SCOPED_TRACE(::testing::Message() << c.id << " flags " << c.flags);
    UInt32 flags = c.flags;
    Result<CString> r = ProgramFactoryAddNoiseCall(MakeId(c.id), flags, MakeText("x.yz"), MakeText("a, b"));
    ASSERT_TRUE(r.IsOk());
    EXPECT_EQ(flags, c.corrected);
    // The target is pasted in as it stands, so an assignment to a swizzle such as x.yz works like
    // a declaration.
    EXPECT_EQ(r.GetValue().GetView(), "x.yz = " + std::string(c.name) + "(a, b); \n");
  }
}

TEST(NoiseCallTest, LeavesTheCallersTextsAsTheyWere)
{
  const CString target = MakeText("float t");
  const CString arguments = MakeText("vec4(p, time), 8");
  UInt32 flags = 3;
  Result<CString> r =
    ProgramFactoryAddNoiseCall(MakeId("net.yarbo.kaleidon.noise.turbulence4d"), flags, target, arguments);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(r.GetValue().GetView(), "float t = Turbulence4dAR(vec4(p, time), 8); \n");
  EXPECT_EQ(target.GetView(), "float t");
  EXPECT_EQ(arguments.GetView(), "vec4(p, time), 8");
  // The statement starts with the characters of the target but must live in storage of its own, or
  // appending to it would change the caller's text.
  EXPECT_NE(r.GetValue().GetData(), target.GetData());
  // The statement's temporary share of the target is gone.
  EXPECT_TRUE(HasSingleOwner(target.GetData()));
  // The result is still alive at this point, so the returned statement itself holds no share of
  // either text.
  EXPECT_TRUE(HasSingleOwner(arguments.GetData()));
}

TEST(NoiseCallTest, EmptyTargetAndArgumentsGiveTheBareCall)
{
  UInt32 flags = 0;
  Result<CString> r = ProgramFactoryAddNoiseCall(MakeId("net.yarbo.kaleidon.noise.fbm3d"), flags, CString(), CString());
  ASSERT_TRUE(r.IsOk());
  // Empty texts are not refused. The leading space belongs to the separator " = ", which is
  // written even when nothing stands before it.
  EXPECT_EQ(r.GetValue().GetView(), " = Fbm3d(); \n");
}

TEST(NoiseCallTest, AcceptsAnIdentifierThatOwnsItsCharacters)
{
  const OwnedId id("net.yarbo.render.rendernoiseclass.cell");
  UInt32 flags = 3;
  Result<CString> r = ProgramFactoryAddNoiseCall(id.Get(), flags, MakeText("c"), MakeText("p, 2"));
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(flags, 2u);
  EXPECT_EQ(r.GetValue().GetView(), "c = CellNoiseR(p, 2); \n");
  // The call may read the identifier but must not keep a reference to it after returning.
  EXPECT_EQ(id.GetReferenceCount(), 1);
}

// The host's render-noise classes that the generator does not accept, and two strangers.
constexpr const char* kRefused[] = {
  "net.yarbo.render.rendernoiseclass.perlin",
  "net.yarbo.render.rendernoiseclass.turbulence",
  "net.yarbo.render.rendernoiseclass.ridgedmultifractal",
  "net.yarbo.render.rendernoiseclass.cellvoronoi",
  "net.yarbo.render.rendernoiseclass.displacedvoronoi",
  "net.yarbo.render.rendernoiseclass.voronoi1",
  "net.yarbo.render.rendernoiseclass.voronoi2",
  "net.yarbo.render.rendernoiseclass.voronoi3",
  "net.yarbo.kaleidon.noise.snoise2d",
  "net.yarbo.kaleidon.noise.SNOISE3D",
};

// The list includes an identifier that differs from an accepted one just by its upper case, so
// matching has to respect case.
TEST(NoiseCallTest, RefusesUnknownIdentifiersWithoutTouchingTheFlags)
{
  for (const char* text : kRefused)
  {
    // A known identifier could have had bits cleared in the last two values. On a refusal they
    // must come back as they were, which shows that the lookup is settled before the flags are
    // corrected.
    for (UInt32 before : {0u, 3u, 0xdeadbeefu})
    {
      SCOPED_TRACE(::testing::Message() << text << " flags " << before);
      UInt32 flags = before;
      Result<CString> r = ProgramFactoryAddNoiseCall(MakeId(text), flags, MakeText("t"), MakeText("a"));
      ASSERT_FALSE(r.IsOk());
      EXPECT_EQ(flags, before);
      // A failed result still has a value that can be read, and it is a null text.
      EXPECT_TRUE(r.GetValue().IsNull());
      const Error& error = r.GetError();
      EXPECT_EQ(error.GetClassId(), MakeId("net.yarbo.error.illegalargument"));
      std::string storage;
      EXPECT_EQ(host::ErrorMessageView(error, storage), "noise Id " + std::string(text) + " is unknown");
      // Guards the two location checks below, which read through this pointer.
      ASSERT_NE(error.GetData(), nullptr);
      EXPECT_EQ(error.GetData()->_location._line, 2468);
      EXPECT_TRUE(std::string_view(error.GetData()->_location._file).ends_with("/kd_programfactory_noise_impl.cpp"));
      // Compares the error objects themselves: the current error of the thread has to be the
      // returned one, not another with the same content.
      EXPECT_EQ(SystemInterface::GetCurrentError().Get(), error.Get());
    }
  }
  // Clears the error left by the last refusal so that it does not outlive this test.
  SystemInterface::SetCurrentError(Error());
}

// The unknown-identifier error under every allocation failure: still the illegal-argument error
// (its message whenever it could be built), the thread's current error, the flags untouched.
TEST(NoiseCallTest, TheUnknownIdentifierErrorUnderEveryAllocationFailure)
{
  // Made before the sweep, so that their own allocations are not among those that fail.
  const CString target = MakeText("t"), arguments = MakeText("a");
  Result<CString> r = CString();
  UInt32 flags = 0;
  testing::SweepAllocations(
    [&] {
      // Set again at the start of each run, so the check below speaks about this run alone.
      flags = 5;
      r = ProgramFactoryAddNoiseCall(MakeId("net.yarbo.kaleidon.noise.snoise5d"), flags, target, arguments);
    },
    [&](bool faulted) {
      ASSERT_FALSE(r.IsOk());
      EXPECT_EQ(flags, 5u);
      EXPECT_EQ(r.GetError().GetClassId(), MakeId("net.yarbo.error.illegalargument"));
      EXPECT_EQ(SystemInterface::GetCurrentError().Get(), r.GetError().Get());
      std::string storage;
      // After a failed allocation the message may be missing, so its text is compared just for the
      // run without a fault. The checks above hold for both kinds of run.
      if (!faulted)
      {
        EXPECT_EQ(host::ErrorMessageView(r.GetError(), storage),
                  "noise Id net.yarbo.kaleidon.noise.snoise5d is unknown");
      }
      r = CString();
    });
}

// True when `text` is the concatenation of some of `pieces`, in their order.
bool IsOrderedSelection(std::string_view text, const std::vector<std::string>& pieces, size_t from = 0)
{
  // Once the pieces are used up, the text must be used up as well, or it contains something that
  // no piece explains.
  if (from == pieces.size())
    return text.empty();
  // Tries taking the piece first and falls back to skipping it. Taking whatever fits would not be
  // enough: for the text "ab" and the pieces "a" and "ab", taking "a" leaves a "b" that nothing
  // matches, while skipping it lets "ab" match.
  if (text.starts_with(pieces[from]) && IsOrderedSelection(text.substr(pieces[from].size()), pieces, from + 1))
    return true;
  return IsOrderedSelection(text, pieces, from + 1);
}

// Failed appends lose their piece and nothing else: the call still succeeds and leaks nothing.
TEST(NoiseCallTest, FailedAppendsLeaveTheirPieceOut)
{
  const CString target = MakeText("float a_long_target_name_that_needs_room");
  const CString arguments = MakeText("vec4(position.xyz, time * 0.25), repeatCount");
  // The pieces in the order they are expected to be appended. Each suffix letter is a piece of its
  // own, so losing "A" alone leaves a call to Turbulence4dR.
  const std::vector<std::string> pieces = {std::string(target.GetView()),    " = ",  "Turbulence4d", "A", "R", "(",
                                           std::string(arguments.GetView()), "); \n"};
  std::string complete;
  for (const std::string& piece : pieces)
    complete += piece;
  Result<CString> r = CString();
  UInt32 flags = 0;
  testing::SweepAllocations(
    [&] {
      flags = 3;
      r = ProgramFactoryAddNoiseCall(MakeId("net.yarbo.kaleidon.noise.turbulence4d"), flags, target, arguments);
    },
    [&](bool faulted) {
      EXPECT_TRUE(r.IsOk());
      EXPECT_EQ(flags, 3u);
      const std::string_view text = r.GetValue().GetView();
      // A faulted run may still produce the complete text, which also counts as a selection with
      // nothing skipped.
      if (faulted)
        EXPECT_TRUE(IsOrderedSelection(text, pieces)) << text;
      else
        EXPECT_EQ(text, complete);
      // Released before the owner check below, so that a share still counted there could not
      // belong to the result.
      r = CString();
      EXPECT_EQ(target.GetView(), pieces[0]);
      EXPECT_TRUE(HasSingleOwner(target.GetData()));
    });
}

} // namespace
} // namespace yarbo
