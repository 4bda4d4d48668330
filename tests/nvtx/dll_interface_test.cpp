// The host's Urls and library loading: the text of a Url, copy on write, loading by a relative
// name in a confined folder or by path, symbols, errors with the system's reason, and the last
// release closing the library.
#include <gtest/gtest.h>

#include <string>

#include "host/errors/errors.h"
#include "host/memory/allocator.h"
#include "host/platform/dll_interface.h"
#include "host/platform/url.h"
#include "host/text/text.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/nvtx/nvtx_test_support.h"
#include "yarbo/dll_interface.h"
#include "yarbo/url_interface.h"

namespace yarbo::testing {
namespace {

// The path comes before the authority here, so that the relative and file Urls can leave the
// authority out. A setter that fails is reported by its EXPECT_TRUE, but the Url is still returned
// and the calling test goes on.
Url MakeUrl(const char* scheme, const char* path, const char* authority = "")
{
  Url url;
  EXPECT_TRUE(UrlInterface::SetScheme(url, host::StringFromUtf8(scheme)).IsOk());
  EXPECT_TRUE(UrlInterface::SetPath(url, host::StringFromUtf8(path)).IsOk());
  EXPECT_TRUE(UrlInterface::SetAuthority(url, host::StringFromUtf8(authority)).IsOk());
  return url;
}

// The text is copied into a string of its own before `storage`, which is handed to the view call,
// goes out of scope. Returning the view itself could leave the caller reading a dead local.
std::string Message(const Error& error)
{
  std::string storage;
  return std::string(host::ErrorMessageView(error, storage));
}

TEST(Url, ToStringJoinsSchemeAuthorityAndPath)
{
  struct Row
  {
    const char* scheme;
    const char* authority;
    const char* path;
    const char* text;
  };
  // The "//" belongs to the authority: without one the text is scheme, ':' and path, as in
  // "relative:libnvToolsExt.so.1", and with one it is "http:" + "//example.org" + "/a b". The
  // space in the last path must come out unescaped.
  for (const Row& row : {Row{"relative", "", "libnvToolsExt.so.1", "relative:libnvToolsExt.so.1"},
                         Row{"file", "", "/usr/lib/libm.so.6", "file:/usr/lib/libm.so.6"},
                         Row{"http", "example.org", "/a b", "http://example.org/a b"}})
  {
    const Url url = MakeUrl(row.scheme, row.path, row.authority);
    EXPECT_EQ(host::ToUtf8(UrlInterface::ToString(url)), row.text);
    EXPECT_EQ(host::ToUtf8(UrlInterface::GetPath(url)), row.path);
  }
  // A Url with no parts gives the empty text, not a lone ':'.
  EXPECT_EQ(UrlInterface::ToString(Url()).GetLength(), 0);
}

TEST(Url, AChangeToASharedUrlLeavesTheOtherOwnersTheirs)
{
  // Counted before either Url exists and compared after the inner scope has ended both, so a block
  // that the split copied and nobody released would show up as a difference.
  const Int before = host::GetLiveBlockCount();
  {
    const Url first = MakeUrl("relative", "one");
    Url second = first;
    // Equal data pointers mean the copy shares one block. SetPath has to give `second` a block of
    // its own before writing, or `first` would read "relative:two" as well.
    EXPECT_EQ(second.GetData(), first.GetData());
    ASSERT_TRUE(UrlInterface::SetPath(second, host::StringFromUtf8("two")).IsOk());
    EXPECT_NE(second.GetData(), first.GetData());
    EXPECT_EQ(host::ToUtf8(UrlInterface::ToString(first)), "relative:one");
    EXPECT_EQ(host::ToUtf8(UrlInterface::ToString(second)), "relative:two");
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

TEST(Url, BuildingOneUnderEveryAllocationFailureLeaksNothing)
{
  // The two strings are made outside the swept function, so the failures strike only the
  // allocations of the Url calls and of ToString.
  const String scheme = host::StringFromUtf8("relative");
  const String path = host::StringFromUtf8("libx.so");
  SweepAllocations(
    [&] {
      Url url;
      // The && stops at the first setter that fails, and the text is only looked at when both
      // parts were set.
      const Bool set = UrlInterface::SetScheme(url, scheme).IsOk() && UrlInterface::SetPath(url, path).IsOk();
      if (set)
      {
        const String text = UrlInterface::ToString(url);
        // ToString may itself meet the failed allocation. A null text is then accepted, but a
        // partial one is not.
        EXPECT_TRUE(text.IsNull() || host::ToUtf8(text) == "relative:libx.so");
      }
      // Sharing `url`'s block forces SetAuthority to split it, which adds a failure point where
      // two owners are alive. Its result is dropped because success and failure are both fine
      // here; only a leak matters.
      Url copy = url;
      (void)UrlInterface::SetAuthority(copy, String());
    },
    [](bool) {});
}

TEST(Library, LoadsARelativeNameInTheConfinedFolderFindsSymbolsAndClosesAtTheLastRelease)
{
  LibraryFolder folder(YARBO_NVTX_STAND_IN_FOLDER);
  const Int before = host::GetLiveBlockCount();
  {
    // Version 1 turns "libnvToolsExt.so" into "libnvToolsExt.so.1", the name the file has in the
    // folder.
    Result<Library> loaded = DllInterface::LoadDll(MakeUrl("relative", "libnvToolsExt.so"), DLL_BIND_NOW, 0, 1);
    ASSERT_TRUE(loaded.IsOk()) << Message(loaded.GetError());
    // `loaded` and `library` both end with this inner scope, so the library can be closed only at
    // its closing brace. The checks after the brace depend on that.
    const Library library = loaded.GetValue();
    const std::string path = std::string(YARBO_NVTX_STAND_IN_FOLDER) + "/libnvToolsExt.so.1";
    EXPECT_EQ(host::ToUtf8(DllInterface::GetFilePath(library)), path) << "version 1 is appended to the name";
    EXPECT_EQ(host::GetLoadedLibraryPaths(), std::vector<std::string>{path});
    // The number passed with the name is its length without the terminator: 14 for nvtxRangePushA
    // and 11 for nvtxNothing. It has to be changed along with the literal.
    const Result<void*> symbol =
      DllInterface::FindSymbolPointer(library, CStringInterface::Create("nvtxRangePushA", 14, YARBO_HERE).GetValue());
    ASSERT_TRUE(symbol.IsOk());
    EXPECT_NE(symbol.GetValue(), nullptr);
    const Result<void*> missing =
      DllInterface::FindSymbolPointer(library, CStringInterface::Create("nvtxNothing", 11, YARBO_HERE).GetValue());
    EXPECT_TRUE(missing.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
    EXPECT_NE(Message(missing.GetError()).find("no symbol nvtxNothing in the library: "), std::string::npos)
      << Message(missing.GetError());
    // The current error could still hold the failed lookup's error and its blocks, which would
    // upset the block count compared below.
    SystemInterface::SetCurrentError(Error());
  }
  EXPECT_TRUE(host::GetLoadedLibraryPaths().empty());
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

TEST(Library, LoadsByFilePath)
{
  const std::string path = std::string(YARBO_NVTX_STAND_IN_FOLDER) + "/libnvToolsExt.so.1";
  // Version -1 appends nothing, so a path that already ends in ".so.1" is opened as written. No
  // search folder is set in this test, because a file Url does not need one.
  Result<Library> loaded = DllInterface::LoadDll(MakeUrl("file", path.c_str()), 0, 0, -1);
  ASSERT_TRUE(loaded.IsOk()) << Message(loaded.GetError());
  EXPECT_EQ(host::ToUtf8(DllInterface::GetFilePath(loaded.GetValue())), path);
}

TEST(Library, RefusesWhatItCannotLoadWithTheReason)
{
  LibraryFolder folder(YARBO_NVTX_EMPTY_FOLDER);
  struct Row
  {
    Url url;
    Int options;
    std::string message;
    // The default of -1 means no version suffix. Zero is a real version: the row that sets it
    // expects "libnvToolsExt.so.0" to be looked for.
    Int version = -1;
  };
  // Each message starts with the Url as the caller gave it, without the version suffix. Where a
  // file was really tried, the full path follows with the system's reason. The rows with a wrong
  // scheme, an empty path, an empty Url or unsupported options are refused without naming a path.
  const Row rows[] = {
    {MakeUrl("relative", "libnvToolsExt.so.1"), 0,
     std::string("cannot load library relative:libnvToolsExt.so.1: ") + YARBO_NVTX_EMPTY_FOLDER +
       "/libnvToolsExt.so.1: cannot open shared object file: No such file or directory"},
    {MakeUrl("http", "/lib.so", "example.org"), 0,
     "cannot load library http://example.org/lib.so: the Url names no file of scheme file or relative"},
    {MakeUrl("relative", ""), 0, "cannot load library relative:: the Url names no file of scheme file or relative"},
    {Url(), 0, "cannot load library : the Url names no file of scheme file or relative"},
    {MakeUrl("relative", "libnvToolsExt.so.1"), 3,
     "cannot load library relative:libnvToolsExt.so.1: options 3 are not supported"},
    {MakeUrl("relative", "libnvToolsExt.so"), 0,
     std::string("cannot load library relative:libnvToolsExt.so: ") + YARBO_NVTX_EMPTY_FOLDER +
       "/libnvToolsExt.so.0: cannot open shared object file: No such file or directory",
     0},
    // A path is taken as it is, never under the search folder.
    {MakeUrl("file", "/nonexistent/libnvToolsExt.so.1"), 0,
     "cannot load library file:/nonexistent/libnvToolsExt.so.1: /nonexistent/libnvToolsExt.so.1: cannot open shared "
     "object file: No such file or directory"},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.message);
    const Result<Library> loaded = DllInterface::LoadDll(row.url, DLL_BIND_NOW, row.options, row.version);
    EXPECT_TRUE(loaded.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
    EXPECT_EQ(Message(loaded.GetError()), row.message);
  }
  // A null library is reported as a null pointer error, a different class from the IllegalArgument
  // that the rows above and an unknown symbol give.
  EXPECT_TRUE(
    DllInterface::FindSymbolPointer(Library(), CString()).GetError().Is(GetHostErrorClassId(HostError::NullPtr)));
  SystemInterface::SetCurrentError(Error());
}

// `dlopen` maps a truncated library's segments and dies of SIGBUS touching them, so a library
// named by path, or by a relative name in the search folder, is checked first.
TEST(Library, RefusesALibraryThatIsNoWholeSharedObjectBeforeOpeningIt)
{
  const std::string folder = MakeFolderWithCutStandIn("library_test_cut");
  const std::string cut = folder + "/libnvToolsExt.so.1";
  const std::string cutSize = std::to_string(ReadFileBytes(cut).size());
  WriteFileBytes(folder + "/libtext.so", "not a library\n");
  // A directory can carry a library's name, and the loader has to tell it from a regular file
  // before reading any ELF header.
  mkdir((folder + "/libfolder.so").c_str(), 0755);
  // Declared after `folder`, so it is destroyed first and the search is reset while the string
  // behind the pointer is still alive.
  LibraryFolder searched(folder.c_str());
  struct Row
  {
    Url url;
    std::string message;
  };
  // The first two rows reach the same cut file, once through the search folder and once by path,
  // so both routes must make the check. Their messages stop before the segment's details, which
  // vary with the build.
  const Row rows[] = {
    {MakeUrl("relative", "libnvToolsExt.so.1"), "cannot load library relative:libnvToolsExt.so.1: " + cut +
                                                  ": it ends at byte " + cutSize +
                                                  ", before the end of its loadable segment "},
    {MakeUrl("file", cut.c_str()), "cannot load library file:" + cut + ": " + cut + ": it ends at byte " + cutSize +
                                     ", before the end of its loadable segment "},
    {MakeUrl("relative", "libtext.so"),
     "cannot load library relative:libtext.so: " + folder + "/libtext.so: it is no ELF file"},
    {MakeUrl("relative", "libfolder.so"),
     "cannot load library relative:libfolder.so: " + folder + "/libfolder.so: it is not a regular file"},
  };
  // Counted after the rows are built, since their Urls own blocks that are still alive at the last
  // check.
  const Int before = host::GetLiveBlockCount();
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.message);
    const Result<Library> loaded = DllInterface::LoadDll(row.url, DLL_BIND_NOW, 0, -1);
    ASSERT_FALSE(loaded.IsOk());
    EXPECT_TRUE(loaded.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with the row's text and lets more follow.
    EXPECT_EQ(Message(loaded.GetError()).rfind(row.message, 0), 0u) << Message(loaded.GetError());
  }
  SystemInterface::SetCurrentError(Error());
  EXPECT_TRUE(host::GetLoadedLibraryPaths().empty());
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

} // namespace
} // namespace yarbo::testing
