// Test interfaces and components for the host's class system.
//
// `TestCounterInterface` (base `ObjectInterface`): GetValue, Add. `TestNamedInterface` (base
// `TestCounterInterface`): GetNameCode. `CounterComponent<N>` implements the counter over
// `CounterData` and logs its callbacks as "<event> <N>" into `Events()`.
#pragma once

#include <string>
#include <vector>

#include "host/objects/classes.h"
#include "yarbo/object_interface.h"

namespace yarbo::testing {

#define YARBO_TEST_COUNTER_METHODS(M)                                                                                  \
  M(Int, GetValue, (), ())                                                                                             \
  M(void, Add, (Int amount), (amount))
YARBO_VIRTUAL_INTERFACE(TestCounterInterface, "net.yarbo.test.interface.counter", const ObjectHeader*,
                        YARBO_TEST_COUNTER_METHODS)

#define YARBO_TEST_NAMED_METHODS(M) M(Int, GetNameCode, (), ())
YARBO_VIRTUAL_INTERFACE(TestNamedInterface, "net.yarbo.test.interface.named", const ObjectHeader*,
                        YARBO_TEST_NAMED_METHODS)

// An interface declaration record of `id` with one base or none (see host/objects/interfaces.h
// for what the host reads).
InterfaceDeclaration MakeDeclaration(const Id& id, const char* names, const InterfaceDeclaration* base = nullptr);

// Registers the two declarations with the host once per process.
void RegisterTestInterfaces();

struct CounterData
{
  Int _value;
  Int _constructed; // 7 after construct
};

std::vector<std::string>& Events();

const Id& IllegalArgumentId();
// The error's message (`ErrorInterface::GetMessage`) as UTF-8.
std::string MessageOf(const Error& error);

// A component definition with the given data layout and callbacks; `interfaces` must outlive it.
ComponentDefinition MakeComponent(const char* id, Int size, Int alignment, const Id* interfaces = nullptr,
                                  Int interfaceCount = 0);

// A counter component that logs as `tag`; its filler writes both counter slots.
ComponentDefinition MakeCounterComponent(const char* id, int tag);

// A finalised class of `components` (null on any error, which the test reports).
ClassObject* BuildClass(const char* id, std::initializer_list<const ComponentDefinition*> components);

} // namespace yarbo::testing
