// Replays every file of one fuzz target's corpus through the target: a finding aborts.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/fuzz_corpus/corpus_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace yarbo::testing {
namespace {

TEST(CorpusReplayTest, EveryFileRunsCleanThroughTheTarget)
{
  const std::vector<CorpusFile> corpus = ReadCorpus(YARBO_CORPUS_DIR);
  ASSERT_FALSE(corpus.empty()) << "no corpus for " << YARBO_FUZZ_TARGET;
  for (const CorpusFile& file : corpus)
  {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()), 0);
  }
}

} // namespace
} // namespace yarbo::testing
