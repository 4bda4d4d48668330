// The unnamed constant groups that come with the family headers: every file that includes them
// holds its own copies in the binary, set during static initialisation, though nothing reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/module_frame/module_under_test.h"

namespace yarbo::testing {
namespace {

// The values of the local and global symbols of an ELF file's symbol table, by name.
std::multimap<std::string, UInt> ReadSymbols(const char* path)
{
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::multimap<std::string, UInt> symbols;
  if (file.size() < sizeof(Elf64_Ehdr))
    return symbols;
  Elf64_Ehdr header;
  std::memcpy(&header, file.data(), sizeof(header));
  auto section = [&](std::size_t index) {
    Elf64_Shdr s;
    std::memcpy(&s, file.data() + header.e_shoff + index * sizeof(Elf64_Shdr), sizeof(s));
    return s;
  };
  for (std::size_t i = 0; i < header.e_shnum; ++i)
  {
    const Elf64_Shdr table = section(i);
    if (table.sh_type != SHT_SYMTAB)
      continue;
    const Elf64_Shdr names = section(table.sh_link);
    for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= table.sh_size; offset += sizeof(Elf64_Sym))
    {
      Elf64_Sym symbol;
      std::memcpy(&symbol, file.data() + table.sh_offset + offset, sizeof(symbol));
      symbols.emplace(std::string(file.data() + names.sh_offset + symbol.st_name), symbol.st_value);
    }
  }
  return symbols;
}

struct GroupRow
{
  const char* _symbol; // the mangled name of the static
  std::size_t _copies; // one per file that includes its header
  std::vector<std::int64_t> _words;
};

TEST(ConstantGroups, EachIncludingFileHoldsItsSetCopyInTheBinary)
{
  YARBO_LOAD_TEST_MODULE(module);
  const std::multimap<std::string, UInt> symbols = ReadSymbols(YARBO_TEST_MODULE);
  ASSERT_EQ(symbols.count("g_yarbo"), 1u) << "the module has no symbol table";
  const auto base = reinterpret_cast<std::uintptr_t>(&module.Export()) - symbols.find("g_yarbo")->second;
  const GroupRow rows[] = {
    {"_ZN5yarboL16s_unsetFourWordsE", 4, {-1, -1, -1, -1}},
    {"_ZN5yarboL18s_defaultFourWordsE", 4, {-2, -1, -1, -1}},
    {"_ZN5yarboL15s_unsetSixWordsE", 2, {-1, -1, -1, -1, -1, -1}},
  };
  for (const GroupRow& row : rows)
  {
    SCOPED_TRACE(row._symbol);
    EXPECT_EQ(symbols.count(row._symbol), row._copies);
    const auto [first, last] = symbols.equal_range(row._symbol);
    for (auto it = first; it != last; ++it)
    {
      const auto* words = reinterpret_cast<const std::int64_t*>(base + it->second);
      EXPECT_EQ(std::vector<std::int64_t>(words, words + row._words.size()), row._words);
    }
  }
}

} // namespace
} // namespace yarbo::testing
