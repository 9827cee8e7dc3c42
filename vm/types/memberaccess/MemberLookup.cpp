/*
 * Turns a member name into storage, a procedure or a property proxy. Variable, property and method
 * lookups share one pattern: climb the member-table nodes to a class that knows the name and, when
 * its accessor is a promoted one, step into the composed instance and climb again from there. A
 * variable is first worked out as a binding and then wrapped in an object that keeps the storage's
 * owner. The scope lookups need no object reference, just a class description and, for instance
 * members, a raw data pointer. bGetMemberOfInstance joins the main paths, asking for a property
 * before a variable.
 */
#include "vm/types/memberaccess/MemberLookup.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/text/NameKey.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberAccessor.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrMethodNotFound = 2404;
constexpr uint32_t kErrVariableNotFound = 2405;
constexpr uint32_t kErrStaticNotAllowed = 2417;
constexpr uint32_t kErrPropertyNotFound = 2422;

const char16_t* ClassName(const CObjectRef& ref) noexcept {
  return ref.pDescription ? ref.pDescription->Name().c_str() : u"";
}

void SetNameError(CXError* error, uint32_t number, const CNameKey& key, const CObjectRef& ref) noexcept {
  // The message shows the name as the caller spelled it when that text is present, else the lookup
  // form.
  if (error) error->SetError(VmModuleInfo(), number, key.source ? key.source : key.key, ClassName(ref));
}

enum class ECache { kVariables, kProperties, kMethods };

CMemberAccessor* pAsk(CClassDescription* description, ECache cache, const CNameKey& key) noexcept {
  switch (cache) {
    case ECache::kVariables: return description->pFindVariableAccessor(key);
    case ECache::kProperties: return description->pFindPropertyAccessor(key);
    default: return description->pFindMethodAccessor(key);
  }
}

// The first node, from the reference's towards the root, whose class knows
// the name; *ppNode is that node.
CMemberAccessor* pWalk(const CObjectRef& ref, ECache cache, const CNameKey& key, CMemberTable** ppNode) noexcept {
  // The first hit wins, so a name known to the class the object is seen through is taken before
  // the same name in a class nearer the root. Nodes without a description are passed over rather
  // than ending the climb.
  for (CMemberTable* node = ref.pMemberTable; node; node = node->pParent()) {
    CClassDescription* description = node->pDescription();
    if (!description) continue;
    if (CMemberAccessor* accessor = pAsk(description, cache, key)) {
      *ppNode = node;
      return accessor;
    }
  }
  return nullptr;
}

CClassDescription* pDeclaringClass(const CMemberEntry* entry) noexcept {
  // Members of class descriptions are declared by class descriptions.
  return static_cast<CClassDescription*>(entry->pOwner);
}

// A variable bound to the storage, named by the text as the caller wrote it
// or, when that is null, by the entry's shared name; null without storage.
CVariable* pBind(const CVariableEntry* entry, void* storage, void* owner, const char16_t* written) noexcept {
  // A null storage address, such as that of a static block not yet made, passes through here as a
  // null variable, so callers need no check of their own.
  if (!storage) return nullptr;
  CVariable* variable = pAllocVariable(entry->type, storage, owner, 0);
  if (!variable) return nullptr;
  if (written)
    variable->m_name.nAssignWideZ(written);
  else
    variable->m_name = entry->sharedName;
  return variable;
}

// The address of an instance member found through a node: data base +
// entry offset + displacement + accessor offset + node offset.
uint8_t* pMemberAddress(const CObjectRef& ref, const CMemberTable* node, const CMemberAccessor* accessor) noexcept {
  auto* data = static_cast<uint8_t*>(ref.pGetData());
  if (!data) return nullptr;
  auto* entry = static_cast<const CVariableEntry*>(accessor->pEntry());
  // With data at 0x1000, an entry offset of 8, no displacement, an accessor offset of 16 and a
  // node offset of 32, the member lies at 0x1000 + 56 = 0x1038.
  return data + entry->nOffset + node->pDescription()->nDataDisplacement() + accessor->nOffset() + node->nDataOffset();
}

// Composed members may hold each other; a chain this long is a cycle.
constexpr int kMaxComposedHops = 64;

// Moves an uncounted reference onto the instance in the composed member's
// object slot, seen through the slot's node; false when that instance is
// not usable (error set).
bool bEnterComposed(CObjectRef& ref, const CMemberTable* node, const CMemberAccessor* accessor,
                    CXError* error) noexcept {
  uint8_t* address = pMemberAddress(ref, node, accessor);
  if (!address) return false;
  CObjectSlot slot(address);
  CInstance* instance = slot.pInstance();
  if (CInstance::nCheckValid(instance, 0, nullptr, error) != kInstanceUsable) return false;
  // The old value of ref is overwritten without a release and the new one takes no count. Callers
  // must therefore pass a plain copy, never a reference whose count they still have to give back.
  ref = CObjectRef{kRefInstance, instance, instance->pDescription(), slot.pNode()};
  return true;
}

void* pStaticAddress(const CClassDescription* declaring, uint32_t offset) noexcept {
  return declaring && declaring->m_pStaticData ? declaring->m_pStaticData + offset : nullptr;
}

}  // namespace

// The reference is copied with a count of its own, so the proxy can outlive the caller's
// reference. Its node is then replaced by the record's, so that the object is seen through the
// class whose property was chosen, not the one the lookup started from.
CPropertyProxy::CPropertyProxy(const CObjectRef& ref, SPropertyRecord* record) noexcept
    : m_pOwner(record->pNode ? record->pNode->pDescription() : nullptr), m_pEntry(record->pEntry), m_pRecord(record) {
  CObjectRef::Copy(m_ref, ref);
  m_ref.pMemberTable = record->pNode;
}

CPropertyProxy::~CPropertyProxy() { m_ref.Release(nullptr); }

int32_t CPropertyProxy::Release() noexcept {
  // The acquire-release order makes the work of other holders visible to the thread that drops the
  // last count and deletes. After a result of 0 the proxy must not be touched.
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

bool bBindMemberVariable(const CObjectRef& given, const CNameKey& key, SMemberBinding* out, CXError* error,
                         bool allowStatic) noexcept {
  // This uncounted working copy can move from one composed instance to the next while the caller's
  // reference stays as it was. The caller must keep the object alive during the call.
  CObjectRef ref{given.nKind, given.pObject, given.pDescription, given.pMemberTable};
  for (int hop = 0; hop < kMaxComposedHops; ++hop) {
    CMemberTable* node = nullptr;
    CMemberAccessor* accessor = pWalk(ref, ECache::kVariables, key, &node);
    if (!accessor) break;
    auto* entry = static_cast<CVariableEntry*>(accessor->pEntry());
    // Inside this switch, continue starts the next hop of the outer loop, while the default case
    // leaves the switch and then the loop, ending in the not-found error.
    switch (accessor->nKind()) {
      case kAccessStaticVariable:
        if (!allowStatic) {
          SetNameError(error, kErrStaticNotAllowed, key, ref);
          return false;
        }
        *out = {pStaticAddress(pDeclaringClass(entry), entry->nOffset), entry, nullptr, {}};
        // A known static member without a static block gives false with no error set here, which
        // differs from an unknown name.
        return out->pStorage != nullptr;
      case kAccessInstanceVariable: {
        void* owner = nullptr;
        // The object pointer is first made a CInstance again, because only from that type can the
        // conversion to CInstanceSelf arrive at the right address.
        if (ref.nKind == kRefInstance) owner = static_cast<CInstanceSelf*>(static_cast<CInstance*>(ref.pObject));
        *out = {pMemberAddress(ref, node, accessor), entry, owner, ref};
        return out->pStorage != nullptr;
      }
      case kAccessPromoted:
        if (!bEnterComposed(ref, node, accessor, error)) return false;
        continue;
      default:
        break;
    }
    break;
  }
  // An unknown name and a composed chain of more than 64 hops both end here. The message names the
  // class reached last, which after a hop is that of the composed instance, not that of the given
  // object.
  SetNameError(error, kErrVariableNotFound, key, ref);
  return false;
}

CVariable* pGetMemberVariable(const CObjectRef& ref, const CNameKey& key, CXError* error, bool allowStatic) noexcept {
  SMemberBinding binding;
  if (!bBindMemberVariable(ref, key, &binding, error, allowStatic)) return nullptr;
  CVariable* variable = pBind(binding.pEntry, binding.pStorage, binding.pOwner, nullptr);
  // The binding holds its object uncounted, so the variable must take its own hold before it is
  // handed out. If that fails, the variable is given up, since its storage could vanish under it.
  if (variable && !bKeepStorageOwner(*variable, binding.object)) {
    variable->Release();
    SetVmError(error, kErrNoMemory);
    return nullptr;
  }
  // An instance's member belongs to it: instances stored into the member
  // are owned by that instance (its composition and association).
  if (variable && binding.object.nKind == kRefInstance)
    SetOwnerInstance(*variable, static_cast<CInstance*>(binding.object.pObject));
  return variable;
}

CPropertyProxy* pGetProperty(const CObjectRef& given, const CNameKey& key, uint64_t callerPosition,
                             CXError* error) noexcept {
  CObjectRef ref{given.nKind, given.pObject, given.pDescription, given.pMemberTable};
  for (int hop = 0; hop < kMaxComposedHops; ++hop) {
    CMemberTable* node = nullptr;
    CMemberAccessor* accessor = pWalk(ref, ECache::kProperties, key, &node);
    if (!accessor) break;
    // Promoted accessors are dealt with before the cast below, because their entry is the variable
    // entry of the composed member and not a property entry.
    if (accessor->nKind() == kAccessPromoted) {
      if (!bEnterComposed(ref, node, accessor, error)) return nullptr;
      continue;
    }
    auto* entry = static_cast<CPropertyEntry*>(accessor->pEntry());
    // This stops a getter or setter from calling itself without end. If the property's code
    // identifier is 77 and the caller's position is 77, the answer is null and
    // bGetMemberOfInstance goes on to the variable of that name. The first test keeps the
    // no-procedure value from matching an entry.
    if (callerPosition != kNoCallerPosition && callerPosition == entry->nCodeId) return nullptr;
    if (accessor->nKind() == kAccessStaticProperty)
      return new (std::nothrow) CPropertyProxy(pDeclaringClass(entry), entry);
    SPropertySlot* slot = node->pGetPropertySlot(entry, accessor->nIndex());
    if (!slot) break;
    // The override record counts only when it has an entry; otherwise the slot's own record is
    // used. The proxy keeps a pointer into the slot, not a copy of the record.
    return new (std::nothrow) CPropertyProxy(ref, slot->override.pEntry ? &slot->override : &slot->own);
  }
  SetNameError(error, kErrPropertyNotFound, key, ref);
  return nullptr;
}

CProcedure* pGetMethod(CObjectRef& ref, const CNameKey& key, bool noVirtual, CXError* error) noexcept {
  for (int hop = 0; hop < kMaxComposedHops; ++hop) {
    CMemberTable* node = nullptr;
    CMemberAccessor* accessor = pWalk(ref, ECache::kMethods, key, &node);
    if (accessor && accessor->nKind() == kAccessPromoted) {
      // The caller's reference becomes a counted one to the composed instance.
      CObjectRef embedded = ref;
      // The step is made on a plain copy, so when it fails the caller's reference is unchanged and
      // still holds its count.
      if (!bEnterComposed(embedded, node, accessor, error)) return nullptr;
      CObjectRef counted;
      // The new count is taken before the old reference is released, because the composed instance
      // may be alive only through the object that holds it. The plain assignment afterwards hands
      // that count to the caller's reference.
      CObjectRef::Copy(counted, embedded);
      ref.Release(nullptr);
      ref = counted;
      continue;
    }
    // A static method is treated like an unknown name and gets the same error.
    if (!accessor || accessor->nKind() != kAccessInstanceMethod) break;
    CMemberTable* found = nullptr;
    CProcedure* procedure = node->pGetMethodProcedure(static_cast<CMethodEntry*>(accessor->pEntry()),
                                                      accessor->nIndex(), noVirtual, &found);
    // The caller runs the procedure on this reference, so it must see the object through the class
    // that supplied the procedure, which for an overridden method may differ from the class where
    // the name was found.
    if (procedure && found) ref.pMemberTable = found;
    return procedure;
  }
  SetNameError(error, kErrMethodNotFound, key, ref);
  return nullptr;
}

CProcedure* pGetPropertyAccessor(CObjectRef& ref, const CNameKey& key, uint32_t accessorKind, bool noOverride,
                                 CXError* error) noexcept {
  SPropertySlot* slot = ref.pMemberTable ? ref.pMemberTable->pFindPropertySlot(key.key, noOverride) : nullptr;
  if (!slot) {
    SetNameError(error, kErrPropertyNotFound, key, ref);
    return nullptr;
  }
  // This must be a reference to the slot's record and not a copy, since the procedure resolved
  // below is stored in it.
  SPropertyRecord& record = !noOverride && slot->override.pEntry ? slot->override : slot->own;
  ref.pMemberTable = record.pNode;
  const bool getter = accessorKind == kPropertyGetterKind;
  // The alias lets one piece of code fill either the getter or the setter. A null result is not
  // remembered as a failure, so the next call tries to resolve it again.
  CProcedure*& cached = getter ? record.pGetter : record.pSetter;
  if (!cached && record.pNode && record.pEntry) {
    IClassReaderContext* context = record.pNode->pDescription()->pReaderContext();
    if (context)
      cached = context->pResolveProcedure(record.pEntry->nCodeId,
                                          int32_t(getter ? kPropertyGetterKind : kPropertySetterKind));
  }
  return cached;
}

namespace {

CProcedure* pResolve(CClassDescription* description, const CMethodEntry* entry, int32_t kind) noexcept {
  IClassReaderContext* context = description->pReaderContext();
  return entry && context ? context->pResolveProcedure(entry->nCodeId, kind) : nullptr;
}

}  // namespace

CProcedure* pGetDestructor(CClassDescription* description) noexcept {
  if (!description->m_pCachedDestructor) {
    const CMethodEntry* entry = description->m_pDestructor;
    // The kind is read before pResolve can test the entry, hence the -1 for a class without a
    // destructor; pResolve then answers null without using it.
    description->m_pCachedDestructor = pResolve(description, entry, entry ? int32_t(entry->nKindWord) : -1);
  }
  return description->m_pCachedDestructor;
}

CProcedure* pGetConstructor(CClassDescription* description, int32_t kind) noexcept {
  // Nothing is cached here, unlike for the destructor, because the answer depends on the kind
  // passed in.
  return pResolve(description, description->m_pConstructor, kind);
}

CVariableEntry* pFindScopeVariable(CClassDescription* scope, const CNameKey& key, uint32_t* address,
                                   CClassDescription** declaring) noexcept {
  CMemberScope* found = nullptr;
  // The search through the bases yields the address and the declaring scope but not the entry,
  // which is then picked from the variables of that one scope.
  if (!scope->bFindVariable(key, address, nullptr, &found, nullptr)) return nullptr;
  *declaring = static_cast<CClassDescription*>(found);
  for (CVariableEntry* e : found->m_variables)
    if (e->lookupName == key.key) return e;
  return nullptr;
}

CVariable* pGetScopeMemberVariable(CClassDescription* scope, void* data, const CNameKey& key) noexcept {
  uint32_t address = 0;
  CClassDescription* declaring = nullptr;
  CVariableEntry* entry = pFindScopeVariable(scope, key, &address, &declaring);
  if (!entry) return nullptr;
  // The address means different things in the two cases. For a static member it counts from the
  // declaring class's block; for an instance member from the scope's data, so data at 0x2000, a
  // displacement of 16 and an address of 8 give 0x2018.
  void* storage = entry->bStatic() ? pStaticAddress(declaring, address)
                                   : static_cast<uint8_t*>(data) + scope->nDataDisplacement() + address;
  return pBind(entry, storage, nullptr, key.source);
}

CVariable* pGetScopeStaticVariable(CClassDescription* scope, const CNameKey& key) noexcept {
  uint32_t address = 0;
  CClassDescription* declaring = nullptr;
  CVariableEntry* entry = pFindScopeVariable(scope, key, &address, &declaring);
  // An instance member is refused because there is no data pointer here to which its offset could
  // be added.
  if (!entry || !entry->bStatic()) return nullptr;
  return pBind(entry, pStaticAddress(declaring, address), nullptr, key.source);
}

bool bGetMemberOfInstance(CInstance* instance, CMemberTable* node, const CNameKey& key, uint64_t callerPosition,
                          SInstanceMember* out, CXError* error) noexcept {
  CObjectRef ref;
  // The strong reference covers both lookups. It can be released before returning because the
  // proxy or variable holds the object by itself.
  ref.SetInstance(instance, node, kRefModeStrong);
  // A name that is no property is not an error yet: it may be a variable.
  out->pProperty = pGetProperty(ref, key, callerPosition, nullptr);
  // The error is passed only to this second lookup, so a name that is neither kind is reported as
  // a missing variable. pVariable is not written when a property is found, so the caller should
  // pass a freshly made result.
  if (!out->pProperty) out->pVariable = pGetMemberVariable(ref, key, error, true);
  ref.Release(nullptr);
  return out->pProperty || out->pVariable;
}
