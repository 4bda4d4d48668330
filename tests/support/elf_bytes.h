// A shared object's bytes and its program headers, for tests that hand the host a damaged copy:
// cut before the end of a loadable segment, or with a header patched.
//
//   std::string bytes = ReadFileBytes(YARBO_TEST_MODULE);
//   const std::size_t end = EndOfLoadableSegments(bytes);
//   WriteFileBytes(path, bytes.substr(0, end - 1));
#pragma once

#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <string>

namespace yarbo::testing {

inline std::string ReadFileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline Elf64_Ehdr ElfHeaderOf(const std::string& bytes)
{
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof(header));
  return header;
}

// Where program header `i` stands in the bytes.
inline std::size_t ProgramHeaderOffset(const std::string& bytes, std::size_t i)
{
  return ElfHeaderOf(bytes).e_phoff + i * sizeof(Elf64_Phdr);
}

inline Elf64_Phdr ProgramHeaderOf(const std::string& bytes, std::size_t i)
{
  Elf64_Phdr segment;
  std::memcpy(&segment, bytes.data() + ProgramHeaderOffset(bytes, i), sizeof(segment));
  return segment;
}

// The index of the loadable segment whose file range ends last.
inline std::size_t LastLoadableSegment(const std::string& bytes)
{
  std::size_t last = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < ElfHeaderOf(bytes).e_phnum; ++i)
  {
    const Elf64_Phdr segment = ProgramHeaderOf(bytes, i);
    if (segment.p_type == PT_LOAD && segment.p_offset + segment.p_filesz > end)
    {
      last = i;
      end = segment.p_offset + segment.p_filesz;
    }
  }
  return last;
}

// The end of the last loadable segment's file range.
inline std::size_t EndOfLoadableSegments(const std::string& bytes)
{
  const Elf64_Phdr segment = ProgramHeaderOf(bytes, LastLoadableSegment(bytes));
  return segment.p_offset + segment.p_filesz;
}

} // namespace yarbo::testing
