// The shared checker of the module's data types: takes a type, found by identifier in the
// loaded module's "net.yarbo.registry.datatypes", through its data-type record, as one table
// row of expectations:
//
//   const ValueTypeCase kCases[] = {{"KaleidonSpecification", "net.yarbo.kaleidon.kaleidonspecification", ...}};
//   YARBO_VALUE_TYPE_CHECKS(SpecificationTypes, kCases)
//
// gives, per row: the record; construct and destruct of arrays (strides, counts of 0 or less,
// null positions); copies; moves (both directions of an overlapping `MoveFrom`, the same
// position); equality and hash agreement; the heap forms (new, clone, copy, references);
// replace, move and delete of heap values that more than one location holds; `ToString`;
// `DescribeIO` through the recording describer, and its stop at each refusal; and an
// allocation sweep of every allocating operation (the result the type gives, nothing leaked,
// the source intact, a destination left as it was).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yarbo/datatype.h"

namespace yarbo::testing {

struct DescribedMember
{
  const char* _name;
  const char* _type; // the identifier of the member's host type ("" for none)
  UInt32 _flags;
  Int _offset = -1; // the member's position, when the row fixes it; else positions must rise
};

// What `IsEqual` and `IsEqualHeapValue` of a type compare.
enum class Equality
{
  Unsupported, // "Stop" and false; both hashes zero
  Values,      // the type's own equality and hash
  Identity,    // equal to itself only (locations: the same pointer); both hashes zero
  Always,      // every value equals every other; both hashes zero
};

struct ValueTypeCase
{
  const char* _name; // the test's name
  const char* _id;
  const char* _typeName;
  Int _size;
  Int _alignment;
  UInt _valueKind;
  // Writes sample `sample` (0 to 3; samples differ in what a copy copies, and, for a type with
  // equality, are unequal) into a constructed value through its members; sample 3 allocates
  // wherever the type can.
  void (*_makeSample)(void* value, Int sample);
  // Adds a failure unless `value` is the default value.
  void (*_expectDefault)(const void* value);
  // Adds a failure unless `copy` holds what a copy of `source` holds.
  void (*_expectCopied)(const void* copy, const void* source);
  Equality _equality;
  Bool _copiesAllocate; // copying sample 3 allocates (the sweep expects out-of-memory errors)
  // The text of `value`; null: the value's address in hexadecimal.
  std::string (*_expectedText)(const void* value);
  std::vector<DescribedMember> _described;
  const char* _describeError; // the error class `DescribeIO` gives instead, or null
};

inline void PrintTo(const ValueTypeCase& row, std::ostream* out)
{
  *out << row._name;
}

// Each check of one row; the macro below runs them.
void CheckRecord(DataType type, const ValueTypeCase& row);
void CheckArrays(DataType type, const ValueTypeCase& row);
void CheckCopies(DataType type, const ValueTypeCase& row);
void CheckMoves(DataType type, const ValueTypeCase& row);
void CheckEqualityAndHash(DataType type, const ValueTypeCase& row);
void CheckHeapValues(DataType type, const ValueTypeCase& row);
// Needs only `_makeSample` and `_expectCopied` of the row, so it takes the host's types too.
void CheckHeapValueOwners(DataType type, const ValueTypeCase& row);
void CheckText(DataType type, const ValueTypeCase& row);
void CheckDescription(DataType type, const ValueTypeCase& row);
void CheckAllocationFailures(DataType type, const ValueTypeCase& row);

// The type `id` that the loaded module registered, or null (with a failure).
DataType FindRegisteredType(const char* id);

// Value storage of a type: `count` values `stride` bytes apart, aligned for any type.
class ValueStorage
{
public:
  ValueStorage(DataType type, Int count, Int stride = 0);
  void* At(Int i) { return _bytes.data() + i * _stride; }
  Int Stride() const { return _stride; }
  void Construct() { _type->_operations._construct(_type, At(0), _stride, _count); }
  void Destruct() { _type->_operations._destruct(_type, At(0), _stride, _count); }

private:
  DataType _type;
  Int _count;
  Int _stride;
  std::vector<UChar> _bytes;
};

} // namespace yarbo::testing

#define YARBO_VALUE_TYPE_CHECK(Suite, Check)                                                                           \
  TEST_P(Suite, Check)                                                                                                 \
  {                                                                                                                    \
    YARBO_LOAD_TEST_MODULE(module);                                                                                    \
    const ::yarbo::DataType type = ::yarbo::testing::FindRegisteredType(GetParam()._id);                               \
    ASSERT_NE(type, nullptr);                                                                                          \
    ::yarbo::testing::Check(type, GetParam());                                                                         \
  }

// The checks as tests of `Suite` over the rows `cases`; needs tests/module_frame/module_under_test.h.
#define YARBO_VALUE_TYPE_CHECKS(Suite, cases)                                                                          \
  class Suite : public ::testing::TestWithParam<::yarbo::testing::ValueTypeCase>                                       \
  {                                                                                                                    \
  };                                                                                                                   \
  YARBO_VALUE_TYPE_CHECK(Suite, CheckRecord)                                                                           \
  YARBO_VALUE_TYPE_CHECK(Suite, CheckArrays)                                                                           \
  YARBO_VALUE_TYPE_CHECK(Suite, CheckCopies)                                                                           \
  YARBO_VALUE_TYPE_CHECK(Suite, CheckMoves)                                                                            \
  YARBO_VALUE_TYPE_CHECK(Suite, CheckEqualityAndHash)                                                                  \
  YARBO_VALUE_TYPE_CHECK(Suite, CheckHeapValues)                                                                       \
  YARBO_VALUE_TYPE_CHECK(Suite, CheckHeapValueOwners)                                                                  \
  YARBO_VALUE_TYPE_CHECK(Suite, CheckText)                                                                             \
  YARBO_VALUE_TYPE_CHECK(Suite, CheckDescription)                                                                      \
  YARBO_VALUE_TYPE_CHECK(Suite, CheckAllocationFailures)                                                               \
  INSTANTIATE_TEST_SUITE_P(Types, Suite, ::testing::ValuesIn(cases),                                                   \
                           [](const auto& info) { return std::string(info.param._name); });
