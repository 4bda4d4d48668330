// The program-factory value types of the private framework: the five globals, the
// parameter-handles cache and its entry, their member descriptions and the array tables behind
// the cache's views. Kept apart from yarbo/kd_programfactory.h, whose includers hold copies of
// the family's identifier constants.
#pragma once

#include "yarbo/growable_array.h"
#include "yarbo/pixelformat.h"
#include "yarbo/result.h"
#include "yarbo/system_interface.h"
#include "yarbo/text.h"

namespace yarbo {

// The inputs of a generated program. Every member is zero (references null) by default; a value
// owns one reference to each text or pixel format it holds. Nothing in this module gives the
// members a meaning.
struct ProgramFactoryUniformGlobal
{
  UInt32 _stage;
  UInt32 _type;
  Int _shaderIndex;
  CString _name;
  Int _arrayElementSize;
};

struct ProgramFactoryTextureGlobal : ProgramFactoryUniformGlobal
{
  UInt32 _textureType;
  UInt32 _flags;
};

struct ProgramFactoryBufferGlobal
{
  UInt32 _stage;
  UInt32 _bufferType;
  UInt32 _auxValue; // kept by copies and moves, never described
  CString _type;
  Int _arrayElementCount;
  Int _shaderIndex;
  CString _name;
};

struct ProgramFactoryImageBufferGlobal
{
  UInt32 _stage;
  UInt32 _imageType;
  PixelFormat _format;
  Int _shaderIndex;
  CString _name;
  UInt32 _accessMode;
};

struct ProgramFactoryAttributeInfo
{
  CString _name;
  UInt32 _dataType;
  Int _numComponents;
};

// One entry of a parameter-handles cache: a shader index and the entry's own block of bytes.
struct ProgramFactoryParameterHandlesBinaryCacheParameterData
{
  Int shaderIndex;
  GrowableArray<UChar> data;
};

// The cache: entries in the order they were stored, stored inline in one block; nothing makes
// their shader indices distinct.
struct ProgramFactoryParameterHandlesBinaryCache
{
  GrowableArray<ProgramFactoryParameterHandlesBinaryCacheParameterData> _map;
};

// The member descriptions: one `DataSerializeInterface::DescribeElement` call per described
// member on `describer`, in the types' description order; the first error ends the walk and is
// returned.
Result<void> DescribeProgramFactoryUniformGlobal(void* describer);
Result<void> DescribeProgramFactoryTextureGlobal(void* describer);
Result<void> DescribeProgramFactoryBufferGlobal(void* describer);
Result<void> DescribeProgramFactoryImageBufferGlobal(void* describer);
Result<void> DescribeProgramFactoryAttributeInfo(void* describer);
Result<void> DescribeProgramFactoryParameterHandlesBinaryCacheParameterData(void* describer);
Result<void> DescribeProgramFactoryParameterHandlesBinaryCache(void* describer);

// What every entry of a cache does as an element: a default with empty bytes (the shader index
// is 0), destruction that frees the bytes, and relocation that takes the bytes over.
struct ParameterDataElementTraits
{
  using Value = ProgramFactoryParameterHandlesBinaryCacheParameterData;
  static void Construct(Value& value)
  {
    value.shaderIndex = 0;
    value.data.MakeEmpty();
  }
  static void Destroy(Value& value)
  {
    if (value.data._capacity > 0)
      SystemInterface::Free(value.data._data);
    value.data.MakeEmpty();
  }
  static void Relocate(Value& destination, Value& source)
  {
    destination.shaderIndex = source.shaderIndex;
    destination.data.TakeOver(source.data);
  }
};

// The tables that the views of an entry's bytes and of a cache's entries hand out.
const ArrayInterface& GetParameterDataBytesInterface();
const ArrayInterface& GetParameterDataArrayInterface();

} // namespace yarbo
