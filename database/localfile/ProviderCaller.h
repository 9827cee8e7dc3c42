#pragma once
// The data source on whose behalf a thread works on its physical files:
// a provider file tells its provider which context and source call it.
// The data source names itself each time it reaches its file.
#include <cstdint>

struct SProviderCaller {
  uint32_t contextNumber = 0;
  const void* handle = nullptr;
  const char16_t* name = u"";  // the source's logical name
};

void SetProviderCaller(uint32_t contextNumber, const void* handle, const char16_t* name) noexcept;
SProviderCaller ProviderCaller() noexcept;
