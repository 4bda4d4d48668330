// The static records through which a module describes itself to the host.
//
// The module exports one record, `g_yarbo`. From it hangs the chain of module and framework
// records; under each, its source-file records; under each source file, the definitions
// (in registration order), declarations (on the framework's list, newest first) and header
// uses that the file's static objects register. All records are zeroed statics, filled by
// the record routines below during static initialisation; afterwards only value slots change.
#pragma once

#include <initializer_list>

#include "yarbo/base.h"
#include "yarbo/id.h"

namespace yarbo {

enum RecordKind : UInt32
{
  RECORD_INTERFACE = 1,      // virtual interface declaration
  RECORD_HOST_INTERFACE = 3, // reference to a host interface called through a method table
  RECORD_VALUE = 4,          // declared or defined value: data type, prototype object
  RECORD_COMPONENT = 5,
  RECORD_CLASS = 6,
  RECORD_SOURCE_FILE = 7,
  RECORD_MODULE = 8,
  RECORD_REGISTRY = 11,
};

inline constexpr UInt32 RECORD_FLAG_DECLARATION = 1;
inline constexpr UInt32 RECORD_FLAG_DEFINITION = 0x201;
// A definition with this flag passes it on to its source-file record.
inline constexpr UInt32 RECORD_FLAG_SOURCE_TAKES_OVER = 0x200000;
// Flags that modules pass for their source files and module or framework records.
inline constexpr UInt32 SOURCE_FLAG_REGISTER = 0x100;                   // a generated `register` file
inline constexpr UInt32 SOURCE_FLAG_GENERATED_REGISTRATION = 0x2000000; // generated registrations
inline constexpr UInt32 MODULE_FLAG_FRAMEWORK = 0x1000;
inline constexpr UInt32 MODULE_FLAG_HOST_FRAMEWORK = 0x8000000; // added to the host's own frameworks

inline constexpr UInt32 RECORD_FLAGS_RESERVED = 0x98005e;
inline constexpr UInt32 RECORD_FLAG_RESERVED_ALLOWED = 0x8000;

struct ModuleRecord;
struct SourceFileRecord;
struct InternedIdHolder;
struct ExportRecord;

// The common head of every record.
struct RecordHead
{
  UInt32 _kind;
  Id _id;
  RecordHead* _owner;
  UInt _word;
  UInt32 _flags;
  RecordHead* _next;
};

// A declaration (kind 1, 4, 6 or 11 on a framework's list): the host stores what it resolved
// the declaration to in `_value`.
struct DeclarationRecord : RecordHead
{
  UInt _reserved[2];
  void* _value;
};

// A lazily created data type: empty until the first accessor call; a failed creation leaves
// it empty and the next call tries again.
struct DataTypeRecord;
struct LazyDataTypeHolder
{
  const DataTypeRecord* _type;
  LazyDataTypeHolder* _next;
  const DataTypeRecord* (*_creator)(); // null when the type cannot be had
  Bool _once;
};

struct HeaderUseRecord
{
  const RecordHead* _declaration;
  SourceFileRecord* _file;
  const char* _header;
  UChar _flags;
  HeaderUseRecord* _next;
};

struct ModuleRecord : RecordHead
{
  SourceFileRecord* _sourceFiles; // newest first
  RecordHead* _declarations;      // newest first
  InternedIdHolder* _internIds;   // newest first
  LazyDataTypeHolder* _lazyInitializers;
  const Id* _dependencies;
  Int _dependencyCount;
  ModuleRecord* _chainNext; // the record declared before this one
  ExportRecord* _export;
};

struct SourceFileRecord : RecordHead
{
  ModuleRecord* _module;
  RecordHead* _firstDefinition; // in registration order
  RecordHead* _lastDefinition;
  HeaderUseRecord* _uses; // newest first
};

// Resolves `record` (a declaration) or initialises it (a definition used before activation
// reached it). Stored by the host in word 5 of the export record.
using InitializerHook = Bool (*)(RecordHead* record);

// The exported record. Words 0 to 5 are the ones modules use; 23004 marks a valid module.
struct ExportRecord
{
  UInt _magic;
  ModuleRecord* _chain;
  Id _id;
  UInt _reserved;
  InitializerHook _getInitializer;
  UInt _hostWords[2]; // left zero by the module
};

inline constexpr UInt kExportMagic = 23004;

// The record routines. Each stops the program on a record already filled, on an `Id` that
// owns its characters and on flags that carry a bit of RECORD_FLAGS_RESERVED without
// RECORD_FLAG_RESERVED_ALLOWED.
void DeclareTranslationUnit(SourceFileRecord& file, ModuleRecord& module, const char* path, UInt32 flags);
void SetModuleDependencies(ModuleRecord& module, const Id* dependencies, Int count);
void DeclareModule(ModuleRecord& module, const char* idText, SourceFileRecord& owner, UInt32 flags);
void Declare(RecordHead& record, UInt32 kind, const Id& id, SourceFileRecord& owner, UInt32 flags = 0);
void Define(RecordHead& record, UInt32 kind, const Id& id, SourceFileRecord& owner, UInt32 flags = 0);
void DeclareHeaderUse(HeaderUseRecord& use, const RecordHead& declaration, SourceFileRecord& file, const char* header,
                      UChar flags = 0);
// The name of a header as a use records it: its path without the extension, made at compile
// time from the header's own `__FILE__` ("…/yarbo/kaleidon_types.h" gives "…/yarbo/kaleidon_types").
template <int N> struct HeaderPath
{
  char _text[N - 2];
};
template <int N> constexpr HeaderPath<N> HeaderPathOf(const char (&file)[N])
{
  HeaderPath<N> path{};
  for (int i = 0; i < N - 3; ++i)
    path._text[i] = file[i];
  return path;
}

// The uses of `N` declarations of one header, in order.
template <int N>
void DeclareHeaderUses(HeaderUseRecord (&uses)[N], const RecordHead* const (&declarations)[N], SourceFileRecord& file,
                       const char* header)
{
  for (int i = 0; i < N; ++i)
    DeclareHeaderUse(uses[i], *declarations[i], file, header);
}
// For a use that is recorded once per module: does nothing when `use` is already filled.
void DeclareHeaderUseOnce(HeaderUseRecord& use, const RecordHead& declaration, SourceFileRecord& file,
                          const char* header);
void RegisterLazyInitializer(ModuleRecord& module, LazyDataTypeHolder& holder);

// Registers the release at unload of identifier constants that `file` holds, in the order
// given. Stops the program when `file` is not declared yet: a file's own record comes first.
void RegisterIdentifierConstantReleases(SourceFileRecord& file, std::initializer_list<Id*> constants);

// The statics that a family header gives every file including it (identifier constants whose
// releases are registered, constant groups that are set), by header: the header specialises
// its index, and the file's record (`YARBO_SOURCE_FILE_RECORD`, which follows the file's
// includes) starts them right after it is declared. Headers a file does not include start
// nothing.
enum FamilyHeaderStaticsIndex : int
{
  FAMILY_STATICS_SHADING_AND_NOISE_IDS,
  FAMILY_STATICS_LIGHT_AND_POSTEFFECT_IDS,
  FAMILY_STATICS_ILLUMINATION_AND_STEREO_IDS,
  FAMILY_STATICS_UNSET_VALUES,
};
namespace {
template <int Index> struct FamilyHeaderStatics
{
  static void Start(SourceFileRecord&) {}
};
} // namespace

// Runs `function` at unload, after the host's release callbacks; last registered first.
void RegisterAtExit(void (*function)());

// The file name part of `path`: after the last "/", or when there is none after the last "\".
const char* FileNameOfPath(const char* path);

// This binary's export record.
ExportRecord& ThisModuleExport();

// Resolves a declaration or initialises a definition through the hook in word 5 of the export
// record. Reports "Assertion failed: g_yarbo.GetInitializer()" and gives false while the host
// has stored none.
Bool CallInitializer(RecordHead& record);

} // namespace yarbo
