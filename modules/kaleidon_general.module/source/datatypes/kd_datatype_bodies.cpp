/*
 * Shared bodies for the data-type operation tables: the unsupported comparisons report a stop and
 * still return a fixed result, while the pointer helpers work on the location and never look
 * inside the value.
 */
#include "kd_datatype_bodies.h"

#include <cstdint>

#include "yarbo/diagnostics.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/text_interface.h"

namespace yarbo {

Int32 CompareUnsupported(DataType, const void*, const void*)
{
  ReportStop(kCompareLocation);
  return -2;
}

void AddHeapValueReference(DataType, const void* value)
{
  AddReference(value);
}

void TakeHeldPointer(DataType type, void** destination, void** source)
{
  // Without this exit a location passed twice would have its reference released and then be set to
  // null, losing the value it should keep.
  if (destination == source)
    return;
  if (*destination)
    type->_operations._deleteHeapValue(type, destination);
  *destination = *source;
  *source = nullptr;
}

void* GetHeldPointer(DataType, void* const* location)
{
  return *location;
}

String* ToStringAsAddress(String* result, DataType, const void* value, const void*)
{
  *result = value ? StringConversionInterface::HexToStringWithOptions(reinterpret_cast<std::uintptr_t>(value), 1, 1, 0)
                  : ConstString("nullptr");
  return result;
}

Bool IsEqualUnsupported(DataType, const void*, const void*, Int32)
{
  ReportStop(kEqualityLocation);
  return false;
}

Bool IsEqualHeapValueUnsupported(DataType, void* const*, void* const*)
{
  ReportStop(kEqualityLocation);
  return false;
}

void EmptyFunction(DataType, void*, Int, Int) {}

} // namespace yarbo
