#pragma once
// CSlotList: a counted object that carries a list of slots (code 139) into
// a typed value of code 30: it takes the slots over and releases them when
// its last reference goes.
#include <cstdint>

#include "common/values/CTypedValue.h"

class CExecContext;
struct CStackEntry;

class CSlotList final : public ICountedObject {
 public:
  // A list of n slots moved out of the block (each left empty), with one
  // reference; null when memory runs out (the block is untouched).
  static CSlotList* pTakeOver(CStackEntry* pSlots, uint32_t n) noexcept;
  void DeleteThis() noexcept override;

  const CStackEntry* pSlots() const noexcept { return m_pSlots; }
  uint32_t nCount() const noexcept { return m_nCount; }

 private:
  CSlotList() noexcept = default;
  ~CSlotList() = default;

  CStackEntry* m_pSlots = nullptr;
  uint32_t m_nCount = 0;
};
