/*
 * Keeps the elements that a description reports and reads array members back through their view
 * callbacks. The base class receives the static `Record`, which casts back to the derived object,
 * numbers the call, then refuses or stores it. Both array readers go through `ViewOf`, which turns
 * an unusable view into a test failure.
 */
#include "tests/support/recording_describer.h"

#include <gtest/gtest.h>

#include "yarbo/system_interface.h"

namespace yarbo::testing {
namespace {

Bool ViewOf(const RecordedElement& element, const void* value, ArrayView& view)
{
  if (!element._view)
  {
    ADD_FAILURE() << element._nameText << " has no array view";
    return false;
  }
  const void* member = static_cast<const char*>(value) + element._offset;
  // Reset so that the check below cannot pass on what the caller left in `view`.
  view = ArrayView{};
  element._view(member, &view);
  element._view(member, nullptr); // a provider without output does nothing
  if (!view._interface || view._array != member)
  {
    ADD_FAILURE() << "the view of " << element._nameText << " does not hand out a table and the member";
    return false;
  }
  return true;
}

} // namespace

RecordingDescriber::RecordingDescriber() : Describer{Record} {}

Result<void> RecordingDescriber::Record(Describer& self, const DescribedElement& element)
{
  auto& describer = static_cast<RecordingDescriber&>(self);
  // Refused calls are numbered too. With `_refuseFrom` 2, calls 0 and 1 are stored; call 2 and
  // later ones each make a new error that replaces `_refusal`.
  const Int index = describer._calls++;
  if (describer._refuseFrom >= 0 && index >= describer._refuseFrom)
  {
    describer._refusal = MakeError(HostError::IllegalArgument, YARBO_HERE);
    return describer._refusal;
  }
  describer._elements.push_back(RecordedElement{element, element._name});
  return Ok();
}

std::vector<std::string> RecordingDescriber::Names() const
{
  std::vector<std::string> names;
  for (const RecordedElement& element : _elements)
    names.push_back(element._nameText);
  return names;
}

std::vector<std::string> RecordingDescriber::TypeNames() const
{
  std::vector<std::string> names;
  for (const RecordedElement& element : _elements)
    names.emplace_back(element._type ? element._type->_id.GetView() : std::string_view());
  return names;
}

std::vector<UChar> RecordingDescriber::ReadArray(Int index, const void* value) const
{
  ArrayView view{};
  // The bounds come first, so `ViewOf` is not reached with a bad index; such an index gives an
  // empty result without a test failure.
  if (index < 0 || index >= static_cast<Int>(_elements.size()) || !ViewOf(_elements[index], value, view))
    return {};
  const auto* data = static_cast<const UChar*>(view._interface->_getData(view._array));
  const Int count = view._interface->_getCount(view._array);
  return count > 0 ? std::vector<UChar>(data, data + count) : std::vector<UChar>();
}

DataType RecordingDescriber::ArrayElementType(Int index, const void* value) const
{
  ArrayView view{};
  if (index < 0 || index >= static_cast<Int>(_elements.size()) || !ViewOf(_elements[index], value, view))
    return nullptr;
  return view._interface->_getElementType();
}

} // namespace yarbo::testing
