#pragma once
// Index-addressed array of pointers that remembers which indexes were set.
#include <cstdint>

class CFlaggedPtrArray {
public:
  explicit CFlaggedPtrArray(uint32_t growthStep = 10) : m_growthStep(growthStep) {}
  CFlaggedPtrArray(const CFlaggedPtrArray&) = delete;
  CFlaggedPtrArray& operator=(const CFlaggedPtrArray&) = delete;
  virtual ~CFlaggedPtrArray() { Clear(); }

  virtual bool bInit(uint32_t n);    // 0
  virtual bool bGrowTo(uint32_t n);  // 1: capacity n + growth step
  virtual bool bGrow();              // 2
  virtual void Clear();              // 3
  // Address of pointer index (growing when needed), its flag set; null when
  // memory runs out.
  void** pSetAt(uint32_t index);
  void* pGetAt(uint32_t index) const { return index < m_capacity ? m_pointers[index] : nullptr; }
  bool bIsSet(uint32_t index) const { return index < m_count && m_flags[index] != 0; }
  uint32_t nCount() const { return m_count; }
  uint32_t nCapacity() const { return m_capacity; }

private:
  void** m_pointers = nullptr;
  uint32_t* m_flags = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_count = 0;
  uint32_t m_growthStep;
};
