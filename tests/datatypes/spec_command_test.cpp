// `yarbo-host spec` as a user runs it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/harness/tool_process.h"
#include "yarbo/kaleidon_specification.h"

namespace yarbo::testing {
namespace {

// Runs the command-line tool as a separate process and checks its exit status, its output and its
// error text. Successful runs end with 0, an unreadable file with 1 and malformed arguments with
// 2, the last with nothing on standard output. Bytes given as hex digits and the same bytes read
// from a file have to lead to the same hash. The listing of data types is checked for order as
// well as content.
TEST(SpecCommandTest, PrintsTheTextTheHashAndTheCopysEquality)
{
  const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"spec", "--flags", "0x22", "--data", "01AB7f"});
  EXPECT_EQ(run._status, 0) << run._err;
  EXPECT_EQ(run._out, "text: DRAWPASS|SHADER_VERISON_NUMBER, data: 01ab7f\nhash: 0xc7152bf7\ncopy equal: yes\n");
  const ToolProcessRun digits = RunToolProcess(YARBO_TEST_TOOL, {"spec", "--data", "313233343536373839"});
  EXPECT_EQ(digits._out, "text: NONE, data: 313233343536373839\nhash: 0xe3069283\ncopy equal: yes\n");
  const ToolProcessRun empty = RunToolProcess(YARBO_TEST_TOOL, {"spec"});
  EXPECT_EQ(empty._out, "text: NONE, data: \nhash: 0x00000000\ncopy equal: yes\n");
}

TEST(SpecCommandTest, ReadsTheBytesOfAFile)
{
  const std::string path = ::testing::TempDir() + "spec_command_bytes";
  {
    std::ofstream file(path, std::ios::binary);
    file << "123456789";
  }
  const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"spec", "--data-file", path});
  EXPECT_EQ(run._status, 0) << run._err;
  EXPECT_NE(run._out.find("hash: 0xe3069283\n"), std::string::npos) << run._out;
  std::remove(path.c_str());
}

// A pipe has no size to read ahead: its bytes, more than one read brings and more than the
// tool makes the text of at a time, give the same output as the file they came from.
TEST(SpecCommandTest, ReadsTheBytesOfAPipeAsOfAFile)
{
  const std::string path = ::testing::TempDir() + "spec_command_pipe";
  std::string bytes, text = "text: NONE, data: ";
  for (int i = 0; i < 300000; ++i)
  {
    bytes += static_cast<char>(i * 37 + 11);
    char digits[3];
    std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned char>(bytes.back()));
    text += digits;
  }
  std::ofstream(path, std::ios::binary) << bytes;
  const ToolProcessRun file = RunToolProcess(YARBO_TEST_TOOL, {"spec", "--data-file", path});
  const ToolProcessRun pipe =
    RunToolProcess("/bin/sh", {"-c", "cat \"$1\" | exec \"$0\" spec --data-file /dev/stdin", YARBO_TEST_TOOL, path});
  std::remove(path.c_str());
  EXPECT_EQ(pipe._status, 0) << pipe._err;
  EXPECT_TRUE(pipe._out.starts_with(text + "\nhash: 0x")) << pipe._out.substr(0, 100);
  EXPECT_TRUE(pipe._out == file._out) << "the pipe's output differs from the file's";
}

// Each read that fails names the file and the system's reason, exit status 1.
TEST(SpecCommandTest, AFileThatCannotBeReadIsNamedWithTheReason)
{
  const std::string missing = ::testing::TempDir() + "spec_command_missing";
  std::remove(missing.c_str());
  const struct
  {
    std::string _path;
    int _error;
  } rows[] = {
    {missing, ENOENT},
    {::testing::TempDir(), EISDIR},
    {"/proc/self/mem", EIO}, // opens, but no read at its start succeeds
  };
  for (const auto& row : rows)
  {
    SCOPED_TRACE(row._path);
    const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"spec", "--data-file", row._path});
    EXPECT_EQ(run._status, 1);
    EXPECT_EQ(run._err, "yarbo-host spec: cannot read " + row._path + ": " + std::strerror(row._error) + "\n");
    EXPECT_TRUE(run._out.empty()) << run._out;
  }
}

// The bytes of a sparse file of `bytes` bytes (none of them on disk), removed with the holder.
class SparseFile
{
public:
  SparseFile(const char* name, std::size_t bytes) : _path(::testing::TempDir() + name)
  {
    std::ofstream(_path, std::ios::binary).close();
    std::filesystem::resize_file(_path, bytes);
  }
  ~SparseFile() { std::remove(_path.c_str()); }
  const std::string& GetPath() const { return _path; }

private:
  std::string _path;
};

// An allocation the standard library cannot make (here, under a limit of address space below the
// bytes of the file) ends the tool with one error line and exit status 1, never with an abort.
TEST(SpecCommandTest, RunningOutOfMemoryEndsWithOneErrorLine)
{
#ifdef YARBO_SANITIZED
  GTEST_SKIP() << "the sanitizers' allocators need more address space than the limit leaves";
#endif
  const SparseFile file("spec_command_out_of_memory", std::size_t{200} << 20);
  const ToolProcessRun run = RunToolProcess(
    "/bin/sh", {"-c", "ulimit -v 131072; exec \"$0\" spec --data-file \"$1\"", YARBO_TEST_TOOL, file.GetPath()});
  EXPECT_EQ(run._status, 1);
  EXPECT_EQ(run._err, "yarbo-host: out of memory\n");
  EXPECT_TRUE(run._out.empty()) << run._out;
}

// The tool holds the bytes, their two copies and the text of a slice of them at a time: it runs
// in an address space of six bytes per byte of data (its code and libraries included).
TEST(SpecCommandTest, RunsInSixBytesOfMemoryPerByteOfData)
{
#ifdef YARBO_SANITIZED
  GTEST_SKIP() << "the sanitizers' allocators need more address space than the limit leaves";
#endif
  const std::size_t bytes = std::size_t{32} << 20;
  const std::string path = ::testing::TempDir() + "spec_command_memory";
  std::ofstream(path, std::ios::binary) << std::string(bytes, '\x5a');
  const std::string limit = "ulimit -v " + std::to_string(6 * bytes / 1024) + "; ";
  const ToolProcessRun run =
    RunToolProcess("/bin/sh", {"-c", limit + "exec \"$0\" spec --data-file \"$1\"", YARBO_TEST_TOOL, path});
  std::remove(path.c_str());
  EXPECT_EQ(run._status, 0) << run._err;
  EXPECT_EQ(run._out.size(), std::string("text: NONE, data: \nhash: 0x01234567\ncopy equal: yes\n").size() + 2 * bytes);
}

// More bytes than the tool reads, from a file that says its size or from a device without end,
// are refused with exit status 2 and a message that names the cap.
TEST(SpecCommandTest, MoreBytesThanTheCapAreRefused)
{
  const SparseFile over("spec_command_over_cap", (std::size_t{256} << 20) + 1);
  for (const std::string& path : {over.GetPath(), std::string("/dev/zero")})
  {
    SCOPED_TRACE(path);
    const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"spec", "--data-file", path});
    EXPECT_EQ(run._status, 2);
    EXPECT_EQ(run._err, "yarbo-host spec: " + path + " holds more than 256 MiB, the most this tool reads\n");
    EXPECT_TRUE(run._out.empty()) << run._out.substr(0, 100);
  }
  const ToolProcessRun help = RunToolProcess(YARBO_TEST_TOOL, {"spec", "--help"});
  EXPECT_NE(help._out.find("  --data-file FILE  the bytes of FILE, at most 256 MiB (a file, a pipe or a device)\n"),
            std::string::npos)
    << help._out;
}

TEST(SpecCommandTest, MalformedArgumentsAreUsageErrors)
{
  // Covers an odd number of digits, characters that are not hex, a negative number, 4294967296
  // (one more than 32 bits can hold), an option without its value, two sources of data at once and
  // a stray word.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
         {"spec", "--data", "1"},
         {"spec", "--data", "zz"},
         {"spec", "--flags", "-1"},
         {"spec", "--flags", "4294967296"},
         {"spec", "--flags"},
         {"spec", "--data", "00", "--data-file", "x"},
         {"spec", "extra"},
       })
  {
    const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, args);
    EXPECT_EQ(run._status, 2) << args.back();
    EXPECT_TRUE(run._out.empty());
    EXPECT_NE(run._err.find("yarbo-host spec: "), std::string::npos) << run._err;
  }
}

TEST(ShowCommandTest, ListsTheElevenDataTypesInTheirOrderWithTheirTypeNamesAndSizes)
{
  const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"show"});
  EXPECT_EQ(run._status, 0) << run._err;
  const struct
  {
    // Identifiers and type names are given without their common prefixes, which are added when the
    // expected line is built.
    const char* _id;
    const char* _typeName;
    std::size_t _size;
  } types[] = {
    {"kaleidonspecification", "KaleidonSpecification", sizeof(KaleidonSpecification)},
    {"kaleidonprogramfactoryspecification", "KaleidonProgramFactorySpecification",
     sizeof(KaleidonProgramFactorySpecification)},
    {"programfactoryuniformglobal", "ProgramFactoryUniformGlobal", 32},
    {"programfactorytextureglobal", "ProgramFactoryTextureGlobal", 40},
    {"programfactorybufferglobal", "ProgramFactoryBufferGlobal", 48},
    {"programfactoryimagebufferglobal", "ProgramFactoryImageBufferGlobal", 40},
    {"programfactoryparameterhandledata", "ProgramFactoryParameterHandlesBinaryCacheParameterData", 32},
    {"programfactoryparameterhandles", "ProgramFactoryParameterHandlesBinaryCache", 24},
    {"programfactoryattributeinfo", "ProgramFactoryAttributeInfo", 24},
    {"framebuffertexturehandle", "FramebufferTextureHandle", 24},
    {"kaleidonfinishednotificationdata", "KaleidonFinishedNotificationData", 112},
  };
  std::size_t from = 0;
  for (const auto& type : types)
  {
    const std::string line = std::string("  entry net.yarbo.kaleidon.") + type._id + " type yarbo::" + type._typeName +
                             " size " + std::to_string(type._size) + "\n";
    // The search starts where the previous match began, so a type listed too early is not found.
    const std::size_t at = run._out.find(line, from);
    EXPECT_NE(at, std::string::npos) << line;
    // A missing line leaves the start where it was, so one failure does not make the later types
    // fail too.
    from = at == std::string::npos ? from : at;
  }
  // The tool reports no blocks left alive once it is done with the module.
  EXPECT_NE(run._out.find("live blocks 0\n"), std::string::npos);
}

} // namespace
} // namespace yarbo::testing
