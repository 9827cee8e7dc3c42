/*
 * Walks the elements of an array forwards or backwards and shows the current one through a
 * variable that points straight into the element storage. An iterator runs either over a counted
 * array or over the raw elements of a variable, and holds a reference to that owner until End.
 * bStart has to succeed before bNext, and both return false at the end as well as on an error.
 * Iterator memory is recycled through a short list per thread.
 */
#include "vm/variables/arrays/ArrayIterator.h"

#include <cstdlib>
#include <new>

#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kFreeListLimit = 10;

// Freed iterator blocks of this thread, linked through their first word.
struct SFreeList {
  void* pHead = nullptr;
  uint32_t nCount = 0;
  // Runs when the thread ends and returns the blocks still waiting for reuse.
  ~SFreeList() {
    while (pHead) {
      void* pNext = *static_cast<void**>(pHead);
      std::free(pHead);
      pHead = pNext;
    }
  }
};
thread_local SFreeList gFreeList;

// Every block has the size of one CArrayIterator, so any of them fits. The result is null when
// malloc fails.
void* pTakeBlock() {
  if (void* p = gFreeList.pHead) {
    gFreeList.pHead = *static_cast<void**>(p);
    --gFreeList.nCount;
    return p;
  }
  return std::malloc(sizeof(CArrayIterator));
}

void GiveBlock(void* p) {
  // The list stops at ten blocks, and further ones go straight back to the heap.
  if (gFreeList.nCount >= kFreeListLimit) {
    std::free(p);
    return;
  }
  *static_cast<void**>(p) = gFreeList.pHead;
  gFreeList.pHead = p;
  ++gFreeList.nCount;
}

// A block for an iterator whose element type is compatible with the
// declared one (code 0: none declared).
void* pBlockFor(const CValueType& elementType, const CValueType& declared) noexcept {
  // Null stands for a type mismatch as well as for lack of memory; callers cannot tell them apart.
  if ((declared.nCode() & 0xfeff) != 0 && !declared.bCompatible(elementType)) return nullptr;
  return pTakeBlock();
}

// Marked as not owned because the storage belongs to the array, not to the iterator's variables.
constexpr uint32_t kElementFlags = kVarDefined | kVarNotOwned | kVarStorageReady;

}  // namespace

CArrayIterator::CArrayIterator(const CValueType& elementType, void* pOwner, bool bForward) noexcept
    : m_bForward(bForward),
      m_element(kElementFlags, elementType, nullptr, pOwner),
      m_bound(kElementFlags, elementType, nullptr, pOwner) {}

CArrayIterator::~CArrayIterator() { End(); }

CArrayIterator* CArrayIterator::pNew(CArray* pArray, bool bForward, const CValueType& declared) noexcept {
  if (!pArray) return nullptr;
  void* pBlock = pBlockFor(pArray->ElementType(), declared);
  if (!pBlock) return nullptr;
  auto* pIterator = new (pBlock) CArrayIterator(pArray->ElementType(), pArray, bForward);
  pIterator->m_pArray = pArray;
  // Taken only once nothing can fail any more, so a null result leaves the reference count
  // unchanged.
  pArray->AddRef();
  return pIterator;
}

CArrayIterator* CArrayIterator::pNewOverElements(IVariable* pVariable, bool bForward,
                                                 const CValueType& declared) noexcept {
  auto* pDescription = static_cast<CArrayDescription*>(pVariable->pGetArrayObject());
  auto* pElements = static_cast<uint8_t*>(pVariable->pGetData());
  if (!pDescription || !pElements) return nullptr;
  void* pBlock = pBlockFor(pDescription->ElementType(), declared);
  if (!pBlock) return nullptr;
  auto* pIterator = new (pBlock) CArrayIterator(pDescription->ElementType(), nullptr, bForward);
  pIterator->m_pHolder = pVariable;
  pIterator->m_pDescription = pDescription;
  pIterator->m_pElements = pElements;
  pVariable->AddRef();
  return pIterator;
}

void CArrayIterator::Delete() noexcept {
  // The destructor must run first, since GiveBlock overwrites the first word of the block with the
  // list link.
  this->~CArrayIterator();
  GiveBlock(this);
}

void CArrayIterator::End() noexcept {
  // The variables let go of the elements before the owner is released, which may free that
  // storage. The pointers cleared below make a second End harmless.
  m_element.m_pStorage = nullptr;
  m_bound.m_pStorage = nullptr;
  if (m_pArray) m_pArray->Release(nullptr);
  if (m_pHolder) m_pHolder->Release();
  m_pArray = nullptr;
  m_pHolder = nullptr;
  m_pDescription = nullptr;
}

bool CArrayIterator::bWalkable() const noexcept {
  return m_pArray ? m_pArray->nStamp() == kArrayStampValid : m_pDescription != nullptr;
}

uint32_t CArrayIterator::nElements() const noexcept {
  return m_pArray ? m_pArray->nCount() : m_pDescription ? m_pDescription->nElementCount() : 0;
}

int32_t CArrayIterator::nPosition(CExecContext*, CXError* pError) noexcept {
  if (m_pDescription) {
    // Element 3 of size 8 lies at offset 24; widening the index first keeps the product from
    // overflowing 32 bits.
    m_element.m_pStorage = m_pElements + size_t(m_nIndex) * m_pDescription->nElementSize();
    return 0;
  }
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
  if (!bWalkable() || nElements() == 0) return false;
  // Backwards over 3 elements starts at 2; the empty case has already returned, so the subtraction
  // cannot wrap.
  m_nIndex = m_bForward ? 0 : int32_t(nElements() - 1);
  if (nPosition(pContext, pError) == 0) return true;
  m_nIndex = -1;
  return false;
}

bool CArrayIterator::bNext(CExecContext* pContext, CXError* pError) noexcept {
  if (m_nIndex < 0 || (!m_pArray && !m_pDescription)) return false;
  m_nIndex += m_bForward ? 1 : -1;
  // The count is read again at each step, so an array that shrank ends the walk. Index -1 then
  // makes further calls return false until bStart.
  if (m_nIndex < 0 || uint32_t(m_nIndex) >= nElements()) {
    m_nIndex = -1;
    return false;
  }
  if (nPosition(pContext, pError) == 0) return true;
  m_nIndex = -1;
  return false;
}

CVariable& CArrayIterator::Bind() noexcept {
  // Copies only the address, so the bound variable stays on this element while the iterator moves
  // on, until the next Bind.
  m_bound.m_pStorage = m_element.m_pStorage;
  return m_bound;
}
