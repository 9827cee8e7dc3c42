#include "vm/native/calls/ObjectHolders.h"

#include <new>

#include "vm/interpreter/declarations/BlockHolders.h"
#include "vm/native/calls/MemoryCopy.h"

int32_t CObjectHolderInterface::AddRef() noexcept { return m_pHolder->AddRef(); }
int32_t CObjectHolderInterface::Release() noexcept { return m_pHolder->Release(); }
uintptr_t CObjectHolderInterface::nValue() const noexcept { return m_pHolder->nValue(); }
uint32_t CObjectHolderInterface::nListCount() const noexcept { return m_pHolder->nListCount(); }

int32_t CObjectHolder::Release() noexcept {
  const int32_t nLeft = --m_nRefs;
  if (nLeft == 0) delete this;
  return nLeft;
}

CObjectHolderInterface* pNewObjectHolder(uintptr_t nValue, void* pBlock) noexcept {
  if (!pBlock) return nullptr;
  auto* pHolder = new (std::nothrow) CObjectHolder(nValue);
  if (!pHolder) return nullptr;
  if (!bAttachToKnownBlock(pBlock, pHolder)) {
    pHolder->Release();
    return nullptr;
  }
  return pHolder->pSecondInterface();
}

namespace {

IValueInterface* pMakeObjectHolder(uintptr_t nValue, void* pBlock) noexcept { return pNewObjectHolder(nValue, pBlock); }

[[maybe_unused]] const bool gbObjectHolderMakerInstalled = (SetObjectHolderMaker(&pMakeObjectHolder), true);

}  // namespace
