// The support of the Kaleidon specification value types: copy, member description, text, and
// the text of the flags enumeration.
#include "yarbo/kaleidon_specification.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#include "yarbo/data_serialize.h"
#include "yarbo/kaleidon_framework.h"
#include "yarbo/kaleidon_light_posteffect_types.h"
#include "yarbo/kaleidon_unset_values.h"
#include "yarbo/primary_declarations.h"
#include "yarbo/record_statics.h"
#include "yarbo/string_conversion_interface.h"
#include "yarbo/system_interface.h"
#include "yarbo/text_interface.h"

// Gives a specification value its copy, its member description and its text form, plus the
// teardown of its transient map. Copying rests on a small growth layer for the byte array: Resize
// asks StorageFor for room and commits the new pointer and capacity only once it has them. The
// text form joins the flags text, made through the enumeration tables, with the bytes turned into
// hexadecimal by a table built at compile time. Allocation failures come back as an error from the
// copy and as a null string from the text.
YARBO_SOURCE_FILE_RECORD(yarbo::g_kaleidonFramework, __FILE__, 0)

namespace yarbo {
namespace {

// Where the byte array grows and reports, in the host's own terms.
constexpr SourceLocation kBaseArrayLocation = {"frameworks/core.framework/source/yarbo/basearray.h", 223, 0};
constexpr SourceLocation kResultBaseLocation = {"frameworks/core.framework/source/yarbo/utilities/resultbase.h", 1228,
                                                0};

// Value i belongs to the i-th NUL-separated name below: 4 at index 3 is SHADING_LANGUAGE_ID. A new
// flag needs the same position in both lists, and the entry count in the description has to
// follow.
constexpr Int kInitFlagValues[] = {0, 1, 2, 4, 8, 16, 32, 64};
constexpr char kInitFlagNames[] = "NONE\0AVAILABLE_RESOURCES\0DRAWPASS\0SHADING_LANGUAGE_ID\0KALEIDON_TYPE_ID\0"
                                  "SHADER_STAGE_FLAGS\0SHADER_VERISON_NUMBER\0VERTEX_OUTPUT_STAGE";
constexpr EnumDescription kInitFlagsDescription = {
  "KALEIDON_SPECIFICATION_INIT_FLAGS", 4, true, kInitFlagValues, kInitFlagNames, 8};

// Storage for `n` bytes in `array`, whose count is `m` and capacity `c` < n: the inline buffer
// or a host block, never changing `array`. Null when no block can be had.
UChar* StorageFor(const BufferedByteArray& array, Int n)
{
  // The block may move, so the caller must store the returned pointer before the array is read
  // again.
  if (array._capacity > 0 && !array.IsInline())
    return static_cast<UChar*>(SystemInterface::Realloc(array._data, n, kBaseArrayLocation));
  // Growing inside the inline buffer, say from 10 to 20 bytes, returns the same address, so the
  // old bytes are already in place.
  if (n <= BufferedByteArray::kInlineCapacity)
    return const_cast<UChar*>(array._buffer);
  auto* block = static_cast<UChar*>(SystemInterface::Alloc(n, kBaseArrayLocation));
  // Leaving the inline buffer: n exceeds the inline capacity here, so copying the whole buffer
  // fits the new block. A capacity of 0 means there is nothing to carry over.
  if (block && array._capacity > 0)
    std::memcpy(block, array._buffer, BufferedByteArray::kInlineCapacity);
  return block;
}

// Sets the count of `array` to `n`; new bytes are 0. False when storage cannot grow: `array`
// is unchanged.
Bool Resize(BufferedByteArray& array, Int n)
{
  const Int m = array._count;
  // Capacity is never lowered. A smaller n changes only the count and keeps the storage for later
  // growth.
  if (n > array._capacity)
  {
    UChar* storage = StorageFor(array, n);
    if (!storage)
      return false;
    array._data = storage;
    array._capacity = n;
  }
  // Going from 4 to 10 clears bytes 4 to 9, including stale ones left behind by an earlier shrink.
  if (n > m)
    std::memset(array._data + m, 0, static_cast<std::size_t>(n - m));
  array._count = n;
  return true;
}

// "000102...feff": the two lower-case hexadecimal digits of each byte value, at twice the value.
constexpr auto kHexDigitPairs = [] {
  constexpr char kDigits[] = "0123456789abcdef";
  std::array<char, 512> pairs = {};
  for (int byte = 0; byte < 256; ++byte)
  {
    // For byte 167 (0xa7) this puts 'a' at index 334 and '7' at 335.
    pairs[2 * byte] = kDigits[byte >> 4];
    pairs[2 * byte + 1] = kDigits[byte & 15];
  }
  return pairs;
}();

// Writes the two digits of each of the `count` bytes at `bytes` to `out`.
void WriteHexDigits(const UChar* bytes, Int count, char* out)
{
  // Needs room for 2 * count characters at `out` and writes no terminator.
  for (Int i = 0; i < count; ++i)
    std::memcpy(out + 2 * i, &kHexDigitPairs[2 * bytes[i]], 2);
}

} // namespace

void TransientHashMap::Clear()
{
  if (!_table)
    return;
  for (Int i = 0; i < _usedCount; ++i)
  {
    Node** bucket = _usedBuckets[i];
    for (Node* node = *bucket; node;)
    {
      // The link has to be read before the node that holds it is freed.
      Node* next = node->_next;
      SystemInterface::Free(node);
      --_count;
      node = next;
    }
    *bucket = nullptr;
  }
  std::memset(static_cast<void*>(_table), 0, static_cast<std::size_t>(_mask + 1) * sizeof(Node*));
  _count = 0;
  _usedCount = 0;
  SystemInterface::Free(_table);
  if (_usedBuckets)
    SystemInterface::Free(_usedBuckets);
  // Runs last because the steps above still need the mask and the pointers. With the table pointer
  // null, a second Clear returns at once.
  MakeEmpty();
}

Result<void> KaleidonSpecification::CopyFrom(const KaleidonSpecification& source)
{
  if (&source == this)
    return Ok();
  const Int n = source._data._count;
  // The only step that can fail comes before any member is written, which is what leaves this
  // value intact on an error.
  if (!Resize(_data, n))
    return MakeError(HostError::OutOfMemory, kResultBaseLocation);
  // With no bytes to copy, memcpy is not called, since it needs valid pointers even for a length
  // of zero.
  if (n > 0)
    std::memcpy(_data._data, source._data._data, static_cast<std::size_t>(n));
  _flags = source._flags;
  _drawPassTypeHash = source._drawPassTypeHash;
  _shadingLanguageId = source._shadingLanguageId;
  _shadingLanguageVersion = source._shadingLanguageVersion;
  _kaleidonTypeId = source._kaleidonTypeId;
  _kaleidonSubtypeId = source._kaleidonSubtypeId;
  _kaleidonVersion = source._kaleidonVersion;
  _stageFlagsOffset = source._stageFlagsOffset;
  return Ok();
}

Result<void> KaleidonSpecification::DescribeIO(void* describer)
{
  // A further stored member needs an entry here and an assignment in CopyFrom, or it is lost in
  // one of the two.
  const struct
  {
    const char* _name;
    DeclarationRecord& _type;
    std::size_t _offset;
  } members[] = {
    {"_flags", g_UInt32DataTypeDeclaration, offsetof(KaleidonSpecification, _flags)},
    {"_drawPassTypeHash", g_UInt64DataTypeDeclaration, offsetof(KaleidonSpecification, _drawPassTypeHash)},
    {"_shadingLanguageId", g_UInt64DataTypeDeclaration, offsetof(KaleidonSpecification, _shadingLanguageId)},
    {"_shadingLanguageVersion", g_UInt32DataTypeDeclaration, offsetof(KaleidonSpecification, _shadingLanguageVersion)},
    {"_kaleidonTypeId", g_UInt64DataTypeDeclaration, offsetof(KaleidonSpecification, _kaleidonTypeId)},
    {"_kaleidonSubtypeId", g_UInt64DataTypeDeclaration, offsetof(KaleidonSpecification, _kaleidonSubtypeId)},
    {"_kaleidonVersion", g_UInt32DataTypeDeclaration, offsetof(KaleidonSpecification, _kaleidonVersion)},
    {"_stageFlagsOffset", g_CharDataTypeDeclaration, offsetof(KaleidonSpecification, _stageFlagsOffset)},
  };
  for (const auto& member : members)
    if (Result<void> r =
          DataSerializeInterface::DescribeElement(describer, member._name, GetDeclaredDataType(member._type),
                                                  static_cast<Int>(member._offset), nullptr, 0, nullptr, nullptr);
        !r.IsOk())
      return r;
  // Turns the address of the `_data` member into a view that pairs it with the array interface for
  // this layout, so the describer can reach the elements; `_type` alone names just the element
  // type.
  const ArrayViewProvider dataView = [](const void* member, ArrayView* out) {
    if (out)
      *out = ArrayView{DataSerializeInterface::GetArrayInterface(ArrayLayout::BufferedArrayOfBytes), member};
  };
  return DataSerializeInterface::DescribeElement(describer, "_data", GetDeclaredDataType(g_UCharDataTypeDeclaration),
                                                 offsetof(KaleidonSpecification, _data), dataView, DESCRIBE_FLAG_ARRAY,
                                                 nullptr, nullptr);
}

String KaleidonSpecification::ToString(const void*) const
{
  // The whole text is written as UTF-8 into one block, then made a text in one step: time and
  // memory linear in the bytes.
  const String flags = FormatKaleidonSpecificationInitFlags(&_flags);
  if (flags.IsNull())
    return String();
  const Result<CString> flagsText = StringInterface::GetCString(flags, StringEncoding::Utf8);
  if (!flagsText.IsOk())
    return String();
  constexpr std::string_view kSeparator = ", data: ";
  // A view into flagsText, which must therefore stay alive until the copy into the block below.
  const std::string_view head = flagsText.GetValue().GetView();
  // The separator is 8 bytes, so a flags text of 4 bytes and 3 data bytes give a head of 12 and a
  // length of 18.
  const Int headLength = static_cast<Int>(head.size() + kSeparator.size());
  const Int length = headLength + 2 * _data._count;
  auto* utf8 = static_cast<char*>(SystemInterface::Alloc(length, YARBO_HERE));
  if (!utf8)
    return String();
  std::memcpy(utf8, head.data(), head.size());
  std::memcpy(utf8 + head.size(), kSeparator.data(), kSeparator.size());
  WriteHexDigits(_data._data, _data._count, utf8 + headLength);
  Result<String> text = StringInterface::Create(utf8, length, YARBO_HERE);
  // Freed before the result is examined, so success and failure share this one release.
  SystemInterface::Free(utf8);
  return text.IsOk() ? std::move(text.GetValue()) : String();
}

String KaleidonSpecificationInitFlagsToString(UInt32 flags, const void*)
{
  // The step through Int32 sign-extends: 0xffffffff is passed on as -1, not as 4294967295.
  return StringInterface::PrivateEnumToString(kInitFlagsDescription, static_cast<Int>(static_cast<Int32>(flags)));
}

String FormatKaleidonSpecificationInitFlags(const void* argument)
{
  // `argument` must point at a readable UInt32, as ToString does by passing the address of
  // `_flags`.
  return KaleidonSpecificationInitFlagsToString(*static_cast<const UInt32*>(argument), nullptr);
}

} // namespace yarbo
