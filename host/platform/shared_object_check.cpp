/*
 * Decides whether a file can be given to `dlopen`, by comparing what its ELF headers claim with
 * the file's real size. The checks go from the file's kind to its header, its program header table
 * and its loadable segments, and the first that fails supplies the reason. Their order matters:
 * the segment walk uses a table that the header check has already found to lie within the file.
 */
#include "host/platform/shared_object_check.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "yarbo/base.h"

namespace yarbo::host {
namespace {

#if defined(__x86_64__)
constexpr UInt32 kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr UInt32 kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr UInt32 kMachine = EM_386;
#else
#error "the machine's ELF e_machine value is not known"
#endif

constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

std::string Number(UInt n)
{
  return std::to_string(n);
}

// The reason the header does not describe a shared object of this process; empty when it does.
std::string CheckHeader(const ElfW(Ehdr) & header, UInt size)
{
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return "it is no ELF file";
  // The class fixes the layout of the header's address and offset fields, so it is settled before
  // these are used.
  if (header.e_ident[EI_CLASS] != kClass)
    return header.e_ident[EI_CLASS] == ELFCLASS32 || header.e_ident[EI_CLASS] == ELFCLASS64
             ? std::string("it is an ELF file of ") + (header.e_ident[EI_CLASS] == ELFCLASS32 ? "32" : "64") +
                 "-bit class, not this machine's " + Number(sizeof(void*) * 8) + "-bit class"
             : "its ELF class " + Number(header.e_ident[EI_CLASS]) + " is none";
  if (header.e_ident[EI_DATA] != kByteOrder)
    return "its ELF byte order is not this machine's";
  if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT)
    return "its ELF version is not " + Number(EV_CURRENT);
  if (header.e_type != ET_DYN)
    return "it is an ELF file of type " + Number(header.e_type) + ", not a shared object";
  if (header.e_machine != kMachine)
    return "it is an ELF file for machine " + Number(header.e_machine) + ", not this machine's " + Number(kMachine);
  // `CheckSegments` steps through the table by this size.
  if (header.e_phentsize != sizeof(ElfW(Phdr)))
    return "its program headers are " + Number(header.e_phentsize) + " bytes each, not " + Number(sizeof(ElfW(Phdr)));
  const UInt tableBytes = UInt{header.e_phnum} * sizeof(ElfW(Phdr));
  // Subtracting avoids a sum that could wrap. With 1000 bytes, a table at 64 and 17 headers of 56
  // bytes, 952 exceeds the remaining 936, so the file is refused.
  if (header.e_phoff > size || tableBytes > size - header.e_phoff)
    return "it ends at byte " + Number(size) + ", before the end of its program headers";
  return {};
}

// The reason a loadable segment reaches past the file's end; empty when none does.
std::string CheckSegments(int fd, const ElfW(Ehdr) & header, UInt size)
{
  for (UInt i = 0; i < header.e_phnum; ++i)
  {
    ElfW(Phdr) segment;
    const off_t at = static_cast<off_t>(header.e_phoff + i * sizeof(segment));
    if (pread(fd, &segment, sizeof(segment), at) != static_cast<ssize_t>(sizeof(segment)))
      return "its program header " + Number(i) + " cannot be read";
    if (segment.p_type != PT_LOAD)
      continue;
    // Only `p_filesz` counts, as memory beyond it is zero-filled and needs no file bytes. With
    // 20000 bytes, an offset of 16384 and a size of 8192, only 3616 remain, and the end reported
    // is 24576.
    if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)
    {
      const UInt end = segment.p_offset + segment.p_filesz;
      // An unsigned sum that wrapped is smaller than its first term, and would print a misleading
      // end.
      const Bool wraps = end < segment.p_offset;
      return "it ends at byte " + Number(size) + ", before the end of its loadable segment " + Number(i) +
             (wraps ? " (beyond any file)" : " at byte " + Number(end));
    }
  }
  return {};
}

} // namespace

std::string FindSharedObjectFault(const char* path)
{
  struct stat status;
  if (stat(path, &status) != 0)
    return std::strerror(errno);
  // Refused before `open`, which would block on a FIFO that has no writer.
  if (!S_ISREG(status.st_mode))
    return "it is not a regular file";
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return std::strerror(errno);
  // The size of the file as opened, which is the one `dlopen` maps.
  std::string reason;
  ElfW(Ehdr) header;
  if (fstat(fd, &status) != 0)
    reason = std::strerror(errno);
  else if (pread(fd, &header, sizeof(header), 0) != static_cast<ssize_t>(sizeof(header)))
    reason = "it is no ELF file";
  else
  {
    const auto size = static_cast<UInt>(status.st_size);
    reason = CheckHeader(header, size);
    if (reason.empty())
      reason = CheckSegments(fd, header, size);
  }
  // Faults are collected in `reason` rather than returned, so that each outcome reaches this
  // `close`.
  close(fd);
  return reason;
}

} // namespace yarbo::host
