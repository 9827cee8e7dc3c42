/*
 * Creates the library's link object and applies the run's settings to the engine manager when the
 * link is initialised.
 */
#include "database/component/DatabaseLink.h"

#include <new>

#include "common/component/ComponentGlue.h"
#include "database/component/EngineManager.h"
#include "database/localfile/PageCache.h"
#include "database/localfile/PhysicalFile.h"

CComponentLink* CDatabaseLink::pCreate() noexcept { return new (std::nothrow) CDatabaseLink; }

bool CDatabaseLink::Init() noexcept {
  CEngineManager* manager = pEngineManager();
  // Without a manager there is nothing to set, and the initialisation still counts as successful.
  return !manager || LinkInit(*manager, component::Settings()[kSettingRunCode]);
}

bool LinkInit(CEngineManager& manager, uintptr_t runCode) noexcept {
  const bool withoutInterface = runCode == kRunWithoutInterface;
  manager.SetDefaultAccessMode(withoutInterface ? kLockModeWithoutInterface : kLockModeWithInterface);
  manager.SetRunWithoutInterface(withoutInterface);
  if (withoutInterface) {
    // Every key page is read from its file at each use and written back
    // when handed back.
    manager.PageCache().SetBudget(0);
    // The rebuild follows the new budget, so that it works with 0 and not with the former size.
    manager.PageCache().Rebuild();
  }
  return true;
}

bool LinkSaveState(uintptr_t, uintptr_t) noexcept { return true; }

void LinkNotice(uintptr_t, uintptr_t) noexcept {}
