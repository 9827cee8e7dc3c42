#include "controls/objectmodel/fields/GlobalEventProcedures.h"

#include <algorithm>
#include <atomic>

#include "controls/objectmodel/fields/EventProcedures.h"
#include "controls/objectmodel/fields/Field.h"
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

std::vector<IEventProcedure*> GlobalEventProceduresFor(CField* field, uint32_t message) noexcept {
  std::vector<IEventProcedure*> found;
  if (!field || Registrations().empty()) return found;
  const uint32_t thread = platform::CurrentThreadId();
  try {
    for (const Registration& r : Registrations()) {
      if ((r.message != message && r.message != kEveryMessage) || r.thread != thread) continue;
      if (!bTargets(r.target, field)) continue;
      found.push_back(r.procedure);
      r.procedure->AddReference();
    }
  } catch (...) {
    for (IEventProcedure* procedure : found) procedure->Release();
    found.clear();
  }
  return found;
}

void ReleaseGlobalEventProcedures() noexcept {
  std::vector<Registration> all = std::move(Registrations());
  Registrations().clear();
  for (Registration& registration : all) Release(registration);
}
