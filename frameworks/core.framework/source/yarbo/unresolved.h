// What a call through an unfilled host-interface slot does (see yarbo/host_interface.h).
#pragma once

#include <type_traits>

#include "yarbo/result.h"

namespace yarbo {

// Prints "Method invocation of unresolvable interface <interface>::<method>" and "Stop".
void ReportUnresolvedMethod(const char* interfaceName, const char* methodName);

// The binary's static `net.yarbo.error.unresolved` error, usable before any host exists.
Error GetUnresolvedError();

// A fresh `net.yarbo.error.unresolved` error located at `caller`, made the thread's current
// error, once the host can make errors; until then the static one.
Error MakeUnresolvedError(const SourceLocation& caller);

template <typename T> inline constexpr bool kIsResult = false;
template <typename T> inline constexpr bool kIsResult<Result<T>> = true;

// Prints the unresolved-interface line and the "Stop" report, then gives the neutral result
// of `R`: for a `Result` the `net.yarbo.error.unresolved` error of `MakeUnresolvedError`; null,
// false or zero otherwise.
template <typename R> R UnresolvedCall(const char* interfaceName, const char* methodName, const SourceLocation& caller)
{
  ReportUnresolvedMethod(interfaceName, methodName);
  if constexpr (std::is_void_v<R>)
    return;
  else if constexpr (kIsResult<R> || std::is_same_v<R, Error>)
    return R(MakeUnresolvedError(caller));
  else
    return R{};
}

} // namespace yarbo
