#include "vm/types/instances/InstanceMembers.h"

#include <atomic>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageOperations.h"

namespace {

// Whether a member's storage holds nothing to release and starts as zero
// bytes (numbers, booleans, characters): such members skip the storage
// services, which would only clear or leave them.
bool bPlainValue(const CValueType& type) {
  const uint16_t code = type.nCode() & kTypeCompareMask;
  return code < 256 && nStorageFlags(type) == 0 && !pStorageKind(code);
}

// Counts the changes of members and bases in every scope; starts at 1, so
// a stamp is never 0 before the counts wrap.
std::atomic<uint32_t> gnMemberChanges{1};

// Changes whenever any kept plainness answer may have: the sum of two
// counts that only grow. 31 bits, the low bit of a kept answer being the
// answer itself.
uint32_t nPlainStamp() noexcept {
  return (gnMemberChanges.load(std::memory_order_acquire) + nStorageKindsGeneration()) & 0x7fffffffu;
}

bool bPlainMembers(const CMemberScope& scope) noexcept {
  for (const SBaseLink& link : scope.m_bases)
    if (!bPlainMembers(*link.pBase)) return false;
  for (const CVariableEntry* entry : scope.m_variables)
    if (!entry->bStatic() && (bIsObjectSlotType(entry->type) || !bPlainValue(entry->type))) return false;
  return true;
}

void FreeMember(CVariableEntry& entry, uint8_t* address, CExecContext* context, IInstanceHolder* holder) {
  if (bPlainValue(entry.type)) return;
  if (bIsObjectSlotType(entry.type))
    ReleaseObjectSlot(address, holder, context);
  else
    FreeStorageRun(address, entry.type, 1, context);
}

// Releases the first nCount members in walk order.
void FreeFirstMembers(CMemberScope* scope, uint8_t* data, CExecContext* context, size_t count) {
  auto free = [&](CVariableEntry& entry, uint8_t* address) {
    if (count == 0) return false;
    --count;
    FreeMember(entry, address, context, nullptr);
    return true;
  };
  bEachInstanceMember(scope, data, free);
}

// Initialises one plain member's storage. Its "name#member" text is read
// only by a registered storage kind's set-up and by the refusal of a type with
// no storage form, so it is built (into memberName) for those alone.
bool bInitMember(CVariableEntry& entry, uint8_t* address, const char16_t* name, std::u16string& memberName,
                 uint32_t construction, CExecContext* context, CXError* error) {
  if (bPlainValue(entry.type)) {
    std::memset(address, 0, entry.type.nStorageSize());
    return true;
  }
  const SStorageKind* kind = pStorageKind(entry.type.nCode() & kTypeCompareMask);
  if (!(kind && kind->bInit) &&
      bInitStorageRun(address, entry.type, nullptr, 0, 0, 1, true, construction, context, error))
    return true;
  memberName.assign(name ? name : u"").append(u"#").append(entry.name);
  return bInitStorageRun(address, entry.type, memberName.c_str(), 0, 0, 1, true, construction, context, error);
}

}  // namespace

bool CMemberScope::bInitMembers(uint8_t* data, CExecContext* context, uint32_t construction, const char16_t* name,
                                CXError* error) noexcept {
  size_t done = 0;
  try {
    std::u16string memberName;
    auto init = [&](CVariableEntry& entry, uint8_t* address) {
      if (bIsObjectSlotType(entry.type))
        InitObjectSlot(address, nDeclaredSlotFlags(entry.pAttributes));
      else if (!bInitMember(entry, address, name, memberName, construction, context, error))
        return false;
      ++done;
      return true;
    };
    if (bEachInstanceMember(this, data, init)) return true;
  } catch (...) {
  }
  FreeFirstMembers(this, data, context, done);
  return false;
}

void CMemberScope::NoteMembersChanged() noexcept { gnMemberChanges.fetch_add(1, std::memory_order_acq_rel); }

// The stamp is read before the walk: a change made during it leaves the
// answer kept under an older stamp, which no later call matches.
bool CMemberScope::bAllMembersPlain() noexcept {
  const uint32_t stamp = nPlainStamp();
  const uint32_t kept = m_nPlainAnswer.load(std::memory_order_acquire);
  if ((kept >> 1) == stamp) return (kept & 1) != 0;
  const bool plain = bPlainMembers(*this);
  m_nPlainAnswer.store(stamp << 1 | uint32_t(plain), std::memory_order_release);
  return plain;
}

void CMemberScope::FreeMembers(uint8_t* data, CExecContext* context, IInstanceHolder* holder) noexcept {
  if (bAllMembersPlain()) return;
  auto free = [&](CVariableEntry& entry, uint8_t* address) {
    FreeMember(entry, address, context, holder);
    return true;
  };
  bEachInstanceMember(this, data, free);
}

namespace {

constexpr uint32_t kMsgStaticMemberFailed = 7913;

// Calls visit(entry, address) for each static member of the scope itself.
template <class Visit>
bool bEachStaticMember(CMemberScope* scope, uint8_t* block, Visit& visit) {
  for (CVariableEntry* entry : scope->m_variables)
    if (entry->bStatic() && !visit(*entry, block + entry->nOffset)) return false;
  return true;
}

}  // namespace

bool bInitStaticMembers(CMemberScope* scope, uint8_t* block, CExecContext* context, CXError* error) noexcept {
  size_t done = 0;
  const std::u16string& className = scope->Name();
  try {
    std::u16string memberName;
    const std::u16string prefix = className + u"#";
    auto init = [&](CVariableEntry& entry, uint8_t* address) {
      bool ok = true;
      if (bIsObjectSlotType(entry.type))
        InitObjectSlot(address, nDeclaredSlotFlags(entry.pAttributes));
      else
        ok = bInitMember(entry, address, prefix.c_str(), memberName, 0, context, error);
      if (!ok) {
        if (error) error->PrependResourceError(VmModuleInfo(), kMsgStaticMemberFailed, entry.name.c_str(),
                                               className.c_str());
        return false;
      }
      ++done;
      return true;
    };
    if (bEachStaticMember(scope, block, init)) return true;
  } catch (...) {
  }
  auto undo = [&](CVariableEntry& entry, uint8_t* address) {
    if (done == 0) return false;
    --done;
    FreeMember(entry, address, context, nullptr);
    return true;
  };
  bEachStaticMember(scope, block, undo);
  return false;
}

void FreeStaticMembers(CMemberScope* scope, uint8_t* block, CExecContext* context) noexcept {
  auto free = [&](CVariableEntry& entry, uint8_t* address) {
    FreeMember(entry, address, context, nullptr);
    return true;
  };
  bEachStaticMember(scope, block, free);
}

bool bReleaseInstanceMembers(CInstance* instance, const CMemberTable* part, CExecContext* context) noexcept {
  CClassDescription* description = instance ? instance->pDescription() : nullptr;
  if (!description) return false;
  if (!part) part = &description->MemberTable();
  CClassDescription* partClass = part->pDescription();
  if (!partClass) return false;
  uint8_t* data = instance->pDataBase() + part->nDataOffsetWithDisplacement() + partClass->m_nBasePartSize;
  COwnerHolder holder(instance);
  for (CVariableEntry* entry : partClass->m_variables) {
    if (entry->bStatic() || (entry->type.nCode() & kTypeCompareMask) != kVtClassInstance) continue;
    if (nEmptyObjectSlot(data + entry->nOffset, &holder, context) == 0) return false;
  }
  return true;
}
