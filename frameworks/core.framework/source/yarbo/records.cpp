// The record routines of a module: they fill the module's zeroed static records during static
// initialisation and link them into the lists that the host walks at activation.
//
// Every routine refuses a record that is already filled, an identifier that owns its
// characters and flags with a reserved bit: each is a fault of the program itself, which is
// reported and stopped on, since a module whose records are wrong cannot be activated safely.
#include "yarbo/records.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "yarbo/at_exit.h"
#include "yarbo/class_interface.h"
#include "yarbo/datatype.h"
#include "yarbo/definitions.h"
#include "yarbo/diagnostics.h"
#include "yarbo/interned_id.h"
#include "yarbo/refcount.h"
#include "yarbo/system_interface.h"

extern "C" {
// The one symbol a module exports. Zero until static initialisation fills it.
__attribute__((visibility("default"))) constinit yarbo::ExportRecord g_yarbo = {};
}

namespace yarbo {
namespace {

// The message is built in a stack buffer, so reporting a fault during static initialisation needs
// no allocation here.
[[noreturn]] void StopOnRecordFault(const char* what, const Id& id)
{
  char text[256];
  // The precision bounds the read to the identifier's length, so no terminating zero is relied on,
  // and a null pointer is replaced because `%s` must not receive one. Text beyond 255 characters
  // is cut off.
  std::snprintf(text, sizeof(text), "Record %.*s: %s", static_cast<int>(id.GetLength()), id._chars ? id._chars : "",
                what);
  DiagnosticOutput(OUTPUT_CRITICAL, text, 0, nullptr);
  YARBO_STOP();
  // Keeps the `[[noreturn]]` promise should control come back from the stop above.
  std::abort();
}

// Looks at the common head only. A module record may already carry source files and dependencies,
// which are linked before DeclareModule fills its head, and still counts as unfilled.
Bool IsZeroHead(const RecordHead& record)
{
  return record._kind == 0 && record._id._chars == nullptr && record._id._packed == 0 && record._owner == nullptr &&
         record._word == 0 && record._flags == 0 && record._next == nullptr;
}

void CheckFillable(const RecordHead& record, const Id& id, UInt32 flags)
{
  if (!IsZeroHead(record))
    StopOnRecordFault("the record is already filled", id);
  if (id.OwnsChars())
    StopOnRecordFault("the identifier owns its characters", id);
  // The allowing bit lifts the ban for the whole mask: flags 0x2 stop the program, while 0x8002
  // pass.
  if ((flags & RECORD_FLAGS_RESERVED) != 0 && (flags & RECORD_FLAG_RESERVED_ALLOWED) == 0)
    StopOnRecordFault("the flags carry a bit that the host reserves", id);
}

// Overwrites without checking, so callers run CheckFillable first. It also clears `_next`, so a
// record may be linked into a list only after this call.
void FillHead(RecordHead& record, UInt32 kind, const Id& id, RecordHead* owner, UInt32 flags)
{
  record._kind = kind;
  record._id = id;
  record._owner = owner;
  record._word = 0;
  record._flags = flags;
  record._next = nullptr;
}

// `_module` is set by DeclareTranslationUnit, so a null there means that the file's own record has
// not been declared yet. Static initialisers run from top to bottom within a file, which is why
// the file record must be its first static.
SourceFileRecord& DeclaredFile(SourceFileRecord& file, const Id& id)
{
  if (file._module == nullptr)
    StopOnRecordFault("its source file is not declared", id);
  return file;
}

// Appends at the tail to keep registration order without walking the list. After A and then B,
// `_firstDefinition` is A, A's `_next` is B and `_lastDefinition` is B. The record must arrive
// with a null `_next`, as FillHead leaves it.
void AppendDefinition(SourceFileRecord& file, RecordHead& record)
{
  if (file._lastDefinition)
    file._lastDefinition->_next = &record;
  else
    file._firstDefinition = &record;
  file._lastDefinition = &record;
}

// Records refuse identifiers that own their characters, so text passed here must outlive the
// record it names.
Id IdOfText(const char* text)
{
  return MakeId(std::string_view(text, std::strlen(text)));
}

// `flags` serves only the check here; the flags that end up in the record are those already in
// `filled`.
void DeclareFilledInterface(InterfaceDeclaration& record, const InterfaceDeclaration& filled, UInt32 flags,
                            SourceFileRecord& owner)
{
  CheckFillable(record, filled._id, flags);
  ModuleRecord& framework = *DeclaredFile(owner, filled._id)._module;
  // Copies the head too, so the owner and the list link have to be set after this line or they
  // would be lost.
  record = filled;
  record._owner = &owner;
  record._next = framework._declarations;
  framework._declarations = &record;
  RegisterAtExit(ReleaseInterfaceDeclaration, &record);
}

} // namespace

ExportRecord& ThisModuleExport()
{
  return g_yarbo;
}

// The module's own record need not be declared yet: only its list head and address are used. A
// `register` file passing 0x100 is stored with 0x100 | 0x201 = 0x301.
void DeclareTranslationUnit(SourceFileRecord& file, ModuleRecord& module, const char* path, UInt32 flags)
{
  const Id id = IdOfText(FileNameOfPath(path));
  CheckFillable(file, id, flags);
  // A source file is its own owner, being the record that its definitions and declarations name as
  // theirs.
  FillHead(file, RECORD_SOURCE_FILE, id, &file, flags | RECORD_FLAG_DEFINITION);
  file._module = &module;
  file._next = module._sourceFiles;
  module._sourceFiles = &file;
}

void RegisterIdentifierConstantReleases(SourceFileRecord& file, std::initializer_list<Id*> constants)
{
  // An empty list has no first element for the check below to dereference.
  if (constants.size() == 0)
    return;
  // The first constant only lends its name to the fault message; the check concerns the file.
  DeclaredFile(file, **constants.begin());
  for (Id* constant : constants)
    RegisterAtExit(ReleaseIdentifierConstant, constant);
}

// Keeps the pointer and copies nothing, so the array must live as long as the module record.
void SetModuleDependencies(ModuleRecord& module, const Id* dependencies, Int count)
{
  if (module._dependencies != nullptr || module._dependencyCount != 0)
    StopOnRecordFault("its dependency list is already set", module._id);
  module._dependencies = dependencies;
  module._dependencyCount = count;
}

// The record sits in two lists: `_next` links it among its file's definitions, `_chainNext` among
// the binary's modules. After A and then B, the export's chain starts at B, whose `_chainNext` is
// A. Unlike Define, this stores the flags exactly as passed.
void DeclareModule(ModuleRecord& module, const char* idText, SourceFileRecord& owner, UInt32 flags)
{
  const Id id = IdOfText(idText);
  CheckFillable(module, id, flags);
  DeclaredFile(owner, id);
  ExportRecord& exported = ThisModuleExport();
  FillHead(module, RECORD_MODULE, id, &owner, flags);
  AppendDefinition(owner, module);
  module._chainNext = exported._chain;
  module._export = &exported;
  exported._chain = &module;
}

// The declaration goes onto the list of the module that the owner file was declared into, while
// `_owner` names the file itself.
void Declare(RecordHead& record, UInt32 kind, const Id& id, SourceFileRecord& owner, UInt32 flags)
{
  CheckFillable(record, id, flags);
  ModuleRecord& framework = *DeclaredFile(owner, id)._module;
  FillHead(record, kind, id, &owner, flags | RECORD_FLAG_DECLARATION);
  record._next = framework._declarations;
  framework._declarations = &record;
}

void DeclareInterface(InterfaceDeclaration& record, const char* idText, SourceFileRecord& owner, UInt32 flags,
                      const InterfaceDeclaration* base, const char* methodNames, const char* name)
{
  DeclareFilledInterface(record, MakeInterfaceDeclaration(idText, flags, base, methodNames, name), flags, owner);
}

void DeclareInterface(InterfaceDeclaration& record, const char* idText, SourceFileRecord& owner, UInt32 flags,
                      const InterfaceDeclaration* const* bases, const char* methodNames, const char* name)
{
  DeclareFilledInterface(record, MakeInterfaceDeclaration(idText, flags, bases, methodNames, name), flags, owner);
}

void ReleaseInterfaceDeclaration(void* record)
{
  auto& declaration = *static_cast<InterfaceDeclaration*>(record);
  ReleaseStaticId(&declaration._secondId);
  // The slot is emptied before the release, so a second run finds null and cannot release the type
  // twice.
  if (const DataTypeRecord* type = std::exchange(declaration._dataType, nullptr))
    DataTypeLibInterface::ReleaseDataType(type);
}

// The definition bits are added to the caller's flags: 0x200000 is stored as 0x200201, and the
// owner file gains 0x200000 besides the flags it already had.
void Define(RecordHead& record, UInt32 kind, const Id& id, SourceFileRecord& owner, UInt32 flags)
{
  CheckFillable(record, id, flags);
  DeclaredFile(owner, id);
  FillHead(record, kind, id, &owner, flags | RECORD_FLAG_DEFINITION);
  AppendDefinition(owner, record);
  if (flags & RECORD_FLAG_SOURCE_TAKES_OVER)
    owner._flags |= RECORD_FLAG_SOURCE_TAKES_OVER;
}

// `componentFlags` go into their own field and skip the reserved-bit check, which sees only the
// head's flags, here 0.
void DefineComponent(ComponentDefinition& component, const Id& id, SourceFileRecord& owner, Int dataSize,
                     Int dataAlignment, UInt32 componentFlags, const ComponentCallbacks& callbacks)
{
  Define(component, RECORD_COMPONENT, id, owner);
  component._dataSize = dataSize;
  component._dataAlignment = dataAlignment;
  component._componentFlags = componentFlags;
  component._callbacks = callbacks;
  RegisterAtExit([](void* record) { ReleaseStaticId(&static_cast<ComponentDefinition*>(record)->_id); }, &component);
}

void DefineStartable(StartableDefinition& record, UInt32 kind, const Id& id, SourceFileRecord& owner,
                     Result<void> (*start)(StartableDefinition&), Result<void> (*end)(StartableDefinition&),
                     UInt32 flags)
{
  // Runs before the callbacks are stored, so a record that is already filled stops the program
  // before they are overwritten.
  Define(record, kind, id, owner, flags | RECORD_MARK_STARTABLE);
  record._start = start;
  record._end = end;
}

void DefineRegistryRecord(RegistryDefinition& record, const Id& id, SourceFileRecord& owner,
                          LazyDataTypeHolder& (*elementType)())
{
  Define(record, RECORD_REGISTRY, id, owner, 0);
  // Only the accessor is stored, not called, so defining a registry does not create its element
  // type.
  record._elementType = elementType;
}

// Kind and identifier are copied from `declaration` now, so it must be filled beforehand.
void DefineReferenceType(ReferenceTypeDefinition& record, const InterfaceDeclaration& declaration,
                         SourceFileRecord& owner, const char* referenceClassName)
{
  Define(record, declaration._kind, declaration._id, owner, RECORD_FLAG_REFERENCE_TYPE);
  record._declaration = &declaration;
  record._notPlaced = kInterfaceNotPlaced;
  record._referenceClassName = referenceClassName;
}

void DeclareHeaderUse(HeaderUseRecord& use, const RecordHead& declaration, SourceFileRecord& file, const char* header,
                      UChar flags)
{
  const Id id = IdOfText(header);
  // A use has no common head, so these two pointers tell whether it is filled.
  if (use._file != nullptr || use._declaration != nullptr)
    StopOnRecordFault("the header use is already recorded", id);
  use._declaration = &declaration;
  use._file = &DeclaredFile(file, id);
  use._header = header;
  use._flags = flags;
  use._next = file._uses;
  file._uses = &use;
}

void DeclareHeaderUseOnce(HeaderUseRecord& use, const RecordHead& declaration, SourceFileRecord& file,
                          const char* header)
{
  // `_file` is set by DeclareHeaderUse, so the first call wins and later arguments are ignored.
  if (use._file == nullptr)
    DeclareHeaderUse(use, declaration, file, header);
}

void RegisterLazyInitializer(ModuleRecord& module, LazyDataTypeHolder& holder)
{
  if (holder._next != nullptr || module._lazyInitializers == &holder)
    StopOnRecordFault("the lazy initialiser is already linked", module._id);
  holder._next = module._lazyInitializers;
  module._lazyInitializers = &holder;
}

void RegisterInternedId(ModuleRecord& framework, InternedIdHolder& holder, const InternedId*& target, const char* text)
{
  target = nullptr;
  if (holder._next != nullptr || framework._internIds == &holder)
    StopOnRecordFault("the identifier holder is already linked", IdOfText(text));
  // Stores the address of the caller's pointer, so the identifier can be written there later and
  // ReleaseInternedId can find and clear it.
  holder._target = &target;
  holder._text = text;
  holder._next = framework._internIds;
  framework._internIds = &holder;
  RegisterAtExit(ReleaseInternedId, &holder);
}

void ReleaseInternedId(void* holder)
{
  const InternedId*& target = *static_cast<InternedIdHolder*>(holder)->_target;
  // An identifier that was never resolved, or is already released, leaves nothing to drop.
  if (!target)
    return;
  // `fetch_sub` gives the word before the subtraction: 16 was the last reference and the
  // identifier is freed, while 32 leaves 16 and it lives on.
  if (std::atomic_ref<Int>(CountWordOf(target)).fetch_sub(kCountUnit, std::memory_order_acq_rel) < 32)
    SystemInterface::PrivateFreeInternedId(const_cast<InternedId*>(target));
  target = nullptr;
}

Bool CallInitializer(RecordHead& record)
{
  // Read afresh on each call, because the host stores the hook only after the module's static data
  // exists.
  const InitializerHook hook = ThisModuleExport()._getInitializer;
  if (!hook)
  {
    DiagnosticOutput(OUTPUT_CRITICAL | OUTPUT_HEADER, "Assertion failed: g_yarbo.GetInitializer()", __LINE__, __FILE__);
    // Callers can carry on after this: GetDeclaredDataType ignores the result and returns the
    // still empty value as the null type.
    return false;
  }
  return hook(&record);
}

} // namespace yarbo
