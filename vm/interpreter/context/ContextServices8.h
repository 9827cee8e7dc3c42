#pragma once
// The context's second interface: eight allocation and conversion
// operations that components call by position (their order is fixed).
#include <cstdint>

class CXError;
struct CStackEntry;

class IContextServices {
 public:
  // 1: a new empty slot on the heap (null when memory runs out).
  virtual CStackEntry* pNewSlot() noexcept = 0;
  // 2: clears and frees a slot made by pNewSlot (null does nothing).
  virtual void FreeSlot(CStackEntry* pSlot) noexcept = 0;
  // 3: a new array value of an element type filled from the data; null on
  // failure.
  virtual void* pNewArrayValue(uint16_t nTypeCode, uint32_t nCount, const void* pData) noexcept = 0;
  // 4: the element count of such an array value.
  virtual uint32_t nArrayValueCount(const void* pArray) noexcept = 0;
  // 5: element access of such an array value.
  virtual void* pArrayValueElement(void* pArray, uint32_t nIndex, CStackEntry* pOut, CXError* pError) noexcept = 0;
  // 6: converts a slot to a type code in place; true when it converted.
  virtual bool bConvertSlot(CStackEntry* pSlot, uint16_t nTypeCode) noexcept = 0;
  // 7: the machine's pool of slot-sized blocks (null without one).
  virtual void* pGetSlotPool() noexcept = 0;
  // 8: resolves a slot into the plain value it stands for: 1 already
  // plain, 2 changed, 0 failed.
  virtual int nResolveSlot(CStackEntry* pSlot) noexcept = 0;

 protected:
  ~IContextServices() = default;
};
