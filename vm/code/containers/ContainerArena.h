#pragma once
// The virtual machine's 4 MB arena. Library containers take their directory
// blocks from its top while it has room; the blocks live as long as the
// process and are never freed one by one.
#include <cstdint>

class CContainerArena {
 public:
  static constexpr uint32_t kSize = 4u * 1024u * 1024u;

  // n bytes (rounded up to 8) from the top, or null when the arena is full.
  void* pTakeFromTop(uint32_t n) noexcept;
  bool bContains(const void* block) const noexcept;
};

// The one arena of the virtual machine, reserved on first use.
CContainerArena& VmContainerArena() noexcept;
