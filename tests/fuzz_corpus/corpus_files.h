// The files of a fuzz target's corpus, read whole, in name order.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace yarbo::testing {

// Loads a directory into memory, one name and content per file, and sorts by name because
// directory_iterator gives no particular order; tests thus see the inputs in the same order on
// every run.
struct CorpusFile
{
  std::string name;
  std::string bytes;
};

inline std::vector<CorpusFile> ReadCorpus(const char* directory)
{
  std::vector<CorpusFile> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
  {
    // Binary mode keeps line ends untranslated.
    std::ifstream in(entry.path(), std::ios::binary);
    files.push_back({entry.path().filename().string(),
                     std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
  }
  std::sort(files.begin(), files.end(), [](const CorpusFile& a, const CorpusFile& b) { return a.name < b.name; });
  return files;
}

} // namespace yarbo::testing
