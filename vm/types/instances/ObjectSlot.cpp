/*
 * Reads and writes the 12-byte object slot and keeps the counts of the instance in it in step with
 * the slot flags. Assignment checks the class, registers the holder where the flags ask for it,
 * and then passes to an unchecked store that takes the new count and gives the old one back.
 * Creation empties the slot first and fills it only when every step has succeeded. The flags
 * decide which count is held, so a release needs the flags under which the count was taken.
 */
#include "vm/types/instances/ObjectSlot.h"

#include <atomic>
#include <cstring>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

constexpr uint32_t kErrIncompatibleClasses = 2406;
constexpr uint32_t kErrFixedSlot = 2426;

template <class T>
T ReadWord(const uint8_t* bytes) noexcept {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

template <class T>
void WriteWord(uint8_t* bytes, T value) noexcept {
  std::memcpy(bytes, &value, sizeof value);
}

// A destroyed instance counts as no instance, so bAssign empties the slot instead of storing it.
bool bGone(const CInstance* instance) noexcept {
  return !instance || (instance->nFlags() & kInstanceDestroyed);
}

const char16_t* ClassName(const CClassDescription* description) noexcept {
  return description ? description->Name().c_str() : u"";
}

std::atomic<bool> gbNewSlotsFixed{false};

// The weak bit is left out, so a slot filled by bNew holds its instance strongly whatever the
// attributes say. With the option on and a composition attribute the result is 0x2 | 0x4 = 0x6.
uint32_t nNewSlotFlags(const CAttributeList* attributes) noexcept {
  uint32_t flags = gbNewSlotsFixed.load(std::memory_order_relaxed) ? uint32_t(kSlotFixed) : 0u;
  if (bHasAttribute(attributes, kAttrFixed)) flags |= kSlotFixed;
  if (bHasAttribute(attributes, kAttrComposition)) flags |= kSlotComposition;
  if (bHasAttribute(attributes, kAttrAssociation)) flags |= kSlotAssociation;
  return flags;
}

}  // namespace

// The layout relies on four-byte pointers: instance at 0, node at 4 and flags at 8 make up the 12
// bytes.
CInstance* CObjectSlot::pInstance() const noexcept { return ReadWord<CInstance*>(m_pBytes); }
CMemberTable* CObjectSlot::pNode() const noexcept { return ReadWord<CMemberTable*>(m_pBytes + 4); }
uint32_t CObjectSlot::nFlags() const noexcept { return ReadWord<uint32_t>(m_pBytes + 8); }
void CObjectSlot::SetFlags(uint32_t flags) noexcept { WriteWord(m_pBytes + 8, flags); }

// Writes the two pointers only: no count changes, and the flags at offset 8 stay as they were.
void CObjectSlot::Store(CInstance* instance, CMemberTable* node) noexcept {
  WriteWord(m_pBytes, instance);
  WriteWord(m_pBytes + 4, node);
}

void CObjectSlot::TakeCount(CInstance* instance) const noexcept {
  if (nFlags() & kSlotWeak)
    instance->AddStorageRef();
  else
    instance->AddRef();
}

// The new count is taken before the old one is given back, so storing the
// instance the slot already holds cannot free it on the way.
bool CObjectSlot::bAssignUnchecked(CInstance* instance, CMemberTable* node, CExecContext* context,
                                   IInstanceHolder* holder) noexcept {
  if (instance) TakeCount(instance);
  CInstance* old = pInstance();
  // An empty slot never keeps a node, even if the caller passed one.
  Store(instance, instance ? node : nullptr);
  // Store left the flags alone, so the old instance gives back the same kind of count that it was
  // stored with.
  CInstance::Release(old, nFlags(), holder, context);
  return true;
}

// Works from the flags already in the slot, so they must be set before this call. The instance
// must not be null.
bool CObjectSlot::bRegister(CInstance* instance, IInstanceHolder* holder, CXError* error) noexcept {
  if ((nFlags() & kSlotComposition) && !instance->AddComposition(holder, error)) return false;
  if ((nFlags() & kSlotAssociation) && !instance->SetAssociation(holder, error)) return false;
  return true;
}

bool CObjectSlot::bNew(CClassDescription* description, bool callConstructor, const char16_t* name,
                       const CAttributeList* attributes, IInstanceHolder* holder, CExecContext* context,
                       CXError* error) noexcept {
  CInstance* old = pInstance();
  const uint32_t oldFlags = nFlags();
  // The slot is emptied before the release, so code that the release runs cannot reach the old
  // instance through it.
  Store(nullptr, nullptr);
  CInstance::Release(old, oldFlags, holder, context);
  // Only now may the flags change: the old instance was released with its own, and bRegister below
  // reads the new ones.
  SetFlags(nNewSlotFlags(attributes));

  CInstance* instance = CInstance::pCreate(description, context, name, error);
  if (!instance) return false;
  IInstanceProcedures* runner = pInstanceProcedures();
  if (callConstructor && runner && !runner->bConstruct(instance, context, error)) {
    // The slot does not hold the new instance yet, so its creation counts are given back with
    // flags 0 and no holder, and the slot stays empty.
    CInstance::Release(instance, 0, nullptr, context);
    return false;
  }
  if (!bRegister(instance, holder, error)) {
    CInstance::Release(instance, 0, nullptr, context);
    return false;
  }
  // The slot takes over the creation counts.
  Store(instance, &description->MemberTable());
  return true;
}

bool CObjectSlot::bAssign(const CClassDescription* declared, CMemberTable* sourceTable, CInstance* instance,
                          CExecContext* context, CXError* error, IInstanceHolder* holder) noexcept {
  // A fixed slot is handled before any class check. A null or destroyed instance is the one value
  // it takes, and that destroys the old object instead of just giving a count back.
  if (nFlags() & kSlotFixed) {
    if (!bGone(instance)) {
      if (error) error->SetError(VmModuleInfo(), kErrFixedSlot);
      return false;
    }
    CInstance* old = pInstance();
    Store(nullptr, nullptr);
    CInstance::ReleaseExplicit(old, nFlags() | kReleaseDestroyNow, context);
    return true;
  }
  if (bGone(instance)) return bAssignUnchecked(nullptr, nullptr, context, holder);

  CClassDescription* actual = instance->pDescription();
  CMemberTable* root = actual ? &actual->MemberTable() : nullptr;
  // The node must belong to a tree that contains the declared class. When neither the source table
  // nor the instance's own tree has it, node stays null and the assignment is refused before the
  // slot is touched.
  CMemberTable* node = nullptr;
  if (!declared)
    node = root;
  else {
    if (sourceTable) node = sourceTable->pFindNode(declared);
    if (!node && root) node = root->pFindNode(declared);
  }
  if (!node) {
    if (error) error->SetError(VmModuleInfo(), kErrIncompatibleClasses, ClassName(declared), ClassName(actual));
    return false;
  }
  // The instance already held is registered already.
  if (instance == pInstance()) return bAssignUnchecked(instance, node, context);
  // Registration comes before the store, so a refusal leaves the slot with its old instance and
  // counts.
  if (!bRegister(instance, holder, error)) return false;
  return bAssignUnchecked(instance, node, context, holder);
}

void SetNewObjectSlotsFixed(bool fixed) noexcept { gbNewSlotsFixed.store(fixed, std::memory_order_relaxed); }
bool bNewObjectSlotsFixed() noexcept { return gbNewSlotsFixed.load(std::memory_order_relaxed); }

bool bIsObjectSlotType(const CValueType& type) noexcept {
  // Bit 0x100 is masked out before the comparison, so code 293 (0x125) is treated as 37 (0x25).
  const uint16_t code = type.nCode() & 0xfeff;
  return code == kVtClassInstance || code == kVtClassReference || code == kVtAnyClass;
}

// Unlike nNewSlotFlags, this reports the weak attribute and ignores both the fixed attribute and
// the fixed-slot option.
uint32_t nDeclaredSlotFlags(const CAttributeList* attributes) noexcept {
  uint32_t flags = 0;
  if (bHasAttribute(attributes, kAttrWeak)) flags |= kSlotWeak;
  if (bHasAttribute(attributes, kAttrComposition)) flags |= kSlotComposition;
  if (bHasAttribute(attributes, kAttrAssociation)) flags |= kSlotAssociation;
  return flags;
}

// Overwrites the storage without releasing anything, so an instance still counted there must be
// read out first, as nReleaseSlotInstance does.
void InitObjectSlot(void* storage, uint32_t flags) noexcept {
  std::memset(storage, 0, CObjectSlot::kSize);
  CObjectSlot(storage).SetFlags(flags);
}

namespace {

// Empties the slot, leaving it the flags kept, and releases its instance
// with the flags it had.
int32_t nReleaseSlotInstance(void* storage, uint32_t keptFlags, IInstanceHolder* holder,
                             CExecContext* context) noexcept {
  CObjectSlot slot(storage);
  CInstance* instance = slot.pInstance();
  const uint32_t flags = slot.nFlags();
  InitObjectSlot(storage, keptFlags);
  return CInstance::Release(instance, flags, holder, context);
}

}  // namespace

void ReleaseObjectSlot(void* storage, IInstanceHolder* holder, CExecContext* context) noexcept {
  // Kept flags of 0 also drop weak, composition and association, so the slot needs InitObjectSlot
  // before it is used as such again.
  nReleaseSlotInstance(storage, 0, holder, context);
}

int32_t nEmptyObjectSlot(void* storage, IInstanceHolder* holder, CExecContext* context) noexcept {
  // The flags are read here as an argument, before the callee clears the storage.
  return nReleaseSlotInstance(storage, CObjectSlot(storage).nFlags(), holder, context);
}
