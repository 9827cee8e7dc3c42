/*
 * Keeps one archive manager for the process and shares it among the library objects, which take a
 * reference in OnInit and give it back in Destroy. The manager pointer lives in one static state
 * with a mutex, and OnInit, Destroy, the query by class id and the memory report lock that mutex
 * before they touch it. For the reader and the service factory the query makes a new object
 * instead.
 */
#include "archives/component/ArchiveLibrary.h"

#include <mutex>
#include <new>

#include "archives/component/ArchiveServices.h"
#include "archives/language/ArchiveTypeObjects.h"
#include "archives/manager/ArchiveManager.h"
#include "archives/objects/ArchiveBase.h"
#include "common/component/MemoryReportFace.h"

namespace archives {

namespace {

constexpr uint32_t kClassManager = 1;
constexpr uint32_t kClassReader = 2;
constexpr uint32_t kClassServiceFactory = 3;
constexpr uint32_t kReportKindArchive = 20;

struct ManagerState {
  std::mutex lock;
  CArchiveManager* manager = nullptr;
  int32_t users = 0;
};

// Built on the first call, which C++ makes thread-safe, so the mutex exists before a caller can
// lock it.
ManagerState& State() noexcept {
  static ManagerState state;
  return state;
}

class CArchiveLink final : public CComponentLink {
 public:
  // The machine's memory report takes a line (object, kind, size, name)
  // through its operation 3: one per archive open by name, then one per
  // zipArchive variable that holds an archive (named by the archive's
  // path).
  bool bSaveState(uintptr_t report, uintptr_t) noexcept override {
    if (!report) return true;
    auto* lines = reinterpret_cast<IMemoryReport*>(report);
    {
      ManagerState& state = State();
      // Held for the whole walk so that no Destroy can release the manager meanwhile; the inner
      // block frees it before the archive variables are visited.
      std::lock_guard<std::mutex> hold(state.lock);
      if (state.manager)
        state.manager->Report([&](const CStringKeyMap::Entry& entry) {
          lines->RecordBlockAgain(reinterpret_cast<uintptr_t>(entry.value), kReportKindArchive,
                                  entry.value->nDirectorySizeEstimate(), entry.key.c_str());
        });
    }
    try {
      VisitArchiveObjects([&](const CArchiveObject& object, const CArchiveBase& archive) {
        lines->RecordBlockAgain(reinterpret_cast<uintptr_t>(static_cast<const IArchiveLanguageObject*>(&object)),
                                kReportKindArchive, archive.nDirectorySizeEstimate(), archive.Path().c_str());
      });
    } catch (...) {
      // The lines given so far stay in the report.
    }
    return true;
  }
};

}  // namespace

CComponentLink* pCreateArchiveLink() noexcept { return new (std::nothrow) CArchiveLink; }

CComponentBase* CArchiveLibrary::pCreate() noexcept {
  auto* object = new (std::nothrow) CArchiveLibrary;
  // A library that gets no error object is deleted through Destroy(1), and the caller sees null
  // just as when memory runs out.
  if (object && !object->TakeErrorObject()) {
    object->Destroy(1);
    return nullptr;
  }
  return object;
}

bool CArchiveLibrary::OnInit(uintptr_t, uintptr_t) noexcept {
  ManagerState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  // A repeated OnInit takes no second reference, so the single Release in Destroy stays balanced.
  if (m_holdsManager) return true;
  if (!state.manager) state.manager = new (std::nothrow) CArchiveManager;
  if (!state.manager) return false;
  state.manager->AddRef();
  ++state.users;
  m_holdsManager = true;
  return true;
}

void CArchiveLibrary::Destroy(uint32_t flags) noexcept {
  if (m_holdsManager) {
    ManagerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    --state.users;
    m_holdsManager = false;
    // Cleared when the count reaches 0, so that a later OnInit makes a new manager instead of
    // using a dead pointer.
    if (state.manager && state.manager->Release() == 0) state.manager = nullptr;
  }
  ReleaseErrorObject(flags);
  if (flags & 1) delete this;
}

void* pQueryArchiveObject(uint32_t classId) noexcept {
  switch (classId) {
    case kClassManager: {
      ManagerState& state = State();
      std::lock_guard<std::mutex> hold(state.lock);
      // Taken under the lock, so no Destroy can drop the manager between the test and the new
      // reference.
      if (state.manager) state.manager->AddRef();
      return state.manager;
    }
    case kClassReader:
      return pCreateArchiveReader();
    case kClassServiceFactory:
      return pCreateArchiveServiceFactory();
    default:
      return nullptr;
  }
}

}  // namespace archives
