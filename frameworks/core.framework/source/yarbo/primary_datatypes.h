// Identifiers of the host's own data types, which `DataTypeLibInterface::PrivateGetPrimaryDataTypeType`
// finds and which the host enters into "net.yarbo.registry.datatypes" at start.
#pragma once

#include "yarbo/id.h"

namespace yarbo {

// A strong reference to a constant host class object (one pointer; copies add a reference).
inline constexpr Id kClassReferenceTypeId = MakeId("net.yarbo.datatype.classreference");
// A pointer to a `ComponentDefinition`, trivially copyable: the values of component registries.
inline constexpr Id kComponentDescriptorTypeId = MakeId("net.yarbo.datatype.componentdescriptor");
// A `DataType` (a reference to a data-type record): the values of "net.yarbo.registry.datatypes".
inline constexpr Id kDataTypeTypeId = MakeId("net.yarbo.datatype.datatype");
// An `Id`; a copy of an identifier that owns its characters holds a reference to them.
inline constexpr Id kIdTypeId = MakeId("net.yarbo.datatype.id");

// A `CString` reference; copies share the text.
inline constexpr Id kCStringTypeId = MakeId("net.yarbo.datatype.cstring");

inline constexpr Id kInt32TypeId = MakeId("int32");
inline constexpr Id kUInt32TypeId = MakeId("uint32");
inline constexpr Id kInt64TypeId = MakeId("int64");
inline constexpr Id kUInt64TypeId = MakeId("uint64");
inline constexpr Id kFloat32TypeId = MakeId("float32");
inline constexpr Id kFloat64TypeId = MakeId("float64");
inline constexpr Id kBoolTypeId = MakeId("bool");
// Signed and unsigned 8-bit values.
inline constexpr Id kCharTypeId = MakeId("char");
inline constexpr Id kUCharTypeId = MakeId("uchar");

} // namespace yarbo
