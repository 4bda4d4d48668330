/*
 * Puts together finished classes from counter components and logs the callbacks the host runs on
 * them. BuildClass registers the test declarations, allocates a class, adds the components in list
 * order and finalises it, giving null if a step fails. The filler set by MakeCounterComponent
 * writes the method slots, while construct, destruct and copy append to the list behind Events().
 * Nothing here empties that list, so a test that compares it has to clear it first.
 */
#include "tests/host_objects/test_classes.h"

#include <gtest/gtest.h>

#include <mutex>

#include "host/errors/errors.h"
#include "host/objects/interfaces.h"

namespace yarbo::testing {
namespace {

constexpr Id kCounter[] = {TestCounterInterface::kId};

const InterfaceDeclaration g_counter =
  MakeDeclaration(TestCounterInterface::kId, TestCounterInterface::kMethodNames, &g_ObjectInterfaceDeclaration);
const InterfaceDeclaration g_named =
  MakeDeclaration(TestNamedInterface::kId, TestNamedInterface::kMethodNames, &g_counter);

// Callbacks per tag, so that the log tells components apart.
template <int Tag> void Construct(void* data)
{
  static_cast<CounterData*>(data)->_constructed = 7;
  Events().push_back("construct " + std::to_string(Tag));
}

template <int Tag> void Destruct(void*)
{
  Events().push_back("destruct " + std::to_string(Tag));
}

// Only _value is carried over. A 7 in the destination's _constructed therefore shows that
// Construct ran on it, not that it came from the source.
template <int Tag> Result<void> Copy(void* destination, const void* source)
{
  static_cast<CounterData*>(destination)->_value = static_cast<const CounterData*>(source)->_value;
  Events().push_back("copy " + std::to_string(Tag));
  return Ok();
}

Int GetValue(void* self)
{
  return static_cast<CounterData*>(self)->_value;
}

void Add(void* self, Int amount)
{
  static_cast<CounterData*>(self)->_value += amount;
}

// Both slots get the same offset, because GetValue and Add both cast self straight to CounterData
// and need it to point at this component's data.
Bool FillCounter(ClassObject* cls, Int offset, MethodEntry*)
{
  MethodEntry* part = ClassInterface::GetOrCreateMTable(cls, TestCounterInterface::kId);
  if (!part)
    return false;
  SetMethod<TestCounterInterface::GetValueFunction>(part, TestCounterInterface::kGetValueSlot, &GetValue, offset);
  SetMethod<TestCounterInterface::AddFunction>(part, TestCounterInterface::kAddSlot, &Add, offset);
  return true;
}

template <int Tag> ComponentCallbacks CallbacksOf()
{
  ComponentCallbacks c{};
  c._construct = Construct<Tag>;
  c._destruct = Destruct<Tag>;
  c._copy = Copy<Tag>;
  c._fillMethodTable = FillCounter;
  return c;
}

} // namespace

InterfaceDeclaration MakeDeclaration(const Id& id, const char* names, const InterfaceDeclaration* base)
{
  InterfaceDeclaration d{};
  d._kind = RECORD_INTERFACE;
  d._id = id;
  d._flags = base ? INTERFACE_FLAG_SINGLE_BASE : 0;
  d._base = base;
  d._methodNames = names;
  return d;
}

const Id& IllegalArgumentId()
{
  return GetHostErrorClassId(HostError::IllegalArgument);
}

std::string MessageOf(const Error& error)
{
  std::string storage;
  // The view may point into the local storage, so its text is copied before returning.
  return std::string(host::ErrorMessageView(error, storage));
}

void RegisterTestInterfaces()
{
  static std::once_flag once;
  // A failed ASSERT_TRUE just returns from the lambda, so call_once counts the registration as
  // done and does not retry it.
  std::call_once(once, [] {
    ASSERT_TRUE(host::RegisterInterfaceDeclaration(g_counter).IsOk());
    ASSERT_TRUE(host::RegisterInterfaceDeclaration(g_named).IsOk());
  });
}

std::vector<std::string>& Events()
{
  static std::vector<std::string> events;
  return events;
}

ComponentDefinition MakeComponent(const char* id, Int size, Int alignment, const Id* interfaces, Int interfaceCount)
{
  ComponentDefinition c{};
  c._kind = RECORD_COMPONENT;
  c._id = MakeId(id);
  c._interfaces = interfaces;
  c._interfaceCount = interfaceCount;
  c._dataSize = size;
  c._dataAlignment = alignment;
  return c;
}

ComponentDefinition MakeCounterComponent(const char* id, int tag)
{
  ComponentDefinition c = MakeComponent(id, sizeof(CounterData), alignof(CounterData), kCounter, 1);
  // The tag is a run-time value but each callback set is its own instantiation; a tag other than 1
  // or 2, say 5, logs as 3.
  c._callbacks = tag == 1 ? CallbacksOf<1>() : tag == 2 ? CallbacksOf<2>() : CallbacksOf<3>();
  return c;
}

ClassObject* BuildClass(const char* id, std::initializer_list<const ComponentDefinition*> components)
{
  RegisterTestInterfaces();
  ClassObject* cls = ClassInterface::Alloc(YARBO_HERE, MakeId(id), 0);
  if (!cls)
    return nullptr;
  for (const ComponentDefinition* component : components)
    if (Result<void> r = ClassInterface::AddComponent(cls, *component); !r.IsOk())
    {
      ADD_FAILURE() << "AddComponent failed";
      ReleaseClass(cls);
      return nullptr;
    }
  if (Result<void> r = ClassInterface::Finalize(cls); !r.IsOk())
  {
    ADD_FAILURE() << "Finalize failed";
    ReleaseClass(cls);
    return nullptr;
  }
  return cls;
}

} // namespace yarbo::testing
