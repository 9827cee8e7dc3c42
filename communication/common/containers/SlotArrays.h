#pragma once
// The slot arrays of the communication library: typed values or 32-bit
// values in slots that are marked used when set, grown by a step, cleared
// without giving their blocks back.
#include <cstdint>
#include <vector>

#include "common/values/CTypedValue.h"

namespace com {

template <class Slot>
class CSlotArray {
 public:
  CSlotArray(uint32_t capacity, uint32_t growthStep) : m_growthStep(growthStep ? growthStep : 1) {
    bAllocate(capacity);
  }
  // Room for n slots; false when memory runs out.
  bool bAllocate(uint32_t n) noexcept {
    try {
      if (n > m_slots.size()) {
        m_slots.resize(n);
        m_used.resize(n, 0);
      }
      return true;
    } catch (...) {
      return false;
    }
  }
  // Sets slot i, growing by the step when needed; false when memory runs out.
  bool bSet(uint32_t i, const Slot& value) noexcept {
    if (i >= m_slots.size() && !bAllocate(((i / m_growthStep) + 1) * m_growthStep)) return false;
    m_slots[i] = value;
    m_used[i] = 1;
    if (i >= m_count) m_count = i + 1;
    return true;
  }
  const Slot* pAt(uint32_t i) const noexcept { return i < m_count && m_used[i] ? &m_slots[i] : nullptr; }
  // Every slot below the count becomes unused and empty; the blocks stay.
  void Clear() noexcept {
    for (uint32_t i = 0; i < m_count; ++i) {
      m_used[i] = 0;
      m_slots[i] = Slot();
    }
    m_count = 0;
  }
  uint32_t nCount() const noexcept { return m_count; }
  uint32_t nCapacity() const noexcept { return uint32_t(m_slots.size()); }

 private:
  std::vector<Slot> m_slots;
  std::vector<uint32_t> m_used;
  uint32_t m_count = 0;
  uint32_t m_growthStep;
};

class CValueSlotArray final : public CSlotArray<CTypedValue> {
 public:
  CValueSlotArray(uint32_t capacity, uint32_t growthStep) : CSlotArray(capacity, growthStep) {}
};

class CIntSlotArray final : public CSlotArray<int32_t> {
 public:
  CIntSlotArray(uint32_t capacity, uint32_t growthStep) : CSlotArray(capacity, growthStep) {}
};

// A holder of one counted interface object and the value it is given when
// the holder creates it.
template <class Interface>
class CObjectHolder {
 public:
  explicit CObjectHolder(uint32_t value) noexcept : m_value(value) {}
  CObjectHolder(const CObjectHolder&) = delete;
  CObjectHolder& operator=(const CObjectHolder&) = delete;
  ~CObjectHolder() { Release(); }
  // The held object with one more reference for the caller; null when none.
  Interface* pGetRef() const noexcept {
    if (m_object) m_object->AddRef();
    return m_object;
  }
  // Takes over one reference of the object, releasing the one held before.
  void Hold(Interface* object) noexcept {
    Release();
    m_object = object;
  }
  void Release() noexcept {
    if (m_object) m_object->Release();
    m_object = nullptr;
  }
  uint32_t value() const noexcept { return m_value; }

 private:
  Interface* m_object = nullptr;
  uint32_t m_value;
};

}  // namespace com
