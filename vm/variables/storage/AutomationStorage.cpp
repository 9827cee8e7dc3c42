// Automation and managed objects as stored values (codes 72 and 4168): a
// 32-bit handle of the handle service, or 0. The storage owns its handle: a
// copy takes a duplicate of the source's, freeing gives it back. Without a
// service the handle is neither duplicated nor released.
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

void* pDuplicated(void* handle) noexcept {
  IAutomationHandles* bridge = pAutomationHandles();
  return handle && bridge ? bridge->pDuplicate(handle) : handle;
}

bool bInitHandle(void* storage, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
  StoreStorage<void*>(storage, nullptr);
  return true;
}

void FreeHandle(void* storage, const CValueType&, CExecContext*) noexcept {
  void* handle = LoadStorage<void*>(storage);
  StoreStorage<void*>(storage, nullptr);
  IAutomationHandles* bridge = pAutomationHandles();
  if (handle && bridge) bridge->ReleaseHandle(handle);
}

// The duplicate is taken before the old handle goes, so that storing a
// value over itself keeps it.
bool bCopyHandle(void* dest, const void* source, const CValueType& type, const char16_t*, CExecContext* context,
                 CXError*) noexcept {
  void* copy = pDuplicated(LoadStorage<void*>(source));
  FreeHandle(dest, type, context);
  StoreStorage(dest, copy);
  return true;
}

constexpr SStorageKind kAutomationKind{bInitHandle, FreeHandle, bCopyHandle, nullptr, nullptr,
                                       nullptr,     nullptr,    nullptr,     nullptr, nullptr, nullptr};

[[maybe_unused]] const bool gbRegistered = (RegisterStorageKind(kVtAutomation, &kAutomationKind),
                                           RegisterStorageKind(kVtAutomationVariant, &kAutomationKind), true);

}  // namespace
