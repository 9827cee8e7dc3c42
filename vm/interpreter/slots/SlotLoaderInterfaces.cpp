#include "vm/interpreter/slots/SlotLoaderInterfaces.h"

#include "common/bytebuffer/LittleEndian.h"
#include "common/errors/KVUnknown.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/AutomationHandles.h"

namespace {

constexpr uint16_t kCodeInterface = 32;
constexpr uint16_t kCodeDeferredText = 58;
constexpr uint16_t kCodeComponentInterface = 70;
constexpr uint16_t kCodeAutomation = 72;
// The kind of the objects that automation loads give the bridge's handles of.
constexpr uint32_t kAutomationObjectKind = 1;

template <class T>
T* pSlotObject(const CStackEntry& entry) noexcept {
  return static_cast<T*>(entry.pPointer());
}

// Interfaces counted through their first two operations.
void ReleaseInterface(CStackEntry* pEntry, CExecContext*) noexcept {
  if (auto* pObject = pSlotObject<IValueInterface>(*pEntry)) pObject->Release();
  pEntry->Put<void*>(nullptr);
}
void AddRefInterface(CStackEntry* pEntry) noexcept {
  if (auto* pObject = pSlotObject<IValueInterface>(*pEntry)) pObject->AddRef();
}

// Descriptions of value types.
void ReleaseDescription(CStackEntry* pEntry, CExecContext*) noexcept {
  if (auto* pObject = pSlotObject<CKVUnknown>(*pEntry)) pObject->Release();
  pEntry->Put<void*>(nullptr);
}
void AddRefDescription(CStackEntry* pEntry) noexcept {
  if (auto* pObject = pSlotObject<CKVUnknown>(*pEntry)) pObject->AddRef();
}

// Automation objects: a handle of the automation bridge when it is loaded,
// else the object pointer itself (neither duplicated nor released).
void ReleaseAutomation(CStackEntry* pEntry, CExecContext*) noexcept {
  IAutomationHandles* pBridge = pAutomationHandles();
  if (void* pHandle = pEntry->pPointer(); pHandle && pBridge) pBridge->ReleaseHandle(pHandle);
  pEntry->Put<void*>(nullptr);
}
void DuplicateAutomation(CStackEntry* pEntry) noexcept {
  IAutomationHandles* pBridge = pAutomationHandles();
  if (void* pHandle = pEntry->pPointer(); pHandle && pBridge) pEntry->Put(pBridge->pDuplicate(pHandle));
}

const SStackObjectKind kInterfaceSlot = {ReleaseInterface, AddRefInterface, nullptr};
const SStackObjectKind kDescriptionSlot = {ReleaseDescription, AddRefDescription, nullptr};
const SStackObjectKind kAutomationSlot = {ReleaseAutomation, DuplicateAutomation, nullptr};

[[maybe_unused]] const bool gbRegistered = (RegisterStackObjectKind(kCodeInterface, &kInterfaceSlot),
                                            RegisterStackObjectKind(kCodeComponentInterface, &kInterfaceSlot),
                                            RegisterStackObjectKind(53, &kDescriptionSlot),
                                            RegisterStackObjectKind(54, &kDescriptionSlot),
                                            RegisterStackObjectKind(55, &kDescriptionSlot),
                                            RegisterStackObjectKind(kCodeAutomation, &kAutomationSlot), true);

// The object in a slot of the code, with the slot's own reference.
void SetCountedObject(CStackEntry* pSlot, uint16_t nCode, void* pObject) noexcept {
  pSlot->SetRaw(nCode, &pObject, sizeof pObject, 1);
  pStackObjectKind(nCode)->AddRef(pSlot);
}

// The text of the object, filled first when it has none yet; the object
// counts one more use.
void LoadDeferredText(CStackEntry* pSlot, CDeferredText* pObject) noexcept {
  if (pObject->m_nLength < 1) pObject->FillText();
  if (pObject->m_nUseState < 1) pObject->m_nUseState = 1;
  pSlot->SetString(pObject->m_text, 16);
}

}  // namespace

bool bLoadInterfaceValue(CStackEntry* pSlot, const uint8_t* p, uint8_t nCode) noexcept {
  switch (nCode) {
    case kCodeInterface: SetCountedObject(pSlot, nCode, LoadValue<void*>(p)); return true;
    // The address is the object itself.
    case kCodeComponentInterface: case 53: case 54: case 55:
      SetCountedObject(pSlot, nCode, const_cast<uint8_t*>(p));
      return true;
    case kCodeAutomation: SetAutomationHandle(pSlot, LoadValue<void*>(p), kAutomationObjectKind); return true;
    case kCodeDeferredText:
      if (!p) return false;
      LoadDeferredText(pSlot, reinterpret_cast<CDeferredText*>(const_cast<uint8_t*>(p)));
      return true;
    default: return false;
  }
}
