#pragma once
// The full-text index objects a data source opened, in a slot table that
// grows by five slots at a time. A slot is live or free; the free slots
// below the highest slot ever used form a chain, each naming the next
// (-1 ends it), which a new object takes first. The table holds one
// reference to each live object.
#include <cstdint>
#include <vector>

class CFullTextIndexObject;

class CFullTextIndexSlots {
 public:
  CFullTextIndexSlots() = default;
  CFullTextIndexSlots(const CFullTextIndexSlots&) = delete;
  CFullTextIndexSlots& operator=(const CFullTextIndexSlots&) = delete;
  // Empties the table without releasing the objects (ReleaseAll does).
  ~CFullTextIndexSlots() = default;

  // Stores the object in the first free slot, adding the table's reference.
  void Add(CFullTextIndexObject* object);
  // Stores the object at the slot, adding the table's reference; a slot
  // already live keeps its object (false). The slots passed over on the
  // way join the free chain.
  bool PutFullTextIndexAt(uint32_t index, CFullTextIndexObject* object);
  // The first live object, in slot order, that the test accepts.
  template <class Test>
  CFullTextIndexObject* pFind(Test&& test) const {
    for (uint32_t i = 0; i < m_used; ++i)
      if (m_slots[i].state == kLive && test(*m_slots[i].object)) return m_slots[i].object;
    return nullptr;
  }
  // Calls the function with each live slot's index and object.
  template <class Visit>
  void ForEachLive(Visit&& visit) const {
    for (uint32_t i = 0; i < m_used; ++i)
      if (m_slots[i].state == kLive) visit(i, *m_slots[i].object);
  }
  // Every live object released, the table emptied.
  void ReleaseAll() noexcept;
  uint32_t nCapacity() const noexcept { return uint32_t(m_slots.size()); }
  uint32_t nLiveCount() const noexcept { return m_live; }
  // The free chain from its start (-1: empty), and the slot after one.
  int32_t nFirstFree() const noexcept { return m_firstFree; }
  int32_t nNextFree(uint32_t index) const noexcept {
    return index < m_used && m_slots[index].state != kLive ? m_slots[index].state : -1;
  }

 private:
  static constexpr int32_t kLive = -2;
  static constexpr uint32_t kGrowth = 5;
  struct SSlot {
    int32_t state = -1;  // kLive, else the next free slot
    CFullTextIndexObject* object = nullptr;
  };
  void Reserve(uint32_t index);
  // Takes the free slot out of the chain.
  void Unlink(uint32_t index) noexcept;

  std::vector<SSlot> m_slots;  // the capacity
  uint32_t m_used = 0;         // the slots ever used
  int32_t m_firstFree = -1;
  uint32_t m_live = 0;
};
