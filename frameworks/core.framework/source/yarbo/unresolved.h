// Glue only: what a call through an unfilled host-interface slot does.
#pragma once

#include <type_traits>

#include "yarbo/host_interface.h"
#include "yarbo/result.h"

namespace yarbo {

// Prints "Method invocation of unresolvable interface <interface>::<method>" and "Stop".
void ReportUnresolvedMethod(const char* interfaceName, const char* methodName);

// The binary's static `net.yarbo.error.unresolved` error, usable before any host exists.
Error GetUnresolvedError();

template <typename T> inline constexpr bool kIsResult = false;
template <typename T> inline constexpr bool kIsResult<Result<T>> = true;

template <typename R> R UnresolvedCall(const char* interfaceName, const char* methodName)
{
  ReportUnresolvedMethod(interfaceName, methodName);
  if constexpr (std::is_void_v<R>)
    return;
  else if constexpr (kIsResult<R> || std::is_same_v<R, Error>)
    return R(GetUnresolvedError());
  else
    return R{};
}

} // namespace yarbo
