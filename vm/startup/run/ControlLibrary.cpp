// The control library's application object as the machine holds it: made
// once through the library's gate, told of the machine's main context, the
// launcher's end-of-initialisation callback and the character set, its
// window part taken, and given back with the window part and the gate's use
// at the end of the run.
#include <mutex>

#include "common/component/ApplicationCompanion.h"
#include "common/component/ComponentManager.h"
#include "common/component/LanguageCompanion.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/ProcessLocks.h"

namespace {

constexpr uint32_t kApplicationControlType = 0;

// The companion of a new application object, holding the one reference
// the creation gave; null when the gate makes none.
IApplicationCompanion* pCreateApplication(IObjGate& gate) noexcept {
  ILanguageObject* object = nullptr;
  if (!gate.bCreateObject(kApplicationControlType, &object) || !object) return nullptr;
  // The companion adds a reference of its own: the creation's goes back.
  auto* application = static_cast<IApplicationCompanion*>(gate.pGetObjectCompanion(object));
  if (application) application->nReleaseReference();
  return application;
}

}  // namespace

std::unique_lock<std::recursive_mutex> CVM::MainLockWhileThreaded() noexcept {
  std::unique_lock<std::recursive_mutex> lock(InitLocks().main, std::defer_lock);
  if (bMultiThreadMode()) lock.lock();
  return lock;
}

bool CVM::bInitControlLibrary() noexcept {
  // The start loads the library and may load others while it makes the
  // application object: the lock of project objects comes first, as in
  // every component load.
  const std::unique_lock<std::recursive_mutex> objects = LockProjectObjects();
  const std::unique_lock<std::recursive_mutex> lock = MainLockWhileThreaded();
  if (m_application) return true;
  if (bNoUserInterface()) {
    Error().SetError(VmModuleInfo(), kErrComponentNotAvailable, kControlsComponent);
    return false;
  }
  if (!m_manager) {
    Error().SetError(VmModuleInfo(), kErrNoApplicationObject, u"");
    return false;
  }
  if (!bInitObjGate(m_manager.get(), &Error())) {
    ReleaseObjGateUse();
    return false;
  }
  m_application = pCreateApplication(*BoundObjGate());
  if (!m_application) {
    Error().SetError(VmModuleInfo(), kErrNoApplicationObject, m_manager->NameOf(kControlsComponent).c_str());
    ReleaseObjGateUse();
    return false;
  }
  SRunRoad& run = Run();
  m_application->SetVmInterface(pMainExecContext());
  if (run.endOfInit) m_application->SetInitialisationNotice(run.endOfInit, run.endOfInitUser);
  TakeApplicationWindowPart();
  if (run.project && run.project->pDescription()) m_application->LoadProjectFeatureSet();
  if (m_application->nSetCharset(nCharacterSet, &Error()) != -1) return true;
  // A half-prepared application object would answer the next call as ready.
  ReleaseControlLibrary();
  return false;
}

IApplicationCompanion* CVM::pReferencedApplication() noexcept {
  if (m_application) m_application->nAddReference();
  return m_application;
}

IApplicationCompanion* CVM::pTryTakeApplication() noexcept {
  const std::unique_lock<std::recursive_mutex> lock(InitLocks().main, std::try_to_lock);
  return lock.owns_lock() ? pReferencedApplication() : nullptr;
}

IApplicationCompanion* CVM::pTakeApplication() noexcept {
  const std::unique_lock<std::recursive_mutex> lock = MainLockWhileThreaded();
  return pReferencedApplication();
}

void CVM::CloseApplicationWindows() noexcept {
  IApplicationCompanion* application = pTryTakeApplication();
  if (!application) return;
  application->CloseAllWindows();
  application->nReleaseReference();
}

void CVM::TakeApplicationWindowPart() noexcept {
  ILanguageCompanion* part = m_application->pCallHook(0, 0);
  if (m_applicationWindowPart) m_applicationWindowPart->nReleaseReference();
  m_applicationWindowPart = part;
}

void CVM::ReleaseControlLibrary() noexcept {
  const std::unique_lock<std::recursive_mutex> objects = LockProjectObjects();
  const std::unique_lock<std::recursive_mutex> lock = MainLockWhileThreaded();
  if (!m_application) return;
  if (m_applicationWindowPart) m_applicationWindowPart->nReleaseReference();
  m_applicationWindowPart = nullptr;
  m_application->SetDefaultDataSource(nullptr);
  m_application->SetVmInterface(nullptr);
  m_application->nReleaseReference();
  m_application = nullptr;
  ReleaseObjGateUse();
}
