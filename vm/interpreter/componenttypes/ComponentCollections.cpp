#include "vm/interpreter/componenttypes/ComponentCollections.h"

#include <atomic>
#include <new>

#include "common/component/KeyedCollectionFace.h"
#include "common/component/ListCollectionFace.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/dictionary/ComponentType.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/collections/CollectionErrors.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// The record's accessor of a collection member: the face of the object's
// collection, with a count.
using CollectionAccessorFn = void* (*)(void* pObject);

// An element standing for an instance (whose count it holds): its
// variable is the instance itself, which reads as the object it wraps.
class CInstanceElement final : public CElementDefaults {
 public:
  explicit CInstanceElement(CInstance* pInstance) noexcept : m_pInstance(pInstance) {}

  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept override {
    const int32_t nLeft = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (nLeft == 0) delete this;
    return nLeft;
  }
  IElement* pGetValueElement() noexcept override {
    AddRef();
    return this;
  }
  int32_t nGetElementKind() noexcept override { return kElementKindInstance; }
  IVariable* piGetVariable() noexcept override {
    m_pInstance->AddRef();
    return m_pInstance;
  }

 private:
  ~CInstanceElement() { CInstance::Release(m_pInstance, 0, nullptr, nullptr); }

  CInstance* m_pInstance;
  std::atomic<int32_t> m_nRefs{1};
};

// The element of an object a component's collection handed out (its count
// taken over): a reference to a new instance of the member's element type
// around it.
IElement* pInstanceElementOf(void* pObject, const CCollectionMember& member, CXError* pError) noexcept {
  if (!pObject) return nullptr;
  CClassDescription* pClass = pComponentTypeClass(member.m_elementType);
  CInstance* pInstance = pClass ? pComponentTypeInstanceFor(pClass, pObject, pError) : nullptr;
  if (!pClass) SetVmError(pError, kErrIndexNoMember);
  static_cast<IValueInterface*>(pObject)->Release();
  if (!pInstance) return nullptr;
  auto* pElement = new (std::nothrow) CInstanceElement(pInstance);
  if (!pElement) {
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    SetVmError(pError, kErrNoMemory);
  }
  return pElement;
}

// A keyed collection face seen as the machine's keyed list: the objects it
// hands out become instances of the member's element type.
class CComponentKeyedList final : public IKeyedListSource {
 public:
  CComponentKeyedList(IKeyedCollectionFace* pFace, const CCollectionMember& member) noexcept
      : m_pFace(pFace), m_member(member) {}

  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept override {
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int32_t nVersion() noexcept override { return m_pFace->nVersion(); }
  int32_t nCount(CCallBlock*, CXError* pError) noexcept override { return m_pFace->nCount(pError); }
  IElement* pElementByKey(const CTypedValue& key, CCallBlock*, CXError* pError) noexcept override {
    return pInstanceElementOf(m_pFace->pElementByKey(key, pError), m_member, pError);
  }
  IElement* pElementAt(int32_t nPosition, CCallBlock*, CXError* pError) noexcept override {
    return pInstanceElementOf(m_pFace->pElementAt(nPosition, pError), m_member, pError);
  }
  uint32_t nKeyAt(int32_t nPosition, CTypedValue* pKey, CCallBlock*, CXError* pError) noexcept override {
    return m_pFace->nKeyAt(nPosition, pKey, pError);
  }

 private:
  ~CComponentKeyedList() { m_pFace->Release(); }

  IKeyedCollectionFace* m_pFace;
  const CCollectionMember& m_member;
  std::atomic<int32_t> m_nRefs{1};
};

// A list face seen as the machine's one-position list, which is also its
// own editor: the adapter checks the positions before each call.
class CComponentList final : public IListSource, public IListEditor {
 public:
  CComponentList(IListCollectionFace* pFace, const CCollectionMember& member) noexcept
      : m_pFace(pFace), m_member(member) {}

  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept override {
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int32_t nCount(CCallBlock*, CXError*) noexcept override { return m_pFace->nElementCount(); }
  IElement* pElementAt(int32_t nPosition, CCallBlock*, CXError* pError) noexcept override {
    void* pObject = m_pFace->pElement(nPosition);
    if (!pObject) SetVmError(pError, kErrPositionRange, nPosition + 1, m_pFace->nElementCount());
    return pInstanceElementOf(pObject, m_member, pError);
  }
  IListEditor* pEditor(CCallBlock*, CXError*) noexcept override {
    AddRef();
    return this;
  }

  uint32_t nAddNew(int32_t* pnPosition, CCallBlock* pBlock, CXError* pError) noexcept override {
    const int32_t nPosition = m_pFace->nElementCount();
    if (pnPosition) *pnPosition = nPosition;
    return nInsertNew(nPosition, pBlock, pError);
  }
  uint32_t nInsertNew(int32_t nPosition, CCallBlock*, CXError* pError) noexcept override {
    return nMade(m_pFace->bInsertNew(nPosition), pError);
  }
  uint32_t nAddInstance(CInstance* pInstance, int32_t* pnPosition, CCallBlock* pBlock,
                        CXError* pError) noexcept override {
    const int32_t nPosition = m_pFace->nElementCount();
    if (pnPosition) *pnPosition = nPosition;
    return nInsertInstance(nPosition, pInstance, pBlock, pError);
  }
  // The element takes the value of the given object of the element type.
  uint32_t nInsertInstance(int32_t nPosition, CInstance* pInstance, CCallBlock*, CXError* pError) noexcept override {
    void* pObject = pComponentTypeObject(pInstance);
    if (!pObject || pInstance->pDescription() != pComponentTypeClass(m_member.m_elementType)) {
      SetVmError(pError, kErrIndexNoMember);
      return kCollectionFailed;
    }
    // An element the collection cannot take where it is asked (a node into
    // its own subtree) is refused, not taken for a lack of memory.
    // The collection's own reason, when it gives one, stands.
    if (m_pFace->bInsertCopyWithReason(nPosition, pObject, pError)) return kCollectionDone;
    if (!pError || !pError->bIsError()) SetVmError(pError, kErrResetRefused, pszClassNameOf(pInstance));
    return kCollectionFailed;
  }
  uint32_t nDelete(int32_t nPosition, CCallBlock*, CXError* pError) noexcept override {
    if (m_pFace->bRemoveElement(nPosition)) return kCollectionDone;
    SetVmError(pError, kErrPositionRange, nPosition + 1, m_pFace->nElementCount());
    return kCollectionFailed;
  }
  uint32_t nDeleteAll(CCallBlock*, CXError*) noexcept override {
    m_pFace->Clear();
    return kCollectionDone;
  }
  uint32_t nSwap(int32_t nA, int32_t nB, CCallBlock*, CXError* pError) noexcept override {
    return nReordered(m_pFace->nReorder(nA, nB, true), nA, pError);
  }
  uint32_t nMove(int32_t nA, int32_t nB, CCallBlock*, CXError* pError) noexcept override {
    return nReordered(m_pFace->nReorder(nA, nB, false), nA, pError);
  }

 private:
  ~CComponentList() { m_pFace->Release(); }

  uint32_t nReordered(int32_t nAnswer, int32_t nPosition, CXError* pError) noexcept {
    if (nAnswer == kListFaceNotHandled) return kCollectionNotHandled;
    if (nAnswer == 0) return kCollectionDone;
    if (pError && !pError->bIsError()) SetVmError(pError, kErrPositionRange, nPosition + 1, m_pFace->nElementCount());
    return kCollectionFailed;
  }
  static uint32_t nMade(bool bMade, CXError* pError) noexcept {
    if (bMade) return kCollectionDone;
    SetVmError(pError, kErrNoMemory);
    return kCollectionFailed;
  }

  IListCollectionFace* m_pFace;
  const CCollectionMember& m_member;
  std::atomic<int32_t> m_nRefs{1};
};

// The face the member's record hands out for the instance's object, with a
// count; null with the error set.
template <class Face>
Face* pFaceOf(CInstance* pInstance, const CCollectionMember& member, CXError* pError) noexcept {
  void* pObject = pComponentTypeObject(pInstance);
  const auto pfnAccessor = reinterpret_cast<CollectionAccessorFn>(member.m_pAccessorData);
  auto* pFace = pObject && pfnAccessor ? static_cast<Face*>(pfnAccessor(pObject)) : nullptr;
  if (!pFace) SetVmError(pError, kErrIndexNoMember);
  return pFace;
}

template <class Face, class Source>
ICollectionSource* pCollectionOf(CInstance* pInstance, const CCollectionMember& member, CExecContext*,
                                 CXError* pError) noexcept {
  Face* pFace = pFaceOf<Face>(pInstance, member, pError);
  if (!pFace) return nullptr;
  auto* pSource = new (std::nothrow) Source(pFace, member);
  if (!pSource) {
    pFace->Release();
    SetVmError(pError, kErrNoMemory);
  }
  return pSource;
}

}  // namespace

std::unique_ptr<SComponentCollections> pRegisterComponentCollections(CClassDescription* pClass,
                                                                     const CComponentType& type) {
  const auto* records = type.record ? reinterpret_cast<const SOperationMemberRecord*>(type.record->operations) : nullptr;
  if (!records) return nullptr;
  auto made = std::make_unique<SComponentCollections>();
  // One entry per name column may stand for the same record.
  std::vector<bool> taken(type.record->operationCount, false);
  for (const auto& item : type.namedItems) {
    const auto position = uint32_t(item->position);
    const bool bList = item->operationKind == kCollectionList;
    if ((!bList && item->operationKind != kCollectionKeyedList) || position >= taken.size() || taken[position])
      continue;
    taken[position] = true;
    auto member = std::make_unique<CCollectionMember>();
    member->m_pOwner = pClass;
    member->m_name = item->name;
    member->m_nKind = item->operationKind;
    // No count: the dictionary keeps the element type as long as the type.
    member->m_elementType = item->valueType;
    member->m_pfnAccessor = bList ? pCollectionOf<IListCollectionFace, CComponentList>
                                  : pCollectionOf<IKeyedCollectionFace, CComponentKeyedList>;
    member->m_pAccessorData = reinterpret_cast<void*>(records[position].handler);
    made->members.push_back(std::move(member));
    made->table.m_members.push_back(made->members.back().get());
  }
  if (made->members.empty()) return nullptr;
  RegisterCollectionMembers(pClass, &made->table);
  return made;
}
