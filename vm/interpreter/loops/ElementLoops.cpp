/*
 * Walks the elements of a list that an object on the stack gives through one of its properties.
 * pNewElementIterator takes the object off the stack, gets the list and gathers its elements into
 * a CElementLoop, which then hands them out one by one. Because the elements are gathered
 * beforehand, later changes to the list do not alter which ones are visited.
 */
#include "vm/interpreter/loops/ElementLoops.h"

#include <new>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/interpreter/loops/CollectionLoops.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bWalkedKind(int32_t nKind) noexcept {
  switch (nKind) {
    case 7: case 9: case 27: case 30: case 35: case 102: return true;
    default: return false;
  }
}

// The walk of one list: its elements as gathered at the start, each with
// a reference, taken one by one in the loop's direction.
class CElementLoop final : public CLoopIterator {
 public:
  // Takes over the caller's reference to the list; the destructor gives it back.
  CElementLoop(IVariable* pList, bool bFromTheEnd) noexcept : m_pList(pList), m_bFromTheEnd(bFromTheEnd) {}

  // Gathers the elements; false (1063) when they cannot be held.
  bool bStart(CExecContext* pContext) noexcept {
    try {
      for (int32_t nIndex = 1;; ++nIndex) {
        CStackEntry index;
        index.SetInt32(nIndex);
        // Past its last element the list answers none: its error says so.
        CXError end;
        // The end is found by asking: a list of three is asked four times, with indexes 1 to 4.
        // The error of the last call stays in a local and does not reach the context.
        IVariable* pElement = m_pList->pGetSubElement(index, pContext, &end);
        if (!pElement) return true;
        m_elements.push_back(pElement);
      }
    } catch (const std::bad_alloc&) {
      SetVmError(&pContext->m_clError, kErrNoMemory);
      return false;
    }
  }
  int32_t nFirst(CExecContext*) noexcept override {
    m_nTaken = 0;
    return nTake();
  }
  int32_t nNext(CExecContext*) noexcept override { return nTake(); }
  void Delete() noexcept override { delete this; }

 private:
  ~CElementLoop() {
    for (IVariable* pElement : m_elements) pElement->Release();
    m_pList->Release();
  }
  int32_t nTake() noexcept {
    if (m_nTaken >= m_elements.size()) {
      m_pCurrent = nullptr;
      return kStepOver;
    }
    // With three elements, m_nTaken runs 0, 1, 2 and a walk from the end visits 2, 1, 0. The
    // bounds test above keeps the subtraction from wrapping on an empty list.
    const size_t nAt = m_bFromTheEnd ? m_elements.size() - 1 - m_nTaken : m_nTaken;
    ++m_nTaken;
    m_pCurrent = m_elements[nAt];
    return kStepElement;
  }
  IVariable* pCurrentElement() noexcept override { return m_pCurrent; }
  // Null makes the loop variable take the element's value.
  CVariable* pBoundVariable() noexcept override { return nullptr; }

  IVariable* m_pList;
  bool m_bFromTheEnd;
  std::vector<IVariable*> m_elements;
  size_t m_nTaken = 0;
  IVariable* m_pCurrent = nullptr;
};

// The list the object gives for the description; null with the error set.
IVariable* pListOf(CExecContext* p, IVariable* pObject, const SIterationDescriptor& descriptor) noexcept {
  IVariable* pList = pObject->pGetProperty(int32_t(descriptor.anWords[kElementListWord]), &p->m_clError);
  if (!pList) {
    if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrListNotWalked, kElementLoopParameter);
    return nullptr;
  }
  // The reference to the list passes to the caller; a refused list is released here.
  if (bWalkedKind(pList->nGetKind())) return pList;
  pList->Release();
  SetVmError(&p->m_clError, kErrListNotWalked, kElementLoopParameter);
  return nullptr;
}

}  // namespace

IIterator* pNewElementIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept {
  IVariable* pObject = pContext->bRunHolds(1) ? pContext->m_pStackTop[-1].pValueObjectOrNull() : nullptr;
  IVariable* pList = pObject ? pListOf(pContext, pObject, *pDescriptor) : nullptr;
  if (!pObject) SetVmError(&pContext->m_clError, kErrNoLanguageObject, kElementLoopParameter);
  // The object is popped on failure as well, but after pListOf has used it.
  if (pContext->nStackDepth()) pContext->Pop();
  if (!pList) return nullptr;
  auto* pLoop = new (std::nothrow) CElementLoop(pList, (pDescriptor->anWords[1] & kElementLoopFromTheEnd) != 0);
  if (!pLoop) {
    pList->Release();
    SetVmError(&pContext->m_clError, kErrNoMemory);
    return nullptr;
  }
  if (!pLoop->bStart(pContext)) {
    // Delete also releases the list and the elements gathered so far, so pList must not be
    // released again.
    pLoop->Delete();
    return nullptr;
  }
  pLoop->Configure(*pDescriptor);
  return pLoop;
}
