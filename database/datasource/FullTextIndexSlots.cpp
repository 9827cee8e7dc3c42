/*
 * Fills, grows and empties the slot table. Add reuses the head of the free chain, or else the slot
 * after the highest used, and both ways of storing go through PutFullTextIndexAt, which takes the
 * reference that ReleaseAll gives back.
 */
#include "database/datasource/FullTextIndexSlots.h"

#include "database/localfile/fulltext/FullTextIndexObject.h"

void CFullTextIndexSlots::Add(CFullTextIndexObject* object) {
  PutFullTextIndexAt(m_firstFree >= 0 ? uint32_t(m_firstFree) : m_used, object);
}

bool CFullTextIndexSlots::PutFullTextIndexAt(uint32_t index, CFullTextIndexObject* object) {
  if (index < m_used && m_slots[index].state == kLive) return false;
  Reserve(index);
  if (index < m_used) {
    // The free slot must leave the chain before kLive overwrites its link to the next one.
    Unlink(index);
  } else {
    for (uint32_t i = m_used; i < index; ++i) {
      // Storing at 3 in an empty table chains 2, 1, 0, so the next Add takes slot 2.
      m_slots[i].state = m_firstFree;
      m_firstFree = int32_t(i);
    }
    m_used = index + 1;
  }
  m_slots[index] = SSlot{kLive, object};
  object->AddRef();
  ++m_live;
  return true;
}

void CFullTextIndexSlots::Reserve(uint32_t index) {
  if (index < m_slots.size()) return;
  // Rounds up to whole steps: index 7 gives 10 slots.
  m_slots.resize((index / kGrowth + 1) * kGrowth);
}

void CFullTextIndexSlots::Unlink(uint32_t index) noexcept {
  if (m_firstFree == int32_t(index)) {
    m_firstFree = m_slots[index].state;
    return;
  }
  for (int32_t at = m_firstFree; at >= 0; at = m_slots[uint32_t(at)].state) {
    if (m_slots[uint32_t(at)].state == int32_t(index)) {
      m_slots[uint32_t(at)].state = m_slots[index].state;
      return;
    }
  }
}

void CFullTextIndexSlots::ReleaseAll() noexcept {
  ForEachLive([](uint32_t, CFullTextIndexObject& object) { object.Release(); });
  m_slots.clear();
  m_slots.shrink_to_fit();
  m_used = 0;
  m_firstFree = -1;
  m_live = 0;
}
