// The program-factory value types' descriptions, the array tables behind the views of the
// parameter-handles cache, and the lazily created data types that the descriptions name.
#include "yarbo/kd_programfactory.h"

#include <cstddef>

#include "yarbo/at_exit.h"
#include "yarbo/data_serialize.h"
#include "yarbo/kd_private_framework.h"
#include "yarbo/lazy_datatype.h"
#include "yarbo/primary_declarations.h"
#include "yarbo/record_statics.h"

// Tells the host how the program-factory structs are laid out, so that it can handle them member
// by member. A describing function builds a local table of names, type getters and offsets, and
// one shared loop passes each row to the host. Array members also carry a view function, which
// pairs the member's address with an operation table filled while this file's statics are
// initialized. Data types are fetched through getters when a description or an array operation
// needs them. The entry type is kept in a holder, whose references are given back at exit.
YARBO_SOURCE_FILE_RECORD(yarbo::g_privateKaleidonGeneralFramework, __FILE__, 0)

namespace yarbo {
namespace {

const DataTypeRecord* CreateCStringType()
{
  return DataTypeLibInterface::GetCStringType();
}
// A `_format` member is thus described as a reference to an object with this interface, unlike the
// plain numbers beside it.
const DataTypeRecord* CreatePixelFormatType()
{
  return DataTypeLibInterface::GetReferenceType(kPixelFormatInterfaceId);
}

} // namespace

YARBO_LAZY_DATATYPE_HOLDER(GetCStringDataType, g_privateKaleidonGeneralFramework, CreateCStringType)
YARBO_LAZY_DATATYPE_HOLDER(GetPixelFormatDataType, g_privateKaleidonGeneralFramework, CreatePixelFormatType)

namespace {

using CacheEntry = ProgramFactoryParameterHandlesBinaryCacheParameterData;

// ---- The element type of a cache's entries ------------------------------------------------
// Obtained once from the host through the private framework's declaration of the entry type;
// the holder's two types are released at unload.
NamedTupleHolder s_entryTypeHolder;
Bool s_entryTypeHolderCleared;

void ReleaseEntryTypeHolder()
{
  // Each slot is nulled before its release, so a second pass finds nothing left to release. Empty
  // slots, such as the second one that CreateEntryType leaves null, are skipped.
  for (DataType& type : s_entryTypeHolder._types)
    if (DataType held = std::exchange(type, nullptr))
      DataTypeLibInterface::ReleaseDataType(held);
  s_entryTypeHolder._state = 0;
}

const Bool s_entryTypeHolderSetUp = [] {
  // The flag makes the reset happen once. Another reset would drop types the holder already owns
  // without releasing them, and would register the exit handler again.
  if (!s_entryTypeHolderCleared)
  {
    s_entryTypeHolderCleared = true;
    s_entryTypeHolder = NamedTupleHolder{};
    RegisterAtExit(ReleaseEntryTypeHolder);
  }
  return true;
}();

DataType GetDeclaredEntryType()
{
  return GetDeclaredDataType(g_ProgramFactoryParameterHandlesBinaryCacheParameterDataDeclaration);
}

Result<void> CreateEntryType(DataType* pair)
{
  // Without a pair to fill there is nothing to do, and this counts as success.
  if (!pair)
    return Ok();
  pair[0] = GetDeclaredEntryType();
  // The holder releases what it stores, so it must own a reference of its own; the one added here
  // balances the release in ReleaseEntryTypeHolder.
  AddReference(pair[0]); // a static record is permanent: this leaves it as it is
  pair[1] = nullptr;
  return Ok();
}

DataType GetEntryElementType()
{
  // A completed holder answers directly; otherwise the host is asked to fill it through
  // CreateEntryType.
  if (s_entryTypeHolder._state != kNamedTupleComplete)
    (void)DataTypeLibInterface::PrivateGetNamedTupleMembers(ThisModuleExport(), s_entryTypeHolder, CreateEntryType);
  return s_entryTypeHolder._types[0];
}

DataType GetByteElementType()
{
  return GetDeclaredDataType(g_UCharDataTypeDeclaration);
}

// ---- The array tables, filled once at start -------------------------------------------------
ArrayInterface s_bytesInterface;
ArrayInterface s_entriesInterface;
Bool s_arrayInterfacesFilled;

const Bool s_arrayInterfacesSetUp = [] {
  if (!s_arrayInterfacesFilled)
  {
    s_arrayInterfacesFilled = true;
    // MakeInterface receives the getter itself and not a type, so this initializer does not fetch
    // the type here.
    s_bytesInterface = GrowableArrayOperations<ByteElementTraits>::MakeInterface(GetByteElementType);
    s_entriesInterface = GrowableArrayOperations<ParameterDataElementTraits>::MakeInterface(GetEntryElementType);
  }
  return true;
}();

// The view only points at the member and the shared table. It copies no bytes, so it must not
// outlive the struct that holds the member. A null `out` is ignored.
void ViewBytes(const void* member, ArrayView* out)
{
  if (out)
    *out = ArrayView{&s_bytesInterface, member};
}

void ViewEntries(const void* member, ArrayView* out)
{
  if (out)
    *out = ArrayView{&s_entriesInterface, member};
}

// ---- Descriptions ------------------------------------------------------------------------
// A described member: its name, a getter of its data type, its position, and for an array its
// view (flags `DESCRIBE_FLAG_ARRAY`).
struct Member
{
  const char* _name;
  // A function and not a value, because the types are known only at run time; Describe calls it
  // anew for each row.
  DataType (*_type)();
  std::size_t _offset;
  ArrayViewProvider _view = nullptr;
};

DataType UInt32Type()
{
  return GetDeclaredDataType(g_UInt32DataTypeDeclaration);
}
DataType Int64Type()
{
  return GetDeclaredDataType(g_Int64DataTypeDeclaration);
}
DataType CStringType()
{
  return GetCStringDataType()._type;
}
DataType PixelFormatType()
{
  return GetPixelFormatDataType()._type;
}

template <std::size_t N> Result<void> Describe(void* describer, const Member (&members)[N])
{
  // The view alone decides the flag: `data` with ViewBytes goes out as DESCRIBE_FLAG_ARRAY, while
  // `shaderIndex` without one goes out with 0. Rows before a failing one have already reached the
  // host when the error is returned.
  for (const Member& member : members)
    if (Result<void> r = DataSerializeInterface::DescribeElement(
          describer, member._name, member._type(), static_cast<Int>(member._offset), member._view,
          member._view ? DESCRIBE_FLAG_ARRAY : 0, nullptr, nullptr);
        !r.IsOk())
      return r;
  return Ok();
}

} // namespace

Result<void> DescribeProgramFactoryUniformGlobal(void* describer)
{
  using T = ProgramFactoryUniformGlobal;
  const Member members[] = {
    {"_stage", UInt32Type, offsetof(T, _stage)},
    {"_type", UInt32Type, offsetof(T, _type)},
    {"_shaderIndex", Int64Type, offsetof(T, _shaderIndex)},
    {"_name", CStringType, offsetof(T, _name)},
    {"_arrayElementSize", Int64Type, offsetof(T, _arrayElementSize)},
  };
  return Describe(describer, members);
}

// The texture global's own members come first, then its base's in the base's order.
Result<void> DescribeProgramFactoryTextureGlobal(void* describer)
{
  using T = ProgramFactoryTextureGlobal;
  using Base = ProgramFactoryUniformGlobal;
  // The base of a single non-virtual inheritance lies at the start of the derived value.
  constexpr std::size_t kOwn = sizeof(Base);
  // Base and derived struct both have data members, so `offsetof` on the derived type is not
  // guaranteed by the standard. The offsets are computed instead, and this check proves that
  // exactly two UInt32 follow the base: `_textureType` at kOwn and `_flags` at kOwn + 4. A new
  // member or padding stops the build here.
  static_assert(sizeof(T) == kOwn + 2 * sizeof(UInt32));
  const Member members[] = {
    {"_textureType", UInt32Type, kOwn},
    {"_flags", UInt32Type, kOwn + sizeof(UInt32)},
    {"_stage", UInt32Type, offsetof(Base, _stage)},
    {"_type", UInt32Type, offsetof(Base, _type)},
    {"_shaderIndex", Int64Type, offsetof(Base, _shaderIndex)},
    {"_name", CStringType, offsetof(Base, _name)},
    {"_arrayElementSize", Int64Type, offsetof(Base, _arrayElementSize)},
  };
  return Describe(describer, members);
}

Result<void> DescribeProgramFactoryBufferGlobal(void* describer)
{
  using T = ProgramFactoryBufferGlobal;
  // `_type` is a text here, whereas the uniform global's `_type` is a UInt32, so rows cannot be
  // copied between the two tables unchecked.
  const Member members[] = {
    {"_stage", UInt32Type, offsetof(T, _stage)},
    {"_bufferType", UInt32Type, offsetof(T, _bufferType)},
    {"_type", CStringType, offsetof(T, _type)},
    {"_arrayElementCount", Int64Type, offsetof(T, _arrayElementCount)},
    {"_shaderIndex", Int64Type, offsetof(T, _shaderIndex)},
    {"_name", CStringType, offsetof(T, _name)},
  };
  return Describe(describer, members);
}

Result<void> DescribeProgramFactoryImageBufferGlobal(void* describer)
{
  using T = ProgramFactoryImageBufferGlobal;
  const Member members[] = {
    {"_stage", UInt32Type, offsetof(T, _stage)},        {"_imageType", UInt32Type, offsetof(T, _imageType)},
    {"_format", PixelFormatType, offsetof(T, _format)}, {"_shaderIndex", Int64Type, offsetof(T, _shaderIndex)},
    {"_name", CStringType, offsetof(T, _name)},         {"_accessMode", UInt32Type, offsetof(T, _accessMode)},
  };
  return Describe(describer, members);
}

Result<void> DescribeProgramFactoryAttributeInfo(void* describer)
{
  using T = ProgramFactoryAttributeInfo;
  // `_dataType` is described as a plain number; it is not a DataType reference.
  const Member members[] = {
    {"_name", CStringType, offsetof(T, _name)},
    {"_dataType", UInt32Type, offsetof(T, _dataType)},
    {"_numComponents", Int64Type, offsetof(T, _numComponents)},
  };
  return Describe(describer, members);
}

Result<void> DescribeProgramFactoryParameterHandlesBinaryCacheParameterData(void* describer)
{
  // For an array member the type getter names the element, here one byte, and the view supplies
  // the array around it.
  const Member members[] = {
    {"shaderIndex", Int64Type, offsetof(CacheEntry, shaderIndex)},
    {"data", GetByteElementType, offsetof(CacheEntry, data), ViewBytes},
  };
  return Describe(describer, members);
}

Result<void> DescribeProgramFactoryParameterHandlesBinaryCache(void* describer)
{
  // The element type comes straight from the declaration here, while the table behind ViewEntries
  // gets it through the holder.
  const Member members[] = {
    {"_map", GetDeclaredEntryType, offsetof(ProgramFactoryParameterHandlesBinaryCache, _map), ViewEntries},
  };
  return Describe(describer, members);
}

// Returns the same table that ViewBytes hands out, usable once this file's statics have been
// initialized.
const ArrayInterface& GetParameterDataBytesInterface()
{
  return s_bytesInterface;
}

const ArrayInterface& GetParameterDataArrayInterface()
{
  return s_entriesInterface;
}

} // namespace yarbo
