// yarbo-host's default command: the module's chain, source files, interfaces and registries,
// one item per line, and a clean unload.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace yarbo::testing {
namespace {

struct ToolRun
{
  std::vector<std::string> _lines;
  std::string _output;
  int _status = -1;
};

ToolRun RunTool(const std::string& arguments)
{
  ToolRun run;
  const std::string command = std::string(YARBO_TEST_TOOL) + " " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), pipe))
    run._output += buffer;
  const int status = pclose(pipe);
  run._status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(run._output);
  for (std::string line; std::getline(lines, line);)
    run._lines.push_back(line);
  return run;
}

std::vector<std::string> LinesStartingWith(const ToolRun& run, const std::string& prefix)
{
  std::vector<std::string> found;
  for (const std::string& line : run._lines)
    if (line.starts_with(prefix))
      found.push_back(line);
  return found;
}

TEST(YarboHost, ShowsTheChainWithDependenciesAndSourceFilesThenUnloadsCleanly)
{
  for (const std::string& arguments : {std::string(), std::string("show ") + YARBO_TEST_MODULE})
  {
    SCOPED_TRACE(arguments);
    const ToolRun run = RunTool(arguments);
    ASSERT_EQ(run._status, 0) << run._output;
    ASSERT_FALSE(run._lines.empty());
    EXPECT_TRUE(run._lines.front().starts_with("module /")) << run._lines.front();
    EXPECT_TRUE(run._lines.front().ends_with("/kaleidon_general.so")) << run._lines.front();
    EXPECT_EQ(LinesStartingWith(run, "record "), (std::vector<std::string>{
                                                   "record net.yarbo.image.framework flags 134221824",
                                                   "record net.yarbo.math.framework flags 134221824",
                                                   "record net.yarbo.private_kaleidon_general.framework flags 4096",
                                                   "record net.yarbo.performancemonitor.framework flags 4096",
                                                   "record net.yarbo.kaleidon.framework flags 4096",
                                                   "record net.yarbo.core.framework flags 134221824",
                                                   "record net.yarbo.kaleidon_general flags 0",
                                                 }));
    EXPECT_EQ(LinesStartingWith(run, "  dependency ").size(), 2u + 1u + 6u + 1u + 3u + 0u + 8u);
    EXPECT_EQ(LinesStartingWith(run, "  source kd_").size(), 6u);
    const std::vector<std::string> end(run._lines.end() - 2, run._lines.end());
    EXPECT_EQ(end, (std::vector<std::string>{"unloaded", "live blocks 0"}));
  }
}

TEST(YarboHost, ListsTheFamilyRegistriesWithTheirElementTypes)
{
  const ToolRun run = RunTool("");
  ASSERT_EQ(run._status, 0) << run._output;
  const std::vector<std::string> family = LinesStartingWith(run, "registry net.yarbo.kaleidon.registry.");
  ASSERT_EQ(family.size(), 21u);
  EXPECT_TRUE(family.front().starts_with(
    "registry net.yarbo.kaleidon.registry.kaleidonclasses element net.yarbo.datatype.classreference entries "))
    << family.front();
  EXPECT_TRUE(family.back().starts_with("registry net.yarbo.kaleidon.registry.kaleidonnoiseclasses element "
                                        "net.yarbo.datatype.classreference entries "))
    << family.back();
  EXPECT_EQ(LinesStartingWith(run, "registry net.yarbo.registry.classes ").size(), 1u);
  EXPECT_EQ(LinesStartingWith(run, "registry net.yarbo.registry.datatypes ").size(), 1u);
}

TEST(YarboHost, ListsTheInterfacesWithTheirMethodCountsAndReferenceTypes)
{
  const ToolRun run = RunTool("");
  ASSERT_EQ(run._status, 0) << run._output;
  const std::vector<std::string> interfaces = LinesStartingWith(run, "interface ");
  ASSERT_EQ(interfaces.size(), 45u);
  // The chain lists the private framework before the Kaleidon framework.
  EXPECT_EQ(interfaces[0],
            "interface net.yarbo.kaleidon.interface.kaleidonnoise methods 4 reference yarbo::KaleidonNoiseRef");
  EXPECT_EQ(interfaces[1], "interface net.yarbo.kaleidon.interface.kaleidon methods 49 reference yarbo::KaleidonRef");
  EXPECT_EQ(interfaces[12],
            "interface net.yarbo.kaleidon.interface.kaleidonerror methods 2 reference yarbo::KaleidonError");
  EXPECT_EQ(interfaces[44],
            "interface net.yarbo.kaleidon.interface.kaleidoncache methods 38 reference yarbo::KaleidonCacheRef");
}

TEST(YarboHost, ReportsAModuleThatCannotBeLoaded)
{
  const ToolRun run = RunTool("/nonexistent/kaleidon_general.so");
  EXPECT_EQ(run._status, 1);
  EXPECT_NE(run._output.find("yarbo-host: cannot load module /nonexistent/kaleidon_general.so: "), std::string::npos)
    << run._output;
}

} // namespace
} // namespace yarbo::testing
