#pragma once
// Growable array of fixed-size elements copied in and out with memcpy.
// A failed allocation leaves the array as it was (the element is not added).
#include <cstdint>

class CDynArray {
public:
  explicit CDynArray(uint32_t elementSize, uint32_t growthStep = 1);
  CDynArray(const CDynArray&) = delete;
  CDynArray& operator=(const CDynArray&) = delete;

  // 0: adds one growth step of capacity (a step of 1 becomes 20 once the
  // capacity exceeds 100 elements of at most 256 bytes).
  virtual bool bGrow();
  // 1
  virtual ~CDynArray();
  // 2: n copies of element; count = capacity = n.
  virtual bool bInitFilled(uint32_t n, const void* element);
  // 3: capacity = count (frees the block at 0).
  virtual void ShrinkToFit();

  // Starts again empty with another element size and growth step (the
  // third word is kept for its owner).
  void Init(uint32_t elementSize, uint32_t growthStep, uint32_t third);
  // Copies the element over the one at the index (the caller grew the
  // array first).
  void SetAt(const void* element, uint32_t index);
  bool bAdd(const void* element);
  bool bInsertAt(const void* element, uint32_t index);
  void RemoveAt(uint32_t index, uint32_t n = 1);
  // Makes room for n more elements in one growth by a multiple of the step.
  bool bEnsureRoom(uint32_t n);
  void Swap(uint32_t a, uint32_t b);
  // Moves one element to another index, shifting those between.
  void Move(uint32_t from, uint32_t to);
  void FreeAll();

  void* pAt(uint32_t index) const { return m_block + index * m_elementSize; }
  uint32_t nCount() const { return m_count; }
  uint32_t nCapacity() const { return m_capacity; }
  uint32_t nElementSize() const { return m_elementSize; }
  uint32_t nGrowthStep() const { return m_growthStep; }
  void* pData() const { return m_block; }

protected:
  bool bGrowBy(uint32_t step);

  uint32_t m_elementSize;
  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  uint32_t m_growthStep;
  uint32_t m_secondGrowth = 30;
  uint8_t* m_block = nullptr;
};
