// The database context a window's code works with: the one handed over by
// the opener, the parent window's or the application's, used in common
// (the window counts as one of its users) or copied by the database
// engine's manager for a window that asks for a context of its own.
#include "common/component/ComponentManager.h"
#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseManager.h"
#include "common/errors/CXError.h"
#include "controls/lists/source/ContextItemAccess.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/windows/window/Window.h"

namespace {

// A copy of the source's settings, state and open files.
constexpr uint32_t kWholeContextCopy = 31;

IDatabaseContextFace* Face(void* context) noexcept { return static_cast<IDatabaseContextFace*>(context); }

IDatabaseManager* pDatabaseManager(CXError* error) noexcept {
  CApplication* application = pTheApplication();
  IComponentManager* manager = application ? application->pComponentManager() : nullptr;
  if (!manager) return nullptr;
  return static_cast<IDatabaseManager*>(
      manager->pclCreateObject(kClassDatabaseManager, kDatabaseComponent, kDatabaseManagerName, error));
}

}  // namespace

// A window kept out of the application's list answers none; one not given
// a context yet answers its parent's or the application's.
void* CWindow::pGetDefaultDataSource() noexcept {
  if (bNotRegistered) return nullptr;
  return pDatabaseContext ? pDatabaseContext : CField::pGetDefaultDataSource();
}

void CWindow::SetDatabaseContext(void* context) noexcept {
  ReleaseContextUse();
  pDatabaseContext = context;
}

void CWindow::ReleaseContextUse() noexcept {
  if (!bOwnsContextUse) return;
  bOwnsContextUse = 0;
  IDatabaseContextFace* used = Face(pDatabaseContext);
  pDatabaseContext = nullptr;
  if (used) nCallContext(used, kOpRelease, reinterpret_cast<uintptr_t>(pCodeContext));
}

void CWindow::SetupDatabaseContext() noexcept {
  CApplication* application = pTheApplication();
  if (!pDatabaseContext && pParentWindow) pDatabaseContext = pParentWindow->pDatabaseContext;
  if (bIndependentContext) {
    // Without a context of its own the window copies the application's.
    if (!pDatabaseContext) pDatabaseContext = pApplicationDatabaseContext();
    if (pDatabaseContext) CreateIndependentContext();
  } else if (pDatabaseContext) {
    nCallContext(Face(pDatabaseContext), kOpAddRef);
    bOwnsContextUse = 1;
  }
  if (!pDatabaseContext && application) pDatabaseContext = application->pGetDefaultDataSource();
}

void CWindow::CreateIndependentContext() noexcept {
  CXError error;
  IDatabaseManager* manager = pDatabaseManager(&error);
  IDatabaseContextFace* copy = nullptr;
  if (manager) {
    nAddReference();
    copy = manager->pDuplicateContext(Face(pDatabaseContext), kWholeContextCopy, &error);
    manager->Release();
  }
  if (copy) {
    pDatabaseContext = copy;
    bOwnsContextUse = 1;
  } else if (error.bIsError() && !bHasPendingError()) {
    SetPendingErrorCopy(&error);
  }
  if (manager) nReleaseReference();
}
