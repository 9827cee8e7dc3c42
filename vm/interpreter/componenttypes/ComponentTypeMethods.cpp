/*
 * Calls a function of a component as a method of an object of one of its types. The name is looked
 * up in the language dictionary, the object is inserted as the first argument, an overload marked
 * as a method is chosen, and the element call is sent and its result taken. The order matters: the
 * overload is chosen with the object already among the arguments, while the checks before the
 * insertion leave the stack as it was.
 */
#include "vm/interpreter/componenttypes/ComponentTypeMethods.h"

#include "vm/interpreter/calls/CallEntries.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/procedures/OverloadResolution.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/dictionary/ElementRecords.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {


// The element number of the function of the name the component has; false
// (1027 with the name) when the dictionary knows no function of that name
// in that component.
bool bComponentFunction(CExecContext* p, int32_t nComponent, const char16_t* pszName, uint32_t* pnElement) noexcept {
  CLanguageDictionary* pDictionary = p->m_pElementTable ? p->m_pElementTable->pDictionary() : nullptr;
  const SElementRecord* pRecord = nullptr;
  uint32_t nId = 0;
  // The dictionary searches by name alone, so a function of that name belonging to another
  // component is rejected by comparing the component in its id.
  const bool bFound = pDictionary && pDictionary->bFindFunction(pszName, &pRecord, &nId) && pRecord &&
                      int32_t(nElementComponent(nId)) == nComponent;
  if (!bFound) SetVmError(&p->m_clError, kErrProcedureNotFound, pszName);
  *pnElement = nElementIndex(nId);
  // On false, *pnElement was derived from whatever id the search left and must not be used.
  return bFound;
}

// The object form of the function the n arguments on top fit; false with
// the error set when none does.
bool bChooseObjectForm(CExecContext* p, uint32_t nComponent, uint32_t nElement, uint32_t nArgCount,
                       const char16_t* pszName, uint32_t* pnSyntax) noexcept {
  CComponentBase* pLibrary = nullptr;
  const SElementRecord* pRecord = nullptr;
  if (!p->m_pElementTable || !p->m_pElementTable->bFindComponentFunction(int32_t(nComponent), nElement, &pLibrary,
                                                                         &pRecord, p->m_pElementManager,
                                                                         &p->m_clError))
    return false;
  // The choice starts at kSyntaxChoose; finding that value still there afterwards means no
  // overload fits the arguments.
  SSyntaxChoice choice{pRecord, nComponent, nElementOverloadCount(pRecord->id), pElementSyntaxes(*pRecord),
                       nArgCount, kSyntaxChoose};
  ChooseElementSyntax(p, choice);
  if (choice.nChosen == kSyntaxChoose) {
    ReportNoBuiltinOverload(p, nComponent, nElement);
    return false;
  }
  // An overload can fit the arguments and still not be a method; it is then reported like an
  // unknown name.
  if (!(choice.pSyntaxes[choice.nChosen].flags & kSyntaxMethod)) {
    SetVmError(&p->m_clError, kErrProcedureNotFound, pszName);
    return false;
  }
  *pnSyntax = choice.nChosen;
  return true;
}

// Moves the object's slot in front of the n arguments, in the place of
// their count: the frame becomes that of a call with n + 1 arguments.
void PutObjectFirst(CExecContext* p, CStackEntry& object, uint32_t nArgCount) noexcept {
  p->Pop();  // the count
  CStackEntry* pFirst = p->m_pStackTop - nArgCount;
  // Runs from the top down so that no argument is overwritten before it has moved. With two
  // arguments A, B and the count popped, B goes to the count's old place, A to B's, and the object
  // to A's, giving object, A, B. With none, the loop does not run and the object takes the count's
  // place.
  for (CStackEntry* pSlot = p->m_pStackTop; pSlot > pFirst; --pSlot) pSlot->Move(pSlot[-1]);
  pFirst->Move(object);
  ++p->m_pStackTop;
}

}  // namespace

int nCallComponentTypeMethod(CExecContext* p, CStackEntry& object, const char16_t* pszName, bool bWithResult,
                             uint32_t nCallFlags) noexcept {
  CInstance* pInstance = pComponentInstanceOfSlot(object);
  if (!pInstance) return kTypeMethodNotMine;
  // Read before PutObjectFirst moves the object out of its slot.
  const int32_t nComponent = pInstance->pDescription()->m_nOwnerComponent;
  // The frame must be verified before the count is read from the top slot below.
  if (!bCallFrameOnStack(p, 0)) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    return kTypeMethodFailed;
  }
  const int32_t nGiven = p->m_pStackTop[-1].Get<int32_t>();
  uint32_t nElement = 0;
  if (!bComponentFunction(p, nComponent, pszName, &nElement)) return kTypeMethodFailed;
  // From here on the count is no longer on the stack and travels in nArgCount instead; two given
  // arguments make it 3.
  PutObjectFirst(p, object, uint32_t(nGiven));
  int32_t nArgCount = nGiven + 1;
  uint32_t nSyntax = kSyntaxChoose;
  // The send needs the syntax chosen just before, and takes nArgCount by address, so the result is
  // taken with the count as the send left it.
  if (!bChooseObjectForm(p, uint32_t(nComponent), nElement, uint32_t(nArgCount), pszName, &nSyntax) ||
      !p->SendElementCall(uint32_t(nComponent), nElement, nSyntax, &nArgCount, nCallFlags))
    return kTypeMethodFailed;
  return bTakeElementResult(p, uint32_t(nComponent), nElement, uint32_t(nArgCount), bWithResult) ? kTypeMethodCalled
                                                                                                : kTypeMethodFailed;
}
