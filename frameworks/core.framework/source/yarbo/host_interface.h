// How a binary calls its host: every host interface is a table of function pointers, one
// slot per method, listed once in a method list
//
//   #define YARBO_FOO_METHODS(M) M(Result<void>, Bar, (Int a, const Id& b), (a, b)) ...
//   YARBO_HOST_INTERFACE(FooInterface, "net.yarbo.interface.foo", YARBO_FOO_METHODS)
//
// which gives `FooInterfaceTable` (the slots), the instance `g_FooInterface` and static call
// wrappers `FooInterface::Bar(a, b)`. The instance lives in the core glue of each binary: in
// a module the loader fills it at activation; the host runtime fills its own at start-up. A
// slot that nobody filled keeps a stub that prints "Method invocation of unresolvable
// interface " with the method's name, reports "Stop" and returns the neutral result: for a
// `Result` a `net.yarbo.error.unresolved` error located at the wrapper's caller.
#pragma once

#include "yarbo/base.h"
#include "yarbo/id.h"
#include "yarbo/unresolved.h"

namespace yarbo {

// The parameters of a call wrapper: the method's own, then the caller's location, which a
// call through an unfilled slot gives to its error.
#define YARBO_PARAMS_WITH_CALLER(...)                                                                                  \
  (__VA_ARGS__ __VA_OPT__(, )::yarbo::SourceLocation caller = {__builtin_FILE(), __builtin_LINE(), 0})

#define YARBO_INTERFACE_SLOT(R, name, params, args) R(*name) params;
#define YARBO_INTERFACE_CALL(R, name, params, args)                                                                    \
  static R name YARBO_PARAMS_WITH_CALLER params                                                                        \
  {                                                                                                                    \
    auto* const slot = Table().name;                                                                                   \
    if (slot == Stubs().name) [[unlikely]]                                                                             \
      return ::yarbo::UnresolvedCall<R>(kName, #name, caller);                                                         \
    return slot args;                                                                                                  \
  }
#define YARBO_INTERFACE_METHOD_NAME(R, name, params, args) #name,

#define YARBO_HOST_INTERFACE(Name, IdText, METHODS)                                                                    \
  struct Name##Table                                                                                                   \
  {                                                                                                                    \
    METHODS(YARBO_INTERFACE_SLOT)                                                                                      \
  };                                                                                                                   \
  extern Name##Table g_##Name;                                                                                         \
  extern const Name##Table g_##Name##Stubs;                                                                            \
  struct Name                                                                                                          \
  {                                                                                                                    \
    static constexpr Id kId = MakeId(IdText);                                                                          \
    static constexpr const char* kName = #Name;                                                                        \
    static constexpr Int kSlotCount = sizeof(Name##Table) / sizeof(void*);                                             \
    static constexpr const char* kMethodNames[] = {METHODS(YARBO_INTERFACE_METHOD_NAME)};                              \
    static Name##Table& Table() { return g_##Name; }                                                                   \
    static const Name##Table& Stubs() { return g_##Name##Stubs; }                                                      \
    METHODS(YARBO_INTERFACE_CALL)                                                                                      \
  };

// A binary's use of one host interface: the record through which the loader (or the host
// runtime, for its own glue) fills the binary's table. Constructed during static
// initialisation; links itself into the binary's list of interface uses.
struct HostInterfaceReference
{
  HostInterfaceReference(Id id, const char* name, void** slots, void* const* stubs, const char* const* methodNames,
                         Int slotCount);

  Id _id;
  const char* _name;
  void** _slots;
  void* const* _stubs;
  const char* const* _methodNames;
  Int _slotCount;
  HostInterfaceReference* _next;
};

// The binary's interface uses, newest first.
HostInterfaceReference* GetHostInterfaceReferences();

// A stub is reached only by calls that bypass the wrappers; its error is located at the stub.
#define YARBO_INTERFACE_STUB(R, name, params, args)                                                                    \
  [](auto...) -> R { return ::yarbo::UnresolvedCall<R>(Iface::kName, #name, YARBO_HERE); },

// In exactly one glue source file of a binary: the table instance, constant-initialised with
// stubs, and its interface-use record.
#define YARBO_DEFINE_HOST_INTERFACE(Name, METHODS)                                                                     \
  template <typename Iface> constexpr Name##Table Make##Name##Stubs()                                                  \
  {                                                                                                                    \
    return Name##Table{METHODS(YARBO_INTERFACE_STUB)};                                                                 \
  }                                                                                                                    \
  constinit Name##Table g_##Name = Make##Name##Stubs<Name>();                                                          \
  constinit const Name##Table g_##Name##Stubs = Make##Name##Stubs<Name>();                                             \
  static ::yarbo::HostInterfaceReference s_##Name##Reference(                                                          \
    Name::kId, Name::kName, reinterpret_cast<void**>(&g_##Name), reinterpret_cast<void* const*>(&g_##Name##Stubs),     \
    Name::kMethodNames, Name::kSlotCount);

} // namespace yarbo
