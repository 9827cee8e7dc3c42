// The members and elements of the value a variable holds: structures and
// class instances through their call target, named-type objects and
// dynamic arrays through the object they hold, variants through their tree.
#include <new>

#include "common/text/NameKey.h"
#include "common/values/CTypedValue.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/memberaccess/MemberLookup.h"
#include "vm/types/sequences/EntryIntegers.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/assocarrays/AssociativeElementRef.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/instancevalues/VariantAccess.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/variables/model/ElementIndex.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/variables/model/LocalViews.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

bool bIsNamedType(uint16_t nCode) noexcept { return nCode == kVtNamedType || nCode == kVtNamedTypeVariant; }

// Property objects (53-55) and collections (58, 64, 82): the element an
// index names is the variable's current element.
bool bTakesElementIndex(uint16_t nCode) noexcept {
  switch (nCode) {
    case kCodePropertyObjectFirst: case 54: case kCodePropertyObjectLast:
    case kCodeCollection: case kCodeCollectionPosition: case kCodeCollectionElement:
      return true;
    default:
      return false;
  }
}

// The property of a variant that gives the collection of its tree's members.
constexpr int32_t kPropVariantMembers = 38;

// Bound to an element view's storage: keeps the variable whose storage the
// view shows (a local whose frame may go first) until the view goes.
class CViewedVariable final : public IStorageBinding {
 public:
  explicit CViewedVariable(CVariable& source) noexcept : m_source(source) { m_source.AddRef(); }
  bool bActive() noexcept override { return false; }
  void Stop() noexcept override {}
  void Release() noexcept override {
    m_source.Release();
    delete this;
  }

 private:
  CVariable& m_source;
};

// Bound to a member variable's storage: keeps the object whose data holds
// it until the variable goes. A reference kept in that same object's data
// keeps only the object's storage (see LoosenSelfReference), so that the
// object does not keep itself alive through its own member.
class CKeptOwner final : public IStorageBinding {
 public:
  explicit CKeptOwner(const CObjectRef& owner) noexcept { CObjectRef::Copy(m_owner, owner); }
  bool bActive() noexcept override { return false; }
  void Stop() noexcept override {}
  void Release() noexcept override {
    if (!m_bStorageOnly)
      m_owner.Release(nullptr);
    else if (m_owner.nKind == kRefInstance)
      static_cast<CInstance*>(m_owner.pObject)->ReleaseStorage();
    else
      ReleaseStructureStorage(static_cast<CStructInstance*>(m_owner.pObject), nullptr);
    delete this;
  }
  const void* pKept() const noexcept { return m_owner.pObject; }
  // The object kept, while a count of it is held (not its storage only).
  const CObjectRef* pCountedOwner() const noexcept { return m_bStorageOnly ? nullptr : &m_owner; }
  // True, with the kept object's error set, once that class instance or
  // counted structure has been destroyed (its members freed, its bytes kept
  // for this keeper).
  bool bRefuseDestroyed(CXError* pError) const noexcept {
    if (m_owner.nKind == kRefInstance) {
      auto* pInstance = static_cast<CInstance*>(m_owner.pObject);
      if (!(pInstance->nFlags() & kInstanceDestroyed)) return false;
      CInstance::nCheckObjectValid(pInstance, 0, nullptr, pError);
      return true;
    }
    auto* pStructure = m_owner.nKind == kRefStructure ? static_cast<CStructInstance*>(m_owner.pObject) : nullptr;
    if (!pStructure || !pStructure->bDestroyed()) return false;
    nCheckStructureValid(pStructure, 0, nullptr, pError);
    return true;
  }
  // From a count of the object to a count of its storage: the bytes stay,
  // the object goes with its other holders. Element objects hold no data,
  // so no member is ever bound into one.
  void KeepStorageOnly() noexcept {
    if (m_bStorageOnly) return;
    if (m_owner.nKind == kRefInstance) {
      auto* pInstance = static_cast<CInstance*>(m_owner.pObject);
      pInstance->AddStorageRef();
      CInstance::Release(pInstance, 0, nullptr, nullptr);
    } else if (m_owner.nKind == kRefStructure) {
      auto* pStructure = static_cast<CStructInstance*>(m_owner.pObject);
      pStructure->AddStorageRef();
      ReleaseStructureInstance(pStructure, nullptr);
    } else {
      return;
    }
    m_bStorageOnly = true;
  }

 private:
  CObjectRef m_owner;
  bool m_bStorageOnly = false;
};

CKeptOwner* pKeeperOf(const IVariable* pVariable) noexcept {
  const auto* pBound = dynamic_cast<const CVariable*>(pVariable);
  return pBound ? dynamic_cast<CKeptOwner*>(pBound->pBoundObject()) : nullptr;
}

// The new variable (null: none) as a view of the source's storage (an
// element, a property, a copy); null, the view given back, without memory.
// A view of a variable built in its holder's block (a frame's local) or of
// such a view is leased storage for the time after that block
// (LocalViews.h); a view of any other variable keeps that variable.
CVariable* pElementView(CVariable& source, CVariable* pView) noexcept {
  if (!pView) return nullptr;
  switch (nKeepLocalView(source, *pView)) {
    case ELocalView::kKept:
      return pView;
    case ELocalView::kNoMemory:
      pView->Release();
      return nullptr;
    case ELocalView::kNotLocal:
      break;
  }
  const int32_t nKind = source.nKind();
  // A variable built over storage it does not own in its holder's block (a
  // loop's element) shows the bytes of their owner: it keeps nothing.
  if (nKind == kVarKindEmbeddedSimple || nKind == kVarKindEmbeddedFull) return pView;
  auto* pKeeper = new (std::nothrow) CViewedVariable(source);
  if (!pKeeper) {
    pView->Release();
    return nullptr;
  }
  pView->SetBoundObject(pKeeper);
  return pView;
}

// A variant's storage may lie at any address (a member of a packed
// record): its typed value is worked on in an aligned copy written back.
template <class Operation>
auto OnVariantValue(void* pStorage, Operation&& operation) noexcept {
  CHeldTypedValue held(pStorage);
  auto result = operation(held.pEdit());
  held.StoreTo(pStorage);
  return result;
}

// The variable of the member of that name in the variant's tree (an empty
// variant becomes a tree first); null when there is none.
IVariable* pVariantMember(void* pStorage, const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept {
  IElement* pElement = OnVariantValue(pStorage, [&](CTypedValue* pVariant) {
    return pGetMemberOfVariant(pVariant, pszName ? pszName : u"", pContext, pError);
  });
  if (!pElement) return nullptr;
  IVariable* pMember = pElement->piGetVariable();
  pElement->Release();
  return pMember;
}

// A member of a structure stored in the variable's own bytes is a view of
// them: a frame local's member is leased storage as its elements are; the
// member of any other variable keeps nothing, as before.
CVariable* pInlineMember(CVariable& source, CVariable* pMember, CXError* pError) noexcept {
  if (!pMember || nKeepLocalView(source, *pMember) != ELocalView::kNoMemory) return pMember;
  pMember->Release();
  SetVmError(pError, kErrNoMemory);
  return nullptr;
}

}  // namespace

bool bKeepStorageOwner(CVariable& variable, const CObjectRef& owner) noexcept {
  switch (owner.nKind) {
    case kRefStructure: case kRefInstance: case kRefElementObject: break;
    default: return true;
  }
  if (!owner.pObject) return true;
  auto* pKeeper = new (std::nothrow) CKeptOwner(owner);
  if (!pKeeper) return false;
  variable.SetBoundObject(pKeeper);
  return true;
}

void LoosenSelfReference(const CVariable& holder, const IVariable* pTaken) noexcept {
  CKeptOwner* pHolderKeeper = pKeeperOf(&holder);
  CKeptOwner* pTakenKeeper = pKeeperOf(pTaken);
  if (pHolderKeeper && pTakenKeeper && pTakenKeeper != pHolderKeeper &&
      pHolderKeeper->pKept() == pTakenKeeper->pKept())
    pTakenKeeper->KeepStorageOnly();
}

const CObjectRef* pKeptStorageOwner(const CVariable& variable) noexcept {
  const CKeptOwner* pKeeper = pKeeperOf(&variable);
  return pKeeper ? pKeeper->pCountedOwner() : nullptr;
}

bool bRefuseDestroyedOwner(const CVariable& variable, CXError* pError) noexcept {
  // Every assignment asks: a variable bound to nothing is answered at once.
  IStorageBinding* pBound = variable.pBoundObject();
  if (!pBound) return false;
  const auto* pKeeper = dynamic_cast<const CKeptOwner*>(pBound);
  return pKeeper && pKeeper->bRefuseDestroyed(pError);
}

void SetOwnerInstance(CVariable& variable, CInstance* pInstance) noexcept {
  variable.m_pOwner = pInstance ? static_cast<CInstanceSelf*>(pInstance) : nullptr;
  if (pInstance)
    variable.m_nFlags |= kVarOwnerInstance;
  else
    variable.m_nFlags &= ~kVarOwnerInstance;
}

CInstance* pOwnerInstance(const CVariable& variable) noexcept {
  if (!(variable.m_nFlags & kVarOwnerInstance)) return nullptr;
  return static_cast<CInstance*>(static_cast<CInstanceSelf*>(variable.m_pOwner));
}

CVariable* CVariable::pDuplicate() noexcept { return pElementView(*this, pClone()); }

IVariable* CVariable::pGetProperty(int32_t nProperty, CXError* pError) noexcept {
  if (m_nProperty != -1 || nBaseCode() != kTypeVariant || nProperty != kPropVariantMembers)
    return CVariableObject::pGetProperty(nProperty, pError);
  CExecContext* pContext = pGetExecutionContextOf();
  return OnVariantValue(m_pStorage, [&](CTypedValue* pVariant) -> IVariable* {
    return pMemberCollection(pVariant, pContext, pError);
  });
}

IVariable* CVariable::pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept {
  if (m_nProperty != -1) return CVariableObject::pFindMember(pszName, pContext, pError);
  const uint16_t nCode = nBaseCode();
  if (bIsNamedType(nCode)) {
    CInstance* pInstance = LoadStorage<CInstance*>(m_pStorage);
    if (CInstance::nCheckValid(pInstance, 0, m_name.pszGet(), pError) != kInstanceUsable) return nullptr;
    return pInstance->pFindMember(pszName, pContext, pError);
  }
  switch (nCode) {
    case 20: case 134:
      return pGetSourceMember(pszName, pContext, pError);
    case kTypeVariant:
      return pVariantMember(m_pStorage, pszName, pContext, pError);
    case kVtObjectDescription: case kVtStructure: case kVtDynamicStructure:
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass: {
      // A structure that describes itself (an element of an array of
      // structures, say) finds its members in its own description.
      if (CMemberScope* pScope = pSelfDescribedStructure(m_type); pScope && nCode == kVtStructure && m_pStorage)
        return CStructRef::pGetBlockMember(static_cast<uint8_t*>(m_pStorage), pScope, pszName, pError);
      CObjectRef target;
      if (!bGetCallTarget(&target, pContext, pError)) return nullptr;
      CNameKey key;
      key.source = pszName ? pszName : u"";
      UpdateNameKey(key);
      CVariable* pMember = pGetMemberVariable(target, key, pError, true);
      target.Release(pContext);
      return nCode == kVtObjectDescription || nCode == kVtStructure ? pInlineMember(*this, pMember, pError) : pMember;
    }
    default:
      return CVariableObject::pFindMember(pszName, pContext, pError);
  }
}

IVariable* CVariable::pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept {
  if (m_nProperty != -1) return CVariableObject::pGetSubElement(member, pContext, pError);
  const uint16_t nCode = nBaseCode();
  if (bTakesElementIndex(nCode)) return pElementOfIndex(member, pContext, pError);
  if (nCode == kVtFixedArray) return pFixedArrayElement(member, pContext, pError);
  if (nCode == kVtArray) return pAssociativeElement(member, pContext, pError);
  if (nCode == kVtMemberObject) {
    // A stack, queue or list is reached by its own operations, never by index.
    if (!LoadStorage<void*>(m_pStorage)) SetVmError(pError, kErrNoDescription, m_name.pszGet());
    else SetVmError(pError, kErrNotAvailableOnType);
    return nullptr;
  }
  IVariable* pHolder = nullptr;
  if (nCode == kVtDynamicArray)
    pHolder = LoadStorage<CArray*>(m_pStorage);
  else if (bIsNamedType(nCode))
    pHolder = LoadStorage<CInstance*>(m_pStorage);
  else
    return CVariableObject::pGetSubElement(member, pContext, pError);
  if (!pHolder) {
    SetVmError(pError, kErrNoDescription, m_name.pszGet());
    return nullptr;
  }
  if (bIsNamedType(nCode) &&
      CInstance::nCheckValid(static_cast<CInstance*>(pHolder), 0, m_name.pszGet(), pError) != kInstanceUsable)
    return nullptr;
  return pHolder->pGetSubElement(member, pContext, pError);
}

IVariable* CVariable::pElementOfIndex(const CStackEntry& index, CExecContext* pContext, CXError* pError) noexcept {
  int32_t nIndex = 0;
  if (!bReadElementIndex(index, &nIndex, pContext, nullptr))
    return CVariableObject::pGetSubElement(index, pContext, pError);
  CVariable* pElement = pElementView(*this, pClone());
  if (!pElement) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  pElement->m_nElement = nIndex;
  return pElement;
}

IVariable* CVariable::pFixedArrayElement(const CStackEntry& index, CExecContext* pContext, CXError* pError) noexcept {
  const auto* pDescription = static_cast<const CArrayDescription*>(m_type.pDescription());
  if (!pDescription) {
    SetVmError(pError, kErrNoDescription, m_name.pszGet());
    return nullptr;
  }
  // A list gives one index per item; any other entry gives one. There is
  // one index per dimension.
  const CStackEntry* pIndex = nullptr;
  uint32_t nGiven = 0;
  if (!bIndexEntries(index, &pIndex, &nGiven) || pDescription->nDimensions() == 0 ||
      nGiven != pDescription->nDimensions()) {
    SetVmError(pError, kErrArrayIndexCount, pDescription->nDimensions(), nGiven);
    return nullptr;
  }
  // Each index converts to an integer as any value does. The elements lie
  // in the order of a dynamic array of the same dimensions, the last
  // dimension's elements next to each other.
  size_t nLinear = 0;
  for (uint32_t i = 0; i < nGiven; ++i) {
    int32_t nIndex = 0;
    if (!bEntryToInt32(pIndex[i], &nIndex, pContext, pError)) return nullptr;
    const int32_t nSize = pDescription->nSize(i);
    if (nIndex < 1 || nIndex > nSize) {
      SetVmError(pError, kErrArrayIndexRange, i + 1, nSize, nIndex);
      return nullptr;
    }
    nLinear = nLinear * size_t(nSize) + size_t(nIndex - 1);
  }
  uint8_t* pBytes = static_cast<uint8_t*>(m_pStorage) + nLinear * pDescription->nElementSize();
  CVariable* pElement = pElementView(*this, pAllocVariable(pDescription->ElementType(), pBytes, m_pOwner, 0));
  if (!pElement) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  // The bytes are the array's: the element never frees them.
  pElement->m_nFlags |= kVarStorageReady | kVarNotOwned;
  return pElement;
}

IVariable* CVariable::pAssociativeElement(const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept {
  auto* pArray = static_cast<CAssociativeArray*>(pGetAssocArrayObject());
  if (!pArray) {
    SetVmError(pError, kErrNoDescription, m_name.pszGet());
    return nullptr;
  }
  return CAssociativeElementRef::pGetElementRef(pArray, SIndexList{1, &key, 0, nullptr}, pContext, pError);
}
