#include "vm/startup/components/ProjectDatabaseContext.h"

#include <mutex>
#include <string>
#include <vector>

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

// The machine's side of the engine's context. The data-file loops walk a
// file in the engine's record order; the browses with bounds, conditions or
// searched values are not the engine's to answer yet and fail with the
// engine named.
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
    m_fileNames.clear();
  }

  IDatabaseContextFace* pEngineContext() noexcept override { return pFace(nullptr); }

  // The number of a file is its place in the list of the names the loops
  // asked for; the engine tells whether it knows the name.
  bool bFindFileNumber(const char16_t* pszFile, int32_t* pnNumber, CExecContext*, CXError* pError) noexcept override {
    IDatabaseContextFace* face = pFace(pError);
    if (!face || !pszFile) return bRefuse(pError);
    uint32_t exists = 0;
    if (!nCallContext(face, kOpFileExists, Word(pszFile), Word(&exists))) return bTakeContextError(face, pError);
    std::lock_guard<std::mutex> lock(m_lock);
    try {
      const std::u16string name(pszFile);
      size_t number = 0;
      while (number < m_fileNames.size() && m_fileNames[number] != name) ++number;
      if (number == m_fileNames.size()) m_fileNames.push_back(name);
      *pnNumber = int32_t(number);
    } catch (...) {
      return false;
    }
    return true;
  }
  bool bPrepareBrowse(const char16_t*, const char16_t*, const CTypedValue*, const CTypedValue*,
                      const SBrowseCondition*, char16_t** ppszText, CExecContext*, CXError* pError) noexcept override {
    if (ppszText) *ppszText = nullptr;
    return bRefuse(pError);
  }
  void ReleaseText(char16_t*) noexcept override {}
  // Direction 1 walks from the first record on, 0 from the last back; the
  // browse result keeps the file's number for the next steps.
  int nBrowseFirst(uint32_t nDirection, uint32_t* pnResult, const char16_t* pszFile, const char16_t* pszKey,
                   CExecContext* pContext, CXError* pError) noexcept override {
    int32_t number = 0;
    if (!bFindFileNumber(pszFile, &number, pContext, pError)) return kBrowseFailed;
    if (pnResult) *pnResult = uint32_t(number);
    return nStep(nDirection ? kOpReadFirst : kOpReadLast, pszFile, pszKey, pError);
  }
  int nBrowseFirstWithValue(uint32_t, uint32_t, uint32_t*, const char16_t*, const char16_t*, const CTypedValue*,
                            CExecContext*, CXError* pError) noexcept override {
    bRefuse(pError);
    return kBrowseFailed;
  }
  int nBrowseNext(uint32_t nDirection, uint32_t* pnResult, CExecContext*, CXError* pError) noexcept override {
    std::u16string file;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (!pnResult || *pnResult >= m_fileNames.size()) return kBrowseFailed;
      try {
        file = m_fileNames[*pnResult];
      } catch (...) {
        return kBrowseFailed;
      }
    }
    return nStep(nDirection ? kOpReadNext : kOpReadPrevious, file.c_str(), nullptr, pError);
  }
  bool bEndExplicitBrowse(const char16_t*, const char16_t*, CExecContext*, CXError*) noexcept override { return true; }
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
  template <class T>
  static uintptr_t Word(T* p) noexcept {
    return reinterpret_cast<uintptr_t>(p);
  }
  // One read of the walk: found, no record, or failed with the engine's error.
  int nStep(uint32_t position, const char16_t* pszFile, const char16_t* pszKey, CXError* pError) noexcept {
    IDatabaseContextFace* face = pFace(pError);
    if (!face) return kBrowseFailed;
    constexpr uintptr_t kOmittedOptions = 0x80;
    if (nCallContext(face, position, Word(pszFile), Word(pszKey ? pszKey : u""), kOmittedOptions)) return kBrowseFound;
    const auto* last = reinterpret_cast<const CXError*>(nCallContext(face, kOpGetLastError));
    if (!last || last->nLevel == kErrorLevelNone) return kBrowseNoRecord;
    bTakeContextError(face, pError);
    return kBrowseFailed;
  }

  std::mutex m_lock;
  IDatabaseContextFace* m_face = nullptr;
  std::vector<std::u16string> m_fileNames;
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
