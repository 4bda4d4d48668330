// What the specification types do beyond the shared checks: the byte array's growth, what
// copies leave and moves carry, the transient map, equality by bytes alone, the text, and the
// hash on both CRC-32C paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "datatypes/kd_crc32c.h"
#include "host/machine/machine_info.h"
#include "host/memory/allocator.h"
#include "host/text/text.h"
#include "tests/datatypes/crc32c_reference.h"
#include "tests/datatypes/specification_values.h"
#include "tests/module_frame/module_under_test.h"
#include "tests/support/value_type_checker.h"

namespace yarbo::testing {
namespace {

// Exercises the two specification types through the operation tables of their registered records,
// so the module's own construct, copy, move, hash and text functions run and not C++ copies. Value
// ties a value's lifetime to those tables, and Copy() and Move() wrap single-element calls on it.
// Growth and ownership are checked by comparing block addresses, capacities and the host's count
// of live blocks. The hash tests run one shared check twice, with the host's SSE4.2 answer forced
// each way before the module loads.
constexpr const char* kSpecificationId = "net.yarbo.kaleidon.kaleidonspecification";
// The type used where transient members matter: the map, the offsets and the program factory
// value.
constexpr const char* kProgramFactoryId = "net.yarbo.kaleidon.kaleidonprogramfactoryspecification";

// One value of a registered type, constructed and destructed through its record.
template <typename T> class Value
{
public:
  // The operations take an index and a count, here element 0 and one element. The destructor calls
  // through the type's record too, so a Value must be declared after the module in its scope,
  // which makes it end before the module does.
  explicit Value(DataType type) : _type(type) { _type->_operations._construct(_type, &_value, 0, 1); }
  ~Value() { _type->_operations._destruct(_type, &_value, 0, 1); }
  T* operator->() { return &_value; }
  T& operator*() { return _value; }

private:
  DataType _type;
  T _value;
};

// The destination must already be constructed, because a copy reuses the storage it has. Failure
// comes back through the result, which the operation fills in by pointer.
Result<void> Copy(DataType type, void* destination, const void* source)
{
  Result<void> result;
  type->_operations._copyFrom(&result, type, destination, 0, source, 0, 1);
  return result;
}

// Unlike a copy, a move has no result to report failure through.
void Move(DataType type, void* destination, void* source)
{
  type->_operations._moveFrom(type, destination, 0, source, 0, 1);
}

// Two nodes in bucket 1 and one in bucket 3 of a table of four, as the host's map makes them.
void FillTransientMap(TransientHashMap& map)
{
  // The mask is the number of buckets less one, so 3 stands for a table of four.
  map._mask = 3;
  map._table = static_cast<TransientHashMap::Node**>(SystemInterface::Alloc(4 * sizeof(void*), YARBO_HERE));
  map._usedBuckets = static_cast<TransientHashMap::Node***>(SystemInterface::Alloc(2 * sizeof(void*), YARBO_HERE));
  const auto node = [](TransientHashMap::Node* next) {
    auto* n =
      static_cast<TransientHashMap::Node*>(SystemInterface::Alloc(sizeof(TransientHashMap::Node) + 8, YARBO_HERE));
    // Just the link is set; the 8 bytes allocated behind the node are left unwritten.
    n->_next = next;
    return n;
  };
  map._table[1] = node(node(nullptr));
  map._table[3] = node(nullptr);
  // Used buckets are listed by the address of their slot in the table, so the list stays valid
  // only while the table block stays where it is.
  map._usedBuckets[0] = &map._table[1];
  map._usedBuckets[1] = &map._table[3];
  // Counts buckets in use, while the count below it counts nodes: the chain of two in bucket 1 and
  // the single node in bucket 3 give 2 and 3.
  map._usedCount = 2;
  map._count = 3;
}

TEST(SpecificationTest, TheDefaultValueHashesToZero)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kSpecificationId);
  Value<KaleidonSpecification> value(type);
  ExpectSpecificationDefault(*value);
  EXPECT_EQ(type->_operations._getHashCode(type, &*value), 0u);
  // Starts at nonzero values, so an operation that wrote nothing would be noticed.
  UniqueHash unique{1, 1};
  type->_operations._getUniqueHashCode(&unique, type, &*value);
  EXPECT_EQ(unique._low, 0u);
  EXPECT_EQ(unique._high, 0u);
}

TEST(SpecificationTest, CopiesGrowTheByteArrayAsNeededAndNeverShrinkIt)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kSpecificationId);
  Value<KaleidonSpecification> destination(type), ten(type), thirty(type), five(type);
  SetBytes(*ten, CountingBytes(10, 1));
  SetBytes(*thirty, CountingBytes(30, 2));
  SetBytes(*five, CountingBytes(5, 3));

  ASSERT_TRUE(Copy(type, &*destination, &*ten).IsOk());
  EXPECT_TRUE(destination->_data.IsInline());
  // Ten bytes still fit the inline buffer, and the capacity becomes the count, 10. The 30 bytes
  // copied next do not fit and go into a block of exactly 30.
  EXPECT_EQ(destination->_data._capacity, 10);
  ASSERT_TRUE(Copy(type, &*destination, &*thirty).IsOk());
  EXPECT_FALSE(destination->_data.IsInline());
  EXPECT_EQ(destination->_data._capacity, 30);
  EXPECT_EQ(BytesOf(*destination), CountingBytes(30, 2));
  // Remembered to show that the copy of five bytes writes into the same block: the count drops to
  // 5 while the capacity remains 30.
  const UChar* block = destination->_data._data;
  ASSERT_TRUE(Copy(type, &*destination, &*five).IsOk());
  EXPECT_EQ(destination->_data._data, block);
  EXPECT_EQ(destination->_data._count, 5);
  EXPECT_EQ(destination->_data._capacity, 30);
  EXPECT_EQ(BytesOf(*destination), CountingBytes(5, 3));
}

// Inline bytes that outgrow the buffer move into a block of exactly their count; when the block
// cannot be had, the destination stays exactly as it was.
TEST(SpecificationTest, AFailedGrowthLeavesTheDestinationAsItWas)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kSpecificationId);
  Value<KaleidonSpecification> source(type);
  MakeSpecificationSample(*source, 3);
  Value<KaleidonSpecification> destination(type);
  MakeSpecificationSample(*destination, 1);
  // A plain C++ copy for comparison only. It shares the destination's pointers and is not wrapped
  // in a Value, so the module never destructs it.
  const KaleidonSpecification before = *destination;
  host::SetAllocatorFaults({1, 0, nullptr, 0});
  const Result<void> result = Copy(type, &*destination, &*source);
  // Cleared before the checks, because the second copy below needs its block.
  host::ClearAllocatorFaults();
  EXPECT_TRUE(result.GetError().Is(MakeId("net.yarbo.error.outofmemory")));
  EXPECT_EQ(std::memcmp(&before, &*destination, sizeof(before)), 0);
  // The same copy succeeds once memory is available, so the failed attempt left a destination that
  // can still be used.
  ASSERT_TRUE(Copy(type, &*destination, &*source).IsOk());
  EXPECT_EQ(destination->_data._capacity, 30);
  EXPECT_EQ(BytesOf(*destination), BytesOf(*source));
}

TEST(SpecificationTest, CopiesLeaveTheTransientMembersAndClonesStartThemAfresh)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kProgramFactoryId);
  Value<KaleidonProgramFactorySpecification> source(type), destination(type);
  MakeSpecificationSample(*source, 2);
  source->_programFactoryValue = 99;
  // Values unlike those expected from a copy of the source, so an overwritten transient member
  // shows: the program factory value must stay 7 and not become 99.
  destination->_transientValue = 5;
  destination->_transientOffsetA = 6;
  destination->_programFactoryValue = 7;
  ASSERT_TRUE(Copy(type, &*destination, &*source).IsOk());
  ExpectSpecificationCopied(*destination, *source);
  EXPECT_EQ(destination->_transientValue, 5u);
  EXPECT_EQ(destination->_transientOffsetA, 6);
  EXPECT_EQ(destination->_transientOffsetB, -1);
  EXPECT_EQ(destination->_programFactoryValue, 7u);

  void* from = &*source;
  void* clone = nullptr;
  Result<void> result;
  // Both arguments are addresses of slots holding pointers; the operation puts the new heap value
  // into the clone slot.
  type->_operations._cloneHeapValue(&result, type, &clone, &from);
  ASSERT_TRUE(result.IsOk());
  // A clone has no earlier transient values to keep, so it shows 0, neither the source's 99 nor
  // the destination's 7.
  EXPECT_EQ(static_cast<KaleidonProgramFactorySpecification*>(clone)->_programFactoryValue, 0u);
  EXPECT_EQ(static_cast<KaleidonProgramFactorySpecification*>(clone)->_transientValue, 0u);
  // The clone lives in a heap block of its own, which no Value holder would release.
  type->_operations._deleteHeapValue(type, &clone);
}

TEST(SpecificationTest, MovesCarryTheTransientMembersAndLeaveTheSourceEmpty)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kProgramFactoryId);
  const Int before = host::GetLiveBlockCount();
  {
    for (const Int sample : {Int(1), Int(3)})
    {
      SCOPED_TRACE(sample == 1 ? "inline bytes" : "bytes in a block");
      Value<KaleidonProgramFactorySpecification> source(type), destination(type);
      MakeSpecificationSample(*source, sample);
      source->_programFactoryValue = 42;
      FillTransientMap(source->_transientMap);
      // Table, byte address and contents are saved first, because the move empties the source.
      TransientHashMap::Node** table = source->_transientMap._table;
      const UChar* bytes = source->_data._data;
      const std::vector<UChar> expected = BytesOf(*source);
      MakeSpecificationSample(*destination, 0);
      Move(type, &*destination, &*source);
      EXPECT_EQ(BytesOf(*destination), expected);
      if (sample == 3)
        EXPECT_EQ(destination->_data._data, bytes) << "the block is handed over";
      else
        EXPECT_TRUE(destination->_data.IsInline()) << "inline bytes go into the destination's own buffer";
      EXPECT_EQ(destination->_transientValue, 0x5000u + sample);
      EXPECT_EQ(destination->_transientOffsetA, -1);
      EXPECT_EQ(destination->_transientOffsetB, -1);
      EXPECT_EQ(destination->_programFactoryValue, 42u);
      // The same table address proves that the map is handed over and not rebuilt, which also
      // keeps the slot addresses in its list of used buckets valid.
      EXPECT_EQ(destination->_transientMap._table, table);
      EXPECT_EQ(destination->_transientMap._count, 3);
      EXPECT_FLOAT_EQ(destination->_transientMap._loadFactor, 0.65f);
      EXPECT_TRUE(source->_data.IsInline());
      EXPECT_EQ(source->_data._count, 0);
      EXPECT_EQ(source->_data._capacity, 0);
      // The emptied source has no table and a mask of -1, which is zero buckets less one. Its
      // destructor runs as well, and a table left here would be freed twice.
      EXPECT_EQ(source->_transientMap._table, nullptr);
      EXPECT_EQ(source->_transientMap._mask, -1);
      EXPECT_EQ(source->_transientValue, 0x5000u + sample) << "the source's other members keep their values";
      // Moving a value onto itself changes nothing.
      Move(type, &*destination, &*destination);
      // Source and destination are one object here, so emptying the source after taking its bytes
      // would lose them.
      EXPECT_EQ(BytesOf(*destination), expected);
    }
  }
  // Covers the map's five blocks, namely the table, the list of used buckets and three nodes,
  // along with the block of bytes from sample 3.
  EXPECT_EQ(host::GetLiveBlockCount(), before) << "destruct frees the bytes and every node of the map";
}

TEST(SpecificationTest, EqualityAndHashDependOnTheBytesAlone)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kSpecificationId);
  Value<KaleidonSpecification> a(type), b(type);
  MakeSpecificationSample(*a, 3);
  MakeSpecificationSample(*b, 0);
  // Replaces the bytes of sample 0 with those of sample 3 and leaves the other members of the
  // value alone.
  SetBytes(*b, BytesOf(*a));
  EXPECT_TRUE(type->_operations._isEqual(type, &*a, &*b, 0));
  EXPECT_EQ(type->_operations._getHashCode(type, &*a), type->_operations._getHashCode(type, &*b));
  // The first 29 bytes still agree, so only the count can make the values unequal.
  b->_data._count = 29;
  EXPECT_FALSE(type->_operations._isEqual(type, &*a, &*b, 0));
  b->_data._count = 30;
  // With the count restored, a single bit in the last byte differs, which a comparison that
  // stopped early would miss.
  b->_data._data[29] ^= 1;
  EXPECT_FALSE(type->_operations._isEqual(type, &*a, &*b, 0));
}

TEST(SpecificationTest, TheTextIsTheFlagsAndTheBytesInHexadecimal)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kSpecificationId);
  Value<KaleidonSpecification> value(type);
  const auto text = [&] {
    String s;
    type->_operations._toString(&s, type, &*value, nullptr);
    return host::ToUtf8(s);
  };
  EXPECT_EQ(text(), "NONE, data: ");
  SetBytes(*value, {0x01, 0xAB, 0x7F});
  value->_flags = 32;
  EXPECT_EQ(text(), "SHADER_VERISON_NUMBER, data: 01ab7f");
  // Two set bits give two names joined by a bar, the lower bit first.
  value->_flags = 2 | 64;
  EXPECT_EQ(text(), "DRAWPASS|VERTEX_OUTPUT_STAGE, data: 01ab7f");
  // Every byte value, as printf writes it.
  std::vector<UChar> bytes(256);
  std::string digits = "NONE, data: ";
  for (int b = 0; b < 256; ++b)
  {
    // Runs downwards, so the text starts with ff for b = 0 and ends with 00 for b = 255.
    bytes[b] = static_cast<UChar>(255 - b);
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02x", 255 - b);
    digits += pair;
  }
  SetBytes(*value, bytes);
  value->_flags = 0;
  EXPECT_EQ(text(), digits);
}

// The hash is the standard CRC-32C on either path the host's SSE4.2 answer selects, wherever
// the bytes lie in memory.
void ExpectHashIsCrc32c()
{
  const DataType type = FindRegisteredType(kSpecificationId);
  ASSERT_NE(type, nullptr);
  // Large enough for the farthest read, offset 5 plus length 511, which ends at 516.
  std::vector<UChar> storage(600);
  for (std::size_t i = 0; i < storage.size(); ++i)
    storage[i] = static_cast<UChar>(i * 29 + 3);
  // Not a Value on purpose: its data pointer is aimed at borrowed memory below, which the type's
  // destruct operation must not be given to free.
  KaleidonSpecification value{};
  // Odd offsets give unaligned starts. Lengths 7, 8 and 9 lie around one eight-byte word, and 511
  // is 63 such words and 7 bytes over.
  for (Int offset : {0, 1, 3, 5})
    for (Int length : {0, 1, 7, 8, 9, 24, 100, 300, 511})
    {
      value._data._data = storage.data() + offset;
      value._data._count = length;
      EXPECT_EQ(type->_operations._getHashCode(type, &value), BitwiseCrc32c(storage.data() + offset, length))
        << "length " << length << ", offset " << offset;
    }
  const char* digits = "123456789";
  value._data._data = reinterpret_cast<UChar*>(const_cast<char*>(digits));
  value._data._count = 9;
  // The published check value of CRC-32C for these nine digits, independent of the bitwise
  // reference used above.
  EXPECT_EQ(type->_operations._getHashCode(type, &value), 0xE3069283u);
}

TEST(SpecificationHashTest, WithoutSse42TheTablesGiveTheStandardHash)
{
  // Set before loading, so that whatever the module asks while it loads already gets this answer.
  host::OverrideSse42Support(false);
  YARBO_LOAD_TEST_MODULE(module);
  ExpectHashIsCrc32c();
  // The override belongs to the host and not to the module. A fatal assertion in the helper
  // returns from the helper alone, so this line is still reached.
  host::ClearMachineInfoOverrides();
}

TEST(SpecificationHashTest, WithSse42TheInstructionGivesTheStandardHash)
{
  // Asks the processor itself: forcing the answer to yes where the instruction is missing would
  // end in an illegal instruction.
  if (!__builtin_cpu_supports("sse4.2"))
    GTEST_SKIP() << "the processor has no SSE4.2";
  host::OverrideSse42Support(true);
  YARBO_LOAD_TEST_MODULE(module);
  ExpectHashIsCrc32c();
  host::ClearMachineInfoOverrides();
}

TEST(MachineInfoTest, TheHostReportsTheProcessorsSse42UnlessOverridden)
{
  const Result<Bool> reported = MachineInfoInterface::GetBoolValue(kMachineInfoSupportsSse42);
  ASSERT_TRUE(reported.IsOk());
  EXPECT_EQ(reported.GetValue(), __builtin_cpu_supports("sse4.2") != 0);
  // The opposite of the real answer, so the override is visible on either kind of processor.
  host::OverrideSse42Support(!reported.GetValue());
  EXPECT_EQ(MachineInfoInterface::GetBoolValue(kMachineInfoSupportsSse42).GetValue(), !reported.GetValue());
  host::ClearMachineInfoOverrides();
  // An unknown identifier must give an error and not a plain false, which would look like a real
  // answer.
  EXPECT_TRUE(MachineInfoInterface::GetBoolValue(MakeId("net.yarbo.machineinfo.nothing"))
                .GetError()
                .Is(MakeId("net.yarbo.error.illegalargument")));
}

} // namespace
} // namespace yarbo::testing
