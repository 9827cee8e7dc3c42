// Children of an access node's target selected by subscripts: positions,
// names or values, as the node's class and the target's indexing kind say;
// each child is wrapped as a node by its family.
#include <iterator>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/builtins/propertynodes/EntryConversions.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bSubscriptInt(CStackEntry& entry, int32_t* pnOut, CXError* pError) noexcept {
  SSubscript subscript{&entry};
  return bSubscriptInt32(subscript, pnOut, nullptr, pError);
}

}  // namespace

// Takes over the reference on pChild. With no subscripts left the child itself is the result, and
// a null child passes through as null, so callers can hand in a wrapping result unchecked.
// pSubscripts may then point just past the array, as it is not read when nCount is 0.
IVariable* CAccessNode::pIndexRest(IVariable* pChild, CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext,
                                   CXError* pError) noexcept {
  if (!pChild || nCount == 0) return pChild;
  IVariable* pResult = nullptr;
  if (CAccessNode* pNode = pFrom(pChild))
    pResult = pNode->pIndex(pSubscripts, nCount, pContext, pError);
  else if (nCount == 1)
    pResult = pChild->pGetSubElement(pSubscripts[0], pContext, pError);  // a series takes one point
  else
    SetVmError(pError, kErrIndexKindUnknown);
  // The intermediate child is given up whether or not the deeper look-up found something.
  pChild->Release();
  return pResult;
}

IVariable* CAccessNode::pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry subscript;
  // pIndex takes entries it can change, while member is const; the copy is cleared once the child
  // is found or refused.
  subscript.Duplicate(member);
  IVariable* pChild = pIndex(&subscript, 1, pContext, pError);
  subscript.Clear(pContext);
  return pChild;
}

IVariable* CAccessNode::pIndex(CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext,
                               CXError* pError) noexcept {
  if (nCount == 0) {
    SetVmError(pError, kErrIndexKindUnknown);
    return nullptr;
  }
  // The property test comes before the choice of child look-up: a node bound to a property indexes
  // that property's value and not the target's children.
  if (bHasPropertyId()) return pIndexPropertyValue(pSubscripts, nCount, pContext, pError);
  return bIsGate() ? pIndexByKind(pSubscripts, nCount, pContext, pError)
                   : pIndexByPositions(pSubscripts, nCount, pError);
}

// A property is indexed as any element is: its value is read, then indexed.
IVariable* CAccessNode::pIndexPropertyValue(CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext,
                                            CXError* pError) noexcept {
  CStackEntry value{};
  if (!bGetPropriete(&value, pContext, pError, 0)) return nullptr;
  // The value receives all subscripts in one call, unlike children, which are reached one level at
  // a time.
  IVariable* pElement = value.pGetArrayElement(nCount, pSubscripts, pContext, pError);
  value.Clear(pContext);
  return pElement;
}

// Walks down one level for each subscript, so (2, 5) gives element 5 of element 2. Only the last
// object is wrapped as a node; more than 8 subscripts are refused.
IVariable* CAccessNode::pIndexByPositions(CStackEntry* pSubscripts, uint32_t nCount, CXError* pError) noexcept {
  int32_t anPositions[8];
  if (nCount > std::size(anPositions)) {
    SetVmError(pError, kErrIndexKindUnknown);
    return nullptr;
  }
  // All subscripts are converted before the walk starts, so a bad one fails while no object is
  // held yet.
  for (uint32_t i = 0; i < nCount; ++i)
    if (!bSubscriptInt(pSubscripts[i], &anPositions[i], pError)) return nullptr;
  ILanguageTarget* pObject = m_pTarget;
  // The extra reference lets the loop release every object it leaves in the same way, the node's
  // own target included.
  pObject->AddRef();
  for (uint32_t i = 0; i < nCount && pObject; ++i) {
    // The child is fetched before its parent is released, since that may be the last reference
    // held here. A null child ends the walk.
    ILanguageTarget* pChild = pObject->pElementAt(anPositions[i], pError);
    pObject->Release();
    pObject = pChild;
  }
  return pObject ? pWrapByFamily(pObject, pError) : nullptr;
}

// Uses the first subscript as the target's index kind asks and leaves the others to the child
// found, which applies its own way of indexing to them.
IVariable* CAccessNode::pIndexByKind(CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext,
                                     CXError* pError) noexcept {
  ILanguageTarget* pChild = nullptr;
  switch (m_pTarget->nGetIndexKind()) {
    case kIndexByPosition: {
      int32_t nPosition;
      if (!bSubscriptInt(pSubscripts[0], &nPosition, pError)) return nullptr;
      pChild = m_pTarget->pElementAt(nPosition, pError);
      break;
    }
    case kIndexBySecondInterface: {
      int32_t nPosition;
      if (!bSubscriptInt(pSubscripts[0], &nPosition, pError)) return nullptr;
      IVariable* pElement = nullptr;
      pChild = m_pTarget->pSecondChildAt(nPosition, &pElement);
      // An element given directly needs no wrapping and takes precedence; a child returned beside
      // it is released so that its reference is not lost.
      if (pElement) {
        if (pChild) pChild->Release();
        return pIndexRest(pElement, pSubscripts + 1, nCount - 1, pContext, pError);
      }
      break;
    }
    case kIndexByValue: {
      // The subscript keeps its own type here, as the target compares values and no position is
      // needed.
      CTypedValue value;
      if (!bEntryToTypedValue(pSubscripts[0], &value, 0, pContext, pError)) return nullptr;
      pChild = m_pTarget->pChildByValue(value);
      break;
    }
    default:
      SetVmError(pError, kErrIndexKindUnknown);
      return nullptr;
  }
  if (!pChild) return nullptr;
  return pIndexRest(pWrapByFamily(pChild, pError), pSubscripts + 1, nCount - 1, pContext, pError);
}

// The first subscript may be a text or an integer: a text is looked up as a child's exact name, an
// integer as a position. Later subscripts go to the wrapped child. A node bound to a property, or
// a call without subscripts, is left to the base class.
IVariable* CControlNode19::pIndex(CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext,
                                  CXError* pError) noexcept {
  if (bHasPropertyId() || nCount == 0) return CAccessNode::pIndex(pSubscripts, nCount, pContext, pError);
  ILanguageTarget* pChild;
  int32_t nPosition = 0;
  CRefString name;
  switch (nEntryToIntOrText(pSubscripts[0], &nPosition, &name, pContext, pError)) {
    case kEntryText: {
      const char16_t* pszName = pszOrEmpty(name.pszGet());
      pChild = m_pTarget->pChildNamed(pszName, kChildByNameExact);
      if (!pChild) {
        // The name look-up takes no error argument, so the error is set here with the name sought
        // and the target's name; the look-up by position receives pError itself.
        SetVmError(pError, kErrChildNotFound, pszName, m_pTarget->pszGetName());
        return nullptr;
      }
      break;
    }
    case kEntryInteger:
      pChild = m_pTarget->pElementAt(nPosition, pError);
      if (!pChild) return nullptr;
      break;
    default:
      SetVmError(pError, kErrSubscriptNotValue);
      return nullptr;
  }
  return pIndexRest(pWrapByFamily(pChild, pError), pSubscripts + 1, nCount - 1, pContext, pError);
}

// With two or more subscripts the first two trade places: for (3, 5) the target is asked for
// element 5 and the child found is then indexed by 3. A single subscript goes to the target as it
// is. The swap is made in the caller's array, whose second entry is overwritten.
IVariable* CControlNode56::pIndex(CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext,
                                  CXError* pError) noexcept {
  if (bHasPropertyId() || nCount == 0) return CAccessNode::pIndex(pSubscripts, nCount, pContext, pError);
  int32_t nFirst;
  if (!bSubscriptInt(pSubscripts[0], &nFirst, pError)) return nullptr;
  constexpr uint32_t nUsed = 1;
  if (nCount >= 2) {
    // Two subscripts are given row first; the target takes the column first.
    int32_t nSecond;
    // Both subscripts are converted before the array is touched, so a bad second one leaves it
    // unchanged.
    if (!bSubscriptInt(pSubscripts[1], &nSecond, pError)) return nullptr;
    // What the entry held is cleared before the integer is put in its place.
    pSubscripts[1].Clear(pContext);
    pSubscripts[1].SetInt32(nFirst);
    nFirst = nSecond;
  }
  ILanguageTarget* pChild = m_pTarget->pElementAt(nFirst, pError);
  if (!pChild) return nullptr;
  // Only one subscript counts as used even after the swap, because the row now sits in the second
  // entry and is still to be applied.
  return pIndexRest(pWrapByFamily(pChild, pError), pSubscripts + nUsed, nCount - nUsed, pContext, pError);
}
