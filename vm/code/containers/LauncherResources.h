#pragma once
// Resources that the launcher hands to the virtual machine (the blocks it
// carries after its image), found by module, type and numeric identifier as
// the device's resource functions find them. The blocks stay the caller's
// and must outlive their registration.
#include <cstdint>

struct SResourceBlock {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// Registers (or replaces) a block; the type is compared ignoring case.
void RegisterResource(const void* module, const char16_t* type, uint32_t identifier, const uint8_t* data,
                      uint32_t size) noexcept;
void UnregisterResource(const void* module, const char16_t* type, uint32_t identifier) noexcept;
// False when no such resource is registered.
bool bFindResource(const void* module, const char16_t* type, uint32_t identifier, SResourceBlock& block) noexcept;
