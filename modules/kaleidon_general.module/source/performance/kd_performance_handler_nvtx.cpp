// The NVTX back end of the host's performance monitor, `PerformanceMonitorNvtxImpl`: thread
// names and named ranges go to NVIDIA Tools Extension, loaded when the host initializes the
// implementation. Sampling, thread-ignore and spin-lock reports are accepted and dropped.
//
// The three entry points are written only by the initialization and read by every method; a
// method whose entry point is null does nothing, so calls before a successful initialization or
// after a failed one are dropped. A failed initialization leaves all three null, so that no
// entry point outlives the library it points into.
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>
#include <utility>

#include "classes/kd_module.h"
#include "yarbo/diagnostics.h"
#include "yarbo/dll_interface.h"
#include "yarbo/error_interface.h"
#include "yarbo/performance_monitor_interface.h"
#include "yarbo/record_statics.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/text_interface.h"
#include "yarbo/url_interface.h"

YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonGeneralModule, __FILE__, 0)

namespace yarbo {
namespace {

using NameOsThreadFunction = void (*)(UInt32 threadId, const char* name);
using RangePushFunction = int (*)(const char* message);
using RangePopFunction = int (*)();

// The library's names on Linux, tried in this order: NVTX's own and the CUDA toolkit's.
constexpr const char* kLibraryNames[] = {"libnvToolsExt.so.1", "libnvtx3interop.so.1"};

constinit Library s_library;
constinit std::atomic<NameOsThreadFunction> s_nameOsThread{nullptr};
constinit std::atomic<RangePushFunction> s_rangePush{nullptr};
constinit std::atomic<RangePopFunction> s_rangePop{nullptr};

void ClearEntryPoints()
{
  s_nameOsThread.store(nullptr, std::memory_order_release);
  s_rangePush.store(nullptr, std::memory_order_release);
  s_rangePop.store(nullptr, std::memory_order_release);
}

// The end of the implementation: the entry points go before the library they point into. The
// host runs it when it withdraws the implementation; at unload it releases whatever is still held.
void UnloadNvtxLibrary()
{
  ClearEntryPoints();
  s_library.Reset();
}
void ReleaseLibraryReference(void*)
{
  UnloadNvtxLibrary();
}
const Bool s_libraryReleaseRegistered = (RegisterAtExit(ReleaseLibraryReference, nullptr), true);

template <std::size_t N> CString ConstCString(const char (&literal)[N])
{
  return CStringInterface::GetAndCacheConstString(literal, N - 1);
}

String ConstStringOf(const char* text)
{
  return StringInterface::GetAndCacheConstString(text, static_cast<Int>(std::char_traits<char>::length(text)));
}

void PrintDiagnostic(const String& line)
{
  const Result<CString> text = StringInterface::GetCString(line, StringEncoding::Utf8);
  if (text.IsOk())
    DiagnosticOutput(OUTPUT_DIAGNOSTIC, text.GetValue().GetChars(), 0, nullptr);
}

// The error's text as the host gives it ("<class id>: <message>"); "nullptr" for a null error.
String ErrorText(const Error& error)
{
  if (error.IsNull())
    return ConstString("nullptr");
  const String text = ErrorInterface::ToString(error);
  return text.GetLength() > 0 ? text : Format("@", {error.GetClassId()});
}

// An event holds one reference to its name. Events are allocated under one fixed location, so
// that leak reports and injected faults name them alike wherever they are created.
struct NvtxEvent
{
  String _name;
};
constexpr SourceLocation kEventLocation = {__FILE__, 80, 0};

NvtxEvent* EventOf(PerformanceEvent* event)
{
  return reinterpret_cast<NvtxEvent*>(event);
}

UInt32 CurrentThreadId()
{
  return static_cast<UInt32>(gettid());
}

// Runs `use` with `name` as zero-terminated 8-bit text (a null name as ""); does nothing when
// the name cannot be converted. The converted text is freed after the call.
template <typename Use> void WithEightBitName(const String& name, Use use)
{
  const StringEncodingObject* encoding = GetStringEncoding(g_PerformanceMonitorBit8EncodingDeclaration);
  if (!encoding)
    return;
  const Result<CString> text = StringInterface::GetCString(name, encoding->_encoding);
  if (text.IsOk())
    use(text.GetValue().GetChars());
}

// One empty function per signature of the slots that do nothing.
void DoNothing() {}
void DoNothingWithLock(const void*) {}

void ThreadSetNameChars(const char* name)
{
  if (NameOsThreadFunction nameOsThread = s_nameOsThread.load(std::memory_order_acquire); nameOsThread && name)
    nameOsThread(CurrentThreadId(), name);
}

void ThreadSetName(const String& name)
{
  if (NameOsThreadFunction nameOsThread = s_nameOsThread.load(std::memory_order_acquire))
    WithEightBitName(name, [&](const char* text) { nameOsThread(CurrentThreadId(), text); });
}

void DestroyEvent(void* block)
{
  static_cast<NvtxEvent*>(block)->~NvtxEvent();
}

PerformanceEvent* CreateEvent(const String& name)
{
  void* block = SystemInterface::Alloc(sizeof(NvtxEvent), kEventLocation);
  if (!block)
  {
    (void)MakeError(HostError::OutOfMemory, kEventLocation);
    return nullptr;
  }
  return reinterpret_cast<PerformanceEvent*>(new (block) NvtxEvent{name});
}

void EventRelease(PerformanceEvent*& event)
{
  if (PerformanceEvent* released = std::exchange(event, nullptr))
    SystemInterface::FreeWithDestructorI(released, DestroyEvent);
}

void EventBegin(PerformanceEvent* event)
{
  if (!event)
    return;
  if (RangePushFunction rangePush = s_rangePush.load(std::memory_order_acquire))
    WithEightBitName(EventOf(event)->_name, [&](const char* text) { (void)rangePush(text); });
}

void EventEnd(PerformanceEvent* event)
{
  if (!event)
    return;
  if (RangePopFunction rangePop = s_rangePop.load(std::memory_order_acquire))
    (void)rangePop();
}

Url LibraryUrl(const char* fileName)
{
  Url url;
  (void)UrlInterface::SetScheme(url, ConstString("relative"));
  (void)UrlInterface::SetPath(url, ConstStringOf(fileName));
  (void)UrlInterface::SetAuthority(url, String());
  return url;
}

// True when the library search found no file of the Url's name: the host's reason then ends in
// the system's text for a missing file.
Bool IsMissingLibrary(const Error& error)
{
  const Result<CString> message = StringInterface::GetCString(ErrorInterface::GetMessage(error), StringEncoding::Utf8);
  return message.IsOk() && message.GetValue().GetView().ends_with(std::strerror(ENOENT));
}

// Loads the first of the library's names that the host finds. A name not found before one that
// is found is no failure: the thread's current error is then given back its earlier value. On
// failure prints and returns, as the current error, the error of the first name whose file is
// there but cannot be loaded, or, when none is there, that of the last name tried.
Result<Library> LoadLibrary()
{
  const Error previous = SystemInterface::GetCurrentError();
  Url failedUrl;
  Result<Library> failed = Library();
  Bool failedFileIsThere = false;
  for (const char* fileName : kLibraryNames)
  {
    const Url url = LibraryUrl(fileName);
    Result<Library> loaded = DllInterface::LoadDll(url, DLL_BIND_NOW, 0, -1);
    if (loaded.IsOk())
    {
      SystemInterface::SetCurrentError(previous);
      return loaded;
    }
    if (!failedFileIsThere)
    {
      failedUrl = url;
      failed = std::move(loaded);
      failedFileIsThere = !IsMissingLibrary(failed.GetError());
    }
  }
  SystemInterface::SetCurrentError(failed.GetError());
  PrintDiagnostic(Format("unable to load @: @", {UrlInterface::ToString(failedUrl), ErrorText(failed.GetError())}));
  return failed;
}

template <typename Function, std::size_t N> Result<Function> FindEntryPoint(const char (&symbol)[N])
{
  Result<void*> found = DllInterface::FindSymbolPointer(s_library, ConstCString(symbol));
  if (!found.IsOk())
    return found.GetError();
  return reinterpret_cast<Function>(found.GetValue());
}

// The initialization: loads the library (replacing, and so releasing, a library loaded before)
// and resolves the three entry points, which stay null unless all three are found.
Result<void> LoadNvtxLibrary()
{
  ClearEntryPoints();
  Result<Library> loaded = LoadLibrary();
  s_library = loaded.IsOk() ? std::move(loaded.GetValue()) : Library();
  if (!loaded.IsOk())
    return loaded.GetError();
  Result<NameOsThreadFunction> nameOsThread = FindEntryPoint<NameOsThreadFunction>("nvtxNameOsThreadA");
  if (!nameOsThread.IsOk())
    return nameOsThread.GetError();
  Result<RangePushFunction> rangePush = FindEntryPoint<RangePushFunction>("nvtxRangePushA");
  if (!rangePush.IsOk())
    return rangePush.GetError();
  Result<RangePopFunction> rangePop = FindEntryPoint<RangePopFunction>("nvtxRangePop");
  if (!rangePop.IsOk())
    return rangePop.GetError();
  s_nameOsThread.store(nameOsThread.GetValue(), std::memory_order_release);
  s_rangePush.store(rangePush.GetValue(), std::memory_order_release);
  s_rangePop.store(rangePop.GetValue(), std::memory_order_release);
  PrintDiagnostic(ConstString("Initialized Kaleidon Performance monitor using nvtx"));
  return Ok();
}

PerformanceMonitorInterfaceTable s_table;

void FillMethodTable(void** slots)
{
  *reinterpret_cast<PerformanceMonitorInterfaceTable*>(slots) = PerformanceMonitorInterfaceTable{
    DoNothing,  DoNothing, ThreadSetNameChars, ThreadSetName,     DoNothing,         CreateEvent,      EventRelease,
    EventBegin, EventEnd,  DoNothingWithLock,  DoNothingWithLock, DoNothingWithLock, DoNothingWithLock};
}

constexpr UInt32 kImplementationFlags = 0x800;
ImplementationDefinition s_implementation;
const Bool s_implementationDefined =
  (DefineImplementation(s_implementation, PerformanceMonitorInterface::kId, g_PerformanceMonitorInterfaceDeclaration,
                        "PerformanceMonitorNvtxImpl", s_sourceFile, kImplementationFlags,
                        reinterpret_cast<void**>(&s_table), PerformanceMonitorInterface::kSlotCount, FillMethodTable,
                        LoadNvtxLibrary, UnloadNvtxLibrary),
   true);

} // namespace
} // namespace yarbo
