/*
 * Runs a data type's operation table through arrays, copies, moves, equality, hashing, heap
 * values, text and descriptions, and compares the outcome with a ValueTypeCase row. The row
 * supplies the numbered samples and the expectations, so the checks themselves know no particular
 * type. Values live in guard-filled ValueStorage, or in a Sample that constructs and destroys a
 * single one. Several checks compare the host's live block count before and after to find leaks,
 * and the heap value checks also follow the reference count in steps of 16. The last check repeats
 * operations under refused allocations and expects the earlier state to survive.
 */
#include "tests/support/value_type_checker.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "host/memory/allocator.h"
#include "host/registry/registries.h"
#include "host/text/text.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/support/recording_describer.h"
#include "yarbo/refcount.h"
#include "yarbo/registry_interface.h"

namespace yarbo::testing {
namespace {

// The error identifier that an operation must report when an allocation is refused.
constexpr Id kOutOfMemory = MakeId("net.yarbo.error.outofmemory");
// Samples are numbered 0 to 3. Several checks name samples 2 and 3 directly, so a lower count
// would leave those outside the range that the equality and copy checks cover.
constexpr Int kSamples = 4;
// Fills storage before anything is constructed, so a byte that no longer holds it shows a write.
constexpr UChar kGuard = 0xcd;

const DataTypeOperations& Ops(DataType type)
{
  return type->_operations;
}

// A constructed value holding sample `sample` (or the default, for -1), destroyed with the holder.
class Sample
{
public:
  Sample(DataType type, const ValueTypeCase& row, Int sample) : _type(type), _storage(type, 1)
  {
    // The value must be constructed before _makeSample, which works on a live value here as it
    // does in arrays and heap values.
    _storage.Construct();
    if (sample >= 0)
      row._makeSample(Get(), sample);
  }
  ~Sample() { _storage.Destruct(); }
  void* Get() { return _storage.At(0); }

private:
  DataType _type;
  ValueStorage _storage;
};

// Renders a value through the type's _toString as UTF-8; a null value is passed on, since
// CheckText expects a text for it.
std::string Text(DataType type, const void* value)
{
  String text;
  Ops(type)._toString(&text, type, value, nullptr);
  return host::ToUtf8(text);
}

std::string AddressText(const void* value)
{
  // The longest 64-bit address takes 2 characters of prefix, 16 digits and the terminator, 19 of
  // the 32 bytes.
  char text[32];
  std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value)));
  return text;
}

// Copies a single value. Both strides are 0 because with a count of 1 no step to a second value is
// needed.
Result<void> CopyOne(DataType type, void* destination, const void* source)
{
  Result<void> result;
  Ops(type)._copyFrom(&result, type, destination, 0, source, 0, 1);
  return result;
}

Bool IsOutOfMemory(const Error& error)
{
  return error.Is(kOutOfMemory);
}

// Fills storage of `count` values with samples 0, 1, ... from `first`.
void FillSamples(ValueStorage& storage, const ValueTypeCase& row, Int first, Int count, Int sample = 0)
{
  // The sample number runs along with the position: first 0, count 3 and sample 1 give positions
  // 0, 1 and 2 the samples 1, 2 and 3.
  for (Int i = 0; i < count; ++i)
    row._makeSample(storage.At(first + i), sample + i);
}

} // namespace

// Allocates raw bytes and constructs nothing; callers pair Construct and Destruct themselves.
// Without a stride the size is rounded up to a multiple of 16, so a 20-byte type gets (20 + 15) /
// 16 * 16 = 32. A count of 0 or less still reserves room for one value, and 16 bytes more follow
// in either case.
ValueStorage::ValueStorage(DataType type, Int count, Int stride)
  : _type(type), _count(count), _stride(stride > 0 ? stride : (type->_size + 15) / 16 * 16),
    _bytes(static_cast<std::size_t>(_stride * (count > 0 ? count : 1) + 16), kGuard)
{
  // The vector's block is aligned for any scalar; values are placed on 16-byte steps from it.
}

// Looks up a type by identifier in the data type registry. A missing registry and a missing entry
// both end in a recorded test failure and a null result, so callers must test for null before
// using the type.
DataType FindRegisteredType(const char* id)
{
  const Registry* registry = RegistryInterface::FindRegistry(MakeId("net.yarbo.registry.datatypes"));
  DataType entryType = nullptr;
  const void* value = registry ? RegistryInterface::FindEntry(registry, MakeId(id), &entryType) : nullptr;
  if (!value)
  {
    ADD_FAILURE() << id << " is not in net.yarbo.registry.datatypes";
    return nullptr;
  }
  // The registry entry is the address of a DataType pointer, not the type itself, hence the extra
  // dereference.
  return *static_cast<const DataType*>(value);
}

// Compares the static fields of the type with the row. The value kind must also carry the globally
// referenced flag, which the row leaves out, and the count word must be the permanent one.
void CheckRecord(DataType type, const ValueTypeCase& row)
{
  EXPECT_EQ(type->_id.GetView(), row._id);
  EXPECT_STREQ(type->_typeName, row._typeName);
  EXPECT_EQ(type->_size, row._size);
  EXPECT_EQ(type->_alignment, row._alignment);
  EXPECT_EQ(type->_valueKind, row._valueKind | VALUEKIND_GLOBALLY_REFERENCED);
  EXPECT_EQ(LoadCountWord(type), kPermanentCount);
  // Stops here on a null module, because the next line reads through it.
  ASSERT_NE(type->_module, nullptr);
  EXPECT_EQ(type->_module->_id.GetView(), "net.yarbo.kaleidon_general");
  Sample a(type, row, 0), b(type, row, 1);
  // Comparison gives -2 for two different samples and also for a value against itself, so the
  // result says nothing about order or equality.
  EXPECT_EQ(Ops(type)._compare(type, a.Get(), b.Get()), -2);
  EXPECT_EQ(Ops(type)._compare(type, a.Get(), a.Get()), -2);
}

// Checks construction and destruction over an array whose stride is larger than the value, then
// with counts and pointers that must have no effect.
void CheckArrays(DataType type, const ValueTypeCase& row)
{
  const Int before = host::GetLiveBlockCount();
  {
    // Values with gaps between them: the gaps stay untouched.
    ValueStorage storage(type, 3, (type->_size + 15) / 16 * 16 + 16);
    storage.Construct();
    for (Int i = 0; i < 3; ++i)
    {
      row._expectDefault(storage.At(i));
      // The stride adds 16 to the rounded size, so the gap is never empty: a 20-byte type has a
      // stride of 48 and 28 guard bytes after each value.
      const UChar* gap = static_cast<const UChar*>(storage.At(i)) + type->_size;
      for (Int b = 0; b < storage.Stride() - type->_size; ++b)
        ASSERT_EQ(gap[b], kGuard) << "construct wrote past value " << i;
    }
    // Samples 1 to 3 give the values content, so that the next calls have something to damage and
    // Destruct has something to release.
    FillSamples(storage, row, 0, 3, 1);
    // A byte snapshot of the three values with their gaps. Comparing bytes rather than contents
    // also shows a reconstruction that would leave an equal-looking value.
    const std::vector<UChar> filled(static_cast<const UChar*>(storage.At(0)),
                                    static_cast<const UChar*>(storage.At(0)) + 3 * storage.Stride());
    for (Int count : {Int(0), Int(-1)})
    {
      Ops(type)._construct(type, storage.At(0), storage.Stride(), count);
      Ops(type)._destruct(type, storage.At(0), storage.Stride(), count);
      EXPECT_EQ(std::memcmp(filled.data(), storage.At(0), filled.size()), 0) << "count " << count << " changed values";
    }
    // A null array with a positive count must be ignored; an operation that tested the count alone
    // would write through null.
    Ops(type)._construct(type, nullptr, storage.Stride(), 3);
    Ops(type)._destruct(type, nullptr, storage.Stride(), 3);
    storage.Destruct();
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before) << "destruct left blocks behind";
}

// Checks array copies with forward and backward strides, a value copied onto itself, and counts
// that copy nothing, and that sources keep their content and no block is left behind.
void CheckCopies(DataType type, const ValueTypeCase& row)
{
  const Int before = host::GetLiveBlockCount();
  {
    ValueStorage source(type, kSamples), destination(type, kSamples);
    source.Construct();
    destination.Construct();
    FillSamples(source, row, 0, kSamples);
    Result<void> result;
    Ops(type)._copyFrom(&result, type, destination.At(0), destination.Stride(), source.At(0), source.Stride(),
                        kSamples);
    ASSERT_TRUE(result.IsOk());
    for (Int i = 0; i < kSamples; ++i)
    {
      SCOPED_TRACE(::testing::Message() << "sample " << i);
      // Comparing the source with a newly made sample shows that the copy did not alter it;
      // comparing the two arrays alone would miss a change made to both.
      Sample fresh(type, row, i);
      row._expectCopied(destination.At(i), source.At(i));
      row._expectCopied(source.At(i), fresh.Get());
    }
    // Over values that hold other content, and from a value onto itself.
    Ops(type)._copyFrom(&result, type, destination.At(0), destination.Stride(), source.At(kSamples - 1),
                        -source.Stride(), kSamples);
    ASSERT_TRUE(result.IsOk());
    for (Int i = 0; i < kSamples; ++i)
      row._expectCopied(destination.At(i), source.At(kSamples - 1 - i));
    for (Int i = 0; i < kSamples; ++i)
    {
      // An operation that released the destination before reading the source would lose the
      // content here, as both are the same value.
      ASSERT_TRUE(CopyOne(type, source.At(i), source.At(i)).IsOk());
      Sample fresh(type, row, i);
      row._expectCopied(source.At(i), fresh.Get());
    }
    for (Int count : {Int(0), Int(-3)})
    {
      Ops(type)._copyFrom(&result, type, destination.At(0), destination.Stride(), source.At(0), source.Stride(), count);
      EXPECT_TRUE(result.IsOk());
      // Destination 0 still holds sample 3 from the backward copy. Had a value been copied, it
      // would now hold sample 0.
      row._expectCopied(destination.At(0), source.At(kSamples - 1));
    }
    source.Destruct();
    destination.Destruct();
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

// Checks move construction into raw storage and move assignment between overlapping ranges of the
// same array.
void CheckMoves(DataType type, const ValueTypeCase& row)
{
  const Int before = host::GetLiveBlockCount();
  {
    // Construction from moved values, and a null destination that is skipped.
    ValueStorage source(type, kSamples), destination(type, kSamples);
    source.Construct();
    FillSamples(source, row, 0, kSamples);
    // With a null destination the whole call is skipped, so the sources must still hold their
    // samples for the real move below.
    Ops(type)._moveConstruct(type, nullptr, destination.Stride(), source.At(0), source.Stride(), kSamples);
    for (Int i = 0; i < kSamples; ++i)
    {
      Sample fresh(type, row, i);
      row._expectCopied(source.At(i), fresh.Get());
    }
    // The destination was never constructed; this call does it. The sources stay live after the
    // move, so both arrays are destructed below.
    Ops(type)._moveConstruct(type, destination.At(0), destination.Stride(), source.At(0), source.Stride(), kSamples);
    for (Int i = 0; i < kSamples; ++i)
    {
      Sample fresh(type, row, i);
      row._expectCopied(destination.At(i), fresh.Get());
    }
    source.Destruct();
    destination.Destruct();
  }
  for (const Bool upward : {true, false})
  {
    SCOPED_TRACE(upward ? "destination above the overlapping source" : "destination below the overlapping source");
    // One slot more than the samples lets the ranges overlap by three values. Upward, positions 0
    // to 3 move to 1 to 4, so a plain ascending loop would overwrite position 1 before reading it;
    // downward, 1 to 4 move to 0 to 3 and a descending loop would fail.
    ValueStorage values(type, kSamples + 1);
    values.Construct();
    const Int from = upward ? 0 : 1, to = upward ? 1 : 0;
    FillSamples(values, row, from, kSamples);
    Ops(type)._moveFrom(type, values.At(to), values.Stride(), values.At(from), values.Stride(), kSamples);
    for (Int i = 0; i < kSamples; ++i)
    {
      Sample fresh(type, row, i);
      row._expectCopied(values.At(to + i), fresh.Get());
    }
    // The same position, and counts of 0 or less: nothing happens.
    for (const Int count : {kSamples, Int(0), Int(-1)})
    {
      // The full count is paired with source and destination at the same position, while 0 and -1
      // keep the two apart, so a stray move in either case would disturb the samples.
      const Int start = count == kSamples ? to : from;
      Ops(type)._moveFrom(type, values.At(to), values.Stride(), values.At(start), values.Stride(), count);
      for (Int i = 0; i < kSamples; ++i)
      {
        Sample fresh(type, row, i);
        row._expectCopied(values.At(to + i), fresh.Get());
      }
    }
    // Destructs all five slots, including the one the move emptied, which must still be a live
    // value.
    values.Destruct();
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

// Equality of a type that does not compare values: by `row._equality`; both hashes are zero.
void CheckEqualityWithoutValues(DataType type, const ValueTypeCase& row)
{
  for (Int a = 0; a < kSamples; ++a)
    for (Int b = 0; b < kSamples; ++b)
    {
      SCOPED_TRACE(::testing::Message() << "samples " << a << " and " << b);
      // Two separate values even when a equals b, so comparing x with y never compares an address
      // with itself.
      Sample x(type, row, a), y(type, row, b);
      // The heap form of equality takes the addresses of locations that hold pointers, so each
      // value needs a pointer variable.
      void* lx = x.Get();
      void* ly = y.Get();
      const Bool always = row._equality == Equality::Always;
      const Bool identity = row._equality == Equality::Identity;
      EXPECT_EQ(Ops(type)._isEqual(type, x.Get(), x.Get(), 0), always || identity);
      EXPECT_EQ(Ops(type)._isEqual(type, x.Get(), y.Get(), 0), always);
      EXPECT_EQ(Ops(type)._isEqualHeapValue(type, &lx, &lx), always || identity);
      EXPECT_EQ(Ops(type)._isEqualHeapValue(type, &lx, &ly), always);
      EXPECT_EQ(Ops(type)._getHashCode(type, x.Get()), 0u);
      // Starts at 1 so that an operation that never writes the hash is told apart from one that
      // writes zero.
      UniqueHash h{1, 1};
      Ops(type)._getUniqueHashCode(&h, type, x.Get());
      EXPECT_EQ(h._low, 0u);
      EXPECT_EQ(h._high, 0u);
    }
  // Equal words at two places: a copy is equal to its source only where every value is.
  Sample x(type, row, 1), copy(type, row, -1);
  ASSERT_TRUE(CopyOne(type, copy.Get(), x.Get()).IsOk());
  EXPECT_EQ(Ops(type)._isEqual(type, copy.Get(), x.Get(), 0), row._equality == Equality::Always);
}

// Checks types that compare by value: samples with different numbers must be unequal, and equal
// values must agree in both hashes. Other kinds of equality are handed to
// CheckEqualityWithoutValues.
void CheckEqualityAndHash(DataType type, const ValueTypeCase& row)
{
  if (row._equality != Equality::Values)
  {
    CheckEqualityWithoutValues(type, row);
    return;
  }
  Sample defaultA(type, row, -1), defaultB(type, row, -1);
  EXPECT_TRUE(Ops(type)._isEqual(type, defaultA.Get(), defaultB.Get(), 0));
  for (Int a = 0; a < kSamples; ++a)
    for (Int b = 0; b < kSamples; ++b)
    {
      SCOPED_TRACE(::testing::Message() << "samples " << a << " and " << b);
      Sample x(type, row, a), y(type, row, b);
      EXPECT_EQ(Ops(type)._isEqual(type, x.Get(), y.Get(), 0), a == b);
      void* lx = x.Get();
      void* ly = y.Get();
      EXPECT_EQ(Ops(type)._isEqualHeapValue(type, &lx, &ly), a == b);
      // Hashes are compared for equal values alone; different values are allowed to collide.
      if (a == b)
      {
        EXPECT_EQ(Ops(type)._getHashCode(type, x.Get()), Ops(type)._getHashCode(type, y.Get()));
        UniqueHash hx{}, hy{};
        Ops(type)._getUniqueHashCode(&hx, type, x.Get());
        Ops(type)._getUniqueHashCode(&hy, type, y.Get());
        EXPECT_EQ(hx._low, hy._low);
        EXPECT_EQ(hx._high, hy._high);
      }
    }
  for (Int a = 0; a < kSamples; ++a)
  {
    Sample x(type, row, a), copy(type, row, -1);
    ASSERT_TRUE(CopyOne(type, copy.Get(), x.Get()).IsOk());
    EXPECT_TRUE(Ops(type)._isEqual(type, copy.Get(), x.Get(), 0));
    EXPECT_EQ(Ops(type)._getHashCode(type, copy.Get()), Ops(type)._getHashCode(type, x.Get()));
  }
}

// Follows heap values through creation, reference counting, copying and cloning. The live block
// count at the end covers the releases that no count word shows.
void CheckHeapValues(DataType type, const ValueTypeCase& row)
{
  const Int before = host::GetLiveBlockCount();
  const DataTypeOperations& ops = Ops(type);
  Result<void*> made(nullptr);
  ops._newHeapValue(&made, type);
  ASSERT_TRUE(made.IsOk());
  void* value = made.GetValue();
  row._expectDefault(value);
  // One reference counts as 16 in the count word, so a second makes 32 and releasing it returns to
  // 16.
  EXPECT_EQ(LoadCountWord(value), 16);
  ops._addReference(type, value);
  EXPECT_EQ(LoadCountWord(value), 32);
  ops._removeReference(type, value);
  EXPECT_EQ(LoadCountWord(value), 16);
  // Gives the value content first, so that the last release has to free what the value owns as
  // well as its own block.
  row._makeSample(value, 3);
  ops._removeReference(type, value);
  EXPECT_EQ(host::GetLiveBlockCount(), before) << "the last reference frees the value";

  void* a = nullptr;
  void* b = nullptr;
  Result<void> r;
  ops._newHeapValueAt(&r, type, &a);
  ASSERT_TRUE(r.IsOk());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(ops._getHeapValue(type, &a), a);
  row._makeSample(a, 3);
  ops._newHeapValueAt(&r, type, &a); // the value held before is released
  ASSERT_TRUE(r.IsOk());
  row._expectDefault(a);

  // Copy and clone: into a held value, into an empty location, from an empty location.
  ops._cloneHeapValue(&r, type, &b, &a);
  ASSERT_TRUE(r.IsOk());
  ASSERT_NE(b, nullptr);
  // A clone must be a block of its own, not a second reference to the same value.
  EXPECT_NE(b, a);
  // Changes the source after the clone, so b now differs from a and the following copy has a
  // visible effect.
  row._makeSample(a, 2);
  ops._copyHeapValue(&r, type, &b, &a);
  ASSERT_TRUE(r.IsOk());
  row._expectCopied(b, a);
  ops._cloneHeapValue(&r, type, &b, &a);
  ASSERT_TRUE(r.IsOk());
  row._expectCopied(b, a);
  void* empty = nullptr;
  // Copying from an empty location releases the value in b and leaves b empty. The same holds for
  // the clone from an empty location further down.
  ops._copyHeapValue(&r, type, &b, &empty);
  EXPECT_TRUE(r.IsOk());
  EXPECT_EQ(b, nullptr);
  ops._copyHeapValue(&r, type, &b, &a);
  ASSERT_TRUE(r.IsOk());
  row._expectCopied(b, a);
  ops._cloneHeapValue(&r, type, &b, &empty);
  EXPECT_TRUE(r.IsOk());
  EXPECT_EQ(b, nullptr);
  {
    // The source went through several copies and clones and must still hold sample 2.
    Sample fresh(type, row, 2);
    row._expectCopied(a, fresh.Get());
  }
  // Location b is already empty here, so a holds the last value and the block count must return to
  // its start.
  ops._deleteHeapValue(type, &a);
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

// Checks who owns a reference after replace, move and delete. The same steps run for both transfer
// operations, which must behave alike.
void CheckHeapValueOwners(DataType type, const ValueTypeCase& row)
{
  const Int before = host::GetLiveBlockCount();
  const DataTypeOperations& ops = Ops(type);
  void* a = nullptr;
  void* b = nullptr;
  Result<void> r;
  ops._newHeapValueAt(&r, type, &a);
  ASSERT_TRUE(r.IsOk());
  row._makeSample(a, 2);

  // Replace and move: the destination's reference is released, the source's moves into the
  // destination and the source ends empty, also when both hold the same value; only the very
  // same location twice changes nothing. Counts are read directly, so that no double release
  // hides behind a block that the host keeps for reuse.
  const struct
  {
    const char* _name;
    void (*_run)(DataType, void** destination, void** source);
  } transfers[] = {{"ReplaceHeapValue", ops._replaceHeapValue}, {"MoveHeapValue", ops._moveHeapValue}};
  // Each pass begins with a holding sample 2 under one reference and b empty; the last line of the
  // loop restores that state for the next pass.
  for (const auto& transfer : transfers)
  {
    SCOPED_TRACE(transfer._name);
    void* const held = a;
    transfer._run(type, &a, &a);
    EXPECT_EQ(a, held);
    EXPECT_EQ(LoadCountWord(held), 16);
    void* alias = a;
    // The count is now 32, one reference for each location. The transfer releases the one in alias
    // and moves the one in a, which leaves 16 and an empty a.
    ops._addReference(type, held); // each location owns a reference
    transfer._run(type, &alias, &a);
    EXPECT_EQ(alias, held);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(LoadCountWord(held), 16);
    {
      Sample fresh(type, row, 2);
      row._expectCopied(held, fresh.Get());
    }
    transfer._run(type, &b, &alias); // an empty destination only takes the pointer
    EXPECT_EQ(b, held);
    EXPECT_EQ(alias, nullptr);
    EXPECT_EQ(LoadCountWord(held), 16);
    ops._newHeapValueAt(&r, type, &a);
    ASSERT_TRUE(r.IsOk());
    row._makeSample(a, 2);
    void* const moved = a;
    // Raises the old value to 32, so that after the transfer releases its reference the count can
    // still be read as 16. Without it the block would be freed and the read below invalid.
    ops._addReference(type, held); // kept past the transfer, to see the one release
    transfer._run(type, &b, &a);
    EXPECT_EQ(b, moved);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(LoadCountWord(held), 16);
    EXPECT_EQ(LoadCountWord(moved), 16);
    ops._removeReference(type, held);
    a = std::exchange(b, nullptr);
  }

  // Delete of a value with another reference releases that reference only.
  ops._addReference(type, a);
  void* kept = a;
  ops._deleteHeapValue(type, &a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(LoadCountWord(kept), 16);
  {
    Sample fresh(type, row, 2);
    row._expectCopied(kept, fresh.Get());
  }
  ops._removeReference(type, kept);
  ops._deleteHeapValue(type, &a); // an empty location stays empty
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

// A null value prints as "nullptr". A row without an expected text stands for a type whose text is
// the value's address in hexadecimal.
void CheckText(DataType type, const ValueTypeCase& row)
{
  EXPECT_EQ(Text(type, nullptr), "nullptr");
  for (Int i = 0; i < kSamples; ++i)
  {
    Sample value(type, row, i);
    EXPECT_EQ(Text(type, value.Get()), row._expectedText ? row._expectedText(value.Get()) : AddressText(value.Get()));
  }
}

// Compares the members a type reports to a describer with the row, then refuses each reported
// member in turn to see that the description stops there.
void CheckDescription(DataType type, const ValueTypeCase& row)
{
  RecordingDescriber describer;
  Result<void> r;
  Ops(type)._describeIO(&r, type, &describer);
  // A type whose description is expected to fail must do so before it reports a first member.
  if (row._describeError)
  {
    EXPECT_TRUE(r.GetError().Is(MakeId(row._describeError)));
    EXPECT_EQ(describer.CallCount(), 0);
    return;
  }
  ASSERT_TRUE(r.IsOk());
  const Int count = static_cast<Int>(row._described.size());
  ASSERT_EQ(static_cast<Int>(describer.Elements().size()), count);
  Sample value(type, row, 3);
  // Starts below any valid offset, so a first member at offset 0 passes the ordering test.
  Int previousOffset = -1;
  for (Int i = 0; i < count; ++i)
  {
    const RecordedElement& element = describer.Elements()[i];
    const DescribedMember& expected = row._described[i];
    SCOPED_TRACE(expected._name);
    EXPECT_EQ(element._nameText, expected._name);
    EXPECT_EQ(describer.TypeNames()[i], expected._type);
    EXPECT_EQ(element._flags, expected._flags);
    // A negative expected offset means the row gives no exact position; the member must then lie
    // after the previous one.
    if (expected._offset >= 0)
      EXPECT_EQ(element._offset, expected._offset);
    else
      EXPECT_GT(element._offset, previousOffset);
    EXPECT_GE(element._offset, 0);
    EXPECT_LT(element._offset, type->_size);
    previousOffset = element._offset;
    EXPECT_EQ(element._extra1, nullptr);
    EXPECT_EQ(element._extra2, nullptr);
    // Members with this flag are read through their view, and ReadArray itself records a failure
    // if the view gives no table or the wrong address. Members without the flag must have no view.
    if (expected._flags & 2048)
    {
      (void)describer.ReadArray(i, value.Get());
      EXPECT_EQ(describer.ArrayElementType(i, value.Get()), element._type) << "the view names another element type";
    }
    else
      EXPECT_EQ(element._view, nullptr);
  }
  // A refusal ends the description with the describer's error.
  for (Int refused = 0; refused < count; ++refused)
  {
    RecordingDescriber refusing;
    refusing.RefuseFrom(refused);
    Ops(type)._describeIO(&r, type, &refusing);
    EXPECT_EQ(r.GetError().Get(), refusing.RefusalError().Get()) << "refused at " << refused;
    // With refusal at index 2 the describer must see 3 calls; a higher number means the type went
    // on after the error.
    EXPECT_EQ(refusing.CallCount(), refused + 1);
  }
}

namespace {

// Adds a failure unless `source` still holds sample 3.
void ExpectSampleThree(DataType type, const ValueTypeCase& row, void* source)
{
  // Compares with a newly made sample, so damage done to the shared source by one operation is not
  // carried on unnoticed.
  Sample fresh(type, row, 3);
  row._expectCopied(source, fresh.Get());
}

// A copy into a default value and into one holding sample 0: a failed copy leaves the
// destination as it was.
void SweepCopies(DataType type, const ValueTypeCase& row, void* source)
{
  for (const Int held : {Int(-1), Int(0)})
  {
    SCOPED_TRACE(held < 0 ? "copy into a default value" : "copy into a value holding sample 0");
    ValueStorage destination(type, 1);
    Result<void> result;
    // The first function performs the operation, the second judges it and cleans up. Construction
    // belongs to the run because each check destructs the destination again.
    const int runs = SweepAllocations(
      [&] {
        destination.Construct();
        if (held >= 0)
          row._makeSample(destination.At(0), held);
        result = CopyOne(type, destination.At(0), source);
      },
      [&](bool faulted) {
        if (faulted)
        {
          EXPECT_TRUE(IsOutOfMemory(result.GetError()));
          // Passing -1 makes a default value, so the same comparison serves both starting states.
          Sample before(type, row, held);
          row._expectCopied(destination.At(0), before.Get());
        }
        else
        {
          EXPECT_TRUE(result.IsOk());
          row._expectCopied(destination.At(0), source);
        }
        ExpectSampleThree(type, row, source);
        destination.Destruct();
        // Drops the error of this run, so the next starts from a clean result.
        result = Ok();
      });
    // Tested for the default destination alone: in the other case making sample 0 is part of the
    // run and could allocate by itself, which would say nothing about the copy.
    if (row._copiesAllocate && held < 0)
    {
      EXPECT_GT(runs, 1) << "the copy never allocated";
    }
  }
}

void SweepNewHeapValue(DataType type)
{
  Result<void*> made(nullptr);
  SweepAllocations([&] { Ops(type)._newHeapValue(&made, type); },
                   [&](bool faulted) {
                     // Creation must fail exactly when an allocation was refused: a success would
                     // hide the fault, and a failure without one would be unexplained.
                     EXPECT_EQ(faulted, !made.IsOk());
                     if (faulted)
                     {
                       EXPECT_TRUE(IsOutOfMemory(made.GetError()));
                       EXPECT_EQ(made.GetValue(), nullptr);
                     }
                     else
                       Ops(type)._removeReference(type, made.GetValue());
                     made = Result<void*>(nullptr);
                   });
}

// An operation that makes a heap value at a location, from `source` or not.
struct LocationOperation
{
  const char* _name;
  Bool _startsHolding; // the location holds a value of its own before
  Bool _copiesSource;  // what it makes is a copy of the source; else the default value
  void (*_run)(Result<void>* result, DataType type, void** location, void* source);
};

// The functions capture nothing, so they convert to plain function pointers, and unused parameters
// let the three share a signature. Clone and copy receive the address of their own source
// parameter as the location to read from.
constexpr LocationOperation kLocationOperations[] = {
  {"NewHeapValueAt", false, false,
   [](Result<void>* result, DataType type, void** location, void*) {
     Ops(type)._newHeapValueAt(result, type, location);
   }},
  {"CloneHeapValue", false, true,
   [](Result<void>* result, DataType type, void** location, void* source) {
     Ops(type)._cloneHeapValue(result, type, location, &source);
   }},
  {"CopyHeapValue", true, true,
   [](Result<void>* result, DataType type, void** location, void* source) {
     Ops(type)._copyHeapValue(result, type, location, &source);
   }},
};

// A failed operation leaves the location as it was.
void SweepLocationOperations(DataType type, const ValueTypeCase& row, void* source)
{
  const DataTypeOperations& ops = Ops(type);
  for (const LocationOperation& operation : kLocationOperations)
  {
    SCOPED_TRACE(operation._name);
    void* location = nullptr;
    // The value the location held before the operation, or null for operations that start empty,
    // to compare with after a failure.
    void* held = nullptr;
    Result<void> result;
    SweepAllocations(
      [&] {
        location = nullptr;
        if (operation._startsHolding)
        {
          ops._newHeapValueAt(&result, type, &location);
          held = location;
          // The refused allocation may be the one for the starting value. Both pointers are then
          // as that call left them, so the check below still compares equal ones.
          if (!result.IsOk())
            return;
        }
        operation._run(&result, type, &location, source);
      },
      [&](bool faulted) {
        if (faulted)
        {
          EXPECT_TRUE(IsOutOfMemory(result.GetError()));
          EXPECT_EQ(location, held) << "the location changed";
        }
        else
        {
          EXPECT_TRUE(result.IsOk());
          ASSERT_NE(location, nullptr);
          if (operation._copiesSource)
            row._expectCopied(location, source);
          else
            row._expectDefault(location);
        }
        ExpectSampleThree(type, row, source);
        // Releases what the run made or kept. After a failure that began with an empty location
        // there is nothing to release, and delete accepts that.
        ops._deleteHeapValue(type, &location);
        held = nullptr;
        result = Ok();
      });
  }
}

// A failed piece gives the null text, never a part of it.
void SweepText(DataType type, const ValueTypeCase& row, void* source)
{
  String text;
  SweepAllocations([&] { Ops(type)._toString(&text, type, source, nullptr); },
                   [&](bool faulted) {
                     // Built from the source itself, since a text that is an address depends on
                     // where this very value lies.
                     const std::string expected = row._expectedText ? row._expectedText(source) : AddressText(source);
                     EXPECT_EQ(host::ToUtf8(text), faulted ? std::string() : expected);
                     EXPECT_EQ(text.IsNull(), faulted) << "a failed piece must leave no part of the text";
                     // Releases the text, so the null text expected after a fault cannot be
                     // confused with one left from an earlier run.
                     text.Reset();
                   });
}

} // namespace

// Runs the four sweeps over one shared value holding sample 3. The copy and location sweeps check
// after each run that it is unchanged, so the later ones can rely on it.
void CheckAllocationFailures(DataType type, const ValueTypeCase& row)
{
  Sample source(type, row, 3);
  SweepCopies(type, row, source.Get());
  SweepNewHeapValue(type);
  SweepLocationOperations(type, row, source.Get());
  SweepText(type, row, source.Get());
}

} // namespace yarbo::testing
