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
// interface " with the method's name, reports "Stop" and returns the neutral result
// (`net.yarbo.error.unresolved` for a `Result`).
#pragma once

#include "yarbo/base.h"
#include "yarbo/id.h"

namespace yarbo {

#define YARBO_INTERFACE_SLOT(R, name, params, args) R(*name) params;
#define YARBO_INTERFACE_CALL(R, name, params, args)                                                                    \
  static R name params                                                                                                 \
  {                                                                                                                    \
    return Table().name args;                                                                                          \
  }
#define YARBO_INTERFACE_METHOD_NAME(R, name, params, args) #name,

#define YARBO_HOST_INTERFACE(Name, IdText, METHODS)                                                                    \
  struct Name##Table                                                                                                   \
  {                                                                                                                    \
    METHODS(YARBO_INTERFACE_SLOT)                                                                                      \
  };                                                                                                                   \
  extern Name##Table g_##Name;                                                                                         \
  struct Name                                                                                                          \
  {                                                                                                                    \
    static constexpr Id kId = MakeId(IdText);                                                                          \
    static constexpr const char* kName = #Name;                                                                        \
    static constexpr Int kSlotCount = sizeof(Name##Table) / sizeof(void*);                                             \
    static constexpr const char* kMethodNames[] = {METHODS(YARBO_INTERFACE_METHOD_NAME)};                              \
    static Name##Table& Table() { return g_##Name; }                                                                   \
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

// Prints the unresolved-interface line and the "Stop" report, then gives the neutral result
// of `R`: the `net.yarbo.error.unresolved` error for a `Result`, null, false or zero otherwise.
template <typename R> R UnresolvedCall(const char* interfaceName, const char* methodName);

#define YARBO_INTERFACE_STUB(R, name, params, args)                                                                    \
  [](auto...) -> R { return ::yarbo::UnresolvedCall<R>(Iface::kName, #name); },

// In exactly one glue source file of a binary: the table instance, constant-initialised with
// stubs, and its interface-use record.
#define YARBO_DEFINE_HOST_INTERFACE(Name, METHODS)                                                                     \
  template <typename Iface> constexpr Name##Table Make##Name##Stubs()                                                  \
  {                                                                                                                    \
    return Name##Table{METHODS(YARBO_INTERFACE_STUB)};                                                                 \
  }                                                                                                                    \
  constinit Name##Table g_##Name = Make##Name##Stubs<Name>();                                                          \
  static constexpr Name##Table kUnresolved##Name = Make##Name##Stubs<Name>();                                          \
  static ::yarbo::HostInterfaceReference s_##Name##Reference(                                                          \
    Name::kId, Name::kName, reinterpret_cast<void**>(&g_##Name), reinterpret_cast<void* const*>(&kUnresolved##Name),   \
    Name::kMethodNames, Name::kSlotCount);

} // namespace yarbo
