// The program-factory value types: the five globals, whose copies share their references and
// whose moves take them over, and the parameter-handles cache and its entry, whose copies copy
// every entry and byte and whose moves take the blocks over. None of them has equality, order
// or a hash; their text is the value's address.
#include <cstring>
#include <memory>
#include <utility>

#include "kd_array_forms.h"
#include "kd_value_operations.h"
#include "yarbo/diagnostics.h"
#include "yarbo/kd_programfactory_values.h"

namespace yarbo {
namespace {

constexpr const char* kProgramFactoryHeader =
  "frameworks/private_kaleidon_general.framework/source/yarbo/kd_programfactory.h";
constexpr SourceLocation kUniformHashLocation = {kProgramFactoryHeader, 70, 0};
constexpr SourceLocation kTextureHashLocation = {kProgramFactoryHeader, 100, 0};
constexpr SourceLocation kBufferHashLocation = {kProgramFactoryHeader, 118, 0};
constexpr SourceLocation kImageBufferHashLocation = {kProgramFactoryHeader, 141, 0};
constexpr SourceLocation kAttributeHashLocation = {kProgramFactoryHeader, 229, 0};
constexpr SourceLocation kCacheHashLocation = {"frameworks/core.framework/source/yarbo/utilities/compare.h", 289, 0};

template <const SourceLocation& kLocation> UInt HashUnsupported(DataType, const void*)
{
  ReportStop(kLocation);
  return 0;
}
template <const SourceLocation& kLocation> UniqueHash* UniqueHashUnsupported(UniqueHash* result, DataType, const void*)
{
  ReportStop(kLocation);
  *result = UniqueHash{0, 0};
  return result;
}

template <Result<void> (*kDescribe)(void*)> Result<void>* DescribeIO(Result<void>* result, DataType, void* describer)
{
  *result = kDescribe(describer);
  return result;
}

// ---- The globals ---------------------------------------------------------------------------
// Member by member: a copy shares each reference (a member that already holds the source's
// object is left alone; otherwise the new reference is taken before the old one is released),
// a move takes each reference over and releases the destination's, destruction releases the
// references from the last declared to the first.
template <typename T> struct GlobalTraits
{
  using Value = T;
  static void Construct(Value& value) { std::construct_at(&value); }
  static void Destroy(Value& value) { std::destroy_at(&value); }
  static void MoveConstruct(Value& destination, Value& source) { std::construct_at(&destination, std::move(source)); }
  static void MoveAssign(Value& destination, Value& source) { destination = std::move(source); }
  static Result<void> Copy(Value& destination, const Value& source)
  {
    destination = source;
    return Ok();
  }
};

// ---- The cache entry and the cache -----------------------------------------------------------
// Where the copies of entries and bytes allocate.
constexpr SourceLocation kCopyLocation = {__FILE__, __LINE__, 0};

Result<void> OutOfMemory()
{
  return MakeError(HostError::OutOfMemory, kOutOfMemoryLocation);
}

// A block of `count` elements of `T` for a copy, or null.
template <typename T> T* AllocateElements(Int count)
{
  return static_cast<T*>(SystemInterface::Alloc(count * static_cast<Int>(sizeof(T)), kCopyLocation));
}

struct EntryTraits : ParameterDataElementTraits
{
  static void MoveConstruct(Value& destination, Value& source) { Relocate(destination, source); }
  static void MoveAssign(Value& destination, Value& source)
  {
    Destroy(destination);
    Relocate(destination, source);
  }
  // The destination gets its own block of the source's bytes; out of memory leaves it as it was.
  static Result<void> Copy(Value& destination, const Value& source)
  {
    if (&destination == &source)
      return Ok();
    const Int count = source.data._count;
    UChar* bytes = nullptr;
    if (count > 0)
    {
      if (!(bytes = AllocateElements<UChar>(count)))
        return OutOfMemory();
      std::memcpy(bytes, source.data._data, static_cast<std::size_t>(count));
    }
    Destroy(destination);
    destination.shaderIndex = source.shaderIndex;
    if (count > 0)
      destination.data = {bytes, count, count};
    return Ok();
  }
};

struct CacheTraits
{
  using Value = ProgramFactoryParameterHandlesBinaryCache;
  using Entries = GrowableArrayOperations<ParameterDataElementTraits>;

  static void Construct(Value& value) { value._map.MakeEmpty(); }
  static void Destroy(Value& value) { Entries::Reset(&value._map); }
  static void MoveConstruct(Value& destination, Value& source) { destination._map.TakeOver(source._map); }
  static void MoveAssign(Value& destination, Value& source)
  {
    Destroy(destination);
    destination._map.TakeOver(source._map);
  }
  // The destination gets a copy of every entry and its bytes; out of memory leaves it as it was.
  static Result<void> Copy(Value& destination, const Value& source)
  {
    if (&destination == &source)
      return Ok();
    const Int count = source._map._count;
    GrowableArray<ParameterDataElementTraits::Value> copy;
    copy.MakeEmpty();
    if (count > 0)
    {
      auto* entries = AllocateElements<ParameterDataElementTraits::Value>(count);
      if (!entries)
        return OutOfMemory();
      copy = {entries, 0, count};
      for (; copy._count < count; ++copy._count)
      {
        EntryTraits::Construct(entries[copy._count]);
        if (Result<void> r = EntryTraits::Copy(entries[copy._count], source._map._data[copy._count]); !r.IsOk())
        {
          Entries::Reset(&copy);
          return r;
        }
      }
    }
    Destroy(destination);
    destination._map.TakeOver(copy);
    return Ok();
  }
};

// ---- The tables ------------------------------------------------------------------------------
template <typename Traits, Result<void> (*kDescribe)(void*), const SourceLocation& kHashLocation>
constexpr DataTypeOperations MakeOperations()
{
  return MakeValueTypeOperations<Traits>({ArrayForms<Traits>::Destruct, ToStringAsAddress, IsEqualUnsupported,
                                          HashUnsupported<kHashLocation>, UniqueHashUnsupported<kHashLocation>,
                                          DescribeIO<kDescribe>, IsEqualHeapValueUnsupported});
}

} // namespace

constinit const DataTypeOperations kProgramFactoryUniformGlobalOperations =
  MakeOperations<GlobalTraits<ProgramFactoryUniformGlobal>, DescribeProgramFactoryUniformGlobal,
                 kUniformHashLocation>();
constinit const DataTypeOperations kProgramFactoryTextureGlobalOperations =
  MakeOperations<GlobalTraits<ProgramFactoryTextureGlobal>, DescribeProgramFactoryTextureGlobal,
                 kTextureHashLocation>();
constinit const DataTypeOperations kProgramFactoryBufferGlobalOperations =
  MakeOperations<GlobalTraits<ProgramFactoryBufferGlobal>, DescribeProgramFactoryBufferGlobal, kBufferHashLocation>();
constinit const DataTypeOperations kProgramFactoryImageBufferGlobalOperations =
  MakeOperations<GlobalTraits<ProgramFactoryImageBufferGlobal>, DescribeProgramFactoryImageBufferGlobal,
                 kImageBufferHashLocation>();
constinit const DataTypeOperations kProgramFactoryAttributeInfoOperations =
  MakeOperations<GlobalTraits<ProgramFactoryAttributeInfo>, DescribeProgramFactoryAttributeInfo,
                 kAttributeHashLocation>();
constinit const DataTypeOperations kProgramFactoryParameterHandlesBinaryCacheParameterDataOperations =
  MakeOperations<EntryTraits, DescribeProgramFactoryParameterHandlesBinaryCacheParameterData, kCacheHashLocation>();
constinit const DataTypeOperations kProgramFactoryParameterHandlesBinaryCacheOperations =
  MakeOperations<CacheTraits, DescribeProgramFactoryParameterHandlesBinaryCache, kCacheHashLocation>();

} // namespace yarbo
