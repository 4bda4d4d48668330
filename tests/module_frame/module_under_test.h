// The build's module, loaded and activated for one test, and ways to find its records.
//
//   YARBO_LOAD_TEST_MODULE(module);
//   const ModuleRecord* kaleidon = module.FindRecord("net.yarbo.kaleidon.framework");
//
// In a sanitizer build the loader keeps the module mapped after its unload, its statics
// released, so one process loads it once: ctest runs every test in a process of its own, and a
// test binary run as a whole skips the module tests after the first.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/errors/errors.h"
#include "host/loader/loader.h"
#include "host/loader/record_walk.h"

namespace yarbo::testing {

inline std::string_view View(const Id& id)
{
  return id.GetView();
}

inline std::string ErrorText(const Error& error)
{
  std::string storage;
  return std::string(host::ErrorMessageView(error, storage));
}

class ModuleUnderTest
{
public:
  explicit ModuleUnderTest(const host::LoadOptions& options = {})
  {
    LoadedBefore() = true;
    Result<host::LoadedModule*> loaded = host::LoadModule(YARBO_TEST_MODULE, options);
    if (loaded.IsOk())
      _module = loaded.GetValue();
    else
      ADD_FAILURE() << "the module does not load: " << ErrorText(loaded.GetError());
  }
  ~ModuleUnderTest() { Unload(); }
  ModuleUnderTest(const ModuleUnderTest&) = delete;
  ModuleUnderTest& operator=(const ModuleUnderTest&) = delete;

  Bool IsLoaded() const { return _module != nullptr; }

  static Bool CannotLoadAgain()
  {
#ifdef YARBO_SANITIZED
    return LoadedBefore();
#else
    return false;
#endif
  }
  host::LoadedModule& Module() const
  {
    return *_module;
  }
  ExportRecord& Export() const
  {
    return host::GetExportRecord(*_module);
  }
  const BinaryGlueRecord& Glue() const
  {
    return host::GetBinaryGlue(*_module);
  }

  void Unload()
  {
    host::UnloadModule(_module);
    _module = nullptr;
  }

  // The module or framework record `id` of the chain, or null.
  ModuleRecord* FindRecord(std::string_view id) const
  {
    for (ModuleRecord* record : host::ChainFromHead(Export()))
      if (View(record->_id) == id)
        return record;
    return nullptr;
  }

  // The `occurrence`-th source file named `name` (in link order) of record `recordId`, or null.
  SourceFileRecord* FindFile(std::string_view recordId, std::string_view name, int occurrence = 0) const
  {
    ModuleRecord* record = FindRecord(recordId);
    if (!record)
      return nullptr;
    for (SourceFileRecord* file : host::SourceFilesInLinkOrder(*record))
      if (View(file->_id) == name && occurrence-- == 0)
        return file;
    return nullptr;
  }

  // The declarations of kind `kind` of record `recordId`, in order of declaration.
  std::vector<RecordHead*> Declarations(std::string_view recordId, UInt32 kind) const
  {
    std::vector<RecordHead*> found;
    if (ModuleRecord* record = FindRecord(recordId))
      for (RecordHead* declaration : host::DeclarationsInOrder(*record))
        if (declaration->_kind == kind)
          found.push_back(declaration);
    return found;
  }

  // The definitions of kind `kind` of `file`, in order of definition.
  static std::vector<RecordHead*> Definitions(const SourceFileRecord& file, UInt32 kind)
  {
    std::vector<RecordHead*> found;
    for (RecordHead* definition : host::DefinitionsOf(file))
      if (definition->_kind == kind)
        found.push_back(definition);
    return found;
  }

private:
  static Bool& LoadedBefore()
  {
    static Bool loaded = false;
    return loaded;
  }

  host::LoadedModule* _module = nullptr;
};

#define YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN()                                                                       \
  do                                                                                                                   \
  {                                                                                                                    \
    if (::yarbo::testing::ModuleUnderTest::CannotLoadAgain())                                                          \
      GTEST_SKIP() << "this process loaded the module before; run the test alone (ctest does)";                        \
  } while (false)

// Loads the module as `name` for the rest of the test (with optional `host::LoadOptions`).
#define YARBO_LOAD_TEST_MODULE(name, ...)                                                                              \
  YARBO_SKIP_IF_MODULE_CANNOT_LOAD_AGAIN();                                                                            \
  ::yarbo::testing::ModuleUnderTest name{__VA_ARGS__};                                                                 \
  ASSERT_TRUE(name.IsLoaded())

inline constexpr const char* kModuleId = "net.yarbo.kaleidon_general";
inline constexpr const char* kKaleidonId = "net.yarbo.kaleidon.framework";
inline constexpr const char* kPrivateId = "net.yarbo.private_kaleidon_general.framework";
inline constexpr const char* kCoreId = "net.yarbo.core.framework";

} // namespace yarbo::testing
