/*
 * Runs a compute shader once over a list of vec4 points and returns the floats it wrote.
 * RunCompute takes the shared GL context, checks the input, builds the program, uploads the
 * optional texture, fills two storage buffers, dispatches and reads the second buffer back. The
 * helpers report a problem as text, with an empty string for success, and RunCompute passes it on
 * in the outcome's error. RunObjects collects the GL names as they are made, so an early return
 * releases them too.
 */
#include "tests/support/compute_runner.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "tests/support/gl_context.h"

namespace yarbo::testbed {
namespace {

// Four 32-bit channels, matching the GL_RGBA32UI storage made in UploadTexture; the two have to
// change together.
constexpr std::size_t kTexelBytes = 16;
// The shader has to declare its point and result buffers at these same binding numbers.
constexpr GLuint kPointsBinding = 0;
constexpr GLuint kResultsBinding = 1;
constexpr GLenum kTextureUnit = 0;
// Fills the result buffer before the dispatch, so an element the shader never writes reads back as
// NaN and not as a plausible number.
constexpr std::uint32_t kQuietNan = 0x7fc00000u;

// Deletes what one run made, whichever way the run ends, and leaves the context unbound.
struct RunObjects
{
  const GlApi& gl;
  // A name of 0 means not made yet, which is how the destructor knows what to delete after a run
  // that stopped early.
  GLuint shader = 0;
  GLuint program = 0;
  GLuint texture = 0;
  GLuint buffers[2] = {0, 0};

  ~RunObjects()
  {
    // The program is released from use first, because GL only marks a program for deletion while
    // it is current.
    gl.UseProgram(0);
    gl.BindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    // GenBuffers fills both names in one call, so the first one stands for the pair.
    if (buffers[0] != 0)
      gl.DeleteBuffers(2, buffers);
    if (texture != 0)
      gl.DeleteTextures(1, &texture);
    if (program != 0)
      gl.DeleteProgram(program);
    if (shader != 0)
      gl.DeleteShader(shader);
  }
};

// The info log of a shader or program, through its glGet*iv and glGet*InfoLog.
template <typename GetParameter, typename GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog)
{
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating zero and is 0 when there is no log. One character
  // is kept even then, so the call below has room for its terminator.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  log.resize(std::strlen(log.c_str()));
  return log;
}

// Compiles and links `source` into `objects`; the compiler's or linker's log on failure.
std::string BuildProgram(const GlApi& gl, RunObjects& objects, const std::string& source)
{
  // The name goes into `objects` at once, so a failed compile still gets its shader deleted.
  objects.shader = gl.CreateShader(GL_COMPUTE_SHADER);
  const GLchar* text = source.c_str();
  const GLint length = static_cast<GLint>(source.size());
  gl.ShaderSource(objects.shader, 1, &text, &length);
  gl.CompileShader(objects.shader);
  GLint status = GL_FALSE;
  gl.GetShaderiv(objects.shader, GL_COMPILE_STATUS, &status);
  if (status != GL_TRUE)
    return "compute shader does not compile:\n" + InfoLog(objects.shader, gl.GetShaderiv, gl.GetShaderInfoLog);
  objects.program = gl.CreateProgram();
  gl.AttachShader(objects.program, objects.shader);
  gl.LinkProgram(objects.program);
  gl.GetProgramiv(objects.program, GL_LINK_STATUS, &status);
  if (status != GL_TRUE)
    return "compute shader does not link:\n" + InfoLog(objects.program, gl.GetProgramiv, gl.GetProgramInfoLog);
  return {};
}

std::string GlErrorText(GLenum error, const char* during)
{
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(error));
  return std::string("GL error ") + code + " during " + during;
}

// Tests run from simple to derived: once the sizes are known to be positive, the casts to size_t
// and `height - 1` below cannot wrap around.
std::string CheckTexture(const TextureBytes& texture, GLint maxSize)
{
  if (texture.width <= 0 || texture.height <= 0)
    return "texture width and height must be positive";
  if (texture.width > maxSize || texture.height > maxSize)
  {
    return "texture larger than GL_MAX_TEXTURE_SIZE " + std::to_string(maxSize);
  }
  const std::size_t rowBytes = kTexelBytes * static_cast<std::size_t>(texture.width);
  if (texture.rowPitch < rowBytes)
  {
    return "texture row pitch " + std::to_string(texture.rowPitch) + " is below " + std::to_string(rowBytes) +
           " bytes (16 per texel)";
  }
  // The last row needs no padding. Width 4, height 3 and pitch 80 need 2 * 80 + 64 = 224 bytes,
  // not 240.
  const std::size_t needed = static_cast<std::size_t>(texture.height - 1) * texture.rowPitch + rowBytes;
  if (texture.bytes.size() < needed)
  {
    return "texture needs " + std::to_string(needed) + " bytes, " + std::to_string(texture.bytes.size()) + " given";
  }
  return {};
}

// Uploads the rows packed tightly, so any row pitch works.
void UploadTexture(const GlApi& gl, RunObjects& objects, const TextureBytes& texture)
{
  // Relies on CheckTexture having passed, since the copy loop does no bounds checks of its own.
  const std::size_t rowBytes = kTexelBytes * static_cast<std::size_t>(texture.width);
  std::vector<std::byte> packed(rowBytes * static_cast<std::size_t>(texture.height));
  for (int row = 0; row < texture.height; ++row)
  {
    std::memcpy(packed.data() + row * rowBytes, texture.bytes.data() + static_cast<std::size_t>(row) * texture.rowPitch,
                rowBytes);
  }
  gl.GenTextures(1, &objects.texture);
  gl.ActiveTexture(GL_TEXTURE0 + kTextureUnit);
  gl.BindTexture(GL_TEXTURE_2D, objects.texture);
  // Unsigned integer channels hand the shader the bytes' bit patterns without normalising or
  // converting them.
  gl.TexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA32UI, texture.width, texture.height);
  // Unpack settings belong to the context and may be left over from other code. These values
  // describe the packed rows, whose length is a multiple of 16 bytes.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                   packed.data());
  // Integer textures are complete only with nearest filtering.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// BufferData acts on whatever is bound to the target, so the bind comes first; BindBufferBase then
// attaches the store to the shader's slot.
void MakeBuffer(const GlApi& gl, GLuint name, GLuint binding, std::size_t bytes, const void* data)
{
  gl.BindBuffer(GL_SHADER_STORAGE_BUFFER, name);
  // A zero-sized store cannot be bound; a few spare bytes are harmless.
  gl.BufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(bytes > 0 ? bytes : 16), bytes > 0 ? data : nullptr,
                GL_DYNAMIC_COPY);
  gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, name);
}

} // namespace

// `texture` may be null for a shader that reads none. On failure the error is set and the value
// stays empty.
Outcome<std::vector<float>> RunCompute(const std::string& source, const TextureBytes* texture,
                                       std::span<const float> input, std::size_t outputFloats)
{
  Outcome<std::vector<float>> result;
  std::string whyNot;
  const GlContext* context = AcquireGlContext(&whyNot);
  if (context == nullptr)
  {
    result.error = whyNot;
    return result;
  }
  const GlApi& gl = context->gl;
  if (input.size() % 4 != 0)
  {
    result.error = "input holds " + std::to_string(input.size()) + " floats, not a whole number of vec4 points";
    return result;
  }
  // Keeps the byte counts below, floats times 4, within GL's signed size type.
  constexpr std::size_t kMaxFloats = static_cast<std::size_t>(std::numeric_limits<GLsizeiptr>::max()) / sizeof(float);
  if (input.size() > kMaxFloats || outputFloats > kMaxFloats)
  {
    result.error = "buffer too large for GL";
    return result;
  }
  // Discards errors left by earlier GL calls, so the checks further down report this run's own.
  while (gl.GetError() != GL_NO_ERROR)
  {}

  RunObjects objects{gl};
  if (std::string problem = BuildProgram(gl, objects, source); !problem.empty())
  {
    result.error = problem;
    return result;
  }
  // The Uniform calls below write to the program in use, so this has to come before them.
  gl.UseProgram(objects.program);

  // The location is -1 when the shader has no active uniform of that name. GL ignores a set to -1,
  // so giving a texture to a shader that does not read it is no error.
  const GLint sampler = gl.GetUniformLocation(objects.program, kNoiseTextureUniform);
  if (texture != nullptr)
  {
    GLint maxSize = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (std::string problem = CheckTexture(*texture, maxSize); !problem.empty())
    {
      result.error = problem;
      return result;
    }
    UploadTexture(gl, objects, *texture);
    gl.Uniform1i(sampler, static_cast<GLint>(kTextureUnit));
  }
  else if (sampler >= 0)
  {
    result.error = std::string("the shader reads ") + kNoiseTextureUniform + " but no texture was given";
    return result;
  }

  const std::size_t points = input.size() / 4;
  GLint localSize[3] = {1, 1, 1};
  gl.GetProgramiv(objects.program, GL_COMPUTE_WORK_GROUP_SIZE, localSize);
  GLint maxGroups = 0;
  gl.GetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_COUNT, 0, &maxGroups);
  const std::size_t local = static_cast<std::size_t>(localSize[0]);
  // Rounds up: 10 points with a local size of 4 need 3 groups, which is 12 invocations, so the
  // shader needs `pointCount` to tell the surplus ones. With no points one group still runs.
  const std::size_t groups = points == 0 ? 1 : (points + local - 1) / local;
  if (groups > static_cast<std::size_t>(maxGroups) || points > std::numeric_limits<GLuint>::max())
  {
    result.error = std::to_string(points) + " points need more work groups than GL allows";
    return result;
  }
  gl.Uniform1ui(gl.GetUniformLocation(objects.program, "pointCount"), static_cast<GLuint>(points));

  gl.GenBuffers(2, objects.buffers);
  MakeBuffer(gl, objects.buffers[0], kPointsBinding, input.size_bytes(), input.data());
  std::vector<std::uint32_t> sentinel(outputFloats, kQuietNan);
  MakeBuffer(gl, objects.buffers[1], kResultsBinding, outputFloats * sizeof(float), sentinel.data());
  // Set-up errors are caught before the dispatch, so the message names the right stage.
  if (GLenum error = gl.GetError(); error != GL_NO_ERROR)
  {
    result.error = GlErrorText(error, "set-up");
    return result;
  }

  gl.DispatchCompute(static_cast<GLuint>(groups), 1, 1);
  // Shader writes to storage buffers are not ordered with later GL reads. This barrier makes them
  // visible to GetBufferSubData.
  gl.MemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
  result.value.resize(outputFloats);
  if (outputFloats > 0)
  {
    gl.BindBuffer(GL_SHADER_STORAGE_BUFFER, objects.buffers[1]);
    gl.GetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(outputFloats * sizeof(float)),
                        result.value.data());
  }
  if (GLenum error = gl.GetError(); error != GL_NO_ERROR)
  {
    // The vector was already resized and perhaps partly filled, so it is emptied to keep doubtful
    // numbers from travelling with an error.
    result.value.clear();
    result.error = GlErrorText(error, "the dispatch or read-back");
  }
  return result;
}

} // namespace yarbo::testbed
