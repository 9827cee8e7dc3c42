// The associative array as a variable object and a collection: its IVariable
// and IElement slots, the collection interfaces, assignment, storing into a
// value, information queries, the memory report and deleting a loop's
// current element.
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeCursor.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"
#include "vm/types/valuetypes/LanguageTypeCodes.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/sequences/DebugDumper.h"

// The array is its own element: the caller gets the same object with one more reference and must
// release it.
IElement* CAssociativeArray::pGetElement() noexcept {
  AddRef();
  return this;
}

void* CAssociativeArray::pCreateForEachIterator(const void* pRequest, CExecContext*, CXError* pError) noexcept {
  const SAssocLoopRequest request = pRequest ? *static_cast<const SAssocLoopRequest*>(pRequest) : SAssocLoopRequest{};
  return CAssociativeCursor::pCreate(this, request.nLoopFlags, request.pDeclaredType, request.pKeyFilter,
                                     request.pKeyReceiver, pError);
}

IElement* CAssociativeArray::pGetValueElement() noexcept {
  AddRef();
  return this;
}

IVariable* CAssociativeArray::piGetVariable() noexcept {
  AddRef();
  return this;
}

// m_info is a member of the array and has no count of its own, so the reference goes on the array
// and CAssocInfo::Release gives it back. The two getters below work the same way.
ICollectionInfo* CAssociativeArray::pGetCollectionInfo() noexcept {
  AddRef();
  return &m_info;
}

IArrayFunctions* CAssociativeArray::pGetArrayFunctions() noexcept {
  AddRef();
  return &m_functions;
}

IAssociativeEditor* CAssociativeArray::pGetAssociativeEditor() noexcept {
  AddRef();
  return &m_editor;
}

// An array source is copied, a list of pairs fills the array, and anything else is refused with
// kErrAssocNotAssignable. A null array pointer counts as an empty source: the array is cleared and
// the call succeeds.
bool CAssociativeArray::bAssignFrom(const CStackEntry& source, const char16_t* pszName, CExecContext* pContext,
                                    CXError* pError) noexcept {
  if (source.nKind() == kVtArray) {
    auto* pSource = static_cast<CAssociativeArray*>(source.pPointer());
    if (!pSource) {
      Clear(pContext);
      return true;
    }
    return bCopyFrom(*pSource, pszName, pContext, pError);
  }
  // False here, against true in CAssocInfo::nAssignList, which adds to what the array already
  // holds.
  if (bIsList(source)) return bFillFromPairs(source, false, pContext, pError);
  SetAssocError(pError, kErrAssocNotAssignable);
  return false;
}

// Puts the array itself into the value when only one reference to it exists, and a copy otherwise,
// so changes made through another reference do not reach the stored value. In both cases pStored
// carries one reference belonging to this function, which the final Release drops once the value
// has been filled.
bool CAssociativeArray::bStoreInValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept {
  CAssociativeArray* pStored = this;
  if (nRefCount() == 1) {
    AddRef();
  } else {
    pStored = pClone(-1);
    if (!pStored) {
      SetAssocError(pError, kErrAssocNoMemory);
      return false;
    }
    // A clone has to be initialised before it can take the contents. If either step fails it is
    // released with the context, and pOut is not written.
    if (!pStored->bInitialise(pError) || !pStored->bCopyFrom(*this, u"", pContext, pError)) {
      pStored->ReleaseWithContext(pContext);
      return false;
    }
  }
  StoreElementInTypedValue(pOut, &pStored->m_valueRef);
  pStored->Release();
  return true;
}

// The kind is tested first because the downcast itself checks nothing: a value holding another
// kind of element, or none, gives null.
CAssociativeArray* CAssociativeArray::pFromValue(const CTypedValue& value) noexcept {
  IElement* pElement = pElementInTypedValue(value);
  if (!pElement || pElement->nGetElementKind() != kElementKindAssociativeArray) return nullptr;
  return static_cast<CAssociativeArray*>(pElement);
}

// The result is not a pointer but the flags of the added element's variable; failure gives 0. The
// key is passed on twice, normalised and as given, and the variable's reference is dropped once
// its flags are read.
uint32_t CAssociativeArray::pAddKey(const CTypedValue& key, CExecContext* pContext, CXError* pError) noexcept {
  CTypedValue normalised(key);
  if (!bNormaliseKey(&normalised, pError)) return 0;
  CVariable* pVariable = nullptr;
  if (!bAddElement(&pVariable, normalised, key, false, pContext, pError) || !pVariable) return 0;
  const uint32_t nFlags = pVariable->nGetFlags();
  pVariable->Release();
  return nFlags;
}

// Unknown queries leave pOut as it was. Query 5 is the total size of the used slots: with 16-byte
// slots and 3 elements, query 4 gives 16, query 2 gives 3 and query 5 gives 48.
void CAssociativeArray::GetInfo(uint32_t nQuery, CTypedValue* pOut, CExecContext* pContext) noexcept {
  switch (nQuery) {
    case 1: pOut->SetInt32(1); break;
    case 2: case 7: pOut->SetInt32(int32_t(m_nCount)); break;
    case 3: pOut->SetInt32(nLanguageTypeCode(m_elementType.nCode(), pContext)); break;
    case 4: pOut->SetInt32(int32_t(m_nSlotSize)); break;
    case 5: pOut->SetInt32(int32_t(m_nSlotSize * m_nCount)); break;
    case 6: case 13: pOut->SetBoolean(0); break;
    case 8: case 9: case 14: pOut->SetInt32(0); break;
    case 10: pOut->SetBoolean(bAllowsDuplicates() ? 1 : 0); break;
    case 11: pOut->SetInt32(nLanguageTypeCode(m_nKeyType, pContext)); break;
    default: break;
  }
}

void* CAssociativeArray::pReportMemory(IDebugDumper& dumper, const char16_t* pszName) noexcept {
  const char16_t* pszGroup = pszName ? pszName : u"";
  void* pGroup = dumper.pBeginGroup(this, kDumpGroupContainer, m_nSlotSize * m_nCount, pszGroup);
  if (!pGroup) return nullptr;
  // Building the names allocates, and the method is noexcept, so no exception may leave it.
  try {
    const std::u16string stem = std::u16string(pszGroup) + u'[';
    int32_t nPosition = 0, nIndex = -1;
    uint8_t* pSlot = nullptr;
    // kStepRestart goes only into the first step; later ones continue from nPosition and nIndex.
    // Children are numbered from 1 in storage order, so an array named a lists a[1], a[2] and so
    // on, whatever its keys are.
    for (uint32_t nMode = kStepStorageOrder | kStepRestart, nNumber = 1;
         bStep(nMode, &nPosition, nullptr, &nIndex, &pSlot, nullptr, nullptr, nullptr) && nIndex >= 0;
         nMode = kStepStorageOrder, ++nNumber) {
      const std::string digits = std::to_string(nNumber);
      const std::u16string name = stem + std::u16string(digits.begin(), digits.end()) + u']';
      if (void* pChild = dumper.pDumpValue(pSlot, m_elementType, name.c_str())) dumper.AddChild(pGroup, pChild);
    }
  } catch (...) {
    // Out of memory: the report stays without the remaining elements.
  }
  return pGroup;
}

bool CAssociativeArray::bDeleteCurrent(CExecContext* pContext, CXError* pError) noexcept {
  // The innermost loop walks this array when its element variable is that
  // of one of the array's cursors.
  const IVariable* pCurrent = pContext ? pContext->pLoopElementVariable() : nullptr;
  // Without a loop variable the walk runs off the end of the list, and the null cursor makes the
  // overload below report kErrAssocNotInLoop.
  CAssociativeCursor* pCursor = m_pCursors;
  while (pCursor && (!pCurrent || pCursor->pCurrent() != pCurrent)) pCursor = pCursor->m_pNextCursor;
  return bDeleteCurrent(pCursor, pContext, pError);
}

bool CAssociativeArray::bDeleteCurrent(CAssociativeCursor* pLoop, CExecContext* pContext, CXError* pError) noexcept {
  // An entry already free is refused too, since a cursor can still stand on an index whose element
  // is gone.
  if (!pLoop || !pLoop->bIsOver(this) || pLoop->nCurrentIndex() < 0 || pEntry(pLoop->nCurrentIndex())->bIsFree()) {
    SetAssocError(pError, kErrAssocNotInLoop);
    return false;
  }
  const int32_t nIndex = pLoop->nCurrentIndex();
  SAssocEntry* p = pEntry(nIndex);
  // The value is released first and the entry unlinked after it. The bucket is computed from the
  // key, which must still be readable at that point.
  ReleaseElement(p->pSlot(), pContext);
  UnlinkEntry(nIndex, nBucketOf(*p->pKey()));
  return true;
}

// ---- collection interfaces ----

void CAssocInfo::Release() noexcept { m_pArray->Release(); }
int32_t CAssocInfo::nCount() noexcept { return int32_t(m_pArray->nCount()); }

uint32_t CAssocInfo::nAssignList(const CStackEntry& list, CExecContext* pContext, CXError* pError) noexcept {
  if (!bIsList(list)) {
    SetAssocError(pError, kErrAssocBadPair);
    return kCollectionFailed;
  }
  return m_pArray->bFillFromPairs(list, true, pContext, pError) ? kCollectionDone : kCollectionFailed;
}

void CAssocFunctions::Release() noexcept { m_pArray->Release(); }

uint32_t CAssocFunctions::nDeleteAll(CExecContext* pContext, CXError*) noexcept {
  m_pArray->Clear(pContext);
  return kCollectionDone;
}

uint32_t CAssocFunctions::nSortByColumn(const SSortRequest& request, CExecContext* pContext, CXError* pError) noexcept {
  return m_pArray->bSortByValue(request.bAscending, request.nOptions, pContext, pError) ? kCollectionDone
                                                                                       : kCollectionFailed;
}

uint32_t CAssocFunctions::nSortByKey(const SSortRequest& request, CExecContext* pContext, CXError*) noexcept {
  return m_pArray->bSortByKey(request.bAscending, request.nOptions, pContext) ? kCollectionDone : kCollectionFailed;
}

uint32_t CAssocFunctions::nSortByMembers(const SSortRequest& request, CExecContext* pContext,
                                         CXError* pError) noexcept {
  return m_pArray->nSortByCriteria(request.pszText, request.nOptions, pContext, pError);
}

uint32_t CAssocFunctions::nSortWithProcedure(const SSortRequest& request, CExecContext* pContext,
                                             CXError* pError) noexcept {
  return m_pArray->nSortByProcedure(request, pContext, pError);
}

void CAssocEditor::Release() noexcept { m_pArray->Release(); }

// The null value pointer tells bAddPair that only a key was given.
uint32_t CAssocEditor::nAddKey(const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept {
  return m_pArray->bAddPair(nullptr, key, pContext, pError) ? kCollectionDone : kCollectionFailed;
}

uint32_t CAssocEditor::nAddWithKey(const CStackEntry& value, const CStackEntry& key, CExecContext* pContext,
                                   CXError* pError) noexcept {
  return m_pArray->bAddPair(&value, key, pContext, pError) ? kCollectionDone : kCollectionFailed;
}

// An empty key means the loop's current element, so one element goes or the call fails. With a
// key, nRemoveKey supplies the count, and a count of 0 still answers kCollectionDone. pnCount may
// be null; on failure it receives 0.
uint32_t CAssocEditor::nDeleteKey(const CStackEntry& key, CExecContext* pContext, CXError* pError,
                                  int32_t* pnCount) noexcept {
  int32_t nRemoved = 0;
  bool bDone = true;
  if (key.nKind() == kTypeEmpty) {
    bDone = m_pArray->bDeleteCurrent(pContext, pError);
    nRemoved = bDone ? 1 : 0;
  } else {
    CTypedValue normalised;
    bDone = m_pArray->bPrepareKeys(key, &normalised, nullptr, pContext, pError);
    if (bDone) nRemoved = m_pArray->nRemoveKey(normalised, pContext);
  }
  if (pnCount) *pnCount = nRemoved;
  return bDone ? kCollectionDone : kCollectionFailed;
}

uint32_t CAssocEditor::nDeleteAll(CExecContext* pContext, CXError*) noexcept {
  m_pArray->Clear(pContext);
  return kCollectionDone;
}
