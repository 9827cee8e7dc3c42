#pragma once
// Holders of a value attached to a data block the machine knows (the known
// blocks of the checked memory copies): the holder lives as long as the
// block is known and ends when the block is forgotten. It has two counted
// interfaces, both counting the one holder, and a list of its own, empty
// when it is made. Installed at library start as the context's holder
// maker.
#include <atomic>
#include <cstdint>
#include <vector>

#include "common/values/CTypedValue.h"

class CObjectHolder;

// The second interface: the one the maker answers.
class CObjectHolderInterface final : public IValueInterface {
 public:
  explicit CObjectHolderInterface(CObjectHolder* pHolder) noexcept : m_pHolder(pHolder) {}
  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  uintptr_t nValue() const noexcept;
  uint32_t nListCount() const noexcept;

 private:
  CObjectHolder* const m_pHolder;
};

class CObjectHolder final : public IValueInterface {
 public:
  explicit CObjectHolder(uintptr_t nValue) noexcept : m_nValue(nValue) {}
  int32_t AddRef() noexcept override { return ++m_nRefs; }
  int32_t Release() noexcept override;
  CObjectHolderInterface* pSecondInterface() noexcept { return &m_second; }
  uintptr_t nValue() const noexcept { return m_nValue; }
  uint32_t nListCount() const noexcept { return uint32_t(m_list.size()); }

 private:
  ~CObjectHolder() = default;
  std::atomic<int32_t> m_nRefs{1};
  const uintptr_t m_nValue;
  std::vector<IValueInterface*> m_list;
  CObjectHolderInterface m_second{this};
};

// A holder of the value attached to the known block that starts at pBlock;
// its second interface (no reference of the caller's: the block holds the
// one reference), or null when pBlock is null, starts no known block, or
// the block already holds one.
CObjectHolderInterface* pNewObjectHolder(uintptr_t nValue, void* pBlock) noexcept;
