// The program-factory globals, the parameter-handles cache and its entry, and the two handle
// types through the shared value-type checker.
#include <cstddef>

#include "tests/datatypes/program_factory_values.h"
#include "tests/module_frame/module_under_test.h"
#include "tests/support/value_type_checker.h"
#include "yarbo/kaleidon_handles.h"

namespace yarbo::testing {
namespace {

// ---- The globals ---------------------------------------------------------------------------
void FillUniform(ProgramFactoryUniformGlobal& v, Int sample)
{
  // Every number has its own base, so two members swapped by a copy do not match. Adding the
  // sample makes one sample differ from the next in each of them.
  v._stage = static_cast<UInt32>(1 + sample);
  v._type = static_cast<UInt32>(10 + sample);
  v._shaderIndex = 100 + sample;
  v._name = SampleText("uniform", sample);
  v._arrayElementSize = 1000 + sample;
}
// Takes the copy first and the source second. Besides copies it serves the default check, where
// the source is a zeroed value, and the texture global, which contains the same members.
void ExpectUniformCopied(const ProgramFactoryUniformGlobal& c, const ProgramFactoryUniformGlobal& s)
{
  EXPECT_EQ(c._stage, s._stage);
  EXPECT_EQ(c._type, s._type);
  EXPECT_EQ(c._shaderIndex, s._shaderIndex);
  ExpectSameText(c._name, s._name);
  EXPECT_EQ(c._arrayElementSize, s._arrayElementSize);
}

// Describes one global to GlobalRow, which needs exactly these three names: the type T, Fill and
// Copied. The other globals follow the same pattern.
struct Uniform
{
  using T = ProgramFactoryUniformGlobal;
  static void Fill(T& v, Int sample) { FillUniform(v, sample); }
  static void Copied(const T& c, const T& s) { ExpectUniformCopied(c, s); }
};

struct Texture
{
  using T = ProgramFactoryTextureGlobal;
  static void Fill(T& v, Int sample)
  {
    // The texture global passes as a uniform global, so the shared members are filled by the
    // common helper and only the two additional ones are set here.
    FillUniform(v, sample);
    v._textureType = static_cast<UInt32>(20 + sample);
    v._flags = static_cast<UInt32>(30 + sample);
  }
  static void Copied(const T& c, const T& s)
  {
    ExpectUniformCopied(c, s);
    EXPECT_EQ(c._textureType, s._textureType);
    EXPECT_EQ(c._flags, s._flags);
  }
};

struct Buffer
{
  using T = ProgramFactoryBufferGlobal;
  static void Fill(T& v, Int sample)
  {
    v._stage = static_cast<UInt32>(2 + sample);
    v._bufferType = static_cast<UInt32>(12 + sample);
    // This member is filled and must survive a copy, yet it is missing from the described members
    // in Cases. The copy check is therefore the one that covers it here.
    v._auxValue = static_cast<UInt32>(0xa0 + sample);
    // In this global _type is text, whereas in the uniform global it is a number, so it is
    // compared with ExpectSameText below.
    v._type = SampleText("buffertype", sample);
    v._arrayElementCount = 200 + sample;
    v._shaderIndex = 300 + sample;
    v._name = SampleText("buffer", sample);
  }
  static void Copied(const T& c, const T& s)
  {
    EXPECT_EQ(c._stage, s._stage);
    EXPECT_EQ(c._bufferType, s._bufferType);
    EXPECT_EQ(c._auxValue, s._auxValue);
    ExpectSameText(c._type, s._type);
    EXPECT_EQ(c._arrayElementCount, s._arrayElementCount);
    EXPECT_EQ(c._shaderIndex, s._shaderIndex);
    ExpectSameText(c._name, s._name);
  }
};

struct ImageBuffer
{
  using T = ProgramFactoryImageBufferGlobal;
  static void Fill(T& v, Int sample)
  {
    v._stage = static_cast<UInt32>(3 + sample);
    v._imageType = static_cast<UInt32>(13 + sample);
    // The one member among the globals that refers to an object other than a text. It has its own
    // comparison, ExpectSameObjectClass, in place of a plain equality.
    v._format = SamplePixelFormat(sample);
    v._shaderIndex = 400 + sample;
    v._name = SampleText("image", sample);
    v._accessMode = static_cast<UInt32>(40 + sample);
  }
  static void Copied(const T& c, const T& s)
  {
    EXPECT_EQ(c._stage, s._stage);
    EXPECT_EQ(c._imageType, s._imageType);
    ExpectSameObjectClass(c._format, s._format);
    EXPECT_EQ(c._shaderIndex, s._shaderIndex);
    ExpectSameText(c._name, s._name);
    EXPECT_EQ(c._accessMode, s._accessMode);
  }
};

struct Attribute
{
  using T = ProgramFactoryAttributeInfo;
  static void Fill(T& v, Int sample)
  {
    v._name = SampleText("attribute", sample);
    v._dataType = static_cast<UInt32>(50 + sample);
    // Starts at 1, so that even sample 0 differs from the zero of a default value.
    v._numComponents = 1 + sample;
  }
  static void Copied(const T& c, const T& s)
  {
    ExpectSameText(c._name, s._name);
    EXPECT_EQ(c._dataType, s._dataType);
    EXPECT_EQ(c._numComponents, s._numComponents);
  }
};

// A default global: numbers zero, references null.
template <typename Kind> struct GlobalRow
{
  using T = typename Kind::T;
  // The table holds functions on untyped pointers. The cast back to T happens here, so the kinds
  // above can work with typed references.
  static void Sample(void* value, Int sample) { Kind::Fill(*static_cast<T*>(value), sample); }
  static void Default(const void* value)
  {
    // The default is checked by treating a zeroed T as the source of a copy. Each kind thus needs
    // one member comparison for both purposes, and a member added to Copied is covered in both.
    const T zero{};
    Kind::Copied(*static_cast<const T*>(value), zero);
  }
  static void Copied(const void* copy, const void* source)
  {
    Kind::Copied(*static_cast<const T*>(copy), *static_cast<const T*>(source));
  }
};

// ---- The cache and its entry ----------------------------------------------------------------
struct EntryRow
{
  // The entry and the cache own arrays and are no plain globals, so they have rows of their own
  // instead of going through GlobalRow.
  static void Sample(void* value, Int sample) { MakeEntrySample(*static_cast<CacheEntry*>(value), sample); }
  static void Default(const void* value)
  {
    const auto& entry = *static_cast<const CacheEntry*>(value);
    EXPECT_EQ(entry.shaderIndex, 0);
    // A zero index alone is not enough: the array has to be in its empty state as well.
    ExpectEmptyArray(entry.data);
  }
  static void Copied(const void* copy, const void* source)
  {
    ExpectEntryCopied(*static_cast<const CacheEntry*>(copy), *static_cast<const CacheEntry*>(source));
  }
};

struct CacheRow
{
  static void Sample(void* value, Int sample) { MakeCacheSample(*static_cast<Cache*>(value), sample); }
  // The default cache is judged by its map alone, which is also the only member described for it
  // in Cases.
  static void Default(const void* value) { ExpectEmptyArray(static_cast<const Cache*>(value)->_map); }
  static void Copied(const void* copy, const void* source)
  {
    ExpectCacheCopied(*static_cast<const Cache*>(copy), *static_cast<const Cache*>(source));
  }
};

// ---- The handles -----------------------------------------------------------------------------
void FillHandle(FramebufferTextureHandle& h, Int seed)
{
  // The three parts differ from each other and in sign: seed 5 gives 5, 6 and -7. A swap of the
  // indices or a lost sign is therefore noticed.
  h = FramebufferTextureHandle{static_cast<UInt>(seed), seed + 1, -seed - 2};
}
void ExpectSameHandle(const FramebufferTextureHandle& a, const FramebufferTextureHandle& b)
{
  EXPECT_EQ(a._handle, b._handle);
  EXPECT_EQ(a._indexA, b._indexA);
  EXPECT_EQ(a._indexB, b._indexB);
}

// Seeds start at 5, which keeps the samples apart from the default handle of 0, -1, -1. A default
// handle is thus not all zero, so clearing its memory would not be enough.
struct HandleRow
{
  using T = FramebufferTextureHandle;
  static void Sample(void* value, Int sample) { FillHandle(*static_cast<T*>(value), 5 + sample); }
  static void Default(const void* value) { ExpectSameHandle(*static_cast<const T*>(value), T{0, -1, -1}); }
  static void Copied(const void* copy, const void* source)
  {
    ExpectSameHandle(*static_cast<const T*>(copy), *static_cast<const T*>(source));
  }
};

struct NotificationRow
{
  using T = KaleidonFinishedNotificationData;
  static void Sample(void* value, Int sample)
  {
    auto& v = *static_cast<T*>(value);
    v._valueA = static_cast<UInt>(60 + sample);
    // The four handles use seeds 10 * sample + 1 to + 4, for example 11 to 14 in sample 1. Seeds
    // do not repeat between handles or between samples, so handles copied to the wrong place are
    // found.
    FillHandle(v._textureA1, 10 * sample + 1);
    FillHandle(v._textureA2, 10 * sample + 2);
    v._valueB = static_cast<UInt>(70 + sample);
    FillHandle(v._textureB1, 10 * sample + 3);
    FillHandle(v._textureB2, 10 * sample + 4);
  }
  static void Default(const void* value)
  {
    // The defaults as fourteen 64-bit words: a value, two handles, a value, two handles. Each
    // handle takes three words, 0 and twice -1, and -1 has all bits set, hence ~0ull. Comparing
    // raw memory also fixes the order of the members.
    const UInt expected[14] = {0, 0, ~0ull, ~0ull, 0, ~0ull, ~0ull, 0, 0, ~0ull, ~0ull, 0, ~0ull, ~0ull};
    EXPECT_EQ(std::memcmp(value, expected, sizeof(expected)), 0) << "the default words";
  }
  // The type is registered as trivially copyable, so a copy has to reproduce its memory exactly.
  static void Copied(const void* copy, const void* source) { EXPECT_EQ(std::memcmp(copy, source, sizeof(T)), 0); }
};

constexpr const char* kCString = "net.yarbo.datatype.cstring";
// For types that hold only numbers: they own nothing to release, and their bytes can be copied as
// they are.
constexpr UInt kTrivialHandle = VALUEKIND_TRIVIALLY_DESTRUCTIBLE | VALUEKIND_TRIVIALLY_COPYABLE;

// Puts the arguments into the order ValueTypeCase expects and takes size and alignment from T. T
// is given separately because EntryRow and CacheRow do not name their type. The first nullptr is
// the type name, which Cases fills in later; the second leaves out the text function the
// specification cases supply. Without a `describeError`, describing the members is expected to
// work.
template <typename Row, typename T>
ValueTypeCase MakeCase(const char* name, const char* id, Equality equality, Bool copiesAllocate, UInt valueKind,
                       std::vector<DescribedMember> described, const char* describeError = nullptr)
{
  return ValueTypeCase{
    name,        id,       nullptr,        sizeof(T), alignof(T),           valueKind,    Row::Sample, Row::Default,
    Row::Copied, equality, copiesAllocate, nullptr,   std::move(described), describeError};
}

using Uni = ProgramFactoryUniformGlobal;
using Tex = ProgramFactoryTextureGlobal;
using Buf = ProgramFactoryBufferGlobal;
using Img = ProgramFactoryImageBufferGlobal;
using Att = ProgramFactoryAttributeInfo;

// Has to stay above kCases: objects at this level are initialised in the order they are defined,
// and building kCases reads this list. The offsets come from the compiler, so they follow the
// struct when it changes.
const std::vector<DescribedMember> kUniformMembers = {
  {"_stage", "uint32", 0, offsetof(Uni, _stage)},
  {"_type", "uint32", 0, offsetof(Uni, _type)},
  {"_shaderIndex", "int64", 0, offsetof(Uni, _shaderIndex)},
  {"_name", kCString, 0, offsetof(Uni, _name)},
  {"_arrayElementSize", "int64", 0, offsetof(Uni, _arrayElementSize)},
};

// The texture's own members come first and the inherited ones after them, although the inherited
// ones lie lower in memory.
std::vector<DescribedMember> TextureMembers()
{
  // The offsets are written out because offsetof is only conditionally supported when a class and
  // its base both have data members. 32 and 36 place the two behind the inherited part, so they
  // must be adapted if that part changes its size.
  std::vector<DescribedMember> members = {{"_textureType", "uint32", 0, 32}, {"_flags", "uint32", 0, 36}};
  members.insert(members.end(), kUniformMembers.begin(), kUniformMembers.end());
  return members;
}

std::vector<ValueTypeCase> Cases()
{
  // The flag after the equality says whether copies may allocate: true for the entry and the
  // cache, which own arrays, and false for globals and handles. The ids are written out in full
  // because they do not always follow the type name, as the cache's entry shows. The two handle
  // types have no described members; asking for them is expected to give functionnotimplemented.
  std::vector<ValueTypeCase> cases = {
    MakeCase<GlobalRow<Uniform>, Uni>("ProgramFactoryUniformGlobal", "net.yarbo.kaleidon.programfactoryuniformglobal",
                                      Equality::Unsupported, false, 0, kUniformMembers),
    MakeCase<GlobalRow<Texture>, Tex>("ProgramFactoryTextureGlobal", "net.yarbo.kaleidon.programfactorytextureglobal",
                                      Equality::Unsupported, false, 0, TextureMembers()),
    MakeCase<GlobalRow<Buffer>, Buf>("ProgramFactoryBufferGlobal", "net.yarbo.kaleidon.programfactorybufferglobal",
                                     Equality::Unsupported, false, 0,
                                     {
                                       {"_stage", "uint32", 0, offsetof(Buf, _stage)},
                                       {"_bufferType", "uint32", 0, offsetof(Buf, _bufferType)},
                                       {"_type", kCString, 0, offsetof(Buf, _type)},
                                       {"_arrayElementCount", "int64", 0, offsetof(Buf, _arrayElementCount)},
                                       {"_shaderIndex", "int64", 0, offsetof(Buf, _shaderIndex)},
                                       {"_name", kCString, 0, offsetof(Buf, _name)},
                                     }),
    MakeCase<GlobalRow<ImageBuffer>, Img>(
      "ProgramFactoryImageBufferGlobal", "net.yarbo.kaleidon.programfactoryimagebufferglobal", Equality::Unsupported,
      false, 0,
      {
        {"_stage", "uint32", 0, offsetof(Img, _stage)},
        {"_imageType", "uint32", 0, offsetof(Img, _imageType)},
        {"_format", "net.yarbo.image.interface.pixelformat", 0, offsetof(Img, _format)},
        {"_shaderIndex", "int64", 0, offsetof(Img, _shaderIndex)},
        {"_name", kCString, 0, offsetof(Img, _name)},
        {"_accessMode", "uint32", 0, offsetof(Img, _accessMode)},
      }),
    MakeCase<EntryRow, CacheEntry>("ProgramFactoryParameterHandlesBinaryCacheParameterData",
                                   "net.yarbo.kaleidon.programfactoryparameterhandledata", Equality::Unsupported, true,
                                   0,
                                   {
                                     {"shaderIndex", "int64", 0, offsetof(CacheEntry, shaderIndex)},
                                     {"data", "uchar", 2048, offsetof(CacheEntry, data)},
                                   }),
    MakeCase<CacheRow, Cache>(
      "ProgramFactoryParameterHandlesBinaryCache", "net.yarbo.kaleidon.programfactoryparameterhandles",
      Equality::Unsupported, true, 0,
      {{"_map", "net.yarbo.kaleidon.programfactoryparameterhandledata", 2048, offsetof(Cache, _map)}}),
    MakeCase<GlobalRow<Attribute>, Att>("ProgramFactoryAttributeInfo", "net.yarbo.kaleidon.programfactoryattributeinfo",
                                        Equality::Unsupported, false, 0,
                                        {
                                          {"_name", kCString, 0, offsetof(Att, _name)},
                                          {"_dataType", "uint32", 0, offsetof(Att, _dataType)},
                                          {"_numComponents", "int64", 0, offsetof(Att, _numComponents)},
                                        }),
    MakeCase<HandleRow, FramebufferTextureHandle>("FramebufferTextureHandle",
                                                  "net.yarbo.kaleidon.framebuffertexturehandle", Equality::Identity,
                                                  false, kTrivialHandle, {}, "net.yarbo.error.functionnotimplemented"),
    MakeCase<NotificationRow, KaleidonFinishedNotificationData>(
      "KaleidonFinishedNotificationData", "net.yarbo.kaleidon.kaleidonfinishednotificationdata", Equality::Always,
      false, kTrivialHandle, {}, "net.yarbo.error.functionnotimplemented"),
  };
  // The qualified type names: "yarbo::" and the test's name.
  static std::vector<std::string> typeNames;
  // The rows keep bare pointers to these strings, so the vector is static and outlives the call.
  // Its contents belong to the latest call; here there is one, for kCases.
  typeNames.clear();
  // Needed for the pointers taken below. If the vector grew during the loop its strings would
  // move, and a short string keeps its characters inside the object, so their address would change
  // with it.
  typeNames.reserve(cases.size());
  for (ValueTypeCase& row : cases)
  {
    typeNames.push_back(std::string("yarbo::") + row._name);
    // Replaces the nullptr left by MakeCase, for example with "yarbo::FramebufferTextureHandle".
    row._typeName = typeNames.back().c_str();
  }
  return cases;
}

// Built once at program start, after the member lists above. It lasts as long as the program, as
// do the names its rows point to.
const std::vector<ValueTypeCase> kCases = Cases();

// Runs the shared checks on each row under this suite name. A further type needs only a row type
// and an entry in Cases.
YARBO_VALUE_TYPE_CHECKS(ProgramFactoryAndHandleTypesTest, kCases)

} // namespace
} // namespace yarbo::testing
