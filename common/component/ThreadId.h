#pragma once
#include <cstdint>

// The identifier of the calling thread, as library objects stamp it.
uint32_t CurrentThreadId() noexcept;
