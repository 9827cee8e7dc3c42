/*
 * Pairs the instance variables of a source class with the members of a target side and records
 * each pair in two lists, one for each direction. CMapper walks the source class and then its
 * bases, settles which of several equal names counts, and asks the target for the counterpart.
 * Members are reference counted and each list owns one count of both members in its pairs.
 * bMapClasses decides which class acts as source before it starts the walk, and a result reaches
 * the caller only when the whole walk succeeds.
 */
#include "vm/types/memberaccess/MemberMapping.h"

#include <new>
#include <unordered_map>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/text/NameKey.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/memberaccess/MemberLookup.h"

namespace {

constexpr uint32_t kErrBothMapped = 2454;
constexpr uint32_t kErrMappedTwice = 2456;
constexpr uint32_t kErrMappedUnrelated = 2457;
constexpr uint32_t kWarnNoCounterpart = 2461;

enum class ERegistered { kNew, kHidden, kConflict };

class CMapper {
 public:
  CMapper(IMappingSide& target, IMappingRequest& request, SMapping& out) noexcept
      : m_target(target), m_request(request), m_out(out) {}

  bool bMapMembers(CClassDescription* source, uint32_t offset);

 private:
  ERegistered nRegisterMappedName(const std::u16string& name, CClassDescription* current);
  bool bPair(CClassDescription* source, const CVariableEntry& entry, uint32_t offset, const std::u16string& mapped,
             bool bAttribute);
  void Fail(uint32_t number, const char16_t* a, const char16_t* b, const char16_t* c = nullptr) noexcept {
    if (CXError* error = m_request.pError()) error->SetError(VmModuleInfo(), number, a, b, c);
  }

  IMappingSide& m_target;
  IMappingRequest& m_request;
  SMapping& m_out;
  // Maps each mapped name to the class that registered it first. It lasts for the whole walk
  // through the bases, which is what lets names from different classes be compared.
  std::unordered_map<std::u16string, CClassDescription*> m_names;
};

// A name met again is hidden when it came from a class derived from the
// current one; in the same class or an unrelated one it is a conflict.
ERegistered CMapper::nRegisterMappedName(const std::u16string& name, CClassDescription* current) {
  // An existing entry is left as it is, so the first class to register a name keeps it.
  auto [it, inserted] = m_names.try_emplace(name, current);
  if (inserted) return ERegistered::kNew;
  CClassDescription* registering = it->second;
  // The depth is 1 for the same class, more than 1 when the registering class derives from the
  // current one, and 0 when they are unrelated. If a derived class and its base both map "id", the
  // derived one registers first and the base's member is hidden.
  const uint32_t depth = registering->nInheritanceDepth(current);
  if (depth > 1) return ERegistered::kHidden;
  if (depth == 1)
    Fail(kErrMappedTwice, name.c_str(), current->Name().c_str());
  else
    Fail(kErrMappedUnrelated, name.c_str(), registering->Name().c_str(), current->Name().c_str());
  return ERegistered::kConflict;
}

bool CMapper::bPair(CClassDescription* source, const CVariableEntry& entry, uint32_t offset,
                    const std::u16string& mapped, bool bAttribute) {
  CNameKey key;
  key.source = mapped.c_str();
  UpdateNameKey(key);
  IMappedMember* other = nullptr;
  const int32_t found = m_target.nFindMappedMember(key, &other);
  // A missing counterpart is not a failure: the member is left out of both lists and the walk goes
  // on. A warning is raised only for a name given by an attribute.
  if (found == 1) {
    if (bAttribute && m_request.bAcceptsWarnings()) {
      CXError warning;
      warning.SetError(VmModuleInfo(), kWarnNoCounterpart, entry.name.c_str(), source->Name().c_str(),
                       mapped.c_str());
      m_request.Warn(warning);
    }
    return true;
  }
  if (found != 0) return false;
  auto* own = new (std::nothrow) CMemberValue(entry, offset, nullptr, mapped.c_str());
  // On success the first list takes over the single count that each member starts with.
  bool added = own && m_out.pSourceFirst->bAdd(own, other);
  if (added) {
    // The second list needs counts of its own, so each member goes from 1 to 2. If the second add
    // fails they drop back to 1, which the first list still owns and gives back when it is
    // destroyed.
    own->AddRef();
    other->AddRef();
    added = m_out.pTargetFirst->bAdd(other, own);
    if (!added) {
      own->Release();
      other->Release();
    }
  } else {
    if (own) own->Release();
    // No list has taken the counterpart here, so the count received from the target is given back
    // even when the source member could not be allocated.
    other->Release();
  }
  return added;
}

bool CMapper::bMapMembers(CClassDescription* source, uint32_t offset) {
  // A class's own variables must come before its bases, because the hiding rule depends on the
  // derived class registering a name first.
  for (CVariableEntry* entry : source->m_variables) {
    if (entry->bStatic()) continue;
    std::u16string mapped;
    const bool bAttribute = m_request.bMappedName(*entry, &mapped);
    if (!bAttribute) mapped = entry->name;
    // An empty attribute text takes the member out of the mapping. Its name is not registered
    // either, so it cannot hide or clash with another.
    if (mapped.empty()) continue;
    const ERegistered registered = nRegisterMappedName(mapped, source);
    if (registered == ERegistered::kConflict) return false;
    if (registered == ERegistered::kHidden) continue;
    // The offset is counted from the start of the outermost class's data. With 0 passed in, a base
    // part of 16 and an entry offset of 4, the result is 20; for a base linked at 8 with no base
    // part of its own, the same entry gives 12.
    if (!bPair(source, *entry, offset + source->m_nBasePartSize + entry->nOffset, mapped, bAttribute)) return false;
  }
  for (const SBaseLink& link : source->m_bases)
    if (!bMapMembers(static_cast<CClassDescription*>(link.pBase), offset + link.nOffset)) return false;
  return true;
}

bool bHasMappedNames(CClassDescription* description, IMappingRequest& request) {
  std::u16string ignored;
  // An attribute with empty text also counts as a mapped name here, and static variables are asked
  // as well.
  for (CVariableEntry* entry : description->m_variables)
    if (request.bMappedName(*entry, &ignored)) return true;
  for (const SBaseLink& link : description->m_bases)
    if (bHasMappedNames(static_cast<CClassDescription*>(link.pBase), request)) return true;
  return false;
}

}  // namespace

int32_t IMappedMember::Release() noexcept {
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

CMemberValue::CMemberValue(const CVariableEntry& entry, uint32_t offset, void* staticAddress,
                           const char16_t* name) noexcept
    : m_nOffset(offset), m_pStaticAddress(staticAddress) {
  m_type.Assign(entry.type);
  m_name.nAssignWideZ(name);
}

CPairList::~CPairList() {
  for (SMappedPair& pair : m_pairs) {
    pair.pFirst->Release();
    pair.pSecond->Release();
  }
}

// The list takes over one count of each member only when this returns true; after false both
// counts still belong to the caller.
bool CPairList::bAdd(IMappedMember* first, IMappedMember* second) noexcept {
  try {
    m_pairs.push_back({first, second});
    return true;
  } catch (...) {
    return false;
  }
}

int32_t CClassMappingSide::nFindMappedMember(const CNameKey& key, IMappedMember** out) noexcept {
  uint32_t address = 0;
  CClassDescription* declaring = nullptr;
  const CVariableEntry* entry = pFindScopeVariable(m_pDescription, key, &address, &declaring);
  if (!entry) return 1;
  uint8_t* staticBlock = declaring->m_pStaticData;
  // A static member whose block does not exist is still found, with a null address.
  void* staticAddress = entry->bStatic() && staticBlock ? staticBlock + address : nullptr;
  auto* member =
      new (std::nothrow) CMemberValue(*entry, entry->bStatic() ? 0 : address, staticAddress, entry->name.c_str());
  if (!member) return 2;
  // The previous member is released only once the new one exists, so a failed allocation leaves
  // the caller's pointer as it was.
  if (*out) (*out)->Release();
  *out = member;
  return 0;
}

bool bBuildMapping(CClassDescription* source, IMappingSide& target, const void* targetKey, IMappingRequest& request,
                   SMapping* out) noexcept {
  try {
    // The lists are built locally. On failure they are destroyed, which releases the members
    // paired so far, and the caller's mapping stays unchanged.
    SMapping mapping;
    mapping.pSourceFirst = std::make_unique<CPairList>(source, targetKey);
    mapping.pTargetFirst = std::make_unique<CPairList>(targetKey, source);
    CMapper mapper(target, request, mapping);
    if (!mapper.bMapMembers(source, 0)) return false;
    *out = std::move(mapping);
    return true;
  } catch (...) {
    return false;
  }
}

bool bMapClasses(CClassDescription* self, CClassDescription* other, IMappingRequest& request, SMapping* out) noexcept {
  try {
    const bool selfMapped = bHasMappedNames(self, request);
    const bool otherMapped = bHasMappedNames(other, request);
    if (selfMapped && otherMapped) {
      if (CXError* error = request.pError())
        error->SetError(VmModuleInfo(), kErrBothMapped, self->Name().c_str(), other->Name().c_str());
      return false;
    }
    // The source may be the other class: if only that one carries mapped names, pSourceFirst has
    // its members first. Callers can tell the direction from pFirstSide of the list.
    CClassDescription* source = otherMapped ? other : self;
    CClassDescription* target = otherMapped ? self : other;
    CClassMappingSide side(target);
    return bBuildMapping(source, side, target, request, out);
  } catch (...) {
    return false;
  }
}
