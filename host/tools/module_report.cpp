#include "host/tools/module_report.h"

#include "host/loader/record_walk.h"
#include "host/registry/registries.h"
#include "yarbo/primary_datatypes.h"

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
    // The data-type registry's values are data types: their type names are shown too.
    const Bool dataTypes = element && element->_id == kDataTypeTypeId;
    for (Int e = 0; e < count; ++e)
    {
      const RegistryEntryView entry = GetEntryAt(registry, e);
      const DataType type = dataTypes ? *static_cast<const DataType*>(entry._value) : nullptr;
      if (type && type->_typeName)
        std::fprintf(out, "  entry %.*s type %s\n", Length(entry._id), Chars(entry._id), type->_typeName);
      else
        std::fprintf(out, "  entry %.*s\n", Length(entry._id), Chars(entry._id));
    }
  }
}

} // namespace yarbo::host
