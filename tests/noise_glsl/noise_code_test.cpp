// The code assembly: declarations of every entry first, then the definitions, in the set's
// order; the declaration shapes of all accepted identifiers; unknown identifiers; the data
// mode; entries that stand for a function already written.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "noise/kd_noise_catalogue.h"
#include "noise/kd_noise_closure.h"
#include "noise/kd_noise_code.h"
#include "noise/kd_noise_emitters.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/noise_glsl/noise_text_helpers.h"
#include "tests/noise_glsl/piece_recorder.h"

namespace yarbo {
namespace {

using testing::EmitToString;

// One row pairs an identifier and its flags with the declaration line they must give. Besides
// being checked one by one, the rows serve other tests as a lookup table, searched by identifier
// and flags together; a pair with no row adds no text to what those tests expect.
struct Declaration
{
  std::string_view identifier;
  // Bit 0 puts an A behind the function name, bit 1 puts an R there and adds the last parameter
  // `int repeat`. So 3 gives `Turbulence4dAR(..., int repeat)`, and 0 gives the bare name.
  UInt32 flags;
  // The whole line with its closing ";\n", so rows can be joined into a declaration block without
  // separators.
  std::string_view expected;
};

// Every accepted identifier, with the variants its definition has.
constexpr Declaration kDeclarations[] = {
  {"net.yarbo.kaleidon.noise.snoise3d", 0, "float SNoise3d(NoiseData data, vec3 p);\n"},
  {"net.yarbo.kaleidon.noise.snoise4d", 0, "float SNoise4d(NoiseData data, vec4 p);\n"},
  {"net.yarbo.kaleidon.noise.snoise4d", 2, "float SNoise4dR(NoiseData data, vec4 p, int repeat);\n"},
  {"net.yarbo.kaleidon.noise.snoise", 2, "float SNoise4dR(NoiseData data, vec4 p, int repeat);\n"},
  {"net.yarbo.kaleidon.noise.turbulence3d", 1, "float Turbulence3dA(NoiseData data, vec3 p, float octaves);\n"},
  {"net.yarbo.kaleidon.noise.turbulence4d", 3,
   "float Turbulence4dAR(NoiseData data, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.kaleidon.noise.fbm3d", 0, "float Fbm3d(NoiseData data, FbmData fbmData, vec3 p, float octaves);\n"},
  {"net.yarbo.kaleidon.noise.fbm4d", 2,
   "float Fbm4dR(NoiseData data, FbmData fbmData, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.kaleidon.noise.ridgedmultifractal3d", 0,
   "float RidgedMultifractal3d(NoiseData data, FbmData fbmData, vec3 p, float octaves, float offset, float "
   "threshold);\n"},
  {"net.yarbo.kaleidon.noise.ridgedmultifractal4d", 2,
   "float RidgedMultifractal4dR(NoiseData data, FbmData fbmData, vec4 p, float octaves, float offset, float "
   "threshold, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.gaseous", 0, "float GaseousNoise(NoiseData data, vec4 p, float octaves);\n"},
  {"net.yarbo.render.rendernoiseclass.electric", 0, "float ElectricNoise(NoiseData data, vec4 p, float octaves);\n"},
  {"net.yarbo.render.rendernoiseclass.box", 2, "float BoxNoiseR(NoiseData data, vec4 p, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.box", 1, "float BoxNoiseA(NoiseData data, vec4 p);\n"},
  {"net.yarbo.render.rendernoiseclass.blisteredturbulence", 3,
   "float BlisteredTurbulenceNoiseAR(NoiseData data, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.buya", 1, "float BuyaNoiseA(NoiseData data, vec4 p, float octaves);\n"},
  {"net.yarbo.render.rendernoiseclass.cranal", 3,
   "float CranalNoiseAR(NoiseData data, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.dents", 0, "float DentsNoise(NoiseData data, vec4 p, float octaves);\n"},
  {"net.yarbo.render.rendernoiseclass.cell", 2, "float CellNoiseR(NoiseData data, vec4 p, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.displacedturbulence", 3,
   "float DisplacedTurbulenceAR(NoiseData data, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.fbm", 0, "float Fbm(NoiseData data, FbmData fbmData, vec4 p, float octaves);\n"},
  {"net.yarbo.render.rendernoiseclass.fbm", 3,
   "float FbmAR(NoiseData data, FbmData fbmData, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.kaleidon.noise.fire", 2, "float FireR(NoiseData data, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.hama", 1, "float HamaNoiseA(NoiseData data, vec4 p, float octaves);\n"},
  {"net.yarbo.render.rendernoiseclass.luka", 3,
   "float LukaNoiseAR(NoiseData data, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.mod", 2, "float ModNoiseR(NoiseData data, vec4 p, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.naki", 0, "float NakiNoise(NoiseData data, vec4 p, float octaves);\n"},
  {"net.yarbo.render.rendernoiseclass.nutous", 3,
   "float NutousNoiseAR(NoiseData data, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.ober", 1, "float OberNoiseA(NoiseData data, vec4 p, float octaves);\n"},
  {"net.yarbo.render.rendernoiseclass.pezo", 2,
   "float PezoNoiseR(NoiseData data, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.poxo", 0, "float PoxoNoise(NoiseData data, vec4 p, float octaves);\n"},
  {"net.yarbo.render.rendernoiseclass.sema", 3,
   "float SemaNoiseAR(NoiseData data, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.stupl", 1, "float StuplNoiseA(NoiseData data, vec4 p, float octaves);\n"},
  {"net.yarbo.render.rendernoiseclass.vl", 3, "float VlNoiseAR(NoiseData data, vec4 p, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.wavyturbulence", 2,
   "float WavyTurbulenceNoiseR(NoiseData data, vec4 p, float octaves, int repeat);\n"},
  {"net.yarbo.render.rendernoiseclass.zada", 0, "float ZadaNoise(NoiseData data, vec4 p, float octaves);\n"},
};

// The named noises' emitters by the last component of their identifiers.
const std::map<std::string_view, void (*)(Bool, CString&, UInt32)> kNamedEmitters = {
  {"box", EmitBoxNoise},
  {"blisteredturbulence", EmitBlisteredTurbulenceNoise},
  {"buya", EmitBuyaNoise},
  {"cranal", EmitCranalNoise},
  {"dents", EmitDentsNoise},
  {"cell", EmitCellNoise},
  {"displacedturbulence", EmitDisplacedTurbulence},
  {"fbm", EmitFbm},
  {"fire", EmitFire},
  {"hama", EmitHamaNoise},
  {"luka", EmitLukaNoise},
  {"mod", EmitModNoise},
  {"naki", EmitNakiNoise},
  {"nutous", EmitNutousNoise},
  {"ober", EmitOberNoise},
  {"pezo", EmitPezoNoise},
  {"poxo", EmitPoxoNoise},
  {"sema", EmitSemaNoise},
  {"stupl", EmitStuplNoise},
  {"vl", EmitVlNoise},
  {"wavyturbulence", EmitWavyTurbulenceNoise},
  {"zada", EmitZadaNoise},
};

// The definition the assembly writes itself or through the identifier's emitter.
std::string Definition(std::string_view identifier, UInt32 flags, Bool compat, UInt32 mode)
{
  // The last component alone picks the emitter: "net.yarbo.kaleidon.noise.fire" becomes "fire".
  // That is why `kNamedEmitters` can hold fire, whose prefix differs, next to the rendernoiseclass
  // names. Two identifiers with the same last component would get the same emitter here.
  const std::string_view name = identifier.substr(identifier.rfind('.') + 1);
  return EmitToString([&](CString& out) {
    // The arguments show what each definition can vary with. Only the two SNoise emitters take the
    // data mode; fbm3d, gaseous and electric take neither `compat` nor flags, and
    // ridgedmultifractal3d takes `compat` but no flags. A name that no branch matches writes
    // nothing.
    if (name == "snoise3d")
      EmitSNoise3d(compat, out, mode);
    else if (name == "snoise4d" || name == "snoise")
      EmitSNoise4d(compat, out, mode, flags);
    else if (name == "turbulence3d")
      EmitTurbulence3d(compat, out, flags);
    else if (name == "turbulence4d")
      EmitTurbulence4d(compat, out, flags);
    else if (name == "fbm3d")
      EmitFbm3d(out);
    else if (name == "fbm4d")
      EmitFbm4d(compat, out, flags);
    else if (name == "ridgedmultifractal3d")
      EmitRidgedMultifractal3d(compat, out);
    else if (name == "ridgedmultifractal4d")
      EmitRidgedMultifractal4d(compat, out, flags);
    else if (name == "gaseous")
      EmitGaseousNoise(out);
    else if (name == "electric")
      EmitElectricNoise(out);
    else if (const auto named = kNamedEmitters.find(name); named != kNamedEmitters.end())
      named->second(compat, out, flags);
  });
}

// Adds exactly this key and none of the functions its definition calls, unlike
// `ProgramFactoryAddNoiseFunction`, which adds the closure. The helper returns void because
// ASSERT_TRUE needs that; a failure there leaves only the helper, and the calling test runs on.
void Insert(NoiseFunctionSet& set, std::string_view identifier, UInt32 flags)
{
  ASSERT_TRUE(set.Insert(NoiseFunctionKey{MakeId(identifier), flags}).IsOk());
}

// Runs the code assembly on a new string. To be comparable, the expected text has to come from
// `Definition` with the same `compat` and `mode`.
std::string Assemble(const NoiseFunctionSet& set, Bool compat, UInt32 mode)
{
  return EmitToString([&](CString& out) { ProgramFactoryAddNoiseCode(compat, set, mode, out); });
}

// The set's entries in iteration order.
std::vector<std::pair<std::string_view, UInt32>> Entries(const NoiseFunctionSet& set)
{
  // The pairs hold views of the identifiers' text, not copies, so the set has to stay alive and
  // unchanged while they are in use.
  std::vector<std::pair<std::string_view, UInt32>> entries;
  // Iteration order belongs to the set and need not be the order of insertion. Tests with several
  // entries therefore read the order here, or accept either one, instead of writing it down.
  for (const auto* node = set.GetFirst(); node; node = set.GetNext(node))
    entries.emplace_back(node->_key._noiseId.GetView(), node->_key._noiseFlags);
  return entries;
}

// Checks the empty set twice: on a null string, which has to stay null, and on a string with text,
// which has to keep both its content and its buffer.
TEST(NoiseCodeTest, AnEmptySetAppendsNothing)
{
  NoiseFunctionSet set;
  CString out;
  ProgramFactoryAddNoiseCode(true, set, 3, out);
  // Stricter than comparing the text with "": the call may not even create an empty string.
  EXPECT_TRUE(out.IsNull());
  CString text = testing::MakeCString("// prelude\n");
  // Taken before the call, so that the comparison below can tell an untouched buffer from a new
  // one holding equal text.
  const CStringData* before = text.GetData();
  ProgramFactoryAddNoiseCode(false, set, 2, text);
  EXPECT_EQ(text.GetView(), "// prelude\n");
  EXPECT_EQ(text.GetData(), before);
}

// Each accepted identifier alone: its declaration, then its definition.
TEST(NoiseCodeTest, DeclaresEveryAcceptedIdentifierWithItsShape)
{
  for (const Declaration& d : kDeclarations)
  {
    SCOPED_TRACE(::testing::Message() << d.identifier << " flags " << d.flags);
    // The same expected declaration serves both values of `compat`; only the definition is asked
    // for per value.
    for (Bool compat : {true, false})
    {
      NoiseFunctionSet set;
      Insert(set, d.identifier, d.flags);
      // The entry stands in the set without its callees, so the text holds one declaration and one
      // definition and nothing else. Comparing the whole string also catches stray text before,
      // between or behind them.
      EXPECT_EQ(Assemble(set, compat, 3), std::string(d.expected) + Definition(d.identifier, d.flags, compat, 3));
    }
  }
}

// The parameters a row lists for the declaration are those its definition's header line
// names, in every variant the row keeps, whatever the first parameter is called there.
TEST(NoiseCodeTest, EveryDefinitionHeaderListsTheDeclaredParameters)
{
  for (const NoiseCatalogueRow& row : GetNoiseCatalogue())
    for (UInt32 flags = 0; flags < 4; ++flags)
    {
      // Skips flags with a bit the row does not keep. For fbm4d, which keeps only bit 1, the mask
      // leaves 0 for flags 0 and 2, which are checked, and 1 for flags 1 and 3, which are skipped.
      if ((flags & ~row._keptFlags) != 0)
        continue;
      SCOPED_TRACE(::testing::Message() << row._id.GetView() << " flags " << flags);
      NoiseFunctionSet set;
      Insert(set, row._id.GetView(), flags);
      const std::string text = Assemble(set, false, 3);
      // With a single entry the text opens with its only declaration, so the first ";\n" ends that
      // declaration and the definition starts two characters later.
      const std::size_t declarationEnd = text.find(";\n");
      ASSERT_NE(declarationEnd, std::string::npos);
      // Cuts out the definition's first line without its newline. If the semicolon is at 40 and
      // the next newline at 82, the header starts at 42 and is 82 - 40 - 2 = 40 characters long.
      std::string header = text.substr(declarationEnd + 2, text.find('\n', declarationEnd + 2) - declarationEnd - 2);
      // Some definitions call the first parameter `noiseData`, the declarations call it `data`.
      // The 20 is the length of "(NoiseData noiseData" (1 + 9 + 1 + 9); it has to change together
      // with the searched text. After the replacement all other differences still count.
      if (const std::size_t at = header.find("(NoiseData noiseData"); at != std::string::npos)
        header.replace(at, 20, "(NoiseData data");
      // The declaration is taken up to but without its semicolon, since the header line has none.
      EXPECT_EQ(header, text.substr(0, declarationEnd));
    }
}

TEST(NoiseCodeTest, DeclarationsAreAppendedPieceByPiece)
{
  NoiseFunctionSet set;
  Insert(set, "net.yarbo.kaleidon.noise.ridgedmultifractal4d", 2);
  Insert(set, "net.yarbo.render.rendernoiseclass.nutous", 3);
  // The recorder has to exist before the assembly runs, because the pieces it collects are what
  // the test compares, not the finished text.
  testing::PieceRecorder recorder;
  CString out;
  ProgramFactoryAddNoiseCode(true, set, 3, out);
  // Ten pieces. The flags are 2, so there is an "R" but no "A" piece; each suffix is an append of
  // its own, and so is each optional parameter. Joining two of them would leave the text equal but
  // fail this test.
  const std::vector<std::string> ridged = {"float ",
                                           "RidgedMultifractal4d",
                                           "R",
                                           "(NoiseData data",
                                           ", FbmData fbmData",
                                           ", vec4 p",
                                           ", float octaves",
                                           ", float offset, float threshold",
                                           ", int repeat",
                                           ");\n"};
  const std::vector<std::string> nutous = {"float ",          "NutousNoise",  "A",   "R", "(NoiseData data", ", vec4 p",
                                           ", float octaves", ", int repeat", ");\n"};
  // Both orders are built because the set decides which entry comes first. They have the same
  // length, 10 + 9 = 19 pieces, so the size of one serves for both.
  std::vector<std::string> either = ridged;
  either.insert(either.end(), nutous.begin(), nutous.end());
  std::vector<std::string> other = nutous;
  other.insert(other.end(), ridged.begin(), ridged.end());
  const std::vector<std::string>& pieces = recorder.GetPieces();
  // Without this check the range below could reach past the end of `pieces` when too few were
  // recorded.
  ASSERT_GE(pieces.size(), either.size());
  // Only the first 19 pieces are declarations; what follows belongs to the definitions, whose
  // splitting is not checked here.
  const std::vector<std::string> declarations(pieces.begin(), pieces.begin() + static_cast<long>(either.size()));
  EXPECT_TRUE(declarations == either || declarations == other) << ::testing::PrintToString(declarations);
}

// (turbulence4d, 3) closes over (snoise4d, 2): both declarations, then both definitions, in
// set order, behind the text already there.
TEST(NoiseCodeTest, WritesAllDeclarationsThenAllDefinitionsInSetOrder)
{
  for (Bool compat : {true, false})
  {
    NoiseFunctionSet set;
    // Here the closure is wanted: adding turbulence4d brings in the snoise4d variant it calls,
    // hence the two entries expected below.
    ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.kaleidon.noise.turbulence4d"), 3).IsOk());
    const auto entries = Entries(set);
    ASSERT_EQ(entries.size(), 2u);
    std::string declarations;
    std::string definitions;
    for (const auto& [identifier, flags] : entries)
    {
      // Identifier and flags both have to match, since snoise4d has one row for flags 0 and
      // another for flags 2. Declarations and definitions are gathered in the same pass, so both
      // blocks follow the same set order.
      for (const Declaration& d : kDeclarations)
        if (d.identifier == identifier && d.flags == flags)
          declarations += d.expected;
      definitions += Definition(identifier, flags, compat, 4);
    }
    // These two checks make sure the lookup really found a row for each entry; a pair without a
    // row would otherwise just leave `declarations` shorter.
    EXPECT_NE(declarations.find("float Turbulence4dAR("), std::string::npos);
    EXPECT_NE(declarations.find("float SNoise4dR("), std::string::npos);
    CString out = testing::MakeCString("// prelude\n");
    ProgramFactoryAddNoiseCode(compat, set, 4, out);
    EXPECT_EQ(out.GetView(), "// prelude\n" + declarations + definitions);
  }
}

TEST(NoiseCodeTest, AnUnknownIdentifierAddsNoText)
{
  NoiseFunctionSet withUnknown;
  NoiseFunctionSet without;
  for (NoiseFunctionSet* set : {&withUnknown, &without})
  {
    Insert(*set, "net.yarbo.kaleidon.noise.snoise3d", 0);
    Insert(*set, "net.yarbo.render.rendernoiseclass.gaseous", 0);
  }
  // The set takes any identifier, so these entries really are in it, and it is the assembly that
  // has to pass over them, both when declaring and when defining.
  Insert(withUnknown, "net.yarbo.render.rendernoiseclass.perlin", 0);
  Insert(withUnknown, "net.yarbo.kaleidon.noise.snoise5d", 2);
  Insert(withUnknown, "", 0);
  // The known entries keep their order relative to each other in both sets.
  std::vector<std::pair<std::string_view, UInt32>> known;
  // Filters the real iteration order down to the two known entries, so the expected text is right
  // wherever the unknown ones fall between them.
  for (const auto& entry : Entries(withUnknown))
    if (entry.first.ends_with("snoise3d") || entry.first.ends_with("gaseous"))
      known.push_back(entry);
  std::string expected;
  // Two passes over the same list, because all declarations precede the first definition; a single
  // pass would interleave them.
  for (const auto& [identifier, flags] : known)
    for (const Declaration& d : kDeclarations)
      if (d.identifier == identifier && d.flags == flags)
        expected += d.expected;
  for (const auto& [identifier, flags] : known)
    expected += Definition(identifier, flags, true, 1);
  EXPECT_EQ(Assemble(withUnknown, true, 1), expected);
}

// Only the SNoise3d and SNoise4d definitions depend on the data mode.
TEST(NoiseCodeTest, TheDataModeChangesOnlyTheLatticeNoises)
{
  NoiseFunctionSet set;
  // The closures of these three bring in the lattice noises as (snoise4d, 2) and (snoise3d, 0),
  // the two definitions that are exchanged below.
  for (std::string_view id : {"net.yarbo.kaleidon.noise.turbulence4d", "net.yarbo.kaleidon.noise.fbm3d",
                              "net.yarbo.kaleidon.noise.ridgedmultifractal4d"})
    ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId(id), 2).IsOk());
  Insert(set, "net.yarbo.render.rendernoiseclass.electric", 0);
  for (Bool compat : {true, false})
  {
    // The mode 3 text is turned into the mode 2 text by exchanging just the lattice definitions.
    // If the result equals what the assembly writes for mode 2, nothing else depends on the mode.
    std::string integer = Assemble(set, compat, 3);
    const std::string floating = Assemble(set, compat, 2);
    for (const auto& [from, to] : {std::pair{Definition("net.yarbo.kaleidon.noise.snoise4d", 2, compat, 3),
                                             Definition("net.yarbo.kaleidon.noise.snoise4d", 2, compat, 2)},
                                   std::pair{Definition("net.yarbo.kaleidon.noise.snoise3d", 0, compat, 3),
                                             Definition("net.yarbo.kaleidon.noise.snoise3d", 0, compat, 2)}})
    {
      const std::size_t at = integer.find(from);
      // Stops the test if the definition is missing; `replace` at npos would throw instead of
      // reporting a failure.
      ASSERT_NE(at, std::string::npos);
      integer.replace(at, from.size(), to);
    }
    EXPECT_EQ(integer, floating);
  }
}

// Entries that stand for one GLSL function: the function is declared and defined once, where
// the first of them stands, and the declaration names the function that is defined.
TEST(NoiseCodeTest, EntriesOfOneFunctionWriteItOnce)
{
  // Several entries go in, one declaration and one definition must come out. The last two fields
  // are the arguments for `Definition` and name the variant that is really written.
  struct Case
  {
    const char* name;
    std::vector<std::pair<std::string_view, UInt32>> entries;
    std::string_view declaration;
    std::string_view definitionIdentifier;
    UInt32 definitionFlags;
  };
  // The flags are reduced to those the function has before entries are compared: fbm4d with 3 and
  // with 2 both become 2, snoise4d with 1 becomes 0, and ridgedmultifractal3d drops 1, 2 and 0x10
  // alike.
  const Case cases[] = {
    {"snoise and snoise4d",
     {{"net.yarbo.kaleidon.noise.snoise", 2}, {"net.yarbo.kaleidon.noise.snoise4d", 2}},
     "float SNoise4dR(NoiseData data, vec4 p, int repeat);\n",
     "net.yarbo.kaleidon.noise.snoise4d",
     2},
    {"snoise4d with and without ABSOLUTE",
     {{"net.yarbo.kaleidon.noise.snoise4d", 0}, {"net.yarbo.kaleidon.noise.snoise4d", 1}},
     "float SNoise4d(NoiseData data, vec4 p);\n",
     "net.yarbo.kaleidon.noise.snoise4d",
     0},
    {"fbm4d with and without ABSOLUTE",
     {{"net.yarbo.kaleidon.noise.fbm4d", 3}, {"net.yarbo.kaleidon.noise.fbm4d", 2}},
     "float Fbm4dR(NoiseData data, FbmData fbmData, vec4 p, float octaves, int repeat);\n",
     "net.yarbo.kaleidon.noise.fbm4d",
     2},
    {"ridgedmultifractal3d with any flags",
     {{"net.yarbo.kaleidon.noise.ridgedmultifractal3d", 1},
      {"net.yarbo.kaleidon.noise.ridgedmultifractal3d", 2},
      {"net.yarbo.kaleidon.noise.ridgedmultifractal3d", 0x10}},
     "float RidgedMultifractal3d(NoiseData data, FbmData fbmData, vec3 p, float octaves, float offset, float "
     "threshold);\n",
     "net.yarbo.kaleidon.noise.ridgedmultifractal3d",
     0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    for (UInt32 mode : {2u, 3u})
    {
      NoiseFunctionSet set;
      for (const auto& [identifier, flags] : c.entries)
        Insert(set, identifier, flags);
      // Equality of the whole text is what proves "once": a repeated declaration or definition
      // would make it longer.
      EXPECT_EQ(Assemble(set, true, mode),
                std::string(c.declaration) + Definition(c.definitionIdentifier, c.definitionFlags, true, mode));
    }
  }
}

// The closure of flags that the call builder would have corrected: every function is
// declared under the name that is defined, so the definitions find their callees.
TEST(NoiseCodeTest, UncorrectedFlagsDeclareTheFunctionsThatAreDefined)
{
  NoiseFunctionSet set;
  // Both calls ask for flags 3, of which fbm3d keeps none and turbulence3d only bit 0. Both
  // closures also need SNoise3d, so three functions are expected in total.
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.kaleidon.noise.fbm3d"), 3).IsOk());
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.kaleidon.noise.turbulence3d"), 3).IsOk());
  const std::string text = Assemble(set, false, 3);
  for (std::string_view declaration :
       {"float Fbm3d(NoiseData data, FbmData fbmData, vec3 p, float octaves);\n",
        "float SNoise3d(NoiseData data, vec3 p);\n", "float Turbulence3dA(NoiseData data, vec3 p, float octaves);\n"})
  {
    const std::size_t at = text.find(declaration);
    EXPECT_NE(at, std::string::npos) << declaration;
    // Looks for a second copy behind the first. If the first search failed, `at + 1` wraps to 0
    // and this search fails too, so only the check above reports the missing declaration.
    EXPECT_EQ(text.find(declaration, at + 1), std::string::npos) << declaration;
  }
  // The repeat bit was asked for, but no R variant of these functions may show up, neither in a
  // declaration nor in a call.
  EXPECT_EQ(text.find("SNoise3dR"), std::string::npos);
  EXPECT_EQ(text.find("Fbm3dR"), std::string::npos);
  std::size_t definitions = 0;
  // Counts function bodies by a brace alone at the start of a line. Indented braces inside a body
  // do not match.
  for (std::size_t at = text.find("\n{\n"); at != std::string::npos; at = text.find("\n{\n", at + 1))
    ++definitions;
  EXPECT_EQ(definitions, 3u);
}

TEST(NoiseCodeTest, EveryAllocationFailureLeaksNothingAndLosesOnlyPieces)
{
  NoiseFunctionSet set;
  ASSERT_TRUE(ProgramFactoryAddNoiseFunction(set, MakeId("net.yarbo.render.rendernoiseclass.ober"), 3).IsOk());
  Insert(set, "net.yarbo.render.rendernoiseclass.gaseous", 0);
  // The reference text is made before the sweep starts, so no injected failure can shorten it.
  const std::string full = Assemble(set, true, 2);
  std::string text;
  // The first function is the work to be repeated with failing allocations, the second judges each
  // run. `text` lives outside both because it carries the result from one to the other.
  testing::SweepAllocations(
    [&] {
      // Created inside the repeated function so that each run starts from a null string and
      // releases its memory before the run ends.
      CString out;
      ProgramFactoryAddNoiseCode(true, set, 2, out);
      text = std::string(out.GetView());
    },
    [&](bool faulted) {
      // A failed allocation must cost some text, hence strictly shorter; which pieces are lost
      // depends on where it failed, so only the length is compared. A run without a failure must
      // give the full text.
      if (faulted)
        EXPECT_LT(text.size(), full.size());
      else
        EXPECT_EQ(text, full);
    });
}

} // namespace
} // namespace yarbo
