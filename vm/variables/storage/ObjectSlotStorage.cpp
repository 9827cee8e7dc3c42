// Object slots as stored values: the storage services of the codes 37
// (class instance) and 4133 (class reference), both checked against their
// class, and 16421 (slot that takes any class), so variables and array
// elements of those codes are set up, copied and released like any other
// value.
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

// The class a slot of code 37 or 4133 is declared with; null takes any class.
const CClassDescription* pDeclaredClass(const CValueType& type) noexcept {
  if ((type.nCode() & 0xfeff) == kVtAnyClass) return nullptr;
  // Value types of object slots hold the class description they name.
  return static_cast<const CClassDescription*>(static_cast<CMemberScope*>(type.pDescription()));
}

bool bInitSlot(void* storage, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
  InitObjectSlot(storage, 0);
  return true;
}

void FreeSlot(void* storage, const CValueType&, CExecContext* context) noexcept {
  ReleaseObjectSlot(storage, nullptr, context);
}

// The destination keeps its own flags; a declared class is checked.
bool bCopySlot(void* dest, const void* source, const CValueType& type, const char16_t*, CExecContext* context,
               CXError* error) noexcept {
  const CObjectSlot from(const_cast<void*>(source));
  CObjectSlot to(dest);
  if (!pDeclaredClass(type)) return to.bAssignUnchecked(from.pInstance(), from.pNode(), context);
  return to.bAssign(pDeclaredClass(type), from.pNode(), from.pInstance(), context, error);
}

bool bSlotIsNull(const void* storage, const CValueType&, int32_t* isNull, CExecContext*, CXError*) noexcept {
  *isNull = CObjectSlot(const_cast<void*>(storage)).pInstance() == nullptr;
  return true;
}

constexpr SStorageKind kObjectSlotKind{bInitSlot, FreeSlot, bCopySlot, nullptr, bSlotIsNull,
                                       nullptr,   nullptr,  nullptr,   nullptr, nullptr, nullptr};

// Instance and structure members of these codes are set up and released by
// the instance members themselves, never through these services.
[[maybe_unused]] const bool gbRegistered = (RegisterStorageKind(kVtClassInstance, &kObjectSlotKind),
                                           RegisterStorageKind(kVtClassReference, &kObjectSlotKind),
                                           RegisterStorageKind(kVtAnyClass, &kObjectSlotKind), true);

}  // namespace
