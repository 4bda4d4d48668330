// Every accepted noise identifier, in match order, each with the arguments of a call in a
// shader that has `data` (NoiseData), `fbm` (FbmData) and `p` (vec4); a call of a REPEAT
// variant adds the repeat mask after them.
#pragma once

#include <ostream>
#include <string_view>

namespace yarbo::testing {

// Pairs each accepted noise identifier with ready-made GLSL call arguments, in one constant table
// that tests can walk to cover every noise. `PrintTo` is found by GoogleTest through the namespace
// of the type, so a failing case shows its identifier instead of raw bytes.
struct DefinedNoiseCall
{
  // Full dotted identifier; the view refers to a string literal, so it never dangles.
  std::string_view identifier;
  // Argument text without parentheses, so a repeat mask can be appended: "data, p" becomes "data,
  // p, " followed by the mask.
  std::string_view arguments;
};

// For test names and messages.
inline void PrintTo(const DefinedNoiseCall& call, std::ostream* out)
{
  *out << call.identifier;
}

// The arguments have to fit the declared parameters: the 3d noises take `p.xyz`, the fbm and
// ridged ones also need `fbm`, and box, cell, mod and vl take no octaves. Keep the order when
// adding an entry, since it mirrors the matching order. `inline` gives all including sources one
// shared table.
inline constexpr DefinedNoiseCall kDefinedNoiseCalls[] = {
  {"net.yarbo.kaleidon.noise.snoise3d", "data, p.xyz"},
  {"net.yarbo.kaleidon.noise.snoise4d", "data, p"},
  {"net.yarbo.kaleidon.noise.snoise", "data, p"},
  {"net.yarbo.kaleidon.noise.turbulence3d", "data, p.xyz, 3.5"},
  {"net.yarbo.kaleidon.noise.turbulence4d", "data, p, 3.5"},
  {"net.yarbo.kaleidon.noise.fbm3d", "data, fbm, p.xyz, 3.5"},
  {"net.yarbo.kaleidon.noise.fbm4d", "data, fbm, p, 3.5"},
  {"net.yarbo.kaleidon.noise.ridgedmultifractal3d", "data, fbm, p.xyz, 3.5, 0.9, 1.7"},
  {"net.yarbo.kaleidon.noise.ridgedmultifractal4d", "data, fbm, p, 3.5, 0.9, 1.7"},
  {"net.yarbo.render.rendernoiseclass.gaseous", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.electric", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.box", "data, p"},
  {"net.yarbo.render.rendernoiseclass.blisteredturbulence", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.buya", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.cranal", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.dents", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.cell", "data, p"},
  {"net.yarbo.render.rendernoiseclass.displacedturbulence", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.fbm", "data, fbm, p, 3.5"},
  {"net.yarbo.kaleidon.noise.fire", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.hama", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.luka", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.mod", "data, p"},
  {"net.yarbo.render.rendernoiseclass.naki", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.nutous", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.ober", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.pezo", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.poxo", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.sema", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.stupl", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.vl", "data, p"},
  {"net.yarbo.render.rendernoiseclass.wavyturbulence", "data, p, 3.5"},
  {"net.yarbo.render.rendernoiseclass.zada", "data, p, 3.5"},
};

} // namespace yarbo::testing
