/*
 * Ties the ids the generator accepts to the GLSL function each one selects and to the variant
 * flags that function has. The data is one constant table. GetNoiseIdentifiers exposes it whole
 * and in order, and FindNoiseIdentifier searches it by id, so both hand out views of the same rows
 * and nothing is built or freed at run time.
 */
#include "kd_noise_identifiers.h"

namespace yarbo {
namespace {

// The table's third column combines these; 0 marks a function with a single text, such as Fbm3d.
constexpr UInt32 A = KALEIDON_NOISE_FLAGS_ABSOLUTE;
constexpr UInt32 R = KALEIDON_NOISE_FLAGS_REPEAT;

// The GLSL name is not a unique key: the snoise4d and snoise ids both select SNoise4d. A row must
// list only variants whose definition exists; CellNoise, Fire and ModNoise carry R alone, so
// ABSOLUTE is not among their kept flags.
constexpr NoiseIdentifierInfo kIdentifiers[] = {
  {MakeId("net.yarbo.kaleidon.noise.snoise3d"), "SNoise3d", 0},
  {MakeId("net.yarbo.kaleidon.noise.snoise4d"), "SNoise4d", R},
  {MakeId("net.yarbo.kaleidon.noise.snoise"), "SNoise4d", R},
  {MakeId("net.yarbo.kaleidon.noise.turbulence3d"), "Turbulence3d", A},
  {MakeId("net.yarbo.kaleidon.noise.turbulence4d"), "Turbulence4d", A | R},
  {MakeId("net.yarbo.kaleidon.noise.fbm3d"), "Fbm3d", 0},
  {MakeId("net.yarbo.kaleidon.noise.fbm4d"), "Fbm4d", R},
  {MakeId("net.yarbo.kaleidon.noise.ridgedmultifractal3d"), "RidgedMultifractal3d", 0},
  {MakeId("net.yarbo.kaleidon.noise.ridgedmultifractal4d"), "RidgedMultifractal4d", R},
  {MakeId("net.yarbo.render.rendernoiseclass.gaseous"), "GaseousNoise", 0},
  {MakeId("net.yarbo.render.rendernoiseclass.electric"), "ElectricNoise", 0},
  {MakeId("net.yarbo.render.rendernoiseclass.box"), "BoxNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.blisteredturbulence"), "BlisteredTurbulenceNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.buya"), "BuyaNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.cranal"), "CranalNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.dents"), "DentsNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.cell"), "CellNoise", R},
  {MakeId("net.yarbo.render.rendernoiseclass.displacedturbulence"), "DisplacedTurbulence", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.fbm"), "Fbm", A | R},
  {MakeId("net.yarbo.kaleidon.noise.fire"), "Fire", R},
  {MakeId("net.yarbo.render.rendernoiseclass.hama"), "HamaNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.luka"), "LukaNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.mod"), "ModNoise", R},
  {MakeId("net.yarbo.render.rendernoiseclass.naki"), "NakiNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.nutous"), "NutousNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.ober"), "OberNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.pezo"), "PezoNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.poxo"), "PoxoNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.sema"), "SemaNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.stupl"), "StuplNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.vl"), "VlNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.wavyturbulence"), "WavyTurbulenceNoise", A | R},
  {MakeId("net.yarbo.render.rendernoiseclass.zada"), "ZadaNoise", A | R},
};
// Adding or removing a row means changing this count and the one stated in the header.
static_assert(std::size(kIdentifiers) == 33);

} // namespace

// The span stays valid for the whole program because the table has static storage.
std::span<const NoiseIdentifierInfo> GetNoiseIdentifiers()
{
  return kIdentifiers;
}

const NoiseIdentifierInfo* FindNoiseIdentifier(const Id& id)
{
  // A linear scan, so the first row with an equal id would win if an id were listed twice.
  for (const NoiseIdentifierInfo& info : kIdentifiers)
    if (info._id == id)
      return &info;
  return nullptr;
}

} // namespace yarbo
