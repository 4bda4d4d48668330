// PerformanceMonitorNvtxImpl against the stand-in NVTX library under either name, without any
// library, with libraries that cannot be loaded, with a library that lacks an entry point, and
// through reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host/errors/errors.h"
#include "host/memory/allocator.h"
#include "host/platform/performance_monitor.h"
#include "host/text/text.h"
#include "stand_in_nvtx.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/nvtx/nvtx_test_support.h"

namespace yarbo::testing {
namespace {

String Text(const char* utf8)
{
  return host::StringFromUtf8(utf8);
}

// Joins the kind letters of the recorded calls in order: N for a thread name, P for a push, O for
// a pop. A whole call sequence can then be compared as one string, such as "PPOOPO".
std::string Kinds(const std::vector<NvtxStandInCall>& calls)
{
  std::string kinds;
  for (const NvtxStandInCall& call : calls)
    kinds += call._kind;
  return kinds;
}

TEST(NvtxBackEnd, LoadsTheLibraryAtActivationAndIsPublished)
{
  NvtxStandIn standIn(YARBO_NVTX_STAND_IN_FOLDER);
  ASSERT_TRUE(standIn.IsOpen());
  // The macro declares `module`, `output` and `nvtx` in this scope and confines the library search
  // until the test ends. It can also skip or end the test, so it has to stand directly in the test
  // body.
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_STAND_IN_FOLDER, output, nvtx);
  EXPECT_EQ(CountOccurrences(output, kInitializedLine), 1) << output;
  EXPECT_EQ(output.find("unable to load"), std::string::npos) << output;
  EXPECT_EQ(nvtx->_id, PerformanceMonitorInterface::kId);
  EXPECT_STREQ(nvtx->_name, "PerformanceMonitorNvtxImpl");
  EXPECT_EQ(nvtx->_flags & 0x800u, 0x800u);
  EXPECT_EQ(nvtx->_slotCount, 13);
  // The record must point at the module's own declaration of the interface, so the addresses are
  // compared, not the names.
  EXPECT_EQ(nvtx->_interface, module.Declarations("net.yarbo.performancemonitor.framework", RECORD_INTERFACE).at(0));
  EXPECT_STREQ(host::PerformanceMonitor::GetImplementationName(), "PerformanceMonitorNvtxImpl");
  EXPECT_EQ(host::GetLoadedLibraryPaths(), std::vector<std::string>{standIn.GetPath()});

  module.Unload();
  EXPECT_EQ(host::PerformanceMonitor::GetImplementationName(), nullptr);
  // `standIn` is still in scope here, so the list must cover the host's own loads only, and an
  // empty list means that the back end gave up its reference.
  EXPECT_TRUE(host::GetLoadedLibraryPaths().empty()) << "the library is released at unload";
}

TEST(NvtxBackEnd, TheInterfaceNamesItsThirteenMethodsWithDistinctOverloadHashes)
{
  std::vector<std::string> names;
  // The names lie one after another, each ended by a zero byte, and an empty name ends the list.
  // The step is therefore the length plus one, and the loop stops when it lands on a zero.
  for (const char* p = PerformanceMonitorInterface::kMethodNames; *p; p += std::char_traits<char>::length(p) + 1)
    names.push_back(p);
  ASSERT_EQ(names.size(), 13u);
  const char* expected[] = {"SamplingStart",   "SamplingPause",    "ThreadSetName", "ThreadSetName", "ThreadIgnore",
                            "CreateEvent",     "EventRelease",     "EventBegin",    "EventEnd",      "SpinLockPrepare",
                            "SpinLockRelease", "SpinLockAcquired", "SpinLockCancel"};
  // Only the part before '@' is compared, since the rest is the hash of the signature.
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(names[i].substr(0, names[i].find('@')), expected[i]);
  EXPECT_NE(names[2], names[3]) << "the two ThreadSetName overloads differ in their hashes";
  // "SamplingPause" and "SamplingStart" both have 13 letters, so after the swap the two strings
  // are equal only if their hashes are. The replace changes names[1] itself, so this has to come
  // after the loop that checks the names.
  EXPECT_EQ(names[0], names[1].replace(0, 13, "SamplingStart")) << "the hash depends on the signature alone";
}

TEST(NvtxBackEnd, ThreadNamesCarryTheCallingThreadsId)
{
  NvtxStandIn standIn(YARBO_NVTX_STAND_IN_FOLDER);
  ASSERT_TRUE(standIn.IsOpen());
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_STAND_IN_FOLDER, output, nvtx);
  const PerformanceMonitorInterfaceTable& table = TableOf(*nvtx);
  table.ThreadSetNameChars("main");
  // The two overloads treat null differently: a null char pointer makes no call, while a null
  // String on the next line names the thread with "". Four calls therefore leave three N records.
  table.ThreadSetNameChars(nullptr);
  table.ThreadSetName(String());
  UInt32 workerId = 0;
  std::thread worker([&] {
    workerId = ThisThreadId();
    table.ThreadSetName(Text("w\u00e9rker \u4e00"));
  });
  // The join comes before `workerId` and the records are read, so the worker's writes are complete
  // and visible.
  worker.join();

  const std::vector<NvtxStandInCall> calls = standIn.Calls();
  ASSERT_EQ(Kinds(calls), "NNN") << "a null 8-bit name names nothing";
  EXPECT_EQ(calls[0]._threadId, ThisThreadId());
  EXPECT_STREQ(calls[0]._text, "main");
  EXPECT_EQ(calls[1]._threadId, ThisThreadId());
  EXPECT_STREQ(calls[1]._text, "") << "a null String names the thread with the empty text";
  EXPECT_EQ(calls[2]._threadId, workerId);
  EXPECT_EQ(calls[2]._callerThread, workerId);
  // U+00E9 fits in 8 bits and becomes the single byte E9, not its two UTF-8 bytes. U+4E00 does not
  // fit and becomes '?'.
  EXPECT_STREQ(calls[2]._text, "w\xe9rker ?") << "8-bit text: a character above 255 becomes '?'";
}

TEST(NvtxBackEnd, RangesArePushedAndPoppedInOrderAndNullEventsDoNothing)
{
  NvtxStandIn standIn(YARBO_NVTX_STAND_IN_FOLDER);
  ASSERT_TRUE(standIn.IsOpen());
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_STAND_IN_FOLDER, output, nvtx);
  const PerformanceMonitorInterfaceTable& table = TableOf(*nvtx);
  PerformanceEvent* outer = table.CreateEvent(Text("outer"));
  PerformanceEvent* inner = table.CreateEvent(Text("inner"));
  PerformanceEvent* unnamed = table.CreateEvent(String());
  ASSERT_TRUE(outer && inner && unnamed);
  table.EventBegin(outer);
  table.EventBegin(inner);
  table.EventEnd(inner);
  // Null events in the middle of an open range must leave it alone. A pop passed on here would
  // close `outer` early and change the sequence below.
  table.EventBegin(nullptr);
  table.EventEnd(nullptr);
  table.EventEnd(outer);
  table.EventBegin(unnamed);
  table.EventEnd(unnamed);
  // The loop goes over the addresses of the handles because EventRelease sets the handle it is
  // given to null. Looping over copies would leave the locals dangling and the check meaningless.
  for (PerformanceEvent** event : {&outer, &inner, &unnamed})
  {
    table.EventRelease(*event);
    EXPECT_EQ(*event, nullptr);
  }

  const std::vector<NvtxStandInCall> calls = standIn.Calls();
  ASSERT_EQ(Kinds(calls), "PPOOPO");
  EXPECT_STREQ(calls[0]._text, "outer");
  EXPECT_STREQ(calls[1]._text, "inner");
  // Depth counts from 0: `outer` is pushed at 0 and `inner` at 1, and the pop of `outer`, the
  // fourth call, is back at 0.
  EXPECT_EQ(calls[1]._depth, 1);
  EXPECT_EQ(calls[3]._depth, 0);
  EXPECT_STREQ(calls[4]._text, "") << "an event of a null name pushes the empty message";
}

TEST(NvtxBackEnd, TheHostsPerformanceMonitorForwardsToThePublishedImplementation)
{
  NvtxStandIn standIn(YARBO_NVTX_STAND_IN_FOLDER);
  ASSERT_TRUE(standIn.IsOpen());
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_STAND_IN_FOLDER, output, nvtx);
  // The char and String overloads sit in separate slots of the table, so both are called to show
  // that each one is forwarded.
  host::PerformanceMonitor::ThreadSetName("by chars");
  host::PerformanceMonitor::ThreadSetName(Text("by String"));
  PerformanceEvent* event = host::PerformanceMonitor::CreateEvent(Text("range"));
  host::PerformanceMonitor::EventBegin(event);
  host::PerformanceMonitor::EventEnd(event);
  host::PerformanceMonitor::EventRelease(event);
  EXPECT_EQ(event, nullptr);
  const std::vector<NvtxStandInCall> calls = standIn.Calls();
  ASSERT_EQ(Kinds(calls), "NNPO");
  EXPECT_STREQ(calls[0]._text, "by chars");
  EXPECT_STREQ(calls[1]._text, "by String");
  EXPECT_STREQ(calls[2]._text, "range");
}

TEST(NvtxBackEnd, EightThreadsOpenAndCloseRangesAtOnce)
{
  NvtxStandIn standIn(YARBO_NVTX_STAND_IN_FOLDER);
  ASSERT_TRUE(standIn.IsOpen());
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_STAND_IN_FOLDER, output, nvtx);
  const PerformanceMonitorInterfaceTable& table = TableOf(*nvtx);
  constexpr int kThreads = 8;
  constexpr int kRanges = 200;
  // Sized before any thread starts, so each thread writes its own element without a lock and the
  // vector never moves under them.
  std::vector<UInt32> ids(kThreads);
  std::vector<std::thread> threads;
  // `t` is captured by value, since the loop changes it while the threads are running. The rest is
  // captured by reference and outlives the joins.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      ids[t] = ThisThreadId();
      const std::string name = "thread " + std::to_string(t);
      table.ThreadSetName(Text(name.c_str()));
      PerformanceEvent* event = table.CreateEvent(Text(name.c_str()));
      for (int i = 0; i < kRanges; ++i)
      {
        table.EventBegin(event);
        table.EventEnd(event);
      }
      table.EventRelease(event);
    });
  for (std::thread& thread : threads)
    thread.join();

  // The threads' calls interleave in no fixed order, so they are sorted by calling thread first.
  // Only the order within one thread is certain.
  std::map<UInt32, std::string> kindsByThread;
  std::map<UInt32, std::string> names;
  for (const NvtxStandInCall& call : standIn.Calls())
  {
    kindsByThread[call._callerThread] += call._kind;
    EXPECT_GE(call._depth, 0) << "a pop without an open range";
    // Pops are left out because they carry no name to compare. The name call and the pushes of one
    // thread all use the same text, so it does not matter which one is kept last.
    if (call._kind != 'O')
      names[call._callerThread] = call._text;
  }
  // Each thread should show one N and then 200 times "PO", 401 letters in all. A lost, doubled or
  // misplaced call changes the string.
  std::string expected = "N";
  for (int i = 0; i < kRanges; ++i)
    expected += "PO";
  for (int t = 0; t < kThreads; ++t)
  {
    // Indexing the map with an id that made no calls gives an empty string, so a silent thread
    // fails the comparison instead of crashing the test.
    EXPECT_EQ(kindsByThread[ids[t]], expected) << "thread " << t;
    EXPECT_EQ(names[ids[t]], "thread " + std::to_string(t));
  }
}

TEST(NvtxBackEnd, AnEventLivesFromCreateToReleaseAndLeavesNothing)
{
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_STAND_IN_FOLDER, output, nvtx);
  const PerformanceMonitorInterfaceTable& table = TableOf(*nvtx);
  const String name = Text("held by the event");
  // Taken after `name` is made, so the difference is the event's own block and nothing of the
  // string.
  const Int before = host::GetLiveBlockCount();
  PerformanceEvent* event = table.CreateEvent(name);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(host::GetLiveBlockCount(), before + 1) << "one block, holding a reference to the name";
  // The count word moves in steps of kCountUnit: one for `name` and one for the event make two.
  // More would mean that CreateEvent kept an extra reference.
  EXPECT_EQ(LoadCountWord(name.GetData()), 2 * kCountUnit);
  table.EventRelease(event);
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(LoadCountWord(name.GetData()), kCountUnit);
  table.EventRelease(event);
  EXPECT_EQ(event, nullptr) << "releasing a null handle leaves it null";
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

TEST(NvtxBackEnd, CreateEventAndTheNameConversionUnderEveryAllocationFailure)
{
  NvtxStandIn standIn(YARBO_NVTX_STAND_IN_FOLDER);
  ASSERT_TRUE(standIn.IsOpen());
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_STAND_IN_FOLDER, output, nvtx);
  const PerformanceMonitorInterfaceTable& table = TableOf(*nvtx);
  // Made before the sweep, so the name itself is never the allocation that fails.
  const String name = Text("swept");
  // Shared by both functions: the swept one records whether the event was made, and the check
  // after it needs that to know how many pops to expect.
  Bool created = false;
  const int runs = SweepAllocations(
    [&] {
      standIn.Clear();
      PerformanceEvent* event = table.CreateEvent(name);
      created = event != nullptr;
      if (!created)
      {
        EXPECT_TRUE(SystemInterface::GetCurrentError().Is(GetHostErrorClassId(HostError::OutOfMemory)));
      }
      // The calls go on even when `event` is null, which the table must tolerate, so a failed
      // CreateEvent needs no special path here.
      table.ThreadSetName(name);
      table.EventBegin(event);
      table.EventEnd(event);
      table.EventRelease(event);
    },
    [&](bool faulted) {
      const std::vector<NvtxStandInCall> calls = standIn.Calls();
      if (!faulted)
      {
        ASSERT_EQ(Kinds(calls), "NPO");
        EXPECT_STREQ(calls[1]._text, "swept");
        return;
      }
      // A name that cannot be converted is not passed on; the range is still closed.
      for (const NvtxStandInCall& call : calls)
        if (call._kind != 'O')
        {
          EXPECT_STREQ(call._text, "swept");
        }
      // A failed conversion can drop the N or the P, depending on where the failure struck, so
      // only pops are counted. EventEnd converts no name: it pops once if the event exists, even
      // when its push was dropped, and not at all for a null event.
      EXPECT_EQ(CountOccurrences(Kinds(calls), "O"), created ? 1 : 0);
    });
  // One failed run for the event's block, one for the name given to ThreadSetName, one for the
  // name given to EventBegin, and one run without a failure make at least 4.
  EXPECT_GE(runs, 4) << "the event, two conversions, and the run that completes";
}

TEST(NvtxBackEnd, WithoutTheLibraryOneLineSaysSoAndEveryMethodDoesNothing)
{
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_EMPTY_FOLDER, output, nvtx);
  // With neither library present, the printed line reports the second name, which was the last one
  // tried. It holds the Url, the error's class name and then the full message.
  const std::string expected =
    std::string("unable to load relative:libnvtx3interop.so.1: ") +
    "net.yarbo.error.illegalargument: cannot load library relative:libnvtx3interop.so.1: " + YARBO_NVTX_EMPTY_FOLDER +
    "/libnvtx3interop.so.1: cannot open shared object file: No such file or directory\n";
  // Two names were tried, yet only one line may be printed.
  EXPECT_EQ(CountOccurrences(output, "unable to load "), 1) << output;
  EXPECT_NE(output.find(expected), std::string::npos) << output;
  EXPECT_EQ(output.find(kInitializedLine), std::string::npos) << output;
  EXPECT_NE(output.find("WARNING: could not initialize PerformanceMonitorNvtxImpl"), std::string::npos) << output;
  EXPECT_EQ(host::PerformanceMonitor::GetImplementationName(), nullptr) << "a failed back end is not published";
  EXPECT_TRUE(host::GetLoadedLibraryPaths().empty());

  // The record and its table stay reachable through `nvtx` although the back end was not
  // published, so the methods can be called directly with no library behind them.
  const PerformanceMonitorInterfaceTable& table = TableOf(*nvtx);
  const Int before = host::GetLiveBlockCount();
  table.SamplingStart();
  table.SamplingPause();
  table.ThreadIgnore();
  table.ThreadSetNameChars("nobody hears");
  table.ThreadSetName(Text("nobody hears"));
  // Its address serves as the argument for the four spin lock methods, which must do nothing with
  // it.
  int lock = 0;
  table.SpinLockPrepare(&lock);
  table.SpinLockAcquired(&lock);
  table.SpinLockRelease(&lock);
  table.SpinLockCancel(&lock);
  PerformanceEvent* event = table.CreateEvent(Text("dropped"));
  ASSERT_NE(event, nullptr) << "events are made whether or not NVTX is there";
  table.EventBegin(event);
  table.EventEnd(event);
  table.EventRelease(event);
  EXPECT_EQ(host::GetLiveBlockCount(), before);
  // Comparing the slots' addresses shows that methods of one signature share a single function.
  EXPECT_EQ(table.SamplingStart, table.SamplingPause) << "one empty function per signature";
  EXPECT_EQ(table.SpinLockPrepare, table.SpinLockCancel);
}

TEST(NvtxBackEnd, TheFailureLineNamesTheFirstLibraryThatIsThereOrElseTheLastNameTried)
{
  struct Row
  {
    const char* folder;
    const char* reported;
    const char* reason;
  };
  constexpr const char* kUnloadable = "undefined symbol: nvtxStandInMissingFunction";
  // The module is loaded once, with nothing to find, and every row then calls `_initialize` again
  // with its own folder. The folder object the macro declares resets the search at the end, so the
  // loop need not.
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_EMPTY_FOLDER, output, nvtx);
  // A library that is there but cannot be loaded tells more than one that is missing. If the first
  // name is unloadable it is reported, whatever becomes of the second. If only the second is
  // unloadable, that one is. If both are missing, the last name tried is reported.
  for (const Row& row : {Row{YARBO_NVTX_UNLOADABLE_FIRST_FOLDER, "libnvToolsExt.so.1", kUnloadable},
                         Row{YARBO_NVTX_UNLOADABLE_BOTH_FOLDER, "libnvToolsExt.so.1", kUnloadable},
                         Row{YARBO_NVTX_UNLOADABLE_SECOND_FOLDER, "libnvtx3interop.so.1", kUnloadable},
                         Row{YARBO_NVTX_EMPTY_FOLDER, "libnvtx3interop.so.1",
                             "cannot open shared object file: No such file or directory"}})
  {
    SCOPED_TRACE(row.folder);
    host::SetLibrarySearchFolder(row.folder);
    // Cleared for each row, so the current error checked below must come from this row's load and
    // not from the row before.
    SystemInterface::SetCurrentError(Error());
    host::StartConsoleCapture();
    const Result<void> loaded = nvtx->_initialize();
    const std::string loadOutput = host::StopConsoleCapture();
    const std::string url = std::string("relative:") + row.reported;
    const std::string message =
      "cannot load library " + url + ": " + row.folder + "/" + row.reported + ": " + row.reason;
    EXPECT_EQ(loadOutput, "unable to load " + url + ": net.yarbo.error.illegalargument: " + message + "\n");
    EXPECT_EQ(ErrorText(loaded.GetError()), message) << "the error returned is the one printed";
    // Get() is compared on both sides, so it must be the same error object and not merely one with
    // the same text.
    EXPECT_EQ(SystemInterface::GetCurrentError().Get(), loaded.GetError().Get()) << "and it is the current error";
    EXPECT_TRUE(host::GetLoadedLibraryPaths().empty());
  }
}

TEST(NvtxBackEnd, TheSecondNameIsLoadedWhenTheFirstIsMissingOrUnloadableAndTheCurrentErrorIsKept)
{
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_EMPTY_FOLDER, output, nvtx);
  for (const char* folder : {YARBO_NVTX_SECOND_NAME_FOLDER, YARBO_NVTX_UNLOADABLE_THEN_STAND_IN_FOLDER})
  {
    SCOPED_TRACE(folder);
    NvtxStandIn standIn(folder, "libnvtx3interop.so.1");
    ASSERT_TRUE(standIn.IsOpen());
    host::SetLibrarySearchFolder(folder);
    // Both cases matter: with no earlier error the failed first name must not leave one behind,
    // and with an earlier error it must not replace it.
    for (const Error& previous : {Error(), host::MakeIllegalArgument("an earlier error", {})})
    {
      SystemInterface::SetCurrentError(previous);
      host::StartConsoleCapture();
      const Result<void> loaded = nvtx->_initialize();
      const std::string loadOutput = host::StopConsoleCapture();
      EXPECT_TRUE(loaded.IsOk()) << ErrorText(loaded.GetError());
      EXPECT_EQ(loadOutput, kInitializedLine);
      EXPECT_EQ(SystemInterface::GetCurrentError().Get(), previous.Get())
        << "the failed first name leaves the current error as it was";
    }
    // Two successful loads have run for this folder by now, and a single path in the list means
    // that the second released the first.
    EXPECT_EQ(host::GetLoadedLibraryPaths(), std::vector<std::string>{standIn.GetPath()});
    TableOf(*nvtx).ThreadSetNameChars("second");
    EXPECT_EQ(Kinds(standIn.Calls()), "N");
  }
  // The last pass leaves "an earlier error" as the current error, so it is cleared before the next
  // test.
  SystemInterface::SetCurrentError(Error());
}

TEST(NvtxBackEnd, AReloadThatFailsLeavesEveryEntryPointNull)
{
  NvtxStandIn standIn(YARBO_NVTX_STAND_IN_FOLDER);
  ASSERT_TRUE(standIn.IsOpen());
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_STAND_IN_FOLDER, output, nvtx);
  const PerformanceMonitorInterfaceTable& table = TableOf(*nvtx);
  // Made before the reload and used after it: an event does not belong to the loaded library, so
  // its handle stays valid when the library goes.
  PerformanceEvent* event = table.CreateEvent(Text("range"));
  table.ThreadSetNameChars("before");
  table.EventBegin(event);
  ASSERT_EQ(Kinds(standIn.Calls()), "NP");

  // Only the search folder changes. The module stays loaded, so `table` is still valid and
  // `_initialize` can be called again.
  host::SetLibrarySearchFolder(YARBO_NVTX_EMPTY_FOLDER);
  host::StartConsoleCapture();
  const Result<void> reloaded = nvtx->_initialize();
  const std::string reloadOutput = host::StopConsoleCapture();
  EXPECT_TRUE(reloaded.GetError().Is(GetHostErrorClassId(HostError::IllegalArgument)));
  EXPECT_EQ(CountOccurrences(reloadOutput, "unable to load "), 1) << reloadOutput;
  EXPECT_TRUE(host::GetLoadedLibraryPaths().empty()) << "the failed reload released the library loaded before";
  table.ThreadSetNameChars("after");
  table.EventEnd(event);
  table.EventBegin(event);
  // `standIn` can still report calls, so an unchanged "NP" shows that the name, the pop and the
  // push made after the reload were all dropped. An entry point kept from the first load would add
  // letters here.
  EXPECT_EQ(Kinds(standIn.Calls()), "NP") << "no call reaches the library released by the failed reload";
  table.EventRelease(event);
}

TEST(NvtxBackEnd, ASecondLoadReplacesTheLibraryAndSaysSoAgain)
{
  NvtxStandIn standIn(YARBO_NVTX_STAND_IN_FOLDER);
  ASSERT_TRUE(standIn.IsOpen());
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_STAND_IN_FOLDER, output, nvtx);
  host::StartConsoleCapture();
  const Result<void> reloaded = nvtx->_initialize();
  const std::string reloadOutput = host::StopConsoleCapture();
  EXPECT_TRUE(reloaded.IsOk());
  // The whole output must be the one line, so replacing a library that is already loaded prints no
  // warning.
  EXPECT_EQ(reloadOutput, kInitializedLine);
  EXPECT_EQ(host::GetLoadedLibraryPaths().size(), 1u) << "the earlier reference was released";
  TableOf(*nvtx).ThreadSetNameChars("again");
  EXPECT_EQ(Kinds(standIn.Calls()), "N");
}

TEST(NvtxBackEnd, AMissingEntryPointLeavesAllThreeNull)
{
  NvtxStandIn standIn(YARBO_NVTX_WITHOUT_POP_FOLDER);
  ASSERT_TRUE(standIn.IsOpen());
  YARBO_LOAD_NVTX_MODULE(module, YARBO_NVTX_WITHOUT_POP_FOLDER, output, nvtx);
  EXPECT_EQ(output.find("unable to load"), std::string::npos) << "a missing symbol prints no line of its own";
  EXPECT_EQ(output.find(kInitializedLine), std::string::npos) << output;
  // The reason still reaches the activation's output through the failed initialization, although
  // the back end prints no "unable to load" line for it.
  EXPECT_NE(output.find("no symbol nvtxRangePop"), std::string::npos) << output;
  const PerformanceMonitorInterfaceTable& table = TableOf(*nvtx);
  PerformanceEvent* event = table.CreateEvent(Text("range"));
  table.ThreadSetNameChars("dropped");
  table.EventBegin(event);
  table.EventRelease(event);
  // This library lacks only the pop, so naming and pushing could have worked. Keeping them would
  // open ranges that nothing can close, so no call at all may arrive.
  EXPECT_EQ(Kinds(standIn.Calls()), "") << "the entry points found before the missing one are dropped too";
}

} // namespace
} // namespace yarbo::testing
