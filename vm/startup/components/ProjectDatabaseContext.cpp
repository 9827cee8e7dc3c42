#include "vm/startup/components/ProjectDatabaseContext.h"

#include <iterator>
#include <list>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseManager.h"
#include "common/component/LanguageCompanion.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "common/strings/StringCodePages.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

namespace {

constexpr uint32_t kClassDatabaseContext = 72;
constexpr uint32_t kOmittedOptions = 0x80;
constexpr uint32_t kConditionCodePage = 1252;
constexpr size_t kKeyNameRoom = 256;

// The text of a browse's condition, wide or 8-bit; empty for none.
bool bConditionText(const SBrowseCondition* pCondition, std::u16string* pOut) noexcept {
  const CRefString* text = pCondition ? pCondition->pText : nullptr;
  if (!text || text->bIsNull()) return true;
  if (pCondition->nCode != kTypeAnsiString) {
    try {
      pOut->assign(text->pszGet(), text->nWideLength());
    } catch (...) {
      return false;
    }
    return true;
  }
  return bWideFromCodePage(kConditionCodePage, text->pszGetA(), text->nByteLength(), pOut);
}

// The machine's side of the engine's context. The data-file loops walk a
// file with the engine's browse iterators, along their key or in record
// order, or from the records of an exact value. A browse with bounds or a
// condition walks the file through a filter of the engine's, which the
// loop's end takes off again; a generic value is not the engine's to
// answer yet and fails with the engine named.
class CEngineDatabaseContext final : public IDatabaseContext, public IComponentUnloadNotice {
 public:
  CEngineDatabaseContext() noexcept = default;
  // Over a context the engine made for one window, with a use of it that
  // the last release gives back.
  explicit CEngineDatabaseContext(IDatabaseContextFace* given) noexcept : m_face(given), m_owned(true) {
    nCallContext(m_face, kOpAddRef);
  }
  void Release() noexcept override {
    if (!m_owned) return;
    for (SWalk& walk : m_walks) FreeIterator(walk.iterator);
    nCallContext(m_face, kOpRelease, 0);
    delete this;
  }
  // The face, when it has been made; none is made.
  IDatabaseContextFace* pKnownFace() noexcept {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_face;
  }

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
    for (SWalk& walk : m_walks) FreeIterator(walk.iterator);
    m_walks.clear();
    m_pendingFilter.clear();
    if (m_face) nCallContext(m_face, kOpRelease, 0);
    m_face = nullptr;
    m_fileNames.clear();
  }

  IDatabaseContextFace* pEngineContext() noexcept override { return pFace(nullptr); }
  void DatabaseErrorTaken(int32_t nCode) noexcept override {
    if (IDatabaseContextFace* face = pKnownFace()) nCallContext(face, kOpMarkErrorsTested, uintptr_t(nCode));
  }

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
  // The filter of the walk replaces the file's; the walk goes on the key
  // named, else on the one the engine answers (in *ppszText).
  bool bPrepareBrowse(const char16_t* pszFile, const char16_t* pszKey, const CTypedValue* pFirst,
                      const CTypedValue* pSecond, const SBrowseCondition* pCondition, char16_t** ppszText,
                      CExecContext*, CXError* pError) noexcept override {
    if (ppszText) *ppszText = nullptr;
    IDatabaseContextFace* face = pBrowseFace(pError);
    std::u16string condition;
    if (!face) return false;
    if (!pszFile || !face->pBrowseOperations->bFilterWalk || !bConditionText(pCondition, &condition))
      return bRefuse(pError);
    char16_t walked[kKeyNameRoom];
    if (!face->pBrowseOperations->bFilterWalk(face, pszFile, pszKey ? pszKey : u"", pFirst, pSecond,
                                              condition.c_str(), walked, kKeyNameRoom))
      return bTakeEngineError(face, pError);
    if (!bKeepPendingFilter(pszFile) || (ppszText && !(*ppszText = pCopy(walked)))) {
      RemoveFilter(face, pszFile);
      return bRefuse(pError);
    }
    return true;
  }
  void ReleaseText(char16_t* pszText) noexcept override { delete[] pszText; }
  // Direction 1 walks from the first record on, 0 from the last back, with
  // an iterator of the engine's; the browse result names the loop's walk.
  int nBrowseFirst(uint32_t nDirection, uint32_t* pnResult, const char16_t* pszFile, const char16_t* pszKey,
                   CExecContext*, CXError* pError) noexcept override {
    SWalk* walk = pNewWalk(pszFile, pnResult);
    IDatabaseContextFace* face = pBrowseFace(pError);
    if (!walk || !face) return kBrowseFailed;
    const bool found = face->pBrowseOperations->bStart(face, &walk->iterator, pszFile, pszKey ? pszKey : u"",
                                                       nDirection == 0, kOmittedOptions);
    return nAnswer(face, found, pError);
  }
  // The first record equal to the value (the exact form only).
  int nBrowseFirstWithValue(uint32_t nDirection, uint32_t nOption, uint32_t* pnResult, const char16_t* pszFile,
                            const char16_t* pszKey, const CTypedValue* pValue, CExecContext*,
                            CXError* pError) noexcept override {
    SWalk* walk = pNewWalk(pszFile, pnResult);
    IDatabaseContextFace* face = pBrowseFace(pError);
    if (!walk || !face) return kBrowseFailed;
    if (nOption != 0) {
      bRefuse(pError);
      return kBrowseFailed;
    }
    const bool found = face->pBrowseOperations->bStartAtValue(face, &walk->iterator, pszFile, pszKey ? pszKey : u"",
                                                              pValue, nDirection != 0, kOmittedOptions);
    return nAnswer(face, found, pError);
  }
  int nBrowseNext(uint32_t nDirection, uint32_t* pnResult, CExecContext*, CXError* pError) noexcept override {
    IDatabaseContextFace* face = pBrowseFace(pError);
    BrowseIterator** iterator = pnResult ? ppIterator(*pnResult) : nullptr;
    if (!face || !iterator) return kBrowseFailed;
    const bool found = face->pBrowseOperations->bStep(face, iterator, nDirection == 0, kOmittedOptions);
    return nAnswer(face, found, pError);
  }
  bool bEndExplicitBrowse(const char16_t*, const char16_t*, CExecContext*, CXError*) noexcept override { return true; }
  // A loop left early keeps its iterator until its end frees it.
  void AbandonBrowse(int32_t) noexcept override {}
  // Every loop end: the walk of the file last started goes, with its
  // iterator when the loop left before the end of the file, and its
  // file's filter when it walked through one (or when a prepared walk
  // never started).
  bool bEndBrowse(int32_t nFileNumber, CExecContext*, CXError*) noexcept override {
    std::u16string pending, walked;
    IDatabaseContextFace* face = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      face = m_face;
      pending.swap(m_pendingFilter);
      for (auto walk = m_walks.rbegin(); walk != m_walks.rend(); ++walk) {
        if (walk->file != nFileNumber) continue;
        FreeIterator(walk->iterator);
        walked.swap(walk->filtered);
        m_walks.erase(std::next(walk).base());
        break;
      }
    }
    for (const std::u16string* filtered : {&pending, &walked})
      if (!filtered->empty() && face) RemoveFilter(face, filtered->c_str());
    return true;
  }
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
  // One walk of a loop: its number, its file's, the engine's iterator and
  // the name of the file it filtered (empty: none).
  struct SWalk {
    uint32_t number;
    int32_t file;
    BrowseIterator* iterator = nullptr;
    std::u16string filtered;
  };

  // An engine's error (a condition it cannot read) stands as it is.
  static bool bTakeEngineError(IDatabaseContextFace* face, CXError* pError) noexcept {
    bTakeContextError(face, pError);
    return pError && pError->bIsError() ? false : bRefuse(pError);
  }
  static void RemoveFilter(IDatabaseContextFace* face, const char16_t* pszFile) noexcept {
    if (face->pBrowseOperations && face->pBrowseOperations->bRemoveFilter)
      face->pBrowseOperations->bRemoveFilter(face, pszFile);
  }
  static char16_t* pCopy(const char16_t* psz) noexcept {
    const size_t n = std::char_traits<char16_t>::length(psz) + 1;
    auto* copy = new (std::nothrow) char16_t[n];
    if (copy) std::char_traits<char16_t>::copy(copy, psz, n);
    return copy;
  }
  // The filtered file waits for the walk that the loop starts next.
  bool bKeepPendingFilter(const char16_t* pszFile) noexcept {
    std::lock_guard<std::mutex> lock(m_lock);
    try {
      m_pendingFilter = pszFile;
    } catch (...) {
      return false;
    }
    return true;
  }

  // The walk of a starting loop, recorded before anything can fail so that
  // the loop's end always finds its own; null when there is no room.
  // The file's number is the one the loop's start found for it (-1: none).
  SWalk* pNewWalk(const char16_t* pszFile, uint32_t* pnResult) noexcept {
    std::lock_guard<std::mutex> lock(m_lock);
    int32_t number = -1;
    for (size_t n = 0; pszFile && n < m_fileNames.size(); ++n)
      if (m_fileNames[n] == pszFile) number = int32_t(n);
    try {
      m_walks.push_back({++m_lastWalk, number, nullptr, {}});
    } catch (...) {
      return nullptr;
    }
    m_walks.back().filtered.swap(m_pendingFilter);
    if (pnResult) *pnResult = m_lastWalk;
    return &m_walks.back();
  }
  BrowseIterator** ppIterator(uint32_t number) noexcept {
    std::lock_guard<std::mutex> lock(m_lock);
    for (SWalk& walk : m_walks)
      if (walk.number == number) return &walk.iterator;
    return nullptr;
  }
  void FreeIterator(BrowseIterator*& iterator) noexcept {
    if (iterator && m_face && m_face->pBrowseOperations) m_face->pBrowseOperations->Free(m_face, &iterator);
    iterator = nullptr;
  }
  IDatabaseContextFace* pBrowseFace(CXError* pError) noexcept {
    IDatabaseContextFace* face = pFace(pError);
    if (face && face->pBrowseOperations) return face;
    if (face) bRefuse(pError);
    return nullptr;
  }
  // Found, no record, or failed with the engine's error.
  static int nAnswer(IDatabaseContextFace* face, bool found, CXError* pError) noexcept {
    if (found) return kBrowseFound;
    const auto* last = reinterpret_cast<const CXError*>(nCallContext(face, kOpGetLastError));
    if (!last || last->nLevel == kErrorLevelNone) return kBrowseNoRecord;
    bTakeContextError(face, pError);
    return kBrowseFailed;
  }

  std::mutex m_lock;
  IDatabaseContextFace* m_face = nullptr;
  std::list<SWalk> m_walks;  // a walk stays where it is while others come and go
  uint32_t m_lastWalk = 0;
  std::vector<std::u16string> m_fileNames;
  std::u16string m_pendingFilter;  // filtered by a prepared browse whose walk has not started
  bool m_noticeAdded = false;
  bool m_owned = false;
};

CEngineDatabaseContext& ProjectContext() noexcept {
  static CEngineDatabaseContext context;
  return context;
}

// The code of a window that works on a context of its own (a copy the
// engine made for it) works through that context, which its execution
// context holds until the window is detached; null for the others.
IDatabaseContext* pWindowContext(CExecContext* pContext, CEngineDatabaseContext& project) noexcept {
  auto* window = static_cast<ILanguageCompanion*>(pContext ? pContext->m_pWindow : nullptr);
  auto* face = static_cast<IDatabaseContextFace*>(window ? window->pDatabaseContext() : nullptr);
  if (!face || face == project.pKnownFace()) return nullptr;
  IDatabaseContext*& held = pContext->m_pWindowDatabase;
  if (held && held->pEngineContext() == face) return held;
  auto* made = new (std::nothrow) CEngineDatabaseContext(face);
  if (!made) return nullptr;
  if (pContext->m_pDatabaseContext == held) pContext->m_pDatabaseContext = made;
  if (held) held->Release();
  held = made;
  return made;
}

// A context that cannot be made is told by the caller's own error (1023).
IDatabaseContext* pProvide(CExecContext* pContext, CXError*) noexcept {
  CEngineDatabaseContext& context = ProjectContext();
  if (IDatabaseContext* own = pWindowContext(pContext, context)) return own;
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
