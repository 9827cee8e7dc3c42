#pragma once
// The counted key-handler record that the virtual machine keeps for the
// next context and that a context takes over (m_pKeyHandlers): the handler
// {callback, user data, extra}.
#include <atomic>
#include <cstdint>
#include <string>

#include "vm/interpreter/context/ExecContext.h"

struct SKeyHandlerRecord {
  std::atomic<int32_t> nRefs{1};
  SKeyHandler handler{};
  // The name of the field the handler serves (empty: none), and the next
  // record of the list (one reference held).
  std::u16string name;
  SKeyHandlerRecord* pNext = nullptr;
  // Taken by a context: a handler serves one field.
  std::atomic<bool> bTaken{false};

  void AddRef() noexcept;
  // The last reference deletes the record (made with new) and gives back
  // its reference on the next one.
  void Release() noexcept;
};
