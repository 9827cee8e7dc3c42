/*
 * Represents a path to a member as a linked chain of nodes and reads or writes each member on a
 * holder object given at run time. Class member nodes look their name up again on that object and
 * then go through a variable or a property proxy. Late-bound nodes pass the access to an
 * automation bridge, and the adapter passes it to a component path node. The property calls and
 * the bridge are installed through process-wide pointers, and access that needs one fails with an
 * error while it is not set. The factories build chains from a class description or a value type,
 * and a node owns the node after it.
 */
#include "vm/types/memberaccess/MemberPathNodes.h"

#include <atomic>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/MemberAccessor.h"
#include "vm/types/componenttypes/ComponentPathNodes.h"
#include "vm/types/instances/ValueObjects.h"
#include "vm/types/memberaccess/LateBoundMembers.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

constexpr uint32_t kErrNoMemberPath = 2405;
constexpr uint32_t kErrMemberNotAvailable = 2418;

// Null until SetPropertyProxyCalls installs the calls. Users load it once into a local, so that
// the null test and the call see the same pointer even if it is replaced meanwhile.
std::atomic<IPropertyProxyCalls*> gpPropertyCalls{nullptr};

void SetError(CXError* error, uint32_t number, const char16_t* first, const char16_t* second = u"") noexcept {
  if (error) error->SetError(VmModuleInfo(), number, first ? first : u"", second ? second : u"");
}

// A key over a name that outlives it.
struct SKey {
  explicit SKey(const char16_t* name) {
    key.source = name;
    UpdateNameKey(key);
  }
  CNameKey key;
};

// The node of an accessor's member: composed hops become one node each.
CMemberPathNode* pNodeOf(const CMemberAccessor* accessor) noexcept {
  // Only instance variables and instance properties have a node. Static members and other kinds
  // give null, which the callers turn into a missing path.
  switch (accessor->nKind()) {
    case kAccessInstanceVariable:
      return new (std::nothrow) CVariablePathNode(*static_cast<const CVariableEntry*>(accessor->pEntry()));
    case kAccessInstanceProperty:
      return new (std::nothrow) CPropertyPathNode(*static_cast<const CPropertyEntry*>(accessor->pEntry()));
    default:
      return nullptr;
  }
}

// The composed member's node followed by the chain of the inner accessor.
CMemberPathNode* pChainOf(const CMemberAccessor* accessor) noexcept {
  // The recursion adds one node for each composed hop: a promoted accessor whose inner one is also
  // promoted and ends in a variable gives a chain of three nodes.
  if (accessor->nKind() != kAccessPromoted) return pNodeOf(accessor);
  auto* head = new (std::nothrow) CVariablePathNode(*static_cast<const CVariableEntry*>(accessor->pEntry()));
  if (!head) return nullptr;
  CMemberPathNode* rest = accessor->pInner() ? pChainOf(accessor->pInner()) : nullptr;
  if (!rest) {
    // A chain is all or nothing. If the inner part cannot be built, the head made so far is
    // released and null goes up through each level.
    head->Release();
    return nullptr;
  }
  head->SetNext(rest);
  return head;
}

}  // namespace

// ---- base node ----

void SetPropertyProxyCalls(IPropertyProxyCalls* calls) noexcept { gpPropertyCalls.store(calls); }

CMemberPathNode::~CMemberPathNode() {
  // Each node holds one count of its successor, so dropping the last count of the head releases
  // the rest of the chain in turn.
  if (m_pNext) m_pNext->Release();
}

void CMemberPathNode::Release() noexcept {
  if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void CMemberPathNode::SetNext(CMemberPathNode* next) noexcept {
  if (m_pNext) m_pNext->Release();
  // The node takes over the caller's count without adding one, so the caller must not release the
  // successor afterwards.
  m_pNext = next;
}

CValueType CMemberPathNode::ValueType() const noexcept { return CValueType(); }

bool CMemberPathNode::bResolve(IValueObject* holder, SInstanceMember* out, CXError* error) noexcept {
  *out = SInstanceMember();
  const CMemberEntry* entry = pEntry();
  if (!holder || !entry) {
    SetError(error, kErrMemberNotAvailable, u"");
    return false;
  }
  CObjectRef ref;
  // The holder supplies its current object on each access, so one node can serve many holders.
  if (!holder->nGetObjectRef(&ref)) {
    ref.Release(nullptr);
    SetError(error, kErrMemberNotAvailable, entry->name.c_str());
    return false;
  }
  SKey name(entry->name.c_str());
  // The node's kind decides which lookup runs, with no fallback from property to variable as in
  // bGetMemberOfInstance. Passing no caller position also switches off the check for a property's
  // own accessor.
  if (bIsProperty())
    out->pProperty = pGetProperty(ref, name.key, kNoCallerPosition, error);
  else
    out->pVariable = pGetMemberVariable(ref, name.key, error, true);
  // The proxy or variable found has its own hold on the object, so the local reference can go
  // before the result is used.
  ref.Release(nullptr);
  return out->pProperty || out->pVariable;
}

bool CMemberPathNode::bRead(IValueObject* holder, CStackEntry* out, CExecContext* context, CXError* error) noexcept {
  SInstanceMember member;
  if (!bResolve(holder, &member, error)) return false;
  if (member.pVariable) {
    // The value is fetched before the variable is released, because the variable may be what keeps
    // the storage alive.
    const bool ok = member.pVariable->bGetPropriete(out, context, error, 0);
    member.pVariable->Release();
    return ok;
  }
  IPropertyProxyCalls* calls = gpPropertyCalls.load();
  const bool ok = calls && calls->bRead(*member.pProperty, out, context, error);
  // An error is set here only when no property calls are installed; a failed call is left to
  // report its own.
  if (!calls) SetError(error, kErrPropertyCallFailed, pEntry()->name.c_str());
  member.pProperty->Release();
  return ok;
}

bool CMemberPathNode::bWrite(IValueObject* holder, const CStackEntry& value, CExecContext* context,
                             CXError* error) noexcept {
  SInstanceMember member;
  if (!bResolve(holder, &member, error)) return false;
  if (member.pVariable) {
    const bool ok = member.pVariable->bSetPropriete(value, context, error, 0);
    member.pVariable->Release();
    return ok;
  }
  IPropertyProxyCalls* calls = gpPropertyCalls.load();
  // A write takes the same route as a read: the proxy is resolved, used for this one call and
  // released whatever the outcome.
  const bool ok = calls && calls->bWrite(*member.pProperty, value, context, error);
  if (!calls) SetError(error, kErrPropertyCallFailed, pEntry()->name.c_str());
  member.pProperty->Release();
  return ok;
}

CMemberPathNode* CMemberPathNode::pExtend(const SComponentContext& context, const char16_t* name, int32_t kind,
                                          CXError* error) noexcept {
  CValueType type = ValueType();
  CMemberPathNode* next = pGetConverterOfType(type, context, name, kind, error);
  // ValueType hands out a value the caller must release, and it is needed only to choose the next
  // node.
  type.Release();
  // The chain now owns the only count of the new node, so the returned pointer is borrowed and
  // must not be released by the caller. When no node was made, an existing successor stays in
  // place.
  if (next) SetNext(next);
  return next;
}

// ---- class member nodes ----

CValueType CVariablePathNode::ValueType() const noexcept {
  CValueType type;
  type.Assign(m_entry.type);
  return type;
}

const CMemberEntry* CVariablePathNode::pEntry() const noexcept { return &m_entry; }

// The flag marks the absence of a getter, so a property without the bit is readable.
bool CPropertyPathNode::bReadable() const noexcept { return !(m_entry.nExtra & kPropertyNoGetter); }
bool CPropertyPathNode::bWritable() const noexcept { return !(m_entry.nExtra & kPropertyNoSetter); }

CValueType CPropertyPathNode::ValueType() const noexcept {
  CValueType type;
  type.Assign(m_entry.type);
  return type;
}

const CMemberEntry* CPropertyPathNode::pEntry() const noexcept { return &m_entry; }

// ---- late-bound node ----

CLateBoundNode::CLateBoundNode(const char16_t* name) noexcept
    : m_name(name ? name : u""), m_bHasName(name && *name) {}

bool CLateBoundNode::bResolve(IValueObject*, SInstanceMember* out, CXError* error) noexcept {
  *out = SInstanceMember();
  // There is no class entry to bind to, so resolving fails by design; bRead and bWrite override
  // the base versions and do not come through here.
  SetError(error, kErrMemberNotAvailable, m_name.c_str());
  return false;
}

namespace {

std::atomic<IAutomationMembers*> gpAutomationMembers{nullptr};

// Runs the access on the automation handle of the holder's object; error
// 2418 when the holder holds no automation object or no bridge is loaded.
template <class Access>
bool bOnAutomationObject(IValueObject* holder, const std::u16string& name, CExecContext* context, CXError* error,
                         Access access) noexcept {
  CObjectRef ref;
  // The result is not tested because the kind and object checks below also cover a holder that
  // supplied nothing, as well as a null holder.
  if (holder) holder->nGetObjectRef(&ref);
  IAutomationMembers* bridge = gpAutomationMembers.load();
  bool ok = false;
  if (ref.nKind == kRefAutomation && ref.pObject && bridge) {
    ok = access(*bridge, ref.pObject);
  } else {
    SetError(error, kErrMemberNotAvailable, name.c_str());
  }
  // The release must follow the access, since the handle passed to the bridge is the reference's
  // own object pointer.
  ref.Release(context);
  return ok;
}

}  // namespace

void SetAutomationMembers(IAutomationMembers* pBridge) noexcept { gpAutomationMembers.store(pBridge); }
IAutomationMembers* pAutomationMembers() noexcept { return gpAutomationMembers.load(); }

bool CLateBoundNode::bRead(IValueObject* holder, CStackEntry* out, CExecContext* context, CXError* error) noexcept {
  // The bridge receives null for a nameless node, while errors use the stored text, which is empty
  // in that case.
  const char16_t* name = m_bHasName ? m_name.c_str() : nullptr;
  return bOnAutomationObject(holder, m_name, context, error, [&](IAutomationMembers& bridge, void* handle) {
    return bridge.bGetMember(handle, name, out, context, error);
  });
}

bool CLateBoundNode::bWrite(IValueObject* holder, const CStackEntry& value, CExecContext* context,
                            CXError* error) noexcept {
  const char16_t* name = m_bHasName ? m_name.c_str() : nullptr;
  return bOnAutomationObject(holder, m_name, context, error, [&](IAutomationMembers& bridge, void* handle) {
    return bridge.bSetMember(handle, name, value, context, error);
  });
}

CMemberPathNode* pNewLateBoundNode(const char16_t* name) noexcept { return new (std::nothrow) CLateBoundNode(name); }

// ---- component-type adapter ----

CComponentTypeNodeAdapter::CComponentTypeNodeAdapter(CComponentPathNode* node,
                                                     const SComponentContext& context) noexcept
    : m_pNode(node), m_context(context) {}

// The adapter was given the node's count at construction without adding one, so this release pairs
// with the node's creation.
CComponentTypeNodeAdapter::~CComponentTypeNodeAdapter() { m_pNode->Release(); }

bool CComponentTypeNodeAdapter::bReadable() const noexcept { return m_pNode->bReadable(); }
bool CComponentTypeNodeAdapter::bWritable() const noexcept { return m_pNode->bWritable(); }

CValueType CComponentTypeNodeAdapter::ValueType() const noexcept {
  CValueType type;
  type.Assign(m_pNode->ValueType(true));
  return type;
}

bool CComponentTypeNodeAdapter::bResolve(IValueObject*, SInstanceMember* out, CXError* error) noexcept {
  // Component members are reached through their object, not bound as variables.
  *out = SInstanceMember();
  // Callers that need a variable or proxy get an error here; bRead and bWrite go straight to the
  // component node instead.
  SetError(error, kErrMemberNotAvailable, u"");
  return false;
}

namespace {

// The component object of the holder's value (one count), or null.
IComponentObject* pHolderObject(IValueObject* holder, CExecContext* context) noexcept {
  if (!holder) return nullptr;
  CStackEntry value;
  value.SetEmpty();
  if (!holder->bPutIntoEntry(&value)) return nullptr;
  IComponentObject* object = pComponentObjectOf(value);
  // The object is only borrowed from the stack entry, so a count is added before the entry is
  // cleared, which could otherwise drop the last one.
  if (object) object->AddRef();
  value.Clear(context);
  return object;
}

}  // namespace

bool CComponentTypeNodeAdapter::bRead(IValueObject* holder, CStackEntry* out, CExecContext* context,
                                      CXError* error) noexcept {
  IComponentObject* object = pHolderObject(holder, context);
  if (!object) {
    SetError(error, kErrMemberNotAvailable, u"");
    return false;
  }
  // The count from pHolderObject keeps the object alive during the call and is given back on
  // success and failure alike.
  const bool ok = m_pNode->bRead(m_context, object, out, error);
  object->Release();
  return ok;
}

bool CComponentTypeNodeAdapter::bWrite(IValueObject* holder, const CStackEntry& value, CExecContext* context,
                                       CXError* error) noexcept {
  IComponentObject* object = pHolderObject(holder, context);
  if (!object) {
    SetError(error, kErrMemberNotAvailable, u"");
    return false;
  }
  const bool ok = m_pNode->bWrite(m_context, object, value, error);
  object->Release();
  return ok;
}

// ---- factories ----

CMemberPathNode* pResolveMemberPath(CClassDescription* description, const CNameKey& key, CXError* error) noexcept {
  if (!description) {
    SetError(error, kErrNoMemberPath, key.source ? key.source : key.key);
    return nullptr;
  }
  // The description must be complete before its accessors are asked for; when that fails, the
  // error comes from the completing call.
  if (!bCompleteClassDescription(description, error)) return nullptr;
  CMemberAccessor* accessor = description->pFindPropertyAccessor(key);
  // An accessor is accepted if it is of the wanted instance kind or promoted. Static members are
  // turned down, since a path node works on a holder's object.
  auto accepted = [](const CMemberAccessor* a, EAccessorKind own) {
    return a && (a->nKind() == own || a->nKind() == kAccessPromoted);
  };
  // A property is preferred to a variable of the same name. A static property does not end the
  // search: the variable lookup still gets its turn.
  if (!accepted(accessor, kAccessInstanceProperty)) {
    accessor = description->pFindVariableAccessor(key);
    if (!accepted(accessor, kAccessInstanceVariable)) accessor = nullptr;
  }
  CMemberPathNode* node = accessor ? pChainOf(accessor) : nullptr;
  // A name that is unknown, one of an unsuitable kind and a chain that could not be built all give
  // this same error.
  if (!node) SetError(error, kErrNoMemberPath, key.source ? key.source : key.key, description->Name().c_str());
  return node;
}

CMemberPathNode* pGetConverterOfType(const CValueType& type, const SComponentContext& context,
                                      const char16_t* name, int32_t kind, CXError* error) noexcept {
  if (CComponentType* componentType = pComponentTypeOf(type)) {
    CComponentPathNode* node = pGetComponentTypeMemberPath(context, *componentType, name, kind, error);
    if (!node) return nullptr;
    auto* adapter = new (std::nothrow) CComponentTypeNodeAdapter(node, context);
    // The adapter owns the node only if it was created; otherwise the node's count has to be given
    // back here.
    if (!adapter) node->Release();
    return adapter;
  }
  SKey key(name ? name : u"");
  // Only the low byte of the type code is compared, so flags in the higher bits do not keep a
  // class instance from being recognised. A type without a description falls through to the error.
  if ((type.nCode() & 0xFF) == kVtClassInstance && type.pDescription())
    return pResolveMemberPath(static_cast<CClassDescription*>(static_cast<CMemberScope*>(type.pDescription())), key.key,
                              error);
  SetError(error, kErrNoMemberPath, name ? name : u"");
  return nullptr;
}
