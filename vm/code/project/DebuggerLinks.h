#pragma once
// The virtual machine's table of debugger links (32 slots) and the release
// of the link an owner holds.
#include <array>
#include <cstdint>
#include <mutex>

// What the table needs of a debugger link.
class IDebuggerLink {
 public:
  virtual void Close() noexcept = 0;

 protected:
  ~IDebuggerLink() = default;
};

inline constexpr uint32_t kDebuggerLinkSlots = 32;

class CDebuggerLinkTable {
 public:
  // The slot given to the link; -1 when every slot is taken.
  int32_t nAdd(IDebuggerLink* link) noexcept;
  // Empties the slot when it holds that link.
  void ReleaseSlot(int32_t slot, IDebuggerLink* link) noexcept;
  IDebuggerLink* pAt(uint32_t slot) const noexcept;

 private:
  mutable std::mutex m_lock;
  std::array<IDebuggerLink*, kDebuggerLinkSlots> m_slots{};
};

// An object holding a debugger link and its slot.
struct SDebuggerLinkOwner {
  IDebuggerLink* link = nullptr;
  int32_t slot = -1;
};

// Closes the owner's link, empties its slot and forgets it; nothing without
// a link.
void ReleaseDebuggerLink(CDebuggerLinkTable& table, SDebuggerLinkOwner& owner) noexcept;
