/*
 * Hands out numbered slots for link pointers under one mutex; a release closes the link before its
 * slot becomes free for the next one.
 */
#include "vm/code/project/DebuggerLinks.h"

int32_t CDebuggerLinkTable::nAdd(IDebuggerLink* link) noexcept {
  std::lock_guard<std::mutex> guard(m_lock);
  for (uint32_t i = 0; i < kDebuggerLinkSlots; ++i) {
    if (m_slots[i]) continue;
    m_slots[i] = link;
    return static_cast<int32_t>(i);
  }
  return -1;
}

void CDebuggerLinkTable::ReleaseSlot(int32_t slot, IDebuggerLink* link) noexcept {
  std::lock_guard<std::mutex> guard(m_lock);
  // The link is compared too, so a late release cannot empty a slot that has since gone to another
  // link.
  if (slot >= 0 && static_cast<uint32_t>(slot) < kDebuggerLinkSlots && m_slots[slot] == link) m_slots[slot] = nullptr;
}

IDebuggerLink* CDebuggerLinkTable::pAt(uint32_t slot) const noexcept {
  std::lock_guard<std::mutex> guard(m_lock);
  return slot < kDebuggerLinkSlots ? m_slots[slot] : nullptr;
}

void ReleaseDebuggerLink(CDebuggerLinkTable& table, SDebuggerLinkOwner& owner) noexcept {
  if (!owner.link) return;
  owner.link->Close();
  table.ReleaseSlot(owner.slot, owner.link);
  owner.link = nullptr;
  owner.slot = -1;
}
