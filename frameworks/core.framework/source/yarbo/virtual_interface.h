// Virtual interfaces: interfaces that objects implement through their class's method table.
//
// An interface is listed once, as a method list in slot order; a method may end with the hash
// that was published for it, which then stands in place of its own:
//
//   #define YARBO_FOO_INTERFACE_METHODS(M)
//     M(Bool, IsReady, (), ())
//     M(Result<void>, Resize, (Int width, Int height), (width, height))
//     M(Int, GetSize, (), (), 0x7d0e6f3d29c239e7)                             (one macro line)
//   YARBO_VIRTUAL_INTERFACE(FooInterface, "net.yarbo.interface.foo", const ObjectHeader*, YARBO_FOO_INTERFACE_METHODS)
//
// which gives `FooInterface::kId`, the slot constants `kIsReadySlot`, `kResizeSlot`, ...,
// `kSlotCount`, the published method-name text `FooInterface::kMethodNames`
// ("IsReady@<hash>\0Resize@<hash>\0GetSize@7d0e6f3d29c239e7\0\0"), the implementation type of
// each slot `FooInterface::ResizeFunction` (first parameter: the object plus the entry's
// adjustment), call wrappers `FooInterface::Resize(object, w, h)` and the filler
// `FooInterface::SetMethods<FooMethods>(part, adjust)`, which writes every slot with the function
// of the method's name in `FooMethods` (a function of another type does not compile).
// The hash is FNV-1a (64 bit) of the types of the signature "<result> (<parameters>)" as
// signature_types.h reads them, in lower-case hexadecimal without leading zeros: parameter
// names and spacing are not part of it, so methods of one signature share the hash.
//
// A wrapper called on an object whose class is a binary's static prototype (no CLASSHEAD_HOST)
// returns the neutral result silently; on a host class that lacks the interface it also
// reports "Stop". The neutral result is `net.yarbo.error.functionnotimplemented` for a `Result`,
// nothing, null, false or zero otherwise.
#pragma once

#include <array>
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <utility>

#include "yarbo/class_interface.h"
#include "yarbo/diagnostics.h"
#include "yarbo/signature_types.h"
#include "yarbo/system_interface.h"

namespace yarbo {

// One method of a method-name text: its name and its signature text, or a hash as published
// (then `_signature` is not looked at).
struct MethodSignatureText
{
  const char* _name;
  const char* _signature;
  UInt _publishedHash = 0;
};

constexpr UInt HashMethodSignature(std::string_view signature)
{
  UInt h = 0xcbf29ce484222325ull;
  SignatureTypeReader types(signature);
  for (char c = types.Next(); c != 0; c = types.Next())
  {
    h ^= static_cast<UChar>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

constexpr UInt HashOfMethod(const MethodSignatureText& method)
{
  return method._publishedHash ? method._publishedHash : HashMethodSignature(method._signature);
}

constexpr Int HexDigitCount(UInt value)
{
  Int n = 1;
  while (value >>= 4)
    ++n;
  return n;
}

// Bytes of the method-name text of `methods`, the final empty string included.
template <std::size_t N> constexpr std::size_t MethodNamesLength(const MethodSignatureText (&methods)[N])
{
  std::size_t length = 1;
  for (const MethodSignatureText& m : methods)
    length += std::string_view(m._name).size() + 1 + HexDigitCount(HashOfMethod(m)) + 1;
  return length;
}

template <std::size_t Length, std::size_t N>
constexpr std::array<char, Length> BuildMethodNames(const MethodSignatureText (&methods)[N])
{
  std::array<char, Length> text{};
  std::size_t at = 0;
  for (const MethodSignatureText& m : methods)
  {
    for (char c : std::string_view(m._name))
      text[at++] = c;
    text[at++] = '@';
    const UInt hash = HashOfMethod(m);
    for (Int digit = HexDigitCount(hash) - 1; digit >= 0; --digit)
      text[at++] = "0123456789abcdef"[(hash >> (4 * digit)) & 15];
    text[at++] = 0;
  }
  text[at] = 0;
  return text;
}

inline const ObjectHeader* ObjectOf(const ObjectHeader* object)
{
  return object;
}
inline const ObjectHeader* ObjectOf(const ObjectRef& object)
{
  return object.Get();
}

// The entry of `slot` of interface `interfaceId` for `object`, or null (see the header comment).
inline const MethodEntry* FindVirtualMethod(const ObjectHeader* object, const Id& interfaceId, Int slot,
                                            const char* interfaceName, const char* methodName)
{
  if (!object || !(object->_class->_flags & CLASSHEAD_HOST))
    return nullptr;
  const MethodEntry* part = ClassInterface::FindMTable(object->_class, interfaceId);
  if (part && part[slot]._function)
    return &part[slot];
  char text[256];
  std::snprintf(text, sizeof(text), "Class %.*s does not implement %s::%s",
                static_cast<int>(object->_class->_id.GetLength()), object->_class->_id._chars, interfaceName,
                methodName);
  DiagnosticOutput(OUTPUT_CRITICAL, text, 0, nullptr);
  YARBO_STOP();
  return nullptr;
}

template <typename R> R NeutralMethodResult()
{
  if constexpr (std::is_void_v<R>)
    return;
  else if constexpr (requires(R r) { r.GetError(); })
    return R(MakeError(HostError::FunctionNotImplemented, YARBO_HERE));
  else
    return R{};
}

#define YARBO_VIRTUAL_SIGNATURE(R, name, params, args, ...) {#name, #R " " #params __VA_OPT__(, __VA_ARGS__)},
#define YARBO_VIRTUAL_SLOT_ENUM(R, name, ...) kSlotOf##name,
#define YARBO_VIRTUAL_SLOT(R, name, ...) static constexpr ::yarbo::Int k##name##Slot = kSlotOf##name;
#define YARBO_VIRTUAL_FUNCTION_TYPE(R, name, params, ...)                                                              \
  using name##Function = ::yarbo::MethodFunctionOf<R params>::Type;
#define YARBO_VIRTUAL_AFTER_SELF(...) __VA_OPT__(, __VA_ARGS__)
#define YARBO_VIRTUAL_CALL(R, name, params, args, ...)                                                                 \
  static R name(Self self YARBO_VIRTUAL_AFTER_SELF params)                                                             \
  {                                                                                                                    \
    const ::yarbo::ObjectHeader* object = ::yarbo::ObjectOf(self);                                                     \
    const ::yarbo::MethodEntry* entry = ::yarbo::FindVirtualMethod(object, kId, k##name##Slot, kName, #name);          \
    if (!entry)                                                                                                        \
      return ::yarbo::NeutralMethodResult<R>();                                                                        \
    void* adjusted = const_cast<char*>(reinterpret_cast<const char*>(object)) + entry->_adjust;                        \
    return reinterpret_cast<name##Function>(entry->_function)(adjusted YARBO_VIRTUAL_AFTER_SELF args);                 \
  }
#define YARBO_VIRTUAL_SET_METHOD(R, name, ...)                                                                         \
  ::yarbo::SetMethod<name##Function>(part, k##name##Slot, Methods::name, adjust);

#define YARBO_VIRTUAL_INTERFACE(Name, IdText, SelfType, METHODS)                                                       \
  inline constexpr ::yarbo::MethodSignatureText k##Name##Signatures[] = {METHODS(YARBO_VIRTUAL_SIGNATURE)};            \
  inline constexpr auto k##Name##MethodNameText =                                                                      \
    ::yarbo::BuildMethodNames<::yarbo::MethodNamesLength(k##Name##Signatures)>(k##Name##Signatures);                   \
  struct Name                                                                                                          \
  {                                                                                                                    \
    using Self = SelfType;                                                                                             \
    static constexpr ::yarbo::Id kId = ::yarbo::MakeId(IdText);                                                        \
    static constexpr const char* kName = #Name;                                                                        \
    enum SlotOrder : ::yarbo::Int                                                                                      \
    {                                                                                                                  \
      METHODS(YARBO_VIRTUAL_SLOT_ENUM) kSlotOrderEnd                                                                   \
    };                                                                                                                 \
    METHODS(YARBO_VIRTUAL_SLOT)                                                                                        \
    static constexpr ::yarbo::Int kSlotCount = kSlotOrderEnd;                                                          \
    static constexpr const char* kMethodNames = k##Name##MethodNameText.data();                                        \
    METHODS(YARBO_VIRTUAL_FUNCTION_TYPE)                                                                               \
    METHODS(YARBO_VIRTUAL_CALL)                                                                                        \
    template <typename Methods> static void SetMethods(::yarbo::MethodEntry* part, ::yarbo::Int adjust)                \
    {                                                                                                                  \
      METHODS(YARBO_VIRTUAL_SET_METHOD)                                                                                \
    }                                                                                                                  \
  };

// Writes `function` with `adjust` into `slot` of `part`; the function's type must be the slot's.
template <typename Function> void SetMethod(MethodEntry* part, Int slot, Function function, Int adjust)
{
  part[slot] = MethodEntry{reinterpret_cast<void*>(function), adjust};
}

} // namespace yarbo
