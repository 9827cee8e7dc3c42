// The objects the language designates by keyword: the element being run,
// the nearest object and its host, the current object, the parent field,
// the second run element, the elements the object hosting the context
// gives by its two element queries and the context's own element, each in
// a slot with one reference (elements as value objects, a class instance as
// an instance reference). What the context does not hold answers the error
// of its kind.
#include <iterator>

#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/project/CodePositions.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint8_t {
  kDesignatedRunElement = 0,
  kDesignatedSelf = 1,
  kDesignatedCurrentObject = 2,
  kDesignatedDatabaseFirst = 3,
  kDesignatedParentField = 4,
  kDesignatedNone = 5,
  kDesignatedSelfHost = 6,
  kDesignatedDatabaseSecond = 7,
  kDesignatedSecondElement = 8,
  kDesignatedHostFirst = 9,
  kDesignatedHostSecond = 10,
  kDesignatedOwnElement = 11,
};

// The error of a designated kind that names nothing, by kind.
constexpr uint32_t kAbsentDesignated[] = {
    kErrNoRunningElement, kErrNoSelfInstance,    kErrNoCurrentObject, kErrNoDatabaseContext,
    kErrNoParentField,    kErrNoDesignatedObject, kErrNoHostOfInstance, kErrNoDatabaseContext,
    kErrNoSecondElement,  kErrNoHostElement,      kErrNoHostElement,    kErrNoOwnElement,
};

// Control kinds whose elements are their own parent field.
constexpr bool bIsOwnParentField(uint32_t nKind) noexcept { return nKind == 40 || nKind == 43; }

// The parent field of the element being run: a field of kind 40 or 43 is
// its own, any other element gives its parent. Null with 1165 set.
void* pParentField(CExecContext* p, IRunTimeNameServices& names) noexcept {
  void* pElement = p->m_pCurrentElement;
  if (!pElement) {
    SetVmError(&p->m_clError, kErrNoParentField);
    return nullptr;
  }
  const uint32_t nKind = names.nElementKind(pElement);
  if (bIsOwnParentField(nKind)) return pElement;
  void* pParent = names.pParentElement(pElement);
  if (!pParent || pParent == pElement) {
    SetVmError(&p->m_clError, kErrNoParentField);
    p->m_clError.AddFormattedText(u"Champ : %d", int(nKind));
    return nullptr;
  }
  return pParent;
}

// The element of the nearest object instance, or (kind 6) the element that
// hosts it, with one reference given back through ReleaseElement.
void* pSelfElement(CExecContext* p, uint8_t nKind) noexcept {
  IEventElementServices* pServices = pElementServices();
  void* pInstance = p->pFindSelfInstance(nullptr);
  if (!pInstance) return nullptr;
  void* pElement = pServices->pInstanceElement(pInstance);
  pServices->ReleaseInstance(pInstance);
  if (nKind != kDesignatedSelfHost || !pElement) return pElement;
  void* pHost = pServices->pHostElement(pElement);
  pServices->ReleaseElement(pElement);
  return pHost;
}

// The elements the element services hand out for a kind: the nearest
// object's (1), its host (6) and the host object's first and second
// element queries (9, 10); each with one reference given back through
// ReleaseElement.
bool bFromElementServices(uint8_t nKind) noexcept {
  return nKind == kDesignatedSelf || nKind == kDesignatedSelfHost || nKind == kDesignatedHostFirst ||
         nKind == kDesignatedHostSecond;
}
void* pServiceElement(CExecContext* p, uint8_t nKind) noexcept {
  if (nKind != kDesignatedHostFirst && nKind != kDesignatedHostSecond) return pSelfElement(p, nKind);
  IEventElementServices* pServices = pElementServices();
  return pServices ? pServices->pHostObjectElement(p, nKind - kDesignatedHostFirst + 1) : nullptr;
}

// The element a kind designates among those the context keeps; null with
// the error set when it has none.
void* pDesignatedElement(CExecContext* p, uint8_t nKind, IRunTimeNameServices* pNames) noexcept {
  void* pElement = nullptr;
  switch (nKind) {
    case kDesignatedRunElement:
      pElement = p->m_pCurrentElement;
      break;
    case kDesignatedParentField:
      if (pNames) return pParentField(p, *pNames);
      break;
    case kDesignatedSecondElement:
      pElement = p->m_pOwnerElement;
      break;
    case kDesignatedOwnElement:
      pElement = p->m_pWindowElement;
      break;
    case kDesignatedDatabaseFirst:
    case kDesignatedDatabaseSecond:
      // The context makes sure of its database context, which offers no
      // designated objects: the kind's error follows either way.
      pGetDatabaseContext(p, &p->m_clError);
      break;
    default:
      break;
  }
  if (!pElement) SetVmError(&p->m_clError, kAbsentDesignated[nKind]);
  return pElement;
}

}  // namespace

CStackEntry* CExecContext::pGetDesignatedInstance(uint8_t nKind, CStackEntry* pOut) noexcept {
  if (nKind >= std::size(kAbsentDesignated)) {
    SetVmError(&m_clError, kErrInvalidInstruction);
    AddCodePositionToError(&m_clError);
    return nullptr;
  }
  // Kind 5 names nothing.
  if (nKind == kDesignatedNone) {
    SetVmError(&m_clError, kErrNoDesignatedObject);
    return nullptr;
  }
  if (nKind == kDesignatedCurrentObject) {
    CInstance* pInstance = pHeldInstance(m_CurrentObject);
    if (!pInstance) {
      SetVmError(&m_clError, kErrNoCurrentObject);
      return nullptr;
    }
    pOut->SetObject(pInstance);
    return pOut;
  }
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  const bool bSelf = bFromElementServices(nKind);
  void* pElement = bSelf ? pServiceElement(this, nKind) : pDesignatedElement(this, nKind, pNames);
  if (!pElement) {
    if (bSelf) SetVmError(&m_clError, kAbsentDesignated[nKind]);
    return nullptr;
  }
  IVariable* pObject = pNames ? pNames->pElementObject(this, pElement, &m_clError) : nullptr;
  if (bSelf) pElementServices()->ReleaseElement(pElement);
  if (!pObject) {
    if (!m_clError.bIsError()) SetVmError(&m_clError, kAbsentDesignated[nKind]);
    return nullptr;
  }
  // The slot takes the object's reference.
  pOut->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  return pOut;
}
