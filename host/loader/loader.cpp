/*
 * Brings a module's records to life and takes them down again. `LoadModule` opens a shared object
 * and `ActivateModule` takes a record already in the process; both go through `CheckAndActivate`,
 * which validates the records before `Activate` registers, resolves and starts what they describe.
 * Each step notes in `LoadedModule` what it did, and `End` undoes exactly that. While a module is
 * active, its code can call back through `InitializeRecord` to have a single record resolved or
 * started on demand. One recursive mutex covers the module lists in loading, unloading and that
 * hook.
 */
#include "host/loader/loader.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <utility>

#include "host/errors/errors.h"
#include "host/loader/configuration.h"
#include "host/loader/implementations.h"
#include "host/loader/loaded_segments.h"
#include "host/loader/record_walk.h"
#include "host/objects/interfaces.h"
#include "host/platform/shared_object_check.h"
#include "host/platform/string_encodings.h"
#include "host/registry/registries.h"
#include "host/runtime.h"
#include "host/text/format.h"
#include "host/text/interned_ids.h"
#include "yarbo/definitions.h"
#include "yarbo/diagnostics.h"

namespace yarbo::host {

// The bookkeeping of one module from activation to unload. It passes from active to ended
// (definitions down, at-exit functions still due) to inactive, and a failed activation is undone
// from the same lists as a normal unload.
struct LoadedModule
{
  std::string _name;
  void* _handle = nullptr; // null for a module activated in-process
  ExportRecord* _export = nullptr;
  BinaryGlueRecord* _glue = nullptr;
  std::vector<const InterfaceDeclaration*> _interfaces;
  std::vector<StartableDefinition*> _started; // in order of start
  // Only the declarations that the loader filled in for this module; `End` sets them back to null.
  std::vector<DeclarationRecord*> _resolved;
  std::vector<ImplementationDefinition*> _implementations; // published, in order
  Bool _configured = false;
  Bool _active = false; // activated, at-exit functions not yet run
  Bool _ended = false;  // definitions ended, at-exit functions not yet run
};

namespace {

#ifdef YARBO_SANITIZED
// `RTLD_NODELETE` keeps the library mapped after `dlclose`, so its retired export record stays in
// place and a second load in the same process is refused.
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;
#endif

// Guards the module lists; recursive, since definitions started under it may call the hook.
std::recursive_mutex g_mutex;
std::vector<LoadedModule*> g_modules;
// Export records of modules that were deactivated; their statics are released, so they are
// never activated again (a module kept mapped after its unload is one).
std::vector<const ExportRecord*> g_retired;

Bool IsStartable(const RecordHead& record)
{
  return (record._flags & RECORD_MARK_STARTABLE) != 0;
}

Bool IsDeclaration(const RecordHead& record)
{
  // Compared with the whole mask, so a record with only part of the definition bits still counts
  // as a declaration.
  return (record._flags & RECORD_FLAG_DEFINITION) != RECORD_FLAG_DEFINITION;
}

Bool IsIn(const std::vector<const ExportRecord*>& records, const ExportRecord* record)
{
  return std::find(records.begin(), records.end(), record) != records.end();
}

LoadedModule* FindModule(const ExportRecord* exported)
{
  for (LoadedModule* module : g_modules)
    if (module->_export == exported)
      return module;
  return nullptr;
}

// The module a declaration or definition belongs to, through its source file and the file's
// module record.
LoadedModule* ModuleOfRecord(const RecordHead& record)
{
  const auto* file = static_cast<const SourceFileRecord*>(record._owner);
  if (!file || file->_kind != RECORD_SOURCE_FILE || !file->_module)
    return nullptr;
  return FindModule(file->_module->_export);
}

BinaryGlueRecord* FindGlue(const ExportRecord& exported)
{
  for (RecordHead* definition : AllDefinitions(exported))
    if (definition->_kind == RECORD_VALUE && definition->_id == kBinaryGlueId)
      return static_cast<BinaryGlueRecord*>(definition);
  return nullptr;
}

void FillHostInterface(HostInterfaceReference& reference, const char* skip)
{
  // The link is cut during the call so that only this reference can be filled, then put back to
  // keep the chain whole.
  HostInterfaceReference* next = std::exchange(reference._next, nullptr);
  FillInterfaceTables(&reference, skip);
  reference._next = next;
}

// The first value of an entry `id` of the host registry `registryId`: the class or data type.
void* FindRegisteredValue(const Id& registryId, const Id& id)
{
  const Registry* registry = FindRegistryById(registryId);
  const void* value = registry ? FindEntry(registry, id, nullptr) : nullptr;
  // The entry holds a pointer to the class or type, so one more read gives the value itself.
  return value ? *static_cast<void* const*>(value) : nullptr;
}

void* FindDefinedValue(UInt32 kind, const Id& id)
{
  // Goes through modules in load order and skips definitions that have no value yet, so the
  // earliest loaded module wins when two define the same identifier.
  for (LoadedModule* module : g_modules)
    for (StartableDefinition* definition : module->_started)
      if (definition->_kind == kind && definition->_id == id && definition->_value)
        return definition->_value;
  return nullptr;
}

void* ResolveValue(UInt32 kind, const Id& id)
{
  switch (kind)
  {
  case RECORD_REGISTRY:
    return FindRegistryById(id);
  case RECORD_VALUE:
    // Values of started definitions take precedence over the host's string encodings, and those
    // over registered data types.
    if (void* value = FindDefinedValue(kind, id))
      return value;
    if (const StringEncodingObject* encoding = FindStringEncodingObject(id))
      return const_cast<StringEncodingObject*>(encoding);
    return FindRegisteredValue(kDataTypeRegistryId, id);
  case RECORD_CLASS:
    if (void* value = FindDefinedValue(kind, id))
      return value;
    return FindRegisteredValue(kClassRegistryId, id);
  default:
    return nullptr;
  }
}

void ResolveDeclaration(LoadedModule& module, DeclarationRecord& declaration)
{
  // A value already present is kept and not noted in `_resolved`, so `End` will not clear it.
  if (declaration._value)
    return;
  declaration._value = ResolveValue(declaration._kind, declaration._id);
  if (declaration._value)
    module._resolved.push_back(&declaration);
}

void ResolveDeclarations(LoadedModule& module, UInt32 kind)
{
  for (ModuleRecord* record : ChainInLinkOrder(*module._export))
    for (RecordHead* declaration : DeclarationsInOrder(*record))
      if (declaration->_kind == kind)
        ResolveDeclaration(module, *static_cast<DeclarationRecord*>(declaration));
}

void ReportFailedStart(const StartableDefinition& definition, const Error& error)
{
  const FormatArg args[] = {FormatArg(definition._id), FormatArg(error)};
  DiagnosticOutput(OUTPUT_WARNING, FormatToUtf8("could not start @: @", args, 2).c_str(), 0, nullptr);
}

Bool Start(LoadedModule& module, StartableDefinition& definition)
{
  // Also true for a definition whose start is still running: if A's start asks for B and B's start
  // asks for A, the inner request for A returns here.
  if (definition._word & DEFINITION_STARTED)
    return true;
  if (!definition._start)
    return false;
  // Marked first, so that a start that needs itself through the hook does not recurse.
  definition._word |= DEFINITION_STARTED;
  const Result<void> result = definition._start(definition);
  if (!result.IsOk())
  {
    // Without the mark, a later request through the hook can try the start again.
    definition._word &= ~DEFINITION_STARTED;
    ReportFailedStart(definition, result.GetError());
    return false;
  }
  // Noted only after the start has returned, so what it started through the hook comes earlier in
  // the list. If A's start needs B, the list is B, A and `End` ends A before B.
  module._started.push_back(&definition);
  return true;
}

// Undoes, in reverse, what activation did before the module's at-exit functions.
void End(LoadedModule& module)
{
  // Withdrawn first, while the definitions they may use are still started.
  EndImplementations(module._implementations);
  for (auto it = module._started.rbegin(); it != module._started.rend(); ++it)
  {
    StartableDefinition& definition = **it;
    // A failed end is ignored so that the remaining definitions are still ended.
    if (definition._end)
      (void)definition._end(definition);
    definition._word &= ~DEFINITION_STARTED;
  }
  module._started.clear();
  for (DeclarationRecord* declaration : module._resolved)
    declaration->_value = nullptr;
  module._resolved.clear();
  for (auto it = module._interfaces.rbegin(); it != module._interfaces.rend(); ++it)
    (void)UnregisterInterfaceDeclaration(**it);
  module._interfaces.clear();
  if (module._configured)
    UnregisterConfiguration(module._glue->_configuration);
  module._configured = false;
  // Lets `EndModule` and a later `Deactivate` each be called without ending the definitions twice.
  module._ended = true;
}

// Ends the module and runs its at-exit functions; it stays mapped, its statics released.
void Deactivate(LoadedModule& module)
{
  if (!module._ended)
    End(module);
  // Runs after `End`, since at-exit functions release the statics that the definitions' end
  // functions may still use.
  module._glue->_runAtExit();
  // Takes back the hook that `Activate` installed.
  module._export->_getInitializer = nullptr;
  module._active = false;
  g_retired.push_back(module._export);
}

// An out-of-memory error goes on as it is; any other error is explained in the module's terms.
template <std::size_t N>
Error Refusal(const Error& cause, const char (&format)[N], std::initializer_list<FormatArg> args)
{
  if (cause.Is(GetHostErrorClassId(HostError::OutOfMemory)))
    return cause;
  return MakeIllegalArgument(format, args);
}

Result<void> RunInitSteps(LoadedModule& module, const char* name)
{
  // Runs each step with this name in list order, stopping at the first failure. A module with no
  // such step succeeds.
  for (const InitStepRecord* step = module._glue->_initSteps(); step; step = step->_next)
  {
    if (std::string_view(step->_name) != name)
      continue;
    if (Result<void> result = step->_run(); !result.IsOk())
      return Refusal(result.GetError(), "initialization step @ of module @ failed: @",
                     {step->_name, module._name.c_str(), result.GetError()});
  }
  return Ok();
}

Result<void> RegisterInterfaces(LoadedModule& module)
{
  for (ModuleRecord* record : ChainInLinkOrder(*module._export))
    for (RecordHead* declaration : DeclarationsInOrder(*record))
    {
      if (declaration->_kind != RECORD_INTERFACE)
        continue;
      const auto& interface = *static_cast<const InterfaceDeclaration*>(declaration);
      if (Result<void> result = RegisterInterfaceDeclaration(interface); !result.IsOk())
        return Refusal(result.GetError(), "interface @ of module @ cannot be declared: @",
                       {interface._id, module._name.c_str(), result.GetError()});
      // Added only after a successful registration: if the third of three interfaces fails, `End`
      // unregisters the first two.
      module._interfaces.push_back(&interface);
    }
  return Ok();
}

// Stores one reference to the host's object of each identifier that the chain's records name.
Result<void> InternIdentifiers(LoadedModule& module)
{
  for (ModuleRecord* record : ChainInLinkOrder(*module._export))
    for (InternedIdHolder* holder = record->_internIds; holder; holder = holder->_next)
    {
      Result<const InternedId*> interned = InternId(holder->_text);
      if (!interned.IsOk())
        return interned.GetError();
      *holder->_target = interned.GetValue();
    }
  return Ok();
}

Result<void> DefineRegistries(LoadedModule& module)
{
  for (RecordHead* record : AllDefinitions(*module._export))
  {
    if (record->_kind != RECORD_REGISTRY)
      continue;
    const auto& definition = *static_cast<const RegistryDefinition*>(record);
    // A registry without an element type function is defined with a null type.
    const DataType elementType = definition._elementType ? definition._elementType()._type : nullptr;
    if (!DefineRegistry(definition._id, elementType))
    {
      // `DefineRegistry` only returns a null result, so the reason is taken from the thread's
      // current error, before another call can replace it.
      const Error cause = SystemInterface::GetCurrentError();
      return Refusal(cause, "registry @ of module @ cannot be defined: @",
                     {definition._id, module._name.c_str(), cause});
    }
  }
  return Ok();
}

// Everything after the checks; on an error the caller undoes what was done.
Result<void> Activate(LoadedModule& module, const LoadOptions& options)
{
  ExportRecord& exported = *module._export;
  // The hook and the active mark come before everything else, because init steps and starts may
  // already call `InitializeRecord`, which resolves and starts on a module's behalf only while it
  // is active.
  exported._getInitializer = InitializeRecord;
  module._active = true;
  for (RecordHead* record : AllDefinitions(exported))
    if (record->_kind == RECORD_HOST_INTERFACE)
      if (HostInterfaceReference* reference = static_cast<HostInterfaceUseRecord*>(record)->_reference)
        FillHostInterface(*reference, options._unresolvedSlot);
  if (Result<void> result = RegisterInterfaces(module); !result.IsOk())
    return result;
  if (Result<void> result = InternIdentifiers(module); !result.IsOk())
    return result;
  if (Result<void> result = DefineRegistries(module); !result.IsOk())
    return result;
  // Registries are resolved before the init steps and starts, which may use them. Values and
  // classes wait until after the starts, since they are looked up among the started definitions;
  // one needed earlier is resolved through the hook.
  ResolveDeclarations(module, RECORD_REGISTRY);
  // Set before the step runs, so that a table registered by a step that then fails is still
  // forgotten in `End`.
  module._configured = true;
  if (Result<void> result = RunInitSteps(module, "configuration"); !result.IsOk())
    return result;
  if (Result<void> result = RunInitSteps(module, "cpuidinit"); !result.IsOk())
    return result;
  // The result of `Start` is dropped: a definition that cannot start is reported as a warning and
  // the activation goes on. One already started through the hook is passed over.
  for (RecordHead* record : AllDefinitions(exported))
    if (IsStartable(*record))
      Start(module, *static_cast<StartableDefinition*>(record));
  ResolveDeclarations(module, RECORD_VALUE);
  ResolveDeclarations(module, RECORD_CLASS);
  module._implementations = InitializeImplementations(exported);
  return Ok();
}

// Ok when the dynamic symbol at `exported`, a module's g_yarbo, is a data object that can hold
// an export record.
Result<void> CheckExportSymbol(const void* exported, const char* path)
{
  Dl_info info;
  void* entry = nullptr;
  // `dladdr1` gives the symbol that covers an address, so the start is compared as well: the
  // record must begin exactly where the symbol does.
  const Bool found = dladdr1(exported, &info, &entry, RTLD_DL_SYMENT) != 0 && entry && info.dli_saddr == exported;
  const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
  // The symbol type lies in the same bits of both ELF classes.
  if (!found || ELF64_ST_TYPE(symbol->st_info) != STT_OBJECT)
    return MakeIllegalArgument("cannot load module @: its g_yarbo is no data object", {path});
  if (symbol->st_size < sizeof(ExportRecord))
    return MakeIllegalArgument("cannot load module @: its g_yarbo is @ bytes, smaller than an export record (@ bytes)",
                               {path, UInt{symbol->st_size}, UInt{sizeof(ExportRecord)}});
  return Ok();
}

// `segments`: those of the object that holds the module's records, the only place where the
// record pointers that the loader follows may point.
Result<LoadedModule*> CheckAndActivate(ExportRecord& exported, std::string name, void* handle,
                                       const LoadedSegments& segments, const LoadOptions& options)
{
  // Comes before the first read of the record, so that a pointer outside the module is refused
  // before `_magic` is touched.
  if (!segments.Holds(&exported))
    return MakeIllegalArgument("cannot load module @: its g_yarbo lies outside its loaded segments", {name.c_str()});
  if (exported._magic != kExportMagic)
    return MakeIllegalArgument("@ is no yarbo module: word 0 of g_yarbo is @, not 23004",
                               {name.c_str(), exported._magic});
  // Tested before the walks below, which would otherwise go through records whose statics are
  // already released.
  if (IsIn(g_retired, &exported))
    return MakeIllegalArgument("module @ was unloaded and stays mapped; it cannot be activated again in this process",
                               {name.c_str()});
  // Opening a library twice gives the same mapping and so the same record address, which is how a
  // second load is recognized.
  if (FindModule(&exported))
    return MakeIllegalArgument("module @ is already loaded", {name.c_str()});
  // Places first, chain second: pointers are checked against the segments before the chain check
  // relies on them.
  if (Result<void> placed = CheckRecordPlaces(exported, segments); !placed.IsOk())
    return MakeIllegalArgument("cannot load module @: @", {name.c_str(), placed.GetError()});
  if (Result<void> chain = CheckRecordChain(exported); !chain.IsOk())
    return MakeIllegalArgument("module @ has malformed records: @", {name.c_str(), chain.GetError()});
  BinaryGlueRecord* glue = FindGlue(exported);
  if (!glue)
    return MakeIllegalArgument("module @ has no binary glue record", {name.c_str()});

  auto* module = new LoadedModule;
  module->_name = std::move(name);
  module->_handle = handle;
  module->_export = &exported;
  module->_glue = glue;
  // Listed before activation, because the hook finds a record's module through this list.
  g_modules.push_back(module);
  if (Result<void> result = Activate(*module, options); !result.IsOk())
  {
    // Undoes whatever part of the activation was reached. It also retires the record, so the
    // module cannot be tried again as long as it stays mapped.
    Deactivate(*module);
    std::erase(g_modules, module);
    delete module;
    return result.GetError();
  }
  return module;
}

} // namespace

Result<LoadedModule*> LoadModule(const char* path, const LoadOptions& options)
{
  StartHostRuntime();
  // Checked before `dlopen`, which would already run the library's constructors.
  if (const std::string fault = FindSharedObjectFault(path); !fault.empty())
    return MakeIllegalArgument("cannot load module @: @", {path, fault.c_str()});
  // The file checked, not one that `dlopen` would search for by a bare name.
  const std::string file = std::strchr(path, '/') ? std::string(path) : "./" + std::string(path);
  // Held from the probe to the end of the activation, so that no other load or unload through the
  // loader changes the mapping in between.
  std::lock_guard lock(g_mutex);
  // A module that is not mapped yet gets fresh statics, even at the address of one unloaded before.
  void* mapped = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  // Only whether the probe found a mapping matters later, so its reference is given back at once.
  if (mapped)
    dlclose(mapped);
  void* handle = dlopen(file.c_str(), kOpenFlags);
  if (!handle)
  {
    const char* reason = dlerror();
    return MakeIllegalArgument("cannot load module @: @", {path, reason ? reason : "unknown reason"});
  }
  auto* exported = static_cast<ExportRecord*>(dlsym(handle, "g_yarbo"));
  if (!exported)
  {
    dlclose(handle);
    return MakeIllegalArgument("@ is no yarbo module: it exports no g_yarbo", {path});
  }
  if (Result<void> symbol = CheckExportSymbol(exported, path); !symbol.IsOk())
  {
    dlclose(handle);
    return symbol.GetError();
  }
  // The library was freshly mapped, so a retired record at this address belonged to an earlier
  // mapping. If it had stayed mapped, the entry is kept and the activation is refused.
  if (!mapped)
    std::erase(g_retired, exported);
  Result<LoadedModule*> module = CheckAndActivate(*exported, path, handle, LoadedSegments::OfLibrary(handle), options);
  // A second load of an active module holds one more reference to the mapping: drop it too.
  if (!module.IsOk())
    dlclose(handle);
  return module;
}

Result<LoadedModule*> ActivateModule(ExportRecord& exported, const char* name, const LoadOptions& options)
{
  StartHostRuntime();
  std::lock_guard lock(g_mutex);
  // The null handle tells `UnloadModule` that there is no library to close.
  return CheckAndActivate(exported, name, nullptr, LoadedSegments::OfObjectHolding(&exported), options);
}

// Does the first half of a deactivation only. The module stays active and listed, and its at-exit
// functions run later in `DeactivateModule` or `UnloadModule`.
void EndModule(LoadedModule& module)
{
  std::lock_guard lock(g_mutex);
  if (module._active && !module._ended)
    End(module);
}

void DeactivateModule(LoadedModule& module)
{
  std::lock_guard lock(g_mutex);
  if (module._active)
    Deactivate(module);
}

// Accepts null. The module must not be used afterwards, nor anything that points into its library
// once that is unmapped.
void UnloadModule(LoadedModule* module)
{
  if (!module)
    return;
  std::lock_guard lock(g_mutex);
  if (module->_active)
    Deactivate(*module);
  std::erase(g_modules, module);
  // Closed after `Deactivate`, because the end and at-exit functions are code inside the library.
  if (module->_handle)
    dlclose(module->_handle);
  delete module;
}

ExportRecord& GetExportRecord(const LoadedModule& module)
{
  return *module._export;
}

const BinaryGlueRecord& GetBinaryGlue(const LoadedModule& module)
{
  return *module._glue;
}

// The pointers lead into the module's own records and are good only while it stays mapped.
std::vector<HostInterfaceUseRecord*> GetHostInterfaceUses(const LoadedModule& module)
{
  std::vector<HostInterfaceUseRecord*> uses;
  for (RecordHead* record : AllDefinitions(*module._export))
    if (record->_kind == RECORD_HOST_INTERFACE)
      uses.push_back(static_cast<HostInterfaceUseRecord*>(record));
  return uses;
}

Int GetLoadedModuleCount()
{
  std::lock_guard lock(g_mutex);
  // Includes modules that were ended or deactivated but not yet unloaded.
  return static_cast<Int>(g_modules.size());
}

// The hook that active modules call for a record they need now. True means that the record can be
// used: a declaration has its value, a definition is started or needs no start.
Bool InitializeRecord(RecordHead* record)
{
  if (!record)
    return false;
  std::lock_guard lock(g_mutex);
  if (IsDeclaration(*record))
  {
    // An interface declaration has no value to fill; it only has to be known to the host.
    if (record->_kind == RECORD_INTERFACE)
      return FindInterfaceDeclaration(record->_id) != nullptr;
    auto& declaration = *static_cast<DeclarationRecord*>(record);
    // Resolved through its module when that is active, so that `End` clears the value again.
    // Otherwise there is no active module to note it in, and the value is just looked up.
    if (LoadedModule* module = ModuleOfRecord(declaration); module && module->_active)
      ResolveDeclaration(*module, declaration);
    else if (!declaration._value)
      declaration._value = ResolveValue(declaration._kind, declaration._id);
    return declaration._value != nullptr;
  }
  if (!IsStartable(*record))
    return true;
  LoadedModule* module = ModuleOfRecord(*record);
  // A definition is started only on behalf of an active module, as its end depends on that
  // module's `_started` list.
  return module && module->_active && Start(*module, *static_cast<StartableDefinition*>(record));
}

} // namespace yarbo::host
