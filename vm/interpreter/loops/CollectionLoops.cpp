// The FOR EACH iterators over arrays, associative arrays, queues, stacks
// and lists, and class instances with a collection member, and the factory
// that picks one for the collection on top of the stack.
#include <new>

#include "vm/interpreter/loops/CollectionLoops.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/loop/SmallObjects.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayIterator.h"
#include "vm/variables/assocarrays/AssociativeCursor.h"
#include "vm/variables/collections/CollectionErrors.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/InstanceIterators.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/sequences/SequenceEnumerator.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kLoopFeaturesParameter = 1024;

// Maps an answer "false" of a walk to its end or its failure.
int32_t nWalkAnswer(bool bElement, const CXError& error, CExecContext* pContext) noexcept {
  if (bElement) return kStepElement;
  if (error.nCode == 0) return kStepOver;
  pContext->m_clError.CopyFrom(error);
  return kStepFailed;
}

int32_t nCursorAnswer(int nAnswer) noexcept {
  return nAnswer == 0 ? kStepElement : nAnswer == 1 ? kStepOver : kStepFailed;
}

class CArrayLoop final : public CLoopIterator {
 public:
  explicit CArrayLoop(CArrayIterator* pIterator) noexcept : m_pIterator(pIterator) {}
  int32_t nFirst(CExecContext* pContext) noexcept override {
    CXError error;
    return nWalkAnswer(m_pIterator->bStart(pContext, &error), error, pContext);
  }
  int32_t nNext(CExecContext* pContext) noexcept override {
    CXError error;
    return nWalkAnswer(m_pIterator->bNext(pContext, &error), error, pContext);
  }
  bool bGetSecondValue(CStackEntry* pOut, CExecContext*) noexcept override {
    pOut->SetInt32(m_pIterator->nCounter());
    return true;
  }
  // The index variable: the element's own index, whatever the direction.
  int32_t nPositionOfCount(int32_t) noexcept override { return m_pIterator->nCounter(); }
  void Delete() noexcept override {
    m_pIterator->End();
    m_pIterator->Delete();
    delete this;
  }

 private:
  IVariable* pCurrentElement() noexcept override {
    return m_pIterator->nIndex() < 0 ? nullptr : &m_pIterator->Element();
  }
  CVariable* pBoundVariable() noexcept override {
    return m_pIterator->nIndex() < 0 ? nullptr : &m_pIterator->Bind();
  }
  CArrayIterator* m_pIterator;
};

class CAssociativeLoop final : public CLoopIterator {
 public:
  explicit CAssociativeLoop(CAssociativeCursor* pCursor) noexcept : m_pCursor(pCursor) {}
  int32_t nFirst(CExecContext* pContext) noexcept override {
    return nCursorAnswer(m_pCursor->nFirst(pContext, &pContext->m_clError));
  }
  int32_t nNext(CExecContext* pContext) noexcept override {
    return nCursorAnswer(m_pCursor->nNext(pContext, &pContext->m_clError));
  }
  bool bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (m_pCursor->bGetKey(pOut)) return true;
    return CLoopIterator::bGetSecondValue(pOut, pContext);
  }
  // The index variable: the entry's key as it was given.
  bool bGetPosition(int32_t, CStackEntry* pOut, CExecContext* pContext) noexcept override {
    return bGetSecondValue(pOut, pContext);
  }
  void Delete() noexcept override {
    m_pCursor->Destroy();
    delete this;
  }

 private:
  IVariable* pCurrentElement() noexcept override { return pBoundVariable(); }
  CVariable* pBoundVariable() noexcept override {
    return m_pCursor->nCurrentIndex() < 0 ? nullptr : m_pCursor->pCurrent();
  }
  CAssociativeCursor* m_pCursor;
};

class CSequenceLoop final : public CLoopIterator {
 public:
  // nLastNumber: the number of the last element when the walk starts
  // there, else 0.
  CSequenceLoop(CSequenceEnumerator* pEnumerator, int32_t nLastNumber) noexcept
      : m_pEnumerator(pEnumerator), m_nLastNumber(nLastNumber) {}
  int32_t nFirst(CExecContext* pContext) noexcept override {
    m_pOuter = pRunningLoop(pContext);
    SetRunningLoop(pContext, m_pEnumerator);
    m_bOn = m_pEnumerator->nStart() == 0;
    m_nNumber = m_bOn ? 1 : 0;
    return m_bOn ? kStepElement : kStepOver;
  }
  int32_t nNext(CExecContext*) noexcept override {
    const int nAnswer = m_pEnumerator->nNext();
    m_bOn = nAnswer == 0;
    if (m_bOn) ++m_nNumber;
    return nCursorAnswer(nAnswer);
  }
  // The index variable: the element's own number, as for arrays, whatever
  // the direction.
  bool bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!m_bOn) return CLoopIterator::bGetSecondValue(pOut, pContext);
    pOut->SetInt32(nPositionOfCount(0));
    return true;
  }
  int32_t nPositionOfCount(int32_t) noexcept override {
    return m_nLastNumber ? m_nLastNumber - m_nNumber + 1 : m_nNumber;
  }
  void Finish(CExecContext* pContext) noexcept override {
    CLoopIterator::Finish(pContext);
    if (pRunningLoop(pContext) == m_pEnumerator) SetRunningLoop(pContext, m_pOuter);
  }
  bool bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (m_bOn) return m_pEnumerator->bGetCurrent(pOut, pContext, &pContext->m_clError);
    return CLoopIterator::bGetValue(pOut, pContext);
  }
  bool bAssign(const CStackEntry& value, CExecContext* pContext) noexcept override {
    if (m_bOn) return m_pEnumerator->bSetCurrent(value, pContext, &pContext->m_clError);
    return CLoopIterator::bAssign(value, pContext);
  }
  void Delete() noexcept override {
    m_pEnumerator->Destroy();
    delete this;
  }

 private:
  IVariable* pCurrentElement() noexcept override { return pBoundVariable(); }
  CVariable* pBoundVariable() noexcept override { return m_bOn ? m_pEnumerator->pLoopVariable() : nullptr; }
  CSequenceEnumerator* m_pEnumerator;
  CSequenceEnumerator* m_pOuter = nullptr;
  int32_t m_nLastNumber;
  bool m_bOn = false;
  int32_t m_nNumber = 0;
};

class CInstanceLoop final : public CLoopIterator {
 public:
  explicit CInstanceLoop(IInstanceIterator* pIterator) noexcept : m_pIterator(pIterator) {}
  int32_t nFirst(CExecContext* pContext) noexcept override {
    return nAnswer(m_pIterator->nFirst(pContext, &pContext->m_clError));
  }
  int32_t nNext(CExecContext* pContext) noexcept override {
    return nAnswer(m_pIterator->nNext(pContext, &pContext->m_clError));
  }
  int32_t nPositionOfCount(int32_t) noexcept override { return m_pIterator->nPosition(); }
  // Walks of values (accessor and associative members) have no element
  // object: their value and their key are read from the walk itself.
  bool bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!m_bOn || m_pIterator->pCurrent()) return CLoopIterator::bGetValue(pOut, pContext);
    return m_pIterator->bReadCurrent(pOut, pContext, &pContext->m_clError);
  }
  bool bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept override {
    if (!m_bOn) return CLoopIterator::bGetSecondValue(pOut, pContext);
    return m_pIterator->bPositionValue(pOut, pContext, &pContext->m_clError);
  }
  void Delete() noexcept override {
    m_pIterator->Delete();
    delete this;
  }

 private:
  int32_t nAnswer(int32_t n) noexcept {
    m_bOn = n == kIterElement;
    return n == kIterElement ? kStepElement : n == kIterOver ? kStepOver : kStepFailed;
  }
  IVariable* pCurrentElement() noexcept override { return m_bOn ? m_pIterator->pCurrent() : nullptr; }
  CVariable* pBoundVariable() noexcept override { return nullptr; }
  // The element's object stands on the element itself.
  IVariable* pElementVariable() noexcept override { return pCurrentElement(); }
  IInstanceIterator* m_pIterator;
  bool m_bOn = false;
};

// Gives the made iterator its loop variable, or frees the walker when no
// memory is left.
template <class Loop, class Walker, class Free, class... More>
CLoopIterator* pWrap(Walker* pWalker, Free free, CExecContext* pContext, More... more) noexcept {
  if (!pWalker) return nullptr;
  CLoopIterator* pLoop = new (std::nothrow) Loop(pWalker, more...);
  if (!pLoop) {
    free(pWalker);
    SetVmError(&pContext->m_clError, kErrNoMemory);
  }
  return pLoop;
}

// A fixed array variable shows its array's description and keeps the
// elements in its own storage; any other variable shows its array.
CArrayIterator* pArrayWalk(IVariable* pVariable, void* pArrayObject, bool bForward,
                           const CValueType& declared) noexcept {
  const CValueType* pType = pVariable->pGetValueTypeRecord();
  if (pType && (pType->nCode() & 0xfeff) == kVtFixedArray)
    return CArrayIterator::pNewOverElements(pVariable, bForward, declared);
  return CArrayIterator::pNew(static_cast<CArray*>(pArrayObject), bForward, declared);
}

// A loop over the collection a variable object holds.
CLoopIterator* pLoopOver(IVariable* pVariable, const CValueType* pDeclared, bool bForward,
                         CExecContext* pContext) noexcept {
  CXError* pError = &pContext->m_clError;
  if (void* pArrayObject = pVariable->pGetArrayObject()) {
    CArrayIterator* pIterator = pArrayWalk(pVariable, pArrayObject, bForward, pDeclared ? *pDeclared : CValueType());
    if (!pIterator) SetVmError(pError, kErrNotIterable);
    return pWrap<CArrayLoop>(pIterator, [](CArrayIterator* p) { p->End(), p->Delete(); }, pContext);
  }
  if (auto* pAssociative = static_cast<CAssociativeArray*>(pVariable->pGetAssocArrayObject())) {
    SAssocLoopRequest request;
    request.nLoopFlags = bForward ? kForEachForward : 0;
    request.pDeclaredType = pDeclared;
    auto* pCursor = static_cast<CAssociativeCursor*>(pAssociative->pCreateForEachIterator(&request, pContext, pError));
    return pWrap<CAssociativeLoop>(pCursor, [](CAssociativeCursor* p) { p->Destroy(); }, pContext);
  }
  if (auto* pSequence = static_cast<CSequenceContainer*>(pVariable->pGetSequenceObject())) {
    CSequenceEnumerator* pEnumerator = pSequence->pNewEnumerator(bForward ? 1 : 0, 0);
    if (!pEnumerator) SetVmError(pError, kErrNoMemory);
    // Only a list can be walked from its end; queues and stacks always
    // walk from their first element out.
    const bool bFromEnd = !bForward && pSequence->nKind() == kSequenceList;
    const int32_t nLastNumber = bFromEnd ? int32_t(pSequence->nCount()) : 0;
    return pWrap<CSequenceLoop>(pEnumerator, [](CSequenceEnumerator* p) { p->Destroy(); }, pContext, nLastNumber);
  }
  SetVmError(pError, kErrNotIterable);
  return nullptr;
}

bool bIntegerCode(uint16_t nCode) noexcept {
  return (nCode >= kTypeUInt8 && nCode <= kTypeInt64) || nCode == kTypeInt32Wide || nCode == kTypeInt32Alias;
}

// What a loop asks of the iterator it gets: its variables' types, its
// direction and the features it wants honoured (cleared by a walk that
// honours them).
struct SLoopRequest {
  const CValueType* pDeclared = nullptr;
  const CValueType* pIndexType = nullptr;
  bool bForward = true;
  uint32_t nFeatures = 0;
  // The collection member the loop names, or null for the class's own
  // choice.
  const char16_t* pszMember = nullptr;
};

CLoopIterator* pLoopOverEntry(const CStackEntry& source, SLoopRequest& loop, CExecContext* pContext) noexcept;

// The value-wrapping class walks the value it wraps.
CLoopIterator* pLoopOverWrapped(CInstance* pInstance, SLoopRequest& loop, CExecContext* pContext) noexcept {
  IComponentClass* pClass = pInstance->pDescription()->m_pComponentClass;
  if (!pClass || !pClass->bHoldsValue()) {
    SetVmError(&pContext->m_clError, kErrNotIterable);
    return nullptr;
  }
  CStackEntry value;
  value.SetEmpty();
  CLoopIterator* pLoop = nullptr;
  if (pClass->bReadValue(pInstance, &value, pContext, &pContext->m_clError))
    pLoop = pLoopOverEntry(value, loop, pContext);
  else if (pContext->m_clError.nCode == 0)
    SetVmError(&pContext->m_clError, kErrNotIterable);
  value.Clear(pContext);
  return pLoop;
}

SForEachRequest InstanceRequest(const SLoopRequest& loop) noexcept {
  SForEachRequest request;
  request.nOptions = loop.bForward ? 1 : 0;
  request.nRequestedFeatures = loop.nFeatures;
  request.pLoopType = loop.pDeclared;
  request.bIndexNumeric = loop.pIndexType && bIntegerCode(loop.pIndexType->nCode());
  return request;
}

CLoopIterator* pLoopOverInstance(CInstance* pInstance, SLoopRequest& loop, CExecContext* pContext) noexcept {
  // A member named is walked as it is; otherwise the value-wrapping class
  // walks the value it wraps.
  if (!loop.pszMember && pInstance->bIsComponentClass(kVariantMemberClass))
    return pLoopOverWrapped(pInstance, loop, pContext);
  const CCollectionMember* pMember = nullptr;
  if (loop.pszMember && !(pMember = pCollectionMemberNamed(pInstance, loop.pszMember))) {
    SetVmError(&pContext->m_clError, kErrLoopNoMember, pszClassNameOf(pInstance));
    return nullptr;
  }
  SForEachRequest request = InstanceRequest(loop);
  IInstanceIterator* pIterator = pCreateInstanceIterator(pInstance, &request, pMember, pContext, &pContext->m_clError);
  loop.nFeatures = request.nRequestedFeatures;
  return pWrap<CInstanceLoop>(pIterator, [](IInstanceIterator* p) { p->Delete(); }, pContext);
}

// A collection member reference walks its own member (its slot 81).
CLoopIterator* pLoopOverMemberRef(IVariable* pReference, SLoopRequest& loop, CExecContext* pContext) noexcept {
  SForEachRequest request = InstanceRequest(loop);
  auto* pIterator = static_cast<IInstanceIterator*>(
      pReference->pCreateForEachIterator(&request, pContext, &pContext->m_clError));
  loop.nFeatures = request.nRequestedFeatures;
  return pWrap<CInstanceLoop>(pIterator, [](IInstanceIterator* p) { p->Delete(); }, pContext);
}

// A value that is no variable: an array reference (such as a variant
// node's array), else nothing to walk.
CLoopIterator* pLoopOverHeldValue(const CStackEntry& source, SLoopRequest& loop, CExecContext* pContext) noexcept {
  auto* pArray = source.nKind() == kVtDynamicArray ? static_cast<CArray*>(source.pPointer()) : nullptr;
  if (!pArray) {
    SetValueError1135(source, &pContext->m_clError);
    return nullptr;
  }
  return pLoopOver(pArray, loop.pDeclared, loop.bForward, pContext);
}

CLoopIterator* pLoopOverEntry(const CStackEntry& source, SLoopRequest& loop, CExecContext* pContext) noexcept {
  if (CInstance* pInstance = pEntryInstance(source)) return pLoopOverInstance(pInstance, loop, pContext);
  const uint16_t nKind = source.nKind();
  if ((nKind == kSlotVariable || nKind == kSlotVariableRef || nKind == kSlotValueObject) && source.pPointer()) {
    // Any variable object: a collection member reference is no CVariable.
    auto* pVariable = static_cast<IVariable*>(source.pPointer());
    if (pVariable->nGetKind() == kVariableKindMemberRef) return pLoopOverMemberRef(pVariable, loop, pContext);
    CInstance* pInstance = pVariable->pGetObject();
    return pInstance ? pLoopOverInstance(pInstance, loop, pContext)
                     : pLoopOver(pVariable, loop.pDeclared, loop.bForward, pContext);
  }
  return pLoopOverHeldValue(source, loop, pContext);
}

// A walk of the collection member a loop names: only an instance has one.
CLoopIterator* pLoopOverNamedMember(const CStackEntry& source, SLoopRequest& loop, CExecContext* pContext) noexcept {
  CInstance* pInstance = pEntryInstance(source);
  const uint16_t nKind = source.nKind();
  if (!pInstance && (nKind == kSlotVariable || nKind == kSlotVariableRef || nKind == kSlotValueObject) &&
      source.pPointer()) {
    auto* pVariable = static_cast<IVariable*>(source.pPointer());
    if (pVariable->nGetKind() != kVariableKindMemberRef) pInstance = pVariable->pGetObject();
  }
  if (!pInstance) {
    SetVmError(&pContext->m_clError, kErrNotIterable);
    return nullptr;
  }
  return pLoopOverInstance(pInstance, loop, pContext);
}

// The declared type of the local variable a descriptor word names, when
// there is one.
const CValueType* pDeclaredType(CExecContext* pContext, uint32_t nVariable) noexcept {
  CRunningCode* pCode = pContext->m_pCodeInstance;
  CVariable* pVariable = pCode ? pCode->pLocalOrNull(nVariable) : nullptr;
  return pVariable ? pVariable->pGetValueTypeRecord() : nullptr;
}

}  // namespace

IIterator* pNewValueIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor, uint32_t) noexcept {
  if (!pContext->bRunHolds(1)) {
    SetVmError(&pContext->m_clError, kErrNotIterable);
    return nullptr;
  }
  IIterator* pLoop = pNewIteratorForValue(pContext, pContext->m_pStackTop[-1], *pDescriptor, 0);
  pContext->Pop();
  return pLoop;
}

namespace {
ManagedIteratorMaker gpfnManagedIterator = nullptr;
}  // namespace

void SetManagedIteratorMaker(ManagedIteratorMaker pfnMaker) noexcept { gpfnManagedIterator = pfnMaker; }

IIterator* pNewIteratorForValue(CExecContext* pContext, const CStackEntry& value,
                                const SIterationDescriptor& descriptor, uint32_t nRequestedFeatures,
                                const char16_t* pszMember) noexcept {
  // A managed collection walks through its own enumerator, which honours
  // no requested feature.
  if (value.nKind() == kVtAutomation && gpfnManagedIterator && nRequestedFeatures == 0)
    return gpfnManagedIterator(descriptor, value, pContext);
  SLoopRequest loop;
  loop.pDeclared = pDeclaredType(pContext, descriptor.anWords[2]);
  loop.pIndexType = pDeclaredType(pContext, descriptor.anWords[3]);
  loop.bForward = (descriptor.anWords[0] & 1) != 0;
  loop.nFeatures = nRequestedFeatures;
  loop.pszMember = pszMember;
  CLoopIterator* pLoop = pszMember ? pLoopOverNamedMember(value, loop, pContext) : pLoopOverEntry(value, loop, pContext);
  if (pLoop && loop.nFeatures != 0) {
    pLoop->Delete();
    SetVmError(&pContext->m_clError, kErrLoopFeaturesRefused, kLoopFeaturesParameter);
    return nullptr;
  }
  if (pLoop) pLoop->Configure(descriptor);
  return pLoop;
}

IIterator* pNewModeIterator(CExecContext* pContext, const SIterationDescriptor* pDescriptor) noexcept {
  return pNewValueIterator(pContext, pDescriptor, 0);
}
