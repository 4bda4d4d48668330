/*
 * Prints what an export record and the host's registries contain, as indented lines of text.
 * `PrintChain` and `PrintInterfaces` both walk the module records reached from the export record,
 * while `PrintRegistries` takes no record and reads the host's registries. Identifiers pass
 * through `Text`, so odd bytes in them cannot break the line format.
 */
#include "host/tools/module_report.h"

#include "host/loader/record_walk.h"
#include "host/objects/interfaces.h"
#include "host/registry/registries.h"
#include "host/tools/command_line.h"
#include "yarbo/definitions.h"
#include "yarbo/primary_datatypes.h"

namespace yarbo::host {
namespace {

// The identifier's text, each byte that is not printable as an escape.
std::string Text(const Id& id)
{
  return Printable(id.GetView());
}

} // namespace

void PrintChain(std::FILE* out, const ExportRecord& exported)
{
  for (const ModuleRecord* module : ChainFromHead(exported))
  {
    std::fprintf(out, "record %s flags %u\n", Text(module->_id).c_str(), module->_flags);
    for (Int i = 0; i < module->_dependencyCount; ++i)
      std::fprintf(out, "  dependency %s\n", Text(module->_dependencies[i]).c_str());
    for (const SourceFileRecord* file : SourceFilesInLinkOrder(*module))
      std::fprintf(out, "  source %s flags %u\n", Text(file->_id).c_str(), file->_flags);
  }
}

void PrintInterfaces(std::FILE* out, const ExportRecord& exported)
{
  // Gathered over the whole chain before the walk, so that an interface also finds a reference
  // type defined in another module's record.
  const std::vector<RecordHead*> definitions = AllDefinitions(exported);
  for (const ModuleRecord* module : ChainFromHead(exported))
    for (const RecordHead* record : DeclarationsInOrder(*module))
    {
      // The kind decides what a record may be cast to, so this test has to stay ahead of the cast
      // below.
      if (record->_kind != RECORD_INTERFACE)
        continue;
      // Bound by reference and not copied, because the search below compares this address with
      // each definition's `_declaration`; the address of a copy would match none.
      const auto& declaration = *static_cast<const InterfaceDeclaration*>(record);
      const char* reference = "none";
      // The loop does not stop at a match: if two definitions point at the same declaration, the
      // later one's class name is printed.
      for (const RecordHead* definition : definitions)
        if ((definition->_flags & RECORD_FLAG_REFERENCE_TYPE) &&
            static_cast<const ReferenceTypeDefinition*>(definition)->_declaration == &declaration)
          reference = static_cast<const ReferenceTypeDefinition*>(definition)->_referenceClassName;
      std::fprintf(out, "interface %s methods %lld reference %s\n", Text(declaration._id).c_str(),
                   static_cast<long long>(GetInterfaceSlotCount(declaration)), reference);
    }
}

void PrintRegistries(std::FILE* out)
{
  for (Int r = 0; r < GetRegistryCount(); ++r)
  {
    const Registry* registry = GetRegistryAt(r);
    const Id id = GetRegistryId(registry);
    const DataType element = GetRegistryElementType(registry);
    // A registry may have no element type; "none" then stands in its place in the line.
    const Id elementId = element ? element->_id : MakeId("none");
    const Int count = GetEntryCount(registry);
    std::fprintf(out, "registry %s element %s entries %lld\n", Text(id).c_str(), Text(elementId).c_str(),
                 static_cast<long long>(count));
    // The data-type registry's values are data types: their type names and sizes are shown too.
    const Bool dataTypes = element && element->_id == kDataTypeTypeId;
    for (Int e = 0; e < count; ++e)
    {
      const RegistryEntryView entry = GetEntryAt(registry, e);
      // `_value` points at the stored element, and a `DataType` is itself a pointer, hence the one
      // dereference. For other registries `type` stays null and the entry is printed by its
      // identifier alone.
      const DataType type = dataTypes ? *static_cast<const DataType*>(entry._value) : nullptr;
      if (type && type->_typeName)
        std::fprintf(out, "  entry %s type %s size %lld\n", Text(entry._id).c_str(), type->_typeName,
                     static_cast<long long>(type->_size));
      else
        std::fprintf(out, "  entry %s\n", Text(entry._id).c_str());
    }
  }
}

} // namespace yarbo::host
