/*
 * Forwards description calls to the callback of the describer they name, and supplies function
 * tables through which two kinds of byte array are read as a count, a data pointer and an element
 * type. Clients reach both through `kDataSerializeTable`.
 */
#include "host/registry/data_serialize.h"

#include "host/registry/datatypes.h"
#include "yarbo/basearray.h"
#include "yarbo/buffered_byte_array.h"
#include "yarbo/primary_datatypes.h"
#include "yarbo/system_interface.h"

namespace yarbo::host {
namespace {

DataType ByteType()
{
  return PrivateGetPrimaryDataTypeType(kUCharTypeId);
}

// The functions cast the untyped pointer without a check, so the object must be a
// `BaseArray<UChar>`; the other layout needs the other table. `ByteType` is called when asked for,
// not at static initialization.
const ArrayInterface kBaseArrayOfBytes = {
  [](const void* array) { return static_cast<const BaseArray<UChar>*>(array)->GetCount(); },
  [](const void* array) -> const void* { return static_cast<const BaseArray<UChar>*>(array)->GetData(); },
  ByteType,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};

const ArrayInterface kBufferedArrayOfBytes = {
  [](const void* array) { return static_cast<const BufferedByteArray*>(array)->_count; },
  [](const void* array) -> const void* { return static_cast<const BufferedByteArray*>(array)->_data; },
  ByteType,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};

} // namespace

// `describer` must point to a `Describer`. The callback's result is passed on unchanged.
Result<void> DescribeElement(void* describer, const char* name, DataType type, Int offset, ArrayViewProvider view,
                             UInt32 flags, const void* extra1, const void* extra2)
{
  if (!describer || !name)
    return MakeError(HostError::NullPtr, YARBO_HERE);
  auto& target = *static_cast<Describer*>(describer);
  return target._describeElement(target, DescribedElement{name, type, offset, view, flags, extra1, extra2});
}

// The return after the switch serves values outside the enumeration, which get null.
const ArrayInterface* GetArrayInterface(ArrayLayout layout)
{
  switch (layout)
  {
  case ArrayLayout::BaseArrayOfBytes:
    return &kBaseArrayOfBytes;
  case ArrayLayout::BufferedArrayOfBytes:
    return &kBufferedArrayOfBytes;
  }
  return nullptr;
}

const DataSerializeInterfaceTable kDataSerializeTable = {DescribeElement, GetArrayInterface};

} // namespace yarbo::host
