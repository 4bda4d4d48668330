#include "host/tools/module_report.h"

#include "host/loader/record_walk.h"
#include "host/objects/interfaces.h"
#include "host/registry/registries.h"
#include "yarbo/definitions.h"

namespace yarbo::host {
namespace {

int Length(const Id& id)
{
  return static_cast<int>(id.GetLength());
}

const char* Chars(const Id& id)
{
  return id._chars ? id._chars : "";
}

} // namespace

void PrintChain(std::FILE* out, const ExportRecord& exported)
{
  for (const ModuleRecord* module : ChainFromHead(exported))
  {
    std::fprintf(out, "record %.*s flags %u\n", Length(module->_id), Chars(module->_id), module->_flags);
    for (Int i = 0; i < module->_dependencyCount; ++i)
      std::fprintf(out, "  dependency %.*s\n", Length(module->_dependencies[i]), Chars(module->_dependencies[i]));
    for (const SourceFileRecord* file : SourceFilesInLinkOrder(*module))
      std::fprintf(out, "  source %.*s flags %u\n", Length(file->_id), Chars(file->_id), file->_flags);
  }
}

void PrintInterfaces(std::FILE* out, const ExportRecord& exported)
{
  const std::vector<RecordHead*> definitions = AllDefinitions(exported);
  for (const ModuleRecord* module : ChainFromHead(exported))
    for (const RecordHead* record : DeclarationsInOrder(*module))
    {
      if (record->_kind != RECORD_INTERFACE)
        continue;
      const auto& declaration = *static_cast<const InterfaceDeclaration*>(record);
      const char* reference = "none";
      for (const RecordHead* definition : definitions)
        if ((definition->_flags & RECORD_FLAG_REFERENCE_TYPE) &&
            static_cast<const ReferenceTypeDefinition*>(definition)->_declaration == &declaration)
          reference = static_cast<const ReferenceTypeDefinition*>(definition)->_referenceClassName;
      std::fprintf(out, "interface %.*s methods %lld reference %s\n", Length(declaration._id), Chars(declaration._id),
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
    const Id elementId = element ? element->_id : MakeId("none");
    const Int count = GetEntryCount(registry);
    std::fprintf(out, "registry %.*s element %.*s entries %lld\n", Length(id), Chars(id), Length(elementId),
                 Chars(elementId), static_cast<long long>(count));
    for (Int e = 0; e < count; ++e)
    {
      const RegistryEntryView entry = GetEntryAt(registry, e);
      std::fprintf(out, "  entry %.*s\n", Length(entry._id), Chars(entry._id));
    }
  }
}

} // namespace yarbo::host
