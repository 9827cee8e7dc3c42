#include "vm/variables/arrays/ArrayIterator.h"

#include <cstdlib>
#include <new>

#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr uint32_t kFreeListLimit = 10;

// Freed iterator blocks of this thread, linked through their first word.
struct SFreeList {
  void* pHead = nullptr;
  uint32_t nCount = 0;
  ~SFreeList() {
    while (pHead) {
      void* pNext = *static_cast<void**>(pHead);
      std::free(pHead);
      pHead = pNext;
    }
  }
};
thread_local SFreeList gFreeList;

void* pTakeBlock() {
  if (void* p = gFreeList.pHead) {
    gFreeList.pHead = *static_cast<void**>(p);
    --gFreeList.nCount;
    return p;
  }
  return std::malloc(sizeof(CArrayIterator));
}

void GiveBlock(void* p) {
  if (gFreeList.nCount >= kFreeListLimit) {
    std::free(p);
    return;
  }
  *static_cast<void**>(p) = gFreeList.pHead;
  gFreeList.pHead = p;
  ++gFreeList.nCount;
}

constexpr uint32_t kElementFlags = kVarDefined | kVarNotOwned | kVarStorageReady;

}  // namespace

CArrayIterator::CArrayIterator(CArray* pArray, bool bForward) noexcept
    : m_pArray(pArray),
      m_bForward(bForward),
      m_element(kElementFlags, pArray->ElementType(), nullptr, pArray),
      m_bound(kElementFlags, pArray->ElementType(), nullptr, pArray) {
  m_pArray->AddRef();
}

CArrayIterator::~CArrayIterator() { End(); }

CArrayIterator* CArrayIterator::pNew(CArray* pArray, bool bForward, const CValueType& declared) noexcept {
  if (!pArray) return nullptr;
  if ((declared.nCode() & 0xfeff) != 0 && !declared.bCompatible(pArray->ElementType())) return nullptr;
  void* pBlock = pTakeBlock();
  return pBlock ? new (pBlock) CArrayIterator(pArray, bForward) : nullptr;
}

void CArrayIterator::Delete() noexcept {
  this->~CArrayIterator();
  GiveBlock(this);
}

void CArrayIterator::End() noexcept {
  if (!m_pArray) return;
  m_element.m_pStorage = nullptr;
  m_bound.m_pStorage = nullptr;
  m_pArray->Release(nullptr);
  m_pArray = nullptr;
}

int32_t CArrayIterator::nPosition(CExecContext*, CXError* pError) noexcept {
  if (!m_pArray || CArray::nCheckValid(m_pArray, pError) != 3) return 2;
  uint8_t* pElement = m_pArray->pElementAtLinear(uint32_t(m_nIndex));
  if (!pElement) {
    SetVmError(pError, kErrArrayIndexRange, 1, m_pArray->nRows(), nShownPosition(m_nIndex));
    return 2;
  }
  m_element.m_pStorage = pElement;
  return 0;
}

bool CArrayIterator::bStart(CExecContext* pContext, CXError* pError) noexcept {
  m_nIndex = -1;
  if (!m_pArray || m_pArray->nStamp() != kArrayStampValid || m_pArray->nCount() == 0) return false;
  m_nIndex = m_bForward ? 0 : int32_t(m_pArray->nCount() - 1);
  if (nPosition(pContext, pError) == 0) return true;
  m_nIndex = -1;
  return false;
}

bool CArrayIterator::bNext(CExecContext* pContext, CXError* pError) noexcept {
  if (m_nIndex < 0 || !m_pArray) return false;
  m_nIndex += m_bForward ? 1 : -1;
  if (m_nIndex < 0 || uint32_t(m_nIndex) >= m_pArray->nCount()) {
    m_nIndex = -1;
    return false;
  }
  if (nPosition(pContext, pError) == 0) return true;
  m_nIndex = -1;
  return false;
}

CVariable& CArrayIterator::Bind() noexcept {
  m_bound.m_pStorage = m_element.m_pStorage;
  return m_bound;
}
