#include "vm/variables/arrays/StructRef.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <new>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/variables/arrays/StructBinding.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/arrays/ArrayErrors.h"

namespace {

// The references into other storage, ordered by the address of their block
// (those on one block in the order they were made), so that the reference
// of a block and the references into a range are found without looking at
// the others. Language threads each make and drop references on their own
// blocks, so the table itself is guarded.
using CReferenceMap = std::multimap<uintptr_t, CStructRef*>;
struct SReferenceTable {
  std::mutex lock;
  CReferenceMap entries;
};
SReferenceTable& Table() {
  static SReferenceTable table;
  return table;
}

uintptr_t nAddress(const uint8_t* p) { return reinterpret_cast<uintptr_t>(p); }

// The newest reference on the block that the test accepts, or the end (table
// locked by the caller).
template <class Accept>
CReferenceMap::iterator FindNewest(CReferenceMap& entries, const uint8_t* pData, Accept accept) {
  auto [first, last] = entries.equal_range(nAddress(pData));
  while (last != first)
    if (accept(*(--last)->second)) return last;
  return entries.end();
}

// The newest reference on the block seen through that description (made
// without one when none is given). A structure nested first in another
// shares its address: the description tells the two apart.
CReferenceMap::iterator FindSeenAs(CReferenceMap& entries, const uint8_t* pData, const CMemberScope* pDescription) {
  return FindNewest(entries, pData,
                    [&](const CStructRef& reference) { return reference.pDescription() == pDescription; });
}

// The reference that takes over a block seen through that description: the
// newest one seen as it, else the newest made without a description (data
// viewed by offset alone). One on its way to Destroy takes nothing.
CReferenceMap::iterator FindHeir(CReferenceMap& entries, const uint8_t* pData, const CMemberScope* pDescription) {
  const auto accept = [&](const CStructRef& reference, const CMemberScope* pSeenAs) {
    return reference.pDescription() == pSeenAs && reference.nRefCount() > 0;
  };
  auto found = FindNewest(entries, pData, [&](const CStructRef& r) { return accept(r, pDescription); });
  if (found == entries.end() && pDescription)
    found = FindNewest(entries, pData, [&](const CStructRef& r) { return accept(r, nullptr); });
  return found;
}

// Moves the references on blocks that start in [nFrom, nFrom + nBytes) and
// that the test accepts to the same offsets from pTo; setData gives each its
// new block. All are taken out before any goes back, so ranges may overlap.
template <class Accept, class SetData>
void MoveReferences(CReferenceMap& entries, uintptr_t nFrom, size_t nBytes, uint8_t* pTo, Accept accept,
                    SetData setData) {
  CReferenceMap moved;
  for (auto it = entries.lower_bound(nFrom); it != entries.end() && it->first - nFrom < nBytes;) {
    auto next = std::next(it);
    if (accept(*it->second)) moved.insert(entries.extract(it));
    it = next;
  }
  while (!moved.empty()) {
    auto node = moved.extract(moved.begin());
    uint8_t* pData = pTo + (node.key() - nFrom);
    setData(node.mapped(), pData);
    node.key() = nAddress(pData);
    entries.insert(std::move(node));
  }
}

size_t nBlockSize(CMemberScope* pDescription) { return pDescription ? pDescription->nStorageSize() : 0; }

// Stack entries of type 4132 hold one reference to their structure reference.
void ReleaseStructSlot(CStackEntry* pEntry, CExecContext* pContext) noexcept {
  if (auto* pReference = static_cast<CStructRef*>(pEntry->pPointer())) pReference->Release(pContext);
  pEntry->Put<void*>(nullptr);
}

void AddRefStructSlot(CStackEntry* pEntry) noexcept {
  if (auto* pReference = static_cast<CStructRef*>(pEntry->pPointer())) pReference->AddRef();
}

const SStackObjectKind kStructSlot = {ReleaseStructSlot, AddRefStructSlot, nullptr};

[[maybe_unused]] const bool gbStructSlotRegistered =
    (RegisterStackObjectKind(kVtDynamicStructure, &kStructSlot), true);

uint8_t* pNewBlock(CMemberScope* pDescription) {
  const size_t nSize = nBlockSize(pDescription);
  return static_cast<uint8_t*>(std::calloc(1, nSize ? nSize : 1));
}

}  // namespace

CStructRef::CStructRef(uint8_t* pData, bool bOwns, CMemberScope* pDescription) noexcept
    : m_pData(pData), m_bOwnsData(bOwns), m_pDescription(pDescription) {
  if (m_pDescription) m_pDescription->AddRef();
}

CStructRef::~CStructRef() {
  if (m_pDescription) m_pDescription->Release();
}

CStructRef* CStructRef::pFind(uint8_t* pData, CMemberScope* pDescription) noexcept {
  SReferenceTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  // A reference whose count already reached 0 is being destroyed on another
  // thread (its Destroy waits for the lock to leave the table): it is not
  // handed out again, a new one takes its place.
  const auto found = FindSeenAs(table.entries, pData, pDescription);
  if (found != table.entries.end() && found->second->bAddRefUnlessDying()) return found->second;
  auto* pReference = new (std::nothrow) CStructRef(pData, false, pDescription);
  if (!pReference) return nullptr;
  try {
    table.entries.emplace(nAddress(pData), pReference);
  } catch (...) {
    delete pReference;
    return nullptr;
  }
  return pReference;
}

CStructRef* CStructRef::pNewOwned(CMemberScope* pDescription, CExecContext* pContext, CXError* pError) noexcept {
  uint8_t* pBlock = pNewBlock(pDescription);
  if (!pBlock) {
    SetVmError(pError, kErrArrayNoMemory);
    return nullptr;
  }
  if (!bInitStructure(pDescription, pBlock, u"", pContext, pError)) {
    std::free(pBlock);
    return nullptr;
  }
  auto* pReference = new (std::nothrow) CStructRef(pBlock, true, pDescription);
  if (!pReference) {
    DestroyStructureMembers(pDescription, pBlock, pContext);
    std::free(pBlock);
    SetVmError(pError, kErrArrayNoMemory);
  }
  return pReference;
}

CStructRef* CStructRef::pNewCopy(const uint8_t* pSource, CMemberScope* pDescription, CExecContext* pContext,
                                 CXError* pError) noexcept {
  CStructRef* pReference = pNewOwned(pDescription, pContext, pError);
  if (pReference && pSource && !bCopyStructure(pDescription, pReference->m_pData, pSource, pContext, pError)) {
    pReference->Release(pContext);
    return nullptr;
  }
  return pReference;
}

CStructRef* CStructRef::pShareOrCopy(CStructRef* pReference, CExecContext* pContext, CXError* pError) noexcept {
  if (!pReference) return nullptr;
  if (pReference->nRefCount() == 1) {
    pReference->AddRef();
    return pReference;
  }
  return pNewCopy(pReference->m_pData, pReference->m_pDescription, pContext, pError);
}

bool CStructRef::bStoreInTypedValue(CStructRef* pReference, CTypedValue* pOut, CExecContext* pContext,
                                    CXError* pError) noexcept {
  if (!pReference) {
    pOut->SetInt32(0);
    pOut->SetMarkerBits(kTypeNullBit);
    return true;
  }
  CStructRef* pStored = pShareOrCopy(pReference, pContext, pError);
  if (!pStored) return false;
  StoreElementInTypedValue(pOut, &pStored->m_valueRef);
  pStored->Release(pContext);
  return true;
}

bool CStructRef::bDetachStorage(CMemberScope* pDescription, uint8_t* pData, CExecContext* pContext) noexcept {
  if (bTakeOver(pDescription, pData)) return true;
  // No reference took the bytes over (or no memory was left for its block):
  // the members go, and the references into them (nested structures) are
  // handed theirs the same way.
  DestroyStructureMembers(pDescription, pData, pContext);
  return true;
}

bool CStructRef::bTakeOver(CMemberScope* pDescription, uint8_t* pData) noexcept {
  SReferenceTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  CStructRef* pReference = pTakeHeir(pData, pDescription);
  if (!pReference) return false;
  uint8_t* pBlock = pNewBlock(pDescription);
  // Without memory the reference loses its data rather than pointing at freed storage.
  pReference->m_pData = pBlock;
  if (!pBlock) return false;
  // The members move into the private block with their contents, and so do
  // the references into them: the block's members now live in pBlock.
  const size_t nSize = nBlockSize(pDescription);
  std::memcpy(pBlock, pData, nSize);
  pReference->m_bOwnsData = true;
  const uintptr_t nFrom = nAddress(pData);
  MoveReferences(
      table.entries, nFrom, nSize, pBlock,
      [&](const CStructRef& inner) {
        return nAddress(inner.m_pData) - nFrom + nBlockSize(inner.m_pDescription) <= nSize;
      },
      [](CStructRef* pInner, uint8_t* pMoved) { pInner->m_pData = pMoved; });
  return true;
}

void CStructRef::Repoint(const uint8_t* pFrom, size_t nBytes, uint8_t* pTo) noexcept {
  Repoint(reinterpret_cast<uintptr_t>(pFrom), nBytes, pTo);
}

void CStructRef::Repoint(uintptr_t nFrom, size_t nBytes, uint8_t* pTo) noexcept {
  SReferenceTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  MoveReferences(
      table.entries, nFrom, nBytes, pTo, [](const CStructRef&) { return true; },
      [](CStructRef* pReference, uint8_t* pMoved) { pReference->m_pData = pMoved; });
}

bool CStructRef::bAnyReferenceInto(const uint8_t* pFrom, size_t nBytes) noexcept {
  const uintptr_t nFrom = nAddress(pFrom);
  SReferenceTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  const auto it = table.entries.lower_bound(nFrom);
  return it != table.entries.end() && it->first - nFrom < nBytes;
}

size_t CStructRef::nLiveReferences() noexcept {
  SReferenceTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  return table.entries.size();
}

void CStructRef::AddRef() noexcept { nChangeCount(m_nRefs, 1); }

bool CStructRef::bAddRefUnlessDying() noexcept {
  int32_t n = m_nRefs.load(std::memory_order_relaxed);
  while (n > 0)
    if (m_nRefs.compare_exchange_weak(n, n + 1, std::memory_order_relaxed)) return true;
  return false;
}

int32_t CStructRef::Release(CExecContext* pContext) noexcept {
  const int32_t nLeft = nChangeCount(m_nRefs, -1);
  if (nLeft != 0) return nLeft;
  Destroy(pContext);
  return 0;
}

void CStructRef::DeleteThis(bool) noexcept { Destroy(nullptr); }

CStructRef* CStructRef::pTakeHeir(const uint8_t* pData, CMemberScope* pDescription) noexcept {
  CReferenceMap& entries = Table().entries;
  const auto found = FindHeir(entries, pData, pDescription);
  if (found == entries.end()) return nullptr;
  CStructRef* pHeir = found->second;
  entries.erase(found);
  if (!pHeir->m_pDescription && pDescription) {
    pDescription->AddRef();
    pHeir->m_pDescription = pDescription;
  }
  return pHeir;
}

bool CStructRef::bHandBlockOver() noexcept {
  SReferenceTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  CStructRef* pHeir = pTakeHeir(m_pData, m_pDescription);
  if (pHeir) pHeir->m_bOwnsData = true;
  return pHeir != nullptr;
}

void CStructRef::Destroy(CExecContext* pContext) noexcept {
  if (m_bOwnsData) {
    // A reference that followed the block here (or one made on it without a
    // description) still views it: it takes the block, members and all.
    if (m_pData && !bHandBlockOver()) {
      DestroyStructureMembers(m_pDescription, m_pData, pGetCurrentExecContext(pContext));
      std::free(m_pData);
    }
  } else {
    SReferenceTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found =
        FindNewest(table.entries, m_pData, [this](const CStructRef& reference) { return &reference == this; });
    if (found != table.entries.end()) table.entries.erase(found);
  }
  delete this;
}

bool CStructRef::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                               uint32_t nFlags) noexcept {
  return bAssign(source, pContext, pError, nFlags);
}

bool CStructRef::bGetPropriete(CStackEntry* pOut, CExecContext*, CXError*, uint32_t) noexcept {
  StoreInStackEntry(pOut);
  return true;
}

IElement* CStructRef::pGetElement() noexcept {
  AddRef();
  return static_cast<IElement*>(this);
}

IVariable* CStructRef::piGetVariable() noexcept {
  AddRef();
  return static_cast<IVariable*>(this);
}

const char16_t* CStructRef::pszName() const noexcept {
  const char16_t* pszName = m_pDescription ? m_pDescription->pszName() : nullptr;
  return pszName ? pszName : u"";
}

bool CStructRef::bAssignBlock(const uint8_t* pSource, CMemberScope* pSourceDescription, CExecContext* pContext,
                              CXError* pError) noexcept {
  if (!bSameDescriptionName(m_pDescription, pSourceDescription)) {
    SetVmError(pError, kErrStructNotAssignable);
    return false;
  }
  return bCopyStructure(m_pDescription, m_pData, pSource, pContext, pError);
}

bool CStructRef::bAssign(const CStackEntry& value, CExecContext* pContext, CXError* pError,
                         uint32_t nFlags) noexcept {
  if (!m_pData) {
    SetVmError(pError, kErrStructNoData, pszName());
    return false;
  }
  switch (value.nKind()) {
    case kVtStructure:
      return bAssignBlock(static_cast<const uint8_t*>(pStructureSlotData(value)),
                          static_cast<CMemberScope*>(value.m_type.pDescription()), pContext, pError);
    case kVtDynamicStructure: {
      auto* pSource = static_cast<CStructRef*>(value.pPointer());
      if (!pSource || !pSource->m_pData) {
        SetVmError(pError, kErrStructNullSource);
        return false;
      }
      return bAssignBlock(pSource->m_pData, pSource->m_pDescription, pContext, pError);
    }
    default:
      if (bIsList(value)) return bAssignStructureList(m_pDescription, m_pData, value, pContext, pError);
      if (nFlags & kAssignBindOtherKinds) return bBindValueToStructure(m_pDescription, m_pData, value, pContext, pError);
      SetVmError(pError, kErrStructNotAssignable);
      return false;
  }
}

void CStructRef::StoreInStackEntry(CStackEntry* pEntry) noexcept {
  AddRef();
  CStructRef* pSelf = this;
  pEntry->SetRaw(kVtDynamicStructure, &pSelf, sizeof pSelf, 1);
  pEntry->m_type = CValueType(kVtDynamicStructure, 0);
  pEntry->m_type.SetDescription(m_pDescription);
}

std::u16string AccessName(const char16_t* pszName, const int32_t* pIndices, uint32_t nIndices) {
  std::u16string name = pszName ? pszName : u"";
  if (!pszName || nIndices == 0) return name;
  name += u'[';
  for (uint32_t i = 0; i < nIndices; ++i) {
    if (i) name += u',';
    const std::string digits = std::to_string(pIndices[i]);
    name.append(digits.begin(), digits.end());
  }
  name += u']';
  return name;
}

int32_t nCheckStructureValid(const CStructRef* pReference, bool bQuiet, const char16_t* pszName,
                             const int32_t* pIndices, uint32_t nIndices, CXError* pError) noexcept {
  if (pReference && pReference->pData()) return 3;
  if (bQuiet) return pReference ? 5 : 2;
  try {
    const std::u16string name = AccessName(pszName, pIndices, nIndices);
    SetVmError(pError, pReference ? kErrStructNoData : kErrStructNull, name.c_str());
    if (pReference && pError) pError->AddText(u"Structure:VerifieValidite");
  } catch (...) {
    SetVmError(pError, pReference ? kErrStructNoData : kErrStructNull, u"");
  }
  return 4;
}
