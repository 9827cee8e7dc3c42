#include "vm/startup/components/ProjectDatabaseContext.h"

#include <mutex>

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseManager.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

namespace {

constexpr uint32_t kClassDatabaseContext = 72;

// The machine's side of the engine's context: the walks of data-file loops
// are not the engine's to answer yet, so they fail with the engine named.
class CEngineDatabaseContext final : public IDatabaseContext, public IComponentUnloadNotice {
 public:
  IDatabaseContextFace* pFace(CXError* pError) noexcept {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_face) return m_face;
    CVM* vm = CVM::pGet();
    CComponentManager* manager = vm ? vm->pManager() : nullptr;
    if (!manager) return nullptr;
    CXError local;
    m_face = static_cast<IDatabaseContextFace*>(
        manager->pclCreateObject(kClassDatabaseContext, kDatabaseComponent, u"", pError ? pError : &local));
    if (m_face && !m_noticeAdded) {
      CComponentManager::AddUnloadNotice(*this);
      m_noticeAdded = true;
    }
    return m_face;
  }

  void ComponentsUnloading() noexcept override {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_face) nCallContext(m_face, kOpRelease, 0);
    m_face = nullptr;
  }

  IDatabaseContextFace* pEngineContext() noexcept override { return pFace(nullptr); }

  bool bFindFileNumber(const char16_t*, int32_t*, CExecContext*, CXError* pError) noexcept override {
    return bRefuse(pError);
  }
  bool bPrepareBrowse(const char16_t*, const char16_t*, const CTypedValue*, const CTypedValue*,
                      const SBrowseCondition*, char16_t** ppszText, CExecContext*, CXError* pError) noexcept override {
    if (ppszText) *ppszText = nullptr;
    return bRefuse(pError);
  }
  void ReleaseText(char16_t*) noexcept override {}
  int nBrowseFirst(uint32_t, uint32_t*, const char16_t*, const char16_t*, CExecContext*, CXError* pError) noexcept override {
    bRefuse(pError);
    return kBrowseFailed;
  }
  int nBrowseFirstWithValue(uint32_t, uint32_t, uint32_t*, const char16_t*, const char16_t*, const CTypedValue*,
                            CExecContext*, CXError* pError) noexcept override {
    bRefuse(pError);
    return kBrowseFailed;
  }
  int nBrowseNext(uint32_t, uint32_t*, CExecContext*, CXError* pError) noexcept override {
    bRefuse(pError);
    return kBrowseFailed;
  }
  bool bEndExplicitBrowse(const char16_t*, const char16_t*, CExecContext*, CXError* pError) noexcept override {
    return bRefuse(pError);
  }
  void AbandonBrowse(int32_t) noexcept override {}
  bool bEndBrowse(int32_t, CExecContext*, CXError*) noexcept override { return true; }
  bool bBuildKeyValue(const char16_t*, const char16_t*, const CTypedValue&, CTypedValue*, CXError* pError) noexcept override {
    return bRefuse(pError);
  }

 private:
  static bool bRefuse(CXError* pError) noexcept {
    if (pError) pError->SetError(VmModuleInfo(), kErrComponentNotAvailable, kDatabaseComponent);
    return false;
  }

  std::mutex m_lock;
  IDatabaseContextFace* m_face = nullptr;
  bool m_noticeAdded = false;
};

CEngineDatabaseContext& ProjectContext() noexcept {
  static CEngineDatabaseContext context;
  return context;
}

// A context that cannot be made is told by the caller's own error (1023).
IDatabaseContext* pProvide(CExecContext*, CXError*) noexcept {
  CEngineDatabaseContext& context = ProjectContext();
  return context.pFace(nullptr) ? &context : nullptr;
}

}  // namespace

void InstallProjectDatabaseContext() noexcept { SetDatabaseContextProvider(pProvide); }

IDatabaseContextFace* pProjectDatabaseContext(CXError* pError) noexcept { return ProjectContext().pFace(pError); }

bool bLinkHostDatabaseContext(IDatabaseContextFace* pContext, CXError* pError) noexcept {
  CVM* vm = CVM::pGet();
  CComponentManager* manager = vm ? vm->pManager() : nullptr;
  void* link = manager ? manager->pclGetLibrary(kDatabaseComponent, false, 0, pError) : nullptr;
  if (!link || !pContext) return false;
  nCallContext(pContext, kOpSetVMLink, reinterpret_cast<uintptr_t>(link));
  return true;
}
