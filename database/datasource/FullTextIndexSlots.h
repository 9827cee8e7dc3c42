#pragma once
// The full-text index objects a data source opened, in a slot table that
// grows by five slots at a time. The table holds one reference to each
// live object.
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

  // Stores the object, adding the table's reference.
  void Add(CFullTextIndexObject* object);
  // The first live object, in slot order, that the test accepts.
  template <class Test>
  CFullTextIndexObject* pFind(Test&& test) const {
    for (const SSlot& slot : m_slots)
      if (slot.state == kLive && test(*slot.object)) return slot.object;
    return nullptr;
  }
  // Every live object released, the table emptied.
  void ReleaseAll() noexcept;
  uint32_t nCapacity() const noexcept { return m_capacity; }
  uint32_t nLiveCount() const noexcept { return m_live; }

 private:
  static constexpr int32_t kLive = -2;
  static constexpr uint32_t kGrowth = 5;
  struct SSlot {
    int32_t state = -1;  // kLive for a live object
    CFullTextIndexObject* object = nullptr;
  };

  uint32_t m_capacity = 0;
  uint32_t m_live = 0;
  std::vector<SSlot> m_slots;  // the slots in use
};
