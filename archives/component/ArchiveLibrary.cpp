#include "archives/component/ArchiveLibrary.h"

#include <mutex>
#include <new>

#include "archives/component/ArchiveServices.h"
#include "archives/manager/ArchiveManager.h"
#include "archives/objects/ArchiveBase.h"

namespace archives {

namespace {

constexpr uint32_t kClassManager = 1;
constexpr uint32_t kClassReader = 2;
constexpr uint32_t kClassServiceFactory = 3;
constexpr uint32_t kReportKindArchive = 20;

// The machine's memory report as this component uses it: operation 3 adds a
// line (address, kind, size, name).
class IStateReport {
 public:
  virtual uint32_t nReady() noexcept = 0;                                                        // 0
  virtual void Reserved1(uintptr_t, uint32_t, uint64_t, const char16_t*) noexcept = 0;           // 1
  virtual void Reserved2(uintptr_t, uintptr_t) noexcept = 0;                                     // 2
  virtual void AddLine(uintptr_t object, uint32_t kind, uint64_t size, const char16_t* name) noexcept = 0;  // 3

 protected:
  ~IStateReport() = default;
};

struct ManagerState {
  std::mutex lock;
  CArchiveManager* manager = nullptr;
  int32_t users = 0;
};

ManagerState& State() noexcept {
  static ManagerState state;
  return state;
}

class CArchiveLink final : public CComponentLink {
 public:
  bool bSaveState(uintptr_t report, uintptr_t) noexcept override {
    ManagerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!state.manager || !report) return true;
    auto* lines = reinterpret_cast<IStateReport*>(report);
    state.manager->Report([&](const CStringKeyMap::Entry& entry) {
      lines->AddLine(reinterpret_cast<uintptr_t>(entry.value), kReportKindArchive,
                     entry.value->nDirectorySizeEstimate(), entry.key.c_str());
    });
    return true;
  }
};

}  // namespace

CComponentLink* pCreateArchiveLink() noexcept { return new (std::nothrow) CArchiveLink; }

CComponentBase* CArchiveLibrary::pCreate() noexcept {
  auto* object = new (std::nothrow) CArchiveLibrary;
  if (object && !object->TakeErrorObject()) {
    object->Destroy(1);
    return nullptr;
  }
  return object;
}

bool CArchiveLibrary::OnInit(uintptr_t, uintptr_t) noexcept {
  ManagerState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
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
