// Class instance pointers as stored values (codes 111 and 4207): a 32-bit
// cell holding an instance with one count, or 0. Variables and array
// elements of these codes start empty, share the source's instance when
// assigned, and give their count back when freed.
#include <cstring>

#include "vm/types/classes/Instance.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

uint8_t* pCell(void* storage) noexcept { return static_cast<uint8_t*>(storage); }

bool bUsable(CInstance* instance) noexcept {
  return CInstance::nCheckValid(instance, 1, nullptr, nullptr) == kInstanceUsable;
}

bool bInitPointer(void* storage, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
  CInstance* none = nullptr;
  std::memcpy(storage, &none, sizeof none);
  return true;
}

void FreePointer(void* storage, const CValueType&, CExecContext* context) noexcept {
  bSetInstanceRef(pCell(storage), nullptr, context);
}

// A usable source instance is shared; a null or destroyed one empties the cell.
bool bCopyPointer(void* dest, const void* source, const CValueType&, const char16_t*, CExecContext* context,
                  CXError*) noexcept {
  CInstance* instance = pCellInstance(static_cast<const uint8_t*>(source));
  return bSetInstanceRef(pCell(dest), bUsable(instance) ? instance : nullptr, context);
}

bool bPointerIsNull(const void* storage, const CValueType&, int32_t* isNull, CExecContext*, CXError*) noexcept {
  *isNull = !bUsable(pCellInstance(static_cast<const uint8_t*>(storage)));
  return true;
}

constexpr SStorageKind kInstancePointerKind{bInitPointer, FreePointer, bCopyPointer, nullptr, bPointerIsNull,
                                            nullptr,      nullptr,     nullptr,      nullptr, nullptr, nullptr};

[[maybe_unused]] const bool gbRegistered = (RegisterStorageKind(kVtNamedType, &kInstancePointerKind),
                                           RegisterStorageKind(kVtNamedTypeVariant, &kInstancePointerKind), true);

}  // namespace
