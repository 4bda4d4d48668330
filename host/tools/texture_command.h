// `yarbo-host texture`: fills a noise texture in a zeroed buffer and writes its raw bytes.
//
//   yarbo-host texture --out FILE [--class r18_compatibility|future_version] [--width TEXELS]
//     [--data-mode N] [--row-pitch BYTES] [--rows N] [--layer SEED:POWER]...
//     [--fbm LACUNARITY:INCREMENT:SLOT]...
#pragma once

namespace yarbo::host {

// argv[0] is the command's name ("texture"), the options follow. Returns the exit status:
// 0 on success, 1 when the module cannot be had or the fill or the file fails, 2 for a
// malformed command line. The fill is made by an object of the noise class that the module of
// the tool's build tree publishes.
int RunTextureCommand(int argc, char** argv);

// The same with the module at `modulePath`.
int RunTextureCommand(int argc, char** argv, const char* modulePath);

} // namespace yarbo::host
