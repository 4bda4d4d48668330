// `FramebufferTextureHandle` and `KaleidonFinishedNotificationData`: plain words with fixed
// defaults. Copies and moves copy the words (a moved-from value keeps them), destruction does
// nothing; a handle equals only itself, every notification data equals every other; both hash
// to zero and have no member description.
#include <memory>

#include "kd_array_forms.h"
#include "kd_value_operations.h"
#include "yarbo/kaleidon_handles.h"

namespace yarbo {
namespace {

constexpr FramebufferTextureHandle kDefaultHandle = {0, -1, -1};
constexpr KaleidonFinishedNotificationData kDefaultNotificationData = {0, kDefaultHandle, kDefaultHandle,
                                                                       0, kDefaultHandle, kDefaultHandle};

constexpr SourceLocation kNoDescriptionLocation = {"frameworks/core.framework/source/yarbo/datatypefunctions.h", 23, 0};

template <typename T, const T& kDefault> struct WordTraits
{
  using Value = T;
  static void Construct(Value& value) { std::construct_at(&value, kDefault); }
  static void Destroy(Value&) {}
  static void MoveConstruct(Value& destination, Value& source) { std::construct_at(&destination, source); }
  static void MoveAssign(Value& destination, Value& source) { destination = source; }
  static Result<void> Copy(Value& destination, const Value& source)
  {
    destination = source;
    return Ok();
  }
};

// A handle is equal to itself only: its words are not compared.
struct HandleTraits : WordTraits<FramebufferTextureHandle, kDefaultHandle>
{
  static Bool IsEqual(const Value& a, const Value& b) { return &a == &b; }
};
using NotificationTraits = WordTraits<KaleidonFinishedNotificationData, kDefaultNotificationData>;

Bool IsEqualHandle(DataType, const void* a, const void* b, Int32)
{
  return a == b;
}
Bool AlwaysEqual(DataType, const void*, const void*, Int32)
{
  return true;
}
Bool AlwaysEqualHeapValue(DataType, void* const*, void* const*)
{
  return true;
}
UInt ZeroHash(DataType, const void*)
{
  return 0;
}
UniqueHash* ZeroUniqueHash(UniqueHash* result, DataType, const void*)
{
  *result = UniqueHash{0, 0};
  return result;
}
// Storage and description see no members: the function-not-implemented error, no diagnostic line.
Result<void>* NoDescription(Result<void>* result, DataType, void*)
{
  *result = MakeError(HostError::FunctionNotImplemented, kNoDescriptionLocation);
  return result;
}

} // namespace

// Two locations are equal when they hold the same handle (or are both empty).
constinit const DataTypeOperations kFramebufferTextureHandleOperations =
  MakeValueTypeOperations<HandleTraits>({EmptyFunction, ToStringAsAddress, IsEqualHandle, ZeroHash, ZeroUniqueHash,
                                         NoDescription, HeapValueOperations<HandleTraits>::IsEqualHeapValue});
constinit const DataTypeOperations kKaleidonFinishedNotificationDataOperations =
  MakeValueTypeOperations<NotificationTraits>(
    {EmptyFunction, ToStringAsAddress, AlwaysEqual, ZeroHash, ZeroUniqueHash, NoDescription, AlwaysEqualHeapValue});

} // namespace yarbo
