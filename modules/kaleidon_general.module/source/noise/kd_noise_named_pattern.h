// The shape that the named noise definitions share, written once:
//
//   header  "float " name ["A" with ABSOLUTE] ["R" with REPEAT] "(" parameters
//           [", int repeat" with REPEAT] ")\n"
//   body    the REPEAT body or the plain body, each from its opening brace
//   fold    with ABSOLUTE only: the fold line, "\tf.x = abs(2.0 * f.x - 1.0); \n" unless given
//   ending  "\treturn f.x;\n}\n" unless given
//
// Each is one piece, so a piece that cannot be appended loses whole lines only.
//
// A body is written once, as a macro BODY(R, REPEAT) of adjacent string literals in which
// every four-dimensional call reads `"SNoise4d" R "(data, p" REPEAT ")"`;
// YARBO_NAMED_NOISE_BODIES(BODY) gives the plain and the REPEAT text, in that order, so the
// two differ in exactly those calls.
#pragma once

#include <string_view>

#include "yarbo/base.h"
#include "yarbo/text.h"

namespace yarbo {

// clang-format off
#define YARBO_NAMED_NOISE_HEADERS(name, parameters)                                            \
  {"float " name "(" parameters ")\n", "float " name "A(" parameters ")\n",                    \
   "float " name "R(" parameters ", int repeat)\n", "float " name "AR(" parameters ", int repeat)\n"}

#define YARBO_NAMED_NOISE_BODIES(BODY) {BODY("", ""), BODY("R", ", repeat")}

// The lines of a body that name the built-in fbm table (layer 0, component 2) as `fbmData`.
#define YARBO_BUILT_IN_FBM_DATA \
  "\tFbmData fbmData;\n"       \
  "\tfbmData.layer = 0;\n"     \
  "\tfbmData.component = 2;\n"
// clang-format on

inline constexpr std::string_view kNamedNoiseFold = "\tf.x = abs(2.0 * f.x - 1.0); \n";
inline constexpr std::string_view kNamedNoiseEnding = "\treturn f.x;\n}\n";

// One named noise definition in all its variants; every text lives in static storage (see
// AppendGlslPiece).
struct NamedNoise
{
  std::string_view headers[4];             // by the ABSOLUTE and REPEAT bits: YARBO_NAMED_NOISE_HEADERS
  std::string_view bodies[2];              // without and with REPEAT: YARBO_NAMED_NOISE_BODIES
  std::string_view fold = kNamedNoiseFold; // empty for a function without a fold line
  std::string_view ending = kNamedNoiseEnding;
};

// Appends the header, the body, the fold and the ending of `noise` in the variant that the
// ABSOLUTE and REPEAT bits of `flags` select; other bits are ignored. Pass `flags` without
// ABSOLUTE for a function that has no A variant.
void AppendNamedNoise(CString& out, const NamedNoise& noise, UInt32 flags);

} // namespace yarbo
