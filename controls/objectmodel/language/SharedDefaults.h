#pragma once
// The shared default of the library's interface operations that have no
// work of their own and hand their first argument back.
#include <cstdint>

constexpr uintptr_t nReturnArgument(uintptr_t first) noexcept { return first; }
