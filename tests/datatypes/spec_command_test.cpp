// `yarbo-host spec` as a user runs it.
#include <gtest/gtest.h>

#include <cstdio>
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
    // The inner scope closes the stream, so the nine bytes are on disk before the tool opens the
    // file.
    std::ofstream file(path, std::ios::binary);
    file << "123456789";
  }
  const ToolProcessRun run = RunToolProcess(YARBO_TEST_TOOL, {"spec", "--data-file", path});
  EXPECT_EQ(run._status, 0) << run._err;
  // The digits 1 to 9 in ASCII are the bytes 31 to 39 in hex, the same input as in the test above,
  // so the hash must agree.
  EXPECT_NE(run._out.find("hash: 0xe3069283\n"), std::string::npos) << run._out;
  // Removing the file makes the same path serve as the missing-file case.
  std::remove(path.c_str());
  const ToolProcessRun missing = RunToolProcess(YARBO_TEST_TOOL, {"spec", "--data-file", path});
  EXPECT_EQ(missing._status, 1);
  EXPECT_NE(missing._err.find("cannot read"), std::string::npos) << missing._err;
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
