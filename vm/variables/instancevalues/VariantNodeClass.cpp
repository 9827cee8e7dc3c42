#include "vm/variables/instancevalues/VariantNodeClass.h"

#include <atomic>
#include <mutex>
#include <new>
#include <unordered_map>

#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/ValueHoldingClass.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/variables/collections/InstanceIndexing.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr char16_t kNodeClassName[] = u"MembreVariant";

CVariantMember* pNodeOf(CInstance* pInstance) noexcept;

// The node the instance wraps; error 1198 naming the class when it wraps none.
CVariantMember* pNodeOrError(CInstance* pInstance, CXError* pError) noexcept {
  CVariantMember* pNode = pNodeOf(pInstance);
  if (!pNode) SetVmError(pError, kErrElementNotUsable, kNodeClassName);
  return pNode;
}

// The children of a node as a collection object; it holds the node.
template <class TSource>
class CChildrenOf : public TSource {
 public:
  explicit CChildrenOf(CVariantMember* pNode) noexcept : m_pNode(pNode) { pNode->AddRef(); }
  virtual ~CChildrenOf() { m_pNode->Release(); }

  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept override {
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int32_t nCount(CCallBlock*, CXError*) noexcept override { return m_pNode->nChildCount(); }
  IElement* pElementAt(int32_t nPosition, CCallBlock*, CXError*) noexcept override {
    return m_pNode->pGetAt(nPosition);
  }

 protected:
  CVariantMember* m_pNode;

 private:
  std::atomic<int32_t> m_nRefs{1};
};

// "Members": the children by position.
using CChildList = CChildrenOf<IListSource>;

// "Items": the children by name; a name not there gives a new detached
// child, as reading a member does.
class CChildNames final : public CChildrenOf<IKeyedListSource> {
 public:
  using CChildrenOf::CChildrenOf;

  IElement* pElementByKey(const CTypedValue& key, CCallBlock*, CXError* pError) noexcept override {
    CTypedValue text(key);
    const char16_t* pszName = nullptr;
    if (text.nConvert(16, 0, nullptr) >= 100 || text.nGetTextW(&pszName) != 0) return nullptr;
    return m_pNode->pLookupMember(pszName ? pszName : u"", 0, pError);
  }
  uint32_t nKeyAt(int32_t nPosition, CTypedValue* pKey, CCallBlock*, CXError*) noexcept override {
    if (nPosition < 0 || nPosition >= m_pNode->nChildCount()) return 0x80000001;
    pKey->SetString(m_pNode->pChild(nPosition)->Name().c_str());
    return 0;
  }
};

template <class TChildren>
ICollectionSource* pChildren(CInstance* pInstance, const CCollectionMember&, CExecContext*, CXError* pError) noexcept {
  CVariantMember* pNode = pNodeOrError(pInstance, pError);
  if (!pNode) return nullptr;
  TChildren* pChildren = new (std::nothrow) TChildren(pNode);
  if (!pChildren) SetVmError(pError, kErrNoMemory);
  return pChildren;
}

// Whether the node is the tree's root or one of its descendants.
bool bHolds(const CVariantMember& tree, const CVariantMember& node) noexcept {
  if (&tree == &node) return true;
  for (int32_t n = 0; n < tree.nChildCount(); ++n)
    if (bHolds(*tree.pChild(n), node)) return true;
  return false;
}

// Whether the node is in the tree or will join it when written: a node
// made by a read is not among its parent's children yet, and holds the
// parent alive.
bool bWithin(const CVariantMember& tree, const CVariantMember& node) noexcept {
  for (const CVariantMember* p = &node; p; p = (p->nFlags() & kVariantDetached) ? p->pParent() : nullptr)
    if (bHolds(tree, *p)) return true;
  return false;
}

// A node given a tree it belongs to (v.x = v.x, v.x = v) takes a copy of
// it: holding the tree itself, the node would hold itself and lose its
// members when cleared.
bool bTakeCopyOf(CVariantMember& tree, CVariantMember& node, CXError* pError) noexcept {
  CVariantMember* pCopy = CVariantMember::pNewCopy(tree);
  if (!pCopy) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  node.SetValue(CTypedValue());
  const bool bCopied = node.bCopyFrom(*pCopy);
  pCopy->Release();
  if (!bCopied) SetVmError(pError, kErrNoMemory);
  return bCopied;
}

// The value conversion of the instances: a leaf reads as its value, an
// object node as the variant tree it roots; writing stores the value.
class CNodeMachinery final : public CValueHoldingClass {
 public:
  bool bReadValue(CInstance* pInstance, CStackEntry* pOut, CExecContext*, CXError* pError) noexcept override {
    CVariantMember* pNode = pNodeOrError(pInstance, pError);
    if (!pNode) return false;
    CTypedValue value;
    if (pNode->nFlags() & kVariantHasMembers)
      pNode->StoreInValue(&value);
    else
      pNode->GetValue(&value);
    return pOut->bFromTypedValue(value, pError);
  }
  bool bWriteValue(CInstance* pInstance, const CStackEntry& value, CExecContext* pContext,
                   CXError* pError) noexcept override {
    CVariantMember* pNode = pNodeOrError(pInstance, pError);
    CTypedValue typed;
    if (!pNode || !const_cast<CStackEntry&>(value).bToTypedValue(&typed, 0, pContext, pError)) return false;
    CVariantMember* pTree = CVariantMember::pFromValue(typed);
    if (!pTree || !bWithin(*pTree, *pNode)) {
      pNode->SetValue(typed);
      return true;
    }
    return bTakeCopyOf(*pTree, *pNode, pError);
  }

  // The target's node takes a copy of the source's: its value and members,
  // not the source's tree as its value.
  bool bCopyInto(CInstance* pTarget, CInstance* pSource, CExecContext*, CXError* pError) noexcept override {
    CVariantMember* pInto = pNodeOrError(pTarget, pError);
    CVariantMember* pFrom = pInto ? pNodeOrError(pSource, pError) : nullptr;
    return pFrom && (pFrom == pInto || bTakeCopyOf(*pFrom, *pInto, pError));
  }
  // Empties the node: no value, no members; it keeps its name and place.
  bool bResetHeld(CInstance* pInstance, CExecContext*, CXError* pError) noexcept override {
    CVariantMember* pNode = pNodeOrError(pInstance, pError);
    if (pNode) pNode->Clear();
    return pNode != nullptr;
  }

  CClassDescription* pDescription() noexcept override;
  // A new root holding a copy of the source's node and its members.
  CInstance* pNewCopyOf(CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept override;
};

// The class description with its two collection members, built once.
struct SNodeClass {
  CNodeMachinery machinery;
  CCollectionMember members;
  CCollectionMember items;
  CCollectionMemberTable table;
  CClassDescription* pDescription = nullptr;
};

SNodeClass* pBuildNodeClass() noexcept {
  try {
    static SNodeClass made;
    auto* d = new CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement);
    d->SetName(kNodeClassName);
    d->m_nOwnerComponent = kVariantMemberClass.nComponent;
    d->m_nTypeIndex = kVariantMemberClass.nTypeIndex;
    d->m_pComponentClass = &made.machinery;
    d->MemberTable().Build(d, 0, d->nDataDisplacement(), nullptr);
    made.members.m_pOwner = made.items.m_pOwner = d;
    made.members.m_name = u"Members";
    made.members.m_nKind = kCollectionList;
    made.members.m_pfnAccessor = &pChildren<CChildList>;
    made.items.m_name = u"Items";
    made.items.m_nKind = kCollectionKeyedList;
    made.items.m_nAccessorKind = kAccessorTextKeys;
    made.items.m_pfnAccessor = &pChildren<CChildNames>;
    made.table.m_members = {&made.members, &made.items};
    RegisterCollectionMembers(d, &made.table);
    made.pDescription = d;
    return &made;
  } catch (...) {
    return nullptr;
  }
}

SNodeClass* pNodeClass() noexcept {
  static SNodeClass* const pClass = pBuildNodeClass();
  return pClass;
}

CClassDescription* CNodeMachinery::pDescription() noexcept { return pVariantMemberClass(); }

// The implementation behind the instance standing for a node: it holds the
// node, and the registry finds it again while its instance keeps it.
class CNodeImplementation final : public CHeldObjectImplementation {
 public:
  // The node's implementation with a reference (a new one when it has none
  // left); null without memory.
  static CNodeImplementation* pFor(CVariantMember& node) noexcept;
  CVariantMember& Node() const noexcept { return m_node; }

  void Release() noexcept override;
  IImplementationClass* pClass() noexcept override { return &pNodeClass()->machinery; }
  IElement* pElement() noexcept override { return m_node.pGetValueElement(); }

 private:
  explicit CNodeImplementation(CVariantMember& node) noexcept : m_node(node) { node.AddRef(); }
  ~CNodeImplementation() { m_node.Release(); }
  // A count taken only while one remains: a dying implementation is not revived.
  bool bAddRefIfAlive() noexcept;

  CVariantMember& m_node;
};

struct SRegistry {
  std::mutex lock;
  std::unordered_map<const CVariantMember*, CNodeImplementation*> byNode;
};

SRegistry& Registry() noexcept {
  static SRegistry registry;
  return registry;
}

bool CNodeImplementation::bAddRefIfAlive() noexcept {
  int32_t n = m_nRefs.load(std::memory_order_relaxed);
  while (n > 0)
    if (m_nRefs.compare_exchange_weak(n, n + 1, std::memory_order_relaxed)) return true;
  return false;
}

CNodeImplementation* CNodeImplementation::pFor(CVariantMember& node) noexcept {
  SRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.lock);
  try {
    CNodeImplementation*& known = registry.byNode[&node];
    if (known && known->bAddRefIfAlive()) return known;
    known = new (std::nothrow) CNodeImplementation(node);
    if (!known) registry.byNode.erase(&node);
    return known;
  } catch (...) {
    return nullptr;
  }
}

void CNodeImplementation::Release() noexcept {
  if (!bReleaseLast()) return;
  {
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> hold(registry.lock);
    auto found = registry.byNode.find(&m_node);
    if (found != registry.byNode.end() && found->second == this) registry.byNode.erase(found);
  }
  delete this;
}

CVariantMember* pNodeOf(CInstance* pInstance) noexcept {
  IInstanceImplementation* pImplementation = pInstance ? pInstance->pImplementation() : nullptr;
  SNodeClass* pClass = pNodeClass();
  if (!pImplementation || !pClass || pImplementation->pClass() != &pClass->machinery) return nullptr;
  return &static_cast<CNodeImplementation*>(pImplementation)->Node();
}

// The instance standing for the node (one count); null with the error set when
// memory ran out.
CInstance* pInstanceOfNode(CVariantMember& node, CXError* pError) noexcept {
  CNodeImplementation* pImplementation = pNodeClass() ? CNodeImplementation::pFor(node) : nullptr;
  CInstance* pInstance = pImplementation ? CInstance::pFromImplementation(pImplementation, true) : nullptr;
  if (pImplementation) pImplementation->Release();
  if (!pInstance) SetVmError(pError, kErrNoMemory);
  return pInstance;
}

CInstance* CNodeMachinery::pNewCopyOf(CInstance* pSource, CExecContext*, CXError* pError) noexcept {
  CVariantMember* pNode = pNodeOrError(pSource, pError);
  CVariantMember* pCopy = pNode ? CVariantMember::pNewCopy(*pNode) : nullptr;
  if (!pCopy) {
    if (pNode) SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  CInstance* pInstance = pInstanceOfNode(*pCopy, pError);
  pCopy->Release();
  return pInstance;
}

class CNodeHost final : public IVariantHost {
 public:
  CInstance* pInstanceForNode(CVariantMember& node, CExecContext*, CXError* pError) noexcept override {
    return pInstanceOfNode(node, pError);
  }
  // Only a tree has members; a read makes a missing one detached.
  IElement* pFindMember(const CTypedValue& value, std::u16string_view name, bool* pbHasMembers, CExecContext*,
                        CXError* pError) noexcept override {
    CVariantMember* pNode = CVariantMember::pFromValue(value);
    *pbHasMembers = pNode != nullptr;
    return pNode ? pNode->pLookupMember(name, 0, pError) : nullptr;
  }
  CVariantMember* pNodeOfInstance(CInstance* pInstance) noexcept override { return pNodeOf(pInstance); }
};

}  // namespace

CClassDescription* pVariantMemberClass() noexcept {
  SNodeClass* pClass = pNodeClass();
  return pClass ? pClass->pDescription : nullptr;
}

void InstallVariantNodeHost() noexcept {
  static CNodeHost host;
  SetVariantHost(&host);
}
