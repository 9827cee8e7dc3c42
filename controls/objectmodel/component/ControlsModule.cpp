#include "controls/objectmodel/component/ControlsModule.h"

#include "common/component/ObjGate.h"
#include "controls/objectmodel/component/ComponentTables.h"
#include "controls/objectmodel/component/ControlComponent.h"
#include "controls/objectmodel/component/ControlsLink.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/errors/ErrorTable.h"
#include "controls/objectmodel/gate/LanguageProxy.h"

namespace {

constexpr uint32_t kModuleFlags = 1;

void* pQueryControlsObject(uint32_t classId) noexcept {
  constexpr uint32_t kClassGate = 18;
  return classId == kClassGate ? static_cast<IObjGate*>(CLanguageProxy::pCreate()) : nullptr;
}

}  // namespace

// The entry points live with the deliverable (entry/ControlsEntry.cpp); error
// objects need the table, the names and the message lookup.
extern const ModuleInfo gstModuleInfo = {
    kControlsErrorTable.data(), kControlsErrorCount, kControlsComponent, u"kp200obj.dll", kControlsVersion,
    bLookUpControlsMessage, nullptr, nullptr, kModuleFlags, nullptr, nullptr, nControlsInfo};

const ModuleInfo* ControlsModuleInfo() noexcept { return &gstModuleInfo; }

const ComponentDescription& ControlsComponent() noexcept {
  static const ComponentDescription description = {
      &gstModuleInfo, &ControlsMessageTable(), kControlsElementCount, CControlsLink::pCreate, CControlComponent::pCreate,
      pQueryControlsObject, nControlsInfo, nullptr, 0, nullptr, 0, true};
  return description;
}
