#pragma once
// The counted key-handler record that the virtual machine keeps for the
// next context and that a context takes over (m_pKeyHandlers): the handler
// {callback, user data, extra}.
#include <atomic>
#include <cstdint>

#include "vm/Source/ExecContext.h"

struct SKeyHandlerRecord {
  std::atomic<int32_t> nRefs{1};
  SKeyHandler handler{};

  void AddRef() noexcept;
  // The last reference deletes the record (made with new).
  void Release() noexcept;
};
