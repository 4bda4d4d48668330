// The program-factory globals' references, the parameter-handles cache's growth, copies and
// moves, and what the types report where they support nothing.
#include <gtest/gtest.h>

#include <string>

#include "host/memory/allocator.h"
#include "host/text/console.h"
#include "tests/datatypes/program_factory_values.h"
#include "tests/harness/allocation_sweep.h"
#include "tests/module_frame/module_under_test.h"
#include "tests/support/recording_describer.h"
#include "tests/support/value_type_checker.h"
#include "yarbo/kaleidon_handles.h"

namespace yarbo::testing {
namespace {

// Exercises the registered data types through their operation tables: a type is looked up by its
// identifier once the test module is loaded, and its values are then built, copied, moved and
// destroyed by calls through that table. Shared texts and pixel formats are followed by their
// count word, byte blocks by their addresses and by the host's total of live blocks before and
// after a scope. The cache tests reach the map's growth functions through the array view that the
// type's own description hands out. Loading has to come before the lookup, and values have to end
// before the blocks are counted again.
constexpr const char* kUniformId = "net.yarbo.kaleidon.programfactoryuniformglobal";
constexpr const char* kBufferId = "net.yarbo.kaleidon.programfactorybufferglobal";
constexpr const char* kImageBufferId = "net.yarbo.kaleidon.programfactoryimagebufferglobal";
constexpr const char* kEntryId = "net.yarbo.kaleidon.programfactoryparameterhandledata";
constexpr const char* kCacheId = "net.yarbo.kaleidon.programfactoryparameterhandles";

// The console lines that `run` prints, without a debugger attached.
template <typename Run> std::string ConsoleOf(Run run)
{
  // The setting is fixed before the capture starts and put back to -1 after it, so the lines
  // compared do not depend on whether the tests themselves run under a debugger.
  host::SetDebuggerAttachedForTesting(0);
  host::StartConsoleCapture();
  run();
  const std::string out = host::StopConsoleCapture();
  host::SetDebuggerAttachedForTesting(-1);
  return out;
}

Int CountOf(const CString& text)
{
  // One reference adds 16 to this word, so 16 means a single holder and 32 means two.
  return LoadCountWord(text.GetData());
}

Result<void> Copy(DataType type, void* destination, const void* source)
{
  Result<void> r;
  // The zeros are the element indexes in destination and source and the 1 is the number of
  // elements, so exactly one value is copied.
  type->_operations._copyFrom(&r, type, destination, 0, source, 0, 1);
  return r;
}

void Move(DataType type, void* destination, void* source)
{
  // A move has no result argument, so the tests judge it by what it leaves on both sides.
  type->_operations._moveFrom(type, destination, 0, source, 0, 1);
}

// A value of `T` constructed and destroyed through `type`.
template <typename T> class Value
{
public:
  // Both ends of the lifetime go through the type's table. A test that ends the value by hand with
  // _destruct must construct it again before the scope closes, or the destructor would end it a
  // second time.
  explicit Value(DataType type) : _type(type) { _type->_operations._construct(_type, &_value, 0, 1); }
  ~Value() { _type->_operations._destruct(_type, &_value, 0, 1); }
  T& operator*() { return _value; }
  T* operator->() { return &_value; }

private:
  DataType _type;
  // As a union member, T is neither constructed nor destroyed by the language, so the storage
  // stays raw until _construct fills it and no reference is released twice.
  union
  {
    T _value;
  };
};

TEST(ProgramFactoryGlobalTest, ACopySharesTheNameAndTheCountShowsItDestroyingBothFreesIt)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kUniformId);
  ASSERT_NE(type, nullptr);
  // The baseline is taken after the module load and the lookup, so the blocks that those make do
  // not enter the comparison.
  const Int before = host::GetLiveBlockCount();
  {
    Value<ProgramFactoryUniformGlobal> a(type), b(type);
    a->_name = MakeText("albedo");
    a->_shaderIndex = 3;
    EXPECT_EQ(CountOf(a->_name), 16);
    // The count goes from 16 to 32 while the address stays the same: the text gains a holder, and
    // no second text is made.
    ASSERT_TRUE(Copy(type, &*b, &*a).IsOk());
    EXPECT_EQ(b->_name.GetData(), a->_name.GetData()) << "the copy holds the same text";
    EXPECT_EQ(CountOf(a->_name), 32);
    EXPECT_EQ(b->_shaderIndex, 3);
    // Copying again onto the same text leaves the count as it is.
    ASSERT_TRUE(Copy(type, &*b, &*a).IsOk());
    EXPECT_EQ(CountOf(a->_name), 32);
    // A null name copied over the shared one releases the copy's reference.
    Value<ProgramFactoryUniformGlobal> empty(type);
    // The count falls from 32 back to 16, which shows that a copy gives up the destination's old
    // text even when the new one is null.
    ASSERT_TRUE(Copy(type, &*b, &*empty).IsOk());
    EXPECT_TRUE(b->_name.IsNull());
    EXPECT_EQ(CountOf(a->_name), 16);
    // Shares the text once more so that the scope ends with two holders. Their destruction takes
    // the count from 32 through 16 to nothing, and the block total below shows that the last one
    // freed the text.
    ASSERT_TRUE(Copy(type, &*b, &*a).IsOk());
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

TEST(ProgramFactoryGlobalTest, AMoveTakesTheReferencesOverAndReleasesTheDestinationsOwn)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kBufferId);
  ASSERT_NE(type, nullptr);
  const Int before = host::GetLiveBlockCount();
  {
    Value<ProgramFactoryBufferGlobal> a(type), b(type);
    a->_name = MakeText("lights");
    a->_type = MakeText("LightData");
    a->_auxValue = 9;
    // Gives the destination a text of its own. If the move merely overwrote the pointer, this
    // block would stay alive and the final block count would be one too high.
    b->_name = MakeText("replaced");
    // The address is noted before the move, because afterwards the source's name is null and could
    // not be compared.
    const CStringData* name = a->_name.GetData();
    Move(type, &*b, &*a);
    EXPECT_EQ(b->_name.GetData(), name);
    EXPECT_EQ(CountOf(b->_name), 16) << "no count changed";
    EXPECT_EQ(b->_type.GetView(), "LightData");
    EXPECT_EQ(b->_auxValue, 9u);
    EXPECT_TRUE(a->_name.IsNull());
    EXPECT_TRUE(a->_type.IsNull());
    EXPECT_EQ(a->_auxValue, 9u) << "numbers are copied";
    // Both sides holding the same text: the destination keeps one reference.
    a->_name = b->_name;
    Move(type, &*b, &*a);
    EXPECT_EQ(CountOf(b->_name), 16);
    // Construction from a moved value takes the references and leaves the numbers.
    Value<ProgramFactoryBufferGlobal> c(type);
    // Move construction writes into storage that holds no value, so the one built by Value is
    // ended first. The constructed value is then the one that the destructor of c ends.
    type->_operations._destruct(type, &*c, 0, 1);
    type->_operations._moveConstruct(type, &*c, 0, &*b, 0, 1);
    EXPECT_EQ(c->_name.GetData(), name);
    EXPECT_EQ(CountOf(c->_name), 16);
    EXPECT_TRUE(b->_name.IsNull());
    EXPECT_TRUE(b->_type.IsNull());
    EXPECT_EQ(b->_auxValue, 9u);
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before) << "the replaced name was released";
}

TEST(ProgramFactoryGlobalTest, TheImageBuffersPixelFormatIsSharedByCopiesAndReleasedWithTheLastValue)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kImageBufferId);
  ASSERT_NE(type, nullptr);
  const Int before = host::GetLiveBlockCount();
  {
    Value<ProgramFactoryImageBufferGlobal> a(type), b(type);
    // The sample helper clears the thread's current error after making the object, so only the two
    // values hold it and the count after the copy is exactly 2 x 16 = 32.
    a->_format = SamplePixelFormat(1);
    ASSERT_TRUE(Copy(type, &*b, &*a).IsOk());
    EXPECT_EQ(b->_format.Get(), a->_format.Get());
    EXPECT_EQ(LoadCountWord(a->_format.Get()), 32);
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

TEST(ProgramFactoryGlobalTest, HashesAndEqualityReportStopAtTheirLinesAndGiveTheNeutralResult)
{
  YARBO_LOAD_TEST_MODULE(module);
  // Pairs each type with the one console line that both of its hash operations print. The last two
  // types stop at a shared line in compare.h, the others at a line of their own in
  // kd_programfactory.h.
  const struct
  {
    const char* _id;
    const char* _hashStop;
  } types[] = {
    {kUniformId, "CRITICAL: Stop [kd_programfactory.h(70)]\n"},
    {"net.yarbo.kaleidon.programfactorytextureglobal", "CRITICAL: Stop [kd_programfactory.h(100)]\n"},
    {kBufferId, "CRITICAL: Stop [kd_programfactory.h(118)]\n"},
    {kImageBufferId, "CRITICAL: Stop [kd_programfactory.h(141)]\n"},
    {"net.yarbo.kaleidon.programfactoryattributeinfo", "CRITICAL: Stop [kd_programfactory.h(229)]\n"},
    {kEntryId, "CRITICAL: Stop [compare.h(289)]\n"},
    {kCacheId, "CRITICAL: Stop [compare.h(289)]\n"},
  };
  for (const auto& t : types)
  {
    SCOPED_TRACE(t._id);
    const DataType type = FindRegisteredType(t._id);
    ASSERT_NE(type, nullptr);
    ValueStorage value(type, 1);
    value.Construct();
    // The results start as 1 and true, the opposite of what is expected, so the zero and false
    // below can only come from the calls having written or returned them.
    UInt hash = 1;
    UniqueHash unique{1, 1};
    EXPECT_EQ(ConsoleOf([&] { hash = type->_operations._getHashCode(type, value.At(0)); }), t._hashStop);
    EXPECT_EQ(ConsoleOf([&] { type->_operations._getUniqueHashCode(&unique, type, value.At(0)); }), t._hashStop);
    EXPECT_EQ(hash, 0u);
    // The OR of the two halves is zero only if both are.
    EXPECT_EQ(unique._low | unique._high, 0u);
    Bool equal = true;
    // Even a value compared with itself gives false here, since equality stops before it can give
    // a real answer.
    EXPECT_EQ(ConsoleOf([&] { equal = type->_operations._isEqual(type, value.At(0), value.At(0), 1); }),
              "CRITICAL: Stop [compare.h(221)]\n");
    EXPECT_FALSE(equal);
    value.Destruct();
  }
}

TEST(HandleTypesTest, DescribeIOGivesFunctionNotImplementedWithoutADiagnosticLine)
{
  YARBO_LOAD_TEST_MODULE(module);
  for (const char* id :
       {"net.yarbo.kaleidon.framebuffertexturehandle", "net.yarbo.kaleidon.kaleidonfinishednotificationdata"})
  {
    SCOPED_TRACE(id);
    const DataType type = FindRegisteredType(id);
    ASSERT_NE(type, nullptr);
    RecordingDescriber describer;
    Result<void> r;
    // The error travels only in the result: nothing is printed, and below the describer has seen
    // no call, so no partial description is left behind.
    EXPECT_EQ(ConsoleOf([&] { type->_operations._describeIO(&r, type, &describer); }), "");
    ASSERT_TRUE(r.GetError().Is(MakeId("net.yarbo.error.functionnotimplemented")));
    const ErrorData* data = r.GetError().GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->_location._line, 23);
    EXPECT_EQ(describer.CallCount(), 0);
  }
}

TEST(HandleTypesTest, MovesLeaveTheSourceWordsAndNotificationLocationsAreAlwaysEqual)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType("net.yarbo.kaleidon.kaleidonfinishednotificationdata");
  ASSERT_NE(type, nullptr);
  // These are plain locals and not Value objects. The type is registered as trivially
  // destructible, so leaving out the final _destruct loses nothing.
  KaleidonFinishedNotificationData a{}, b{};
  type->_operations._construct(type, &a, 0, 1);
  a._valueB = 77;
  type->_operations._moveConstruct(type, &b, 0, &a, 0, 1);
  EXPECT_EQ(b._valueB, 77u);
  EXPECT_EQ(a._valueB, 77u);
  // The operation receives the addresses of two pointers, one set and one null, and still reports
  // them equal.
  void* held = &a;
  void* empty = nullptr;
  EXPECT_TRUE(type->_operations._isEqualHeapValue(type, &held, &empty));
}

// ---- The cache -------------------------------------------------------------------------------

// The table that the view of the cache's `_map` hands out, from the type's description.
const ArrayInterface* EntriesInterface(DataType cache, const Cache& value)
{
  RecordingDescriber describer;
  Result<void> r;
  cache->_operations._describeIO(&r, cache, &describer);
  if (!r.IsOk() || describer.Elements().size() != 1)
    return nullptr;
  ArrayView view{};
  describer.Elements()[0]._view(&value._map, &view);
  return view._interface;
}

TEST(ParameterHandlesCacheTest, GrowingTheMapThroughItsViewKeepsEveryEntryAndItsBytes)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kCacheId);
  ASSERT_NE(type, nullptr);
  const Int before = host::GetLiveBlockCount();
  {
    Value<Cache> cache(type);
    const ArrayInterface* entries = EntriesInterface(type, *cache);
    ASSERT_NE(entries, nullptr);
    ASSERT_NE(entries->_append, nullptr);
    EXPECT_EQ(entries->_getElementType(), FindRegisteredType(kEntryId));
    for (Int i = 0; i < 20; ++i)
    {
      // The new slot comes back already constructed, with no bytes in it. The pointer is good only
      // until the next append, which may move the entries to a larger block.
      auto* entry = static_cast<CacheEntry*>(entries->_append(&cache->_map));
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->data._count, 0);
      entry->shaderIndex = i;
      // Entry i gets i * 5 bytes, so entry 19 holds 95 and entry 0 holds none. An entry without
      // bytes points at itself, so growth has to set that pointer anew at the entry's new place;
      // copying the words would leave it aimed into the old block.
      SetBytes(*entry, SampleBytes(i * 5, static_cast<UChar>(i)));
    }
    EXPECT_GT(cache->_map._capacity, 4) << "the map grew";
    // Insert at the front and erase again; then shrink.
    auto* first = static_cast<CacheEntry*>(entries->_insert(&cache->_map, 0, 1));
    ASSERT_NE(first, nullptr);
    first->shaderIndex = -1;
    EXPECT_TRUE(entries->_erase(&cache->_map, 0, 1));
    // Erasing two entries from index 19 would reach 21 in a map of 20, so the call is refused and
    // the count stays at 20.
    EXPECT_FALSE(entries->_erase(&cache->_map, 19, 2));
    ASSERT_EQ(entries->_getCount(&cache->_map), 20);
    for (Int i = 0; i < 20; ++i)
    {
      EXPECT_EQ(cache->_map._data[i].shaderIndex, i);
      EXPECT_EQ(BytesOf(cache->_map._data[i]), SampleBytes(i * 5, static_cast<UChar>(i)));
    }
    // Shrinking drops seventeen entries. Their byte blocks must go with them, which the block
    // count after the scope confirms.
    EXPECT_TRUE(entries->_resize(&cache->_map, 3));
    EXPECT_EQ(cache->_map._count, 3);
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before) << "destroying the cache frees every byte block and the entries";
}

TEST(ParameterHandlesCacheTest, AFailedGrowthLeavesTheMapAsItWas)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kCacheId);
  ASSERT_NE(type, nullptr);
  Value<Cache> cache(type);
  MakeCacheSample(*cache, 3);
  const ArrayInterface* entries = EntriesInterface(type, *cache);
  ASSERT_NE(entries, nullptr);
  // The reference cache is built separately and not copied, because ExpectCacheCopied also
  // requires that the two share no blocks.
  Value<Cache> expected(type);
  MakeCacheSample(*expected, 3);
  for (const Int count : {Int(4), Int(40)})
  {
    Bool grown = false;
    // The growth is run with allocations made to fail, and the second function checks the map
    // after a run. Success is expected exactly when no allocation was failed.
    SweepAllocations([&] { grown = entries->_resize(&cache->_map, count); },
                     [&](bool faulted) {
                       EXPECT_EQ(grown, !faulted);
                       if (!faulted)
                       {
                         // A growth that went through is taken back to three entries, so the
                         // comparison below holds in both cases and the next count starts from the
                         // same map.
                         EXPECT_TRUE(entries->_resize(&cache->_map, 3));
                       }
                       ExpectCacheCopied(*cache, *expected);
                     });
  }
}

TEST(ParameterHandlesCacheTest, ACopyIsIndependentOfItsSource)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kCacheId);
  ASSERT_NE(type, nullptr);
  const Int before = host::GetLiveBlockCount();
  {
    Value<Cache> source(type), copy(type);
    MakeCacheSample(*source, 3);
    ASSERT_TRUE(Copy(type, &*copy, &*source).IsOk());
    ExpectCacheCopied(*copy, *source);
    const std::vector<UChar> bytes = BytesOf(copy->_map._data[1]);
    source->_map._data[1].data._data[0] ^= 0xff;
    source->_map._data[1].shaderIndex = 99;
    // Entry 2 of this sample holds three bytes, since (3 + 2) % 4 = 1 selects entry sample 1.
    // Emptying it in the source frees that block, and the copy must still have its own.
    MakeEntrySample(source->_map._data[2], 0);
    EXPECT_EQ(BytesOf(copy->_map._data[1]), bytes);
    EXPECT_NE(copy->_map._data[1].shaderIndex, 99);
    EXPECT_NE(copy->_map._data[2].data._count, 0);
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

TEST(ParameterHandlesCacheTest, AMoveLeavesTheSourceAValidEmptyCacheAndAnEmptyMoveStaysAtItsOwnArray)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kCacheId);
  ASSERT_NE(type, nullptr);
  const Int before = host::GetLiveBlockCount();
  {
    Value<Cache> source(type), destination(type);
    // Sample 2 gives two entries of 100 and 40 bytes, while the destination's single entry holds 3
    // bytes that the move has to release.
    MakeCacheSample(*source, 2);
    const CacheEntry* block = source->_map._data;
    MakeCacheSample(*destination, 1);
    Move(type, &*destination, &*source);
    EXPECT_EQ(destination->_map._data, block) << "the block is taken over";
    EXPECT_EQ(destination->_map._count, 2);
    ExpectEmptyArray(source->_map);
    // The emptied source is a usable cache.
    MakeCacheSample(*source, 1);
    EXPECT_EQ(source->_map._count, 1);

    Value<Cache> empty(type), target(type);
    type->_operations._destruct(type, &*target, 0, 1);
    // An empty map points at itself, so the constructed one must hold its own address. Taking over
    // the source's pointer would leave it aimed into another value.
    type->_operations._moveConstruct(type, &*target, 0, &*empty, 0, 1);
    EXPECT_EQ(static_cast<void*>(target->_map._data), static_cast<void*>(&target->_map));
  }
  EXPECT_EQ(host::GetLiveBlockCount(), before);
}

TEST(ParameterHandlesCacheTest, MovingAnEntryHandsOverItsBlockAndEmptiesTheSource)
{
  YARBO_LOAD_TEST_MODULE(module);
  const DataType type = FindRegisteredType(kEntryId);
  ASSERT_NE(type, nullptr);
  Value<CacheEntry> source(type), destination(type);
  source->shaderIndex = 5;
  // SetBytes allocates exactly the size given, which is why the capacity expected after the move
  // is 100 and not a rounded figure.
  SetBytes(*source, SampleBytes(100, 1));
  const UChar* block = source->data._data;
  type->_operations._destruct(type, &*destination, 0, 1);
  type->_operations._moveConstruct(type, &*destination, 0, &*source, 0, 1);
  EXPECT_EQ(destination->data._data, block);
  EXPECT_EQ(destination->data._count, 100);
  EXPECT_EQ(destination->data._capacity, 100);
  EXPECT_EQ(destination->shaderIndex, 5);
  // Only the byte block changes hands; the index is copied, so the source keeps its 5.
  EXPECT_EQ(source->shaderIndex, 5);
  ExpectEmptyArray(source->data);
}

} // namespace
} // namespace yarbo::testing
