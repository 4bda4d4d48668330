// A describer that records every `DataSerializeInterface::DescribeElement` call it receives,
// and can be told to refuse one call with an error, so that tests see what a description
// reports and how it stops.
//
//   RecordingDescriber describer;
//   type->_operations._describeIO(&result, type, &describer);
//   EXPECT_EQ(describer.Names(), (std::vector<std::string>{"_flags", "_data"}));
//   std::vector<UChar> bytes = describer.ReadArray(1, &value);   // through the member's view
#pragma once

#include <string>
#include <vector>

#include "yarbo/data_serialize.h"

namespace yarbo::testing {

// One received call, with a copy of the member's name.
struct RecordedElement : DescribedElement
{
  std::string _nameText;
};

class RecordingDescriber : public Describer
{
public:
  RecordingDescriber();

  // Calls from number `index` (0 is the first) on are refused with an error that this
  // describer makes (see `RefusalError`) and are not recorded; -1 refuses none.
  void RefuseFrom(Int index) { _refuseFrom = index; }
  const Error& RefusalError() const { return _refusal; }
  // The number of calls received, refused ones included.
  Int CallCount() const { return _calls; }

  const std::vector<RecordedElement>& Elements() const { return _elements; }
  std::vector<std::string> Names() const;
  // The type identifiers of the recorded elements ("" for the null data type).
  std::vector<std::string> TypeNames() const;

  // The bytes of the array member of recorded element `index` in `value`, read through its
  // view: the view must hand out a table and the member's own address. Records a test failure
  // and gives nothing otherwise.
  std::vector<UChar> ReadArray(Int index, const void* value) const;
  // The element type that the view of element `index` names for `value`'s member.
  DataType ArrayElementType(Int index, const void* value) const;

private:
  static Result<void> Record(Describer& self, const DescribedElement& element);

  std::vector<RecordedElement> _elements;
  Int _refuseFrom = -1;
  Int _calls = 0;
  Error _refusal;
};

} // namespace yarbo::testing
