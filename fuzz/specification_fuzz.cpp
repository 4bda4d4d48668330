// The Kaleidon specification value type on any flags and bytes, through the data type the
// loaded module registers, with allocation faults: a copy equals its source and hashes alike,
// a move carries the value, the text and every heap form work or report out of memory, and
// nothing leaks.
#include <cstring>
#include <string>

#include "fuzz/fuzz_host.h"
#include "host/registry/registries.h"
#include "yarbo/kaleidon_specification.h"
#include "yarbo/primary_datatypes.h"

namespace {

using namespace yarbo;

DataType SpecificationType()
{
  (void)fuzz::GetNoise(false); // loads the module
  static const DataType type = [] {
    const void* entry = host::FindEntry(host::FindRegistryById(host::kDataTypeRegistryId),
                                        MakeId("net.yarbo.kaleidon.kaleidonspecification"), nullptr);
    return entry ? *static_cast<const DataType*>(entry) : DataType{};
  }();
  if (!type)
    fuzz::Fail("the module registers no specification type");
  return type;
}

// A value constructed and destructed through the type's record.
struct Value
{
  explicit Value(DataType type) : _type(type) { _type->_operations._construct(_type, &_value, 0, 1); }
  ~Value() { _type->_operations._destruct(_type, &_value, 0, 1); }
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  Bool CopyFrom(const Value& source)
  {
    Result<void> result;
    _type->_operations._copyFrom(&result, _type, &_value, 0, &source._value, 0, 1);
    return result.IsOk();
  }
  Bool Equals(const Value& other) const { return _type->_operations._isEqual(_type, &_value, &other._value, 0); }
  UInt Hash() const { return _type->_operations._getHashCode(_type, &_value); }

  DataType _type;
  KaleidonSpecification _value;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace yarbo::fuzz;
  FuzzInput input(data, size);
  const std::uint8_t control = input.Byte();
  const UInt32 flags = input.Word();
  const std::string bytes(input.Rest());
  const DataType type = SpecificationType();

  int run = 0; // the first run has no faults
  RunWithFaults(control, [&] {
    const Bool unfaulted = run++ == 0;
    // The bytes enter as a copy from a value that only borrows them.
    Value borrowed(type), value(type), copy(type), moved(type);
    borrowed._value._flags = flags;
    borrowed._value._data._data = reinterpret_cast<UChar*>(const_cast<char*>(bytes.data()));
    borrowed._value._data._count = static_cast<Int>(bytes.size());
    const Bool filled = value.CopyFrom(borrowed);
    borrowed._value._data.MakeEmpty();
    YARBO_FUZZ_CHECK(filled || !unfaulted);
    if (!filled)
      return;
    YARBO_FUZZ_CHECK(value._value._data._count == static_cast<Int>(bytes.size()));
    YARBO_FUZZ_CHECK(bytes.empty() || std::memcmp(value._value._data._data, bytes.data(), bytes.size()) == 0);

    if (copy.CopyFrom(value))
    {
      YARBO_FUZZ_CHECK(copy.Equals(value) && copy.Hash() == value.Hash());
      type->_operations._moveFrom(type, &moved._value, 0, &copy._value, 0, 1);
      YARBO_FUZZ_CHECK(moved.Equals(value) && moved.Hash() == value.Hash());
    }
    else
      YARBO_FUZZ_CHECK(!unfaulted);

    String text;
    type->_operations._toString(&text, type, &value._value, nullptr);
    YARBO_FUZZ_CHECK(!unfaulted || !text.IsNull());

    void* heap = nullptr;
    void* clone = nullptr;
    Result<void> r;
    type->_operations._newHeapValueAt(&r, type, &heap);
    if (r.IsOk())
    {
      type->_operations._cloneHeapValue(&r, type, &clone, &heap);
      YARBO_FUZZ_CHECK(r.IsOk() || !unfaulted);
      if (r.IsOk())
        YARBO_FUZZ_CHECK(type->_operations._isEqualHeapValue(type, &clone, &heap));
    }
    else
      YARBO_FUZZ_CHECK(!unfaulted);
    type->_operations._deleteHeapValue(type, &clone);
    type->_operations._deleteHeapValue(type, &heap);
  });
  return 0;
}
