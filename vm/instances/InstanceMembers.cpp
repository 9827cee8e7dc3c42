/*
 * Sets up and releases the non-static members held in an instance's data. Both directions use the
 * same recursive walk, so members come in the same order each time, and a set-up that fails midway
 * can be undone from a count alone. Object slots and other storage types take separate routes in
 * both directions.
 */
#include "vm/instances/InstanceMembers.h"

#include <string>

#include "vm/classes/MemberScope.h"
#include "vm/instances/ObjectSlotStorage.h"
#include "vm/storage/StorageOperations.h"

namespace {

// Calls visit(entry, address) for each non-static member, bases first, and
// stops at the first visit that answers false.
template <class Visit>
bool bEachMember(CMemberScope* scope, uint8_t* data, Visit& visit) {
  for (const SBaseLink& link : scope->m_bases)
    if (!bEachMember(link.pBase, data + link.nOffset, visit)) return false;
  for (CVariableEntry* entry : scope->m_variables) {
    if (entry->bStatic()) continue;
    // Own members start after the base part: with a base part of 16 bytes, a member at offset 8
    // lies at data + 24.
    if (!visit(*entry, data + scope->m_nBasePartSize + entry->nOffset)) return false;
  }
  return true;
}

void FreeMember(CVariableEntry& entry, uint8_t* address, CExecContext* context, IInstanceHolder* holder) {
  if (bIsObjectSlotType(entry.type))
    ReleaseObjectSlot(address, holder, context);
  else
    FreeStorageRun(address, entry.type, 1, context);
}

// Releases the first nCount members in walk order.
void FreeFirstMembers(CMemberScope* scope, uint8_t* data, CExecContext* context, size_t count) {
  auto free = [&](CVariableEntry& entry, uint8_t* address) {
    // With a count of 2 the third visit answers false, which ends the walk at every level of the
    // recursion.
    if (count == 0) return false;
    --count;
    FreeMember(entry, address, context, nullptr);
    return true;
  };
  bEachMember(scope, data, free);
}

}  // namespace

bool bInitInstanceMembers(CMemberScope* scope, uint8_t* data, CExecContext* context, uint32_t construction,
                          const char16_t* name, CXError* error) noexcept {
  size_t done = 0;
  try {
    std::u16string memberName;
    auto init = [&](CVariableEntry& entry, uint8_t* address) {
      memberName.assign(name ? name : u"").append(u"#").append(entry.name);
      if (bIsObjectSlotType(entry.type))
        InitObjectSlot(address, nDeclaredSlotFlags(entry.pAttributes));
      else if (!bInitStorageRun(address, entry.type, memberName.c_str(), 0, 0, 1, true, construction, context, error))
        return false;
      // Counted only once set up, so the rollback leaves out the member that failed.
      ++done;
      return true;
    };
    if (bEachMember(scope, data, init)) return true;
  } catch (...) {
  }
  // Reached when a member is refused or building its name throws.
  FreeFirstMembers(scope, data, context, done);
  return false;
}

void FreeInstanceMembers(CMemberScope* scope, uint8_t* data, CExecContext* context,
                         IInstanceHolder* holder) noexcept {
  auto free = [&](CVariableEntry& entry, uint8_t* address) {
    FreeMember(entry, address, context, holder);
    return true;
  };
  bEachMember(scope, data, free);
}
