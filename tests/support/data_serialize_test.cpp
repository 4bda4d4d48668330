// The host's member descriptions: `DescribeElement` reaches the describer as given, and the
// host's byte-array views read the arrays they name.
#include <gtest/gtest.h>

#include "tests/support/recording_describer.h"
#include "yarbo/basearray.h"
#include "yarbo/buffered_byte_array.h"
#include "yarbo/primary_datatypes.h"

namespace yarbo::testing {
namespace {

// The id of the error that the null-argument test expects in both of its cases.
const Id kNullPtr = MakeId("net.yarbo.error.nullptr");

// A null `out` makes the call a no-op. Otherwise the view pairs the interface for this layout with
// the member's address as given, so whoever calls it adds the member's offset first.
void ViewBufferedArray(const void* member, ArrayView* out)
{
  if (out)
    *out = ArrayView{DataSerializeInterface::GetArrayInterface(ArrayLayout::BufferedArrayOfBytes), member};
}

void ViewBaseArray(const void* member, ArrayView* out)
{
  if (out)
    *out = ArrayView{DataSerializeInterface::GetArrayInterface(ArrayLayout::BaseArrayOfBytes), member};
}

TEST(DataSerializeTest, DescribeElementHandsEveryArgumentToTheDescriber)
{
  RecordingDescriber describer;
  const DataType uint32 = DataTypeLibInterface::PrivateGetPrimaryDataTypeType(kUInt32TypeId);
  // Only the address of `marker` matters: it shows that the extra pointer arrives unchanged.
  const int marker = 0;
  ASSERT_TRUE(
    DataSerializeInterface::DescribeElement(&describer, "_count", uint32, 12, ViewBaseArray, 2048, &marker, nullptr)
      .IsOk());
  ASSERT_EQ(describer.Elements().size(), 1u);
  const RecordedElement& element = describer.Elements()[0];
  EXPECT_EQ(element._nameText, "_count");
  EXPECT_EQ(element._type, uint32);
  EXPECT_EQ(element._offset, 12);
  EXPECT_EQ(element._view, &ViewBaseArray);
  EXPECT_EQ(element._flags, 2048u);
  EXPECT_EQ(element._extra1, &marker);
  EXPECT_EQ(element._extra2, nullptr);
  EXPECT_EQ(describer.TypeNames(), std::vector<std::string>{"uint32"});
}

TEST(DataSerializeTest, TheDescribersErrorIsTheResult)
{
  RecordingDescriber describer;
  // Calls count from zero here: the first `DescribeElement` succeeds and the second is refused.
  describer.RefuseFrom(1);
  EXPECT_TRUE(
    DataSerializeInterface::DescribeElement(&describer, "a", nullptr, 0, nullptr, 0, nullptr, nullptr).IsOk());
  const Result<void> refused =
    DataSerializeInterface::DescribeElement(&describer, "b", nullptr, 0, nullptr, 0, nullptr, nullptr);
  // Comparing the pointers proves that the describer's own error object comes back, not a new one
  // with the same id.
  EXPECT_EQ(refused.GetError().Get(), describer.RefusalError().Get());
  EXPECT_EQ(describer.Names(), std::vector<std::string>{"a"});
  // The refused call is counted too, though its name is not recorded.
  EXPECT_EQ(describer.CallCount(), 2);
}

TEST(DataSerializeTest, NullDescriberOrNameIsRefused)
{
  RecordingDescriber describer;
  EXPECT_TRUE(DataSerializeInterface::DescribeElement(nullptr, "a", nullptr, 0, nullptr, 0, nullptr, nullptr)
                .GetError()
                .Is(kNullPtr));
  EXPECT_TRUE(DataSerializeInterface::DescribeElement(&describer, nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr)
                .GetError()
                .Is(kNullPtr));
  // Zero calls: the null name is caught before the describer is reached.
  EXPECT_EQ(describer.CallCount(), 0);
}

TEST(DataSerializeTest, ByteArrayViewsReadTheirArrays)
{
  // `_head` comes first so that each array sits at a nonzero offset; a read that ignored the
  // offset would miss its array.
  struct Value
  {
    UInt32 _head;
    BufferedByteArray _inline;
    BufferedByteArray _heap;
    BaseArray<UChar> _base;
  } value{};
  value._inline.MakeEmpty();
  value._inline._data[0] = 7;
  value._inline._data[1] = 9;
  value._inline._count = value._inline._capacity = 2;
  UChar heapBytes[30] = {1, 2, 3};
  // `_data` points at a local array that the struct does not own, so `heapBytes` has to stay alive
  // through the reads below. Its bytes after the first three are zero.
  value._heap._data = heapBytes;
  value._heap._count = value._heap._capacity = 30;
  ASSERT_TRUE(value._base.Resize(3, YARBO_HERE));
  // Only the last element is set; the expected {0, 0, 5} also checks that `Resize` zeroed the
  // other two.
  value._base[2] = 5;

  RecordingDescriber describer;
  // The members are described in this order, so `ReadArray` indices 0, 1 and 2 below mean
  // `_inline`, `_heap` and `_base`. The type passed is null, which leaves the element type to come
  // from the view.
  for (const auto& [name, offset, view] : {std::tuple{"_inline", offsetof(Value, _inline), &ViewBufferedArray},
                                           std::tuple{"_heap", offsetof(Value, _heap), &ViewBufferedArray},
                                           std::tuple{"_base", offsetof(Value, _base), &ViewBaseArray}})
    ASSERT_TRUE(DataSerializeInterface::DescribeElement(&describer, name, nullptr, static_cast<Int>(offset), view,
                                                        DESCRIBE_FLAG_ARRAY, nullptr, nullptr)
                  .IsOk());
  EXPECT_EQ(describer.ReadArray(0, &value), (std::vector<UChar>{7, 9}));
  EXPECT_EQ(describer.ReadArray(1, &value), std::vector<UChar>(heapBytes, heapBytes + 30));
  EXPECT_EQ(describer.ReadArray(2, &value), (std::vector<UChar>{0, 0, 5}));
  for (Int i = 0; i < 3; ++i)
    EXPECT_EQ(describer.ArrayElementType(i, &value)->_id, kUCharTypeId);
  // A layout value outside the known ones yields null rather than some default interface.
  EXPECT_EQ(DataSerializeInterface::GetArrayInterface(static_cast<ArrayLayout>(99)), nullptr);
}

} // namespace
} // namespace yarbo::testing
