#include "controls/windows/functions/EventRegistrations.h"

#include <atomic>
#include <new>
#include <string>
#include <vector>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/EventProcedures.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"

namespace {

// Global registrations (every window, a window's fields, a group) carry
// this bit; the ones of one field or window do not.
constexpr uint32_t kGlobalBit = 0x4000;

// The procedure by its name, looked up in the code of the field's window
// each time it runs; the message goes on to the field afterwards.
class CRegisteredProcedure final : public IEventProcedure {
 public:
  explicit CRegisteredProcedure(std::u16string name) : name_(std::move(name)) {}
  void AddReference() noexcept override { ++references_; }
  void Release() noexcept override {
    if (--references_ == 0) delete this;
  }
  bool bRun(CField& field, uint32_t, uint32_t, int32_t, int32_t*) noexcept override {
    void* context = pCodeContextOf(&field);
    if (!context) return false;
    exec_context::AddRef(context);
    uint32_t numbers[3] = {};
    if (exec_context::bFindProcedure(context, name_.c_str(), numbers, nullptr)) {
      void* self = field.pGetCompanion();  // one reference on the field
      exec_context::SetCurrentObject(context, self);
      exec_context::bRunProcedure(context, numbers, 0, nullptr);
      if (self) field.nReleaseReference();
    }
    exec_context::Release(context);
    return false;
  }

 private:
  std::u16string name_;
  std::atomic<int32_t> references_{1};
};

std::atomic<uint32_t> eventCounter{0};

// The next id of a registration of one field: a positive counter value
// without the global bit.
uint32_t nNextFieldEventId() noexcept {
  uint32_t id = 0;
  do id = ++eventCounter & 0x7FFFFFFF;
  while (id == 0 || (id & kGlobalBit));
  return id;
}

}  // namespace

int32_t nRegisterEvent(const CFunctionCall& call, const char16_t* procedure, const char16_t* designation,
                       uint32_t message) noexcept {
  CField* field = pFindFieldInCurrentWindow(designation ? designation : u"");
  if (!field) {
    RaiseControlsError(call.pError(), kErrEventTargetNotFound, designation ? designation : u"");
    return 0;
  }
  // The procedure must be one the code of the field's window runs.
  void* context = pCodeContextOf(field);
  uint32_t numbers[3] = {};
  if (!procedure || !context || !exec_context::bFindProcedure(context, procedure, numbers, call.pError())) return -1;
  auto* registered = new (std::nothrow) CRegisteredProcedure(procedure);
  if (!registered) return -1;
  const uint32_t id = nNextFieldEventId();
  auto* entry = new (std::nothrow) EventProcedureEntry{registered, id, platform::CurrentThreadId(), nullptr};
  if (!entry) {
    registered->Release();
    return -1;
  }
  return bRegisterEventProcedure(field, message, entry, 0) ? int32_t(id) : -1;
}

bool bRemoveEvent(int32_t id) noexcept {
  CApplication* application = pTheApplication();
  if (!application || (uint32_t(id) & kGlobalBit)) return false;
  std::vector<ILanguageObject*> windows;
  application->CollectWindows(windows);
  bool removed = false;
  for (ILanguageObject* object : windows) {
    auto* window = dynamic_cast<CWindow*>(object);
    if (!window) continue;
    removed = bRemoveEventProcedure(window, uint32_t(id)) || removed;
    std::vector<CField*> fields;
    window->CollectFields(fields);
    for (CField* field : fields) removed = bRemoveEventProcedure(field, uint32_t(id)) || removed;
  }
  return removed;
}
