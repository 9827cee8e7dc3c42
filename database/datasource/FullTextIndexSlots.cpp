#include "database/datasource/FullTextIndexSlots.h"

#include "database/localfile/fulltext/FullTextIndexObject.h"

void CFullTextIndexSlots::Add(CFullTextIndexObject* object) {
  if (m_slots.size() == m_capacity) {
    m_slots.reserve(m_capacity + kGrowth);
    m_capacity += kGrowth;
  }
  m_slots.push_back(SSlot{kLive, object});
  object->AddRef();
  ++m_live;
}

void CFullTextIndexSlots::ReleaseAll() noexcept {
  for (SSlot& slot : m_slots)
    if (slot.state == kLive) slot.object->Release();
  m_slots.clear();
  m_slots.shrink_to_fit();
  m_capacity = 0;
  m_live = 0;
}
