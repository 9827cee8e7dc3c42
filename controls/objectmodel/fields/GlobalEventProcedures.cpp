#include "controls/objectmodel/fields/GlobalEventProcedures.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "controls/objectmodel/fields/EventProcedures.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"

namespace {

struct Registration {
  IEventProcedure* procedure;
  uint32_t identifier;
  uint32_t thread;
  uint32_t message;
  GlobalEventTarget target;
};

std::vector<Registration>& Registrations() noexcept {
  static std::vector<Registration> registrations;
  return registrations;
}

void Release(Registration& registration) noexcept {
  registration.procedure->Release();
  if (registration.target.window) registration.target.window->nReleaseReference();
}

bool bTargets(const GlobalEventTarget& target, CField* field) noexcept {
  switch (target.kind) {
    case kEventEveryField: return true;
    case kEventWindowFields: return field->pWindow == target.window;
    case kEventWindowItself: return field == target.window;
    case kEventWindowGroup: return field->pWindow == target.window && field->bInNoteList(target.group.c_str());
  }
  return false;
}

// A registration belongs to a window when it is aimed at the window or its
// fields, or, for every field, when it was made from the code of the window
// or of one of its fields.
bool bBelongsTo(const Registration& r, CField* window) noexcept {
  if (r.target.kind != kEventEveryField) return r.target.window == window;
  void* context = r.procedure->pCodeContext();
  if (!context) return false;
  if (pCodeContextOf(window) == context) return true;
  auto* owner = dynamic_cast<CWindow*>(window);
  if (!owner) return false;
  for (CField* field : owner->Fields)
    if (pCodeContextOf(field) == context) return true;
  return false;
}

}  // namespace

uint32_t nNextEventNumber() noexcept {
  static std::atomic<uint32_t> counter{0};
  uint32_t number = 0;
  do number = ++counter & 0x7FFFFFFFu;
  while (number == 0 || (number & kGlobalEventBit));
  return number;
}

bool bAddGlobalEventProcedure(IEventProcedure* procedure, uint32_t identifier, uint32_t message,
                              const GlobalEventTarget& target) noexcept {
  if (!procedure) return false;
  try {
    Registrations().push_back({procedure, identifier, platform::CurrentThreadId(), message, target});
  } catch (...) {
    return false;
  }
  procedure->AddReference();
  if (target.window) target.window->nAddReference();
  return true;
}

bool bRemoveGlobalEventProcedure(uint32_t identifier) noexcept {
  std::vector<Registration>& registrations = Registrations();
  auto found = std::find_if(registrations.begin(), registrations.end(),
                            [identifier](const Registration& r) { return r.identifier == identifier; });
  if (found == registrations.end()) return false;
  Registration gone = std::move(*found);
  registrations.erase(found);
  Release(gone);
  return true;
}

bool bHasGlobalEventProcedures() noexcept { return !Registrations().empty(); }

bool bFindRegistration(CField* field, uint32_t message, int32_t n, IEventProcedure** found) noexcept {
  *found = nullptr;
  if (!field || message == kEveryMessage || Registrations().empty()) return false;
  const uint32_t thread = platform::CurrentThreadId();
  for (const Registration& r : Registrations()) {
    if ((r.message != message && r.message != kEveryMessage) || r.thread != thread) continue;
    if (!bTargets(r.target, field) || --n > 0) continue;
    *found = r.procedure;
    r.procedure->AddReference();
    return true;
  }
  return false;
}

bool bRemoveRegistrationOf(CField* window) noexcept {
  if (!window) return false;
  std::vector<Registration>& registrations = Registrations();
  auto found = std::find_if(registrations.begin(), registrations.end(),
                            [window](const Registration& r) { return bBelongsTo(r, window); });
  if (found == registrations.end()) return false;
  Registration gone = std::move(*found);
  registrations.erase(found);
  Release(gone);
  return true;
}

void ReleaseGlobalEventProcedures() noexcept {
  std::vector<Registration> all = std::move(Registrations());
  Registrations().clear();
  for (Registration& registration : all) Release(registration);
}
