#include "controls/objectmodel/fields/EventProcedures.h"

#include <new>

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/FieldCodeContext.h"
#include "controls/objectmodel/fields/GlobalEventProcedures.h"
#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

namespace {

void FreeEntry(EventProcedureEntry* entry) {
  entry->procedure->Release();
  delete entry;
}

bool bLeftButtonDown() noexcept { return (platform::ui::AsyncKeyState(platform::ui::VK_LBUTTON) & 0x8000) != 0; }

// Runs one procedure for the message: whether the message is handled. An
// answer the procedure stored in the record is the message's result; a
// field whose window the procedure ended handles nothing more, and neither
// does a button press the procedure saw released.
bool bRunOne(IEventProcedure* procedure, CField* field, CurrentEventRecord* record, uint32_t message,
             uint32_t wParam, int32_t lParam, int32_t* result) noexcept {
  const bool buttonWasDown = message == platform::ui::WM_LBUTTONDOWN && bLeftButtonDown();
  SetCurrentEventMessage(record, field, message, wParam, lParam);
  bool done = procedure->bRun(*field, message, wParam, lParam, result);
  if (record && record->bAnswered()) {
    *result = int32_t(record->answer);
    done = true;
  }
  if (!field->bHasLiveWindow()) done = true;
  if (buttonWasDown && !bLeftButtonDown()) done = true;
  return done;
}

}  // namespace

CEventProcedureMap::CEventProcedureMap() : lists_(kBuckets) { lists_.bAllocBuckets(); }

CEventProcedureMap::~CEventProcedureMap() {
  uint32_t cursor = 0;
  uintptr_t head = 0, key = 0;
  while (lists_.bNext(&cursor, &head, &key))
    for (auto* entry = reinterpret_cast<EventProcedureEntry*>(head); entry;) {
      EventProcedureEntry* next = entry->next;
      FreeEntry(entry);
      entry = next;
    }
}

void CEventProcedureMap::Register(uint32_t message, EventProcedureEntry* entry, uint32_t mode) noexcept {
  uintptr_t head = 0;
  if (!lists_.bFind(message, &head)) {
    if (!lists_.bAdd(message, reinterpret_cast<uintptr_t>(entry))) FreeEntry(entry);
    return;
  }
  if (mode == kKeepFirstProcedure) {
    FreeEntry(entry);
    return;
  }
  auto* last = reinterpret_cast<EventProcedureEntry*>(head);
  while (last->next) last = last->next;
  last->next = entry;
}

bool CEventProcedureMap::bRemove(uint32_t identifier) noexcept {
  uint32_t cursor = 0;
  uintptr_t head = 0, key = 0;
  // Walk every list: the draining walk takes each list out, so each is put back.
  CWordHashMap kept(kBuckets);
  kept.bAllocBuckets();
  bool found = false;
  while (lists_.bNext(&cursor, &head, &key)) {
    auto* first = reinterpret_cast<EventProcedureEntry*>(head);
    for (EventProcedureEntry** link = &first; *link && !found; link = &(*link)->next) {
      if ((*link)->identifier != identifier) continue;
      EventProcedureEntry* gone = *link;
      *link = gone->next;
      FreeEntry(gone);
      found = true;
      break;
    }
    if (first) kept.bAdd(key, reinterpret_cast<uintptr_t>(first));
  }
  cursor = 0;
  while (kept.bNext(&cursor, &head, &key)) lists_.bAdd(key, head);
  return found;
}

EventProcedureEntry* CEventProcedureMap::pLast(uint32_t message) noexcept {
  uintptr_t head = 0;
  if (!lists_.bFindInt(message, &head)) return nullptr;
  auto* last = reinterpret_cast<EventProcedureEntry*>(head);
  while (last && last->next) last = last->next;
  return last;
}

int32_t bRegisterEventProcedure(CField* field, uint32_t message, EventProcedureEntry* entry, uint32_t mode) noexcept {
  if (!field->pEventProcedures) field->pEventProcedures = new (std::nothrow) CEventProcedureMap;
  if (!field->pEventProcedures) {
    FreeEntry(entry);
    return 0;
  }
  field->pEventProcedures->Register(message, entry, mode);
  return 1;
}

bool AddEventProcedure(CField* field, uint32_t message, IEventProcedure* procedure) noexcept {
  if (!field || !procedure) return false;
  auto* entry = new (std::nothrow) EventProcedureEntry{procedure, kNoIdentifier, platform::CurrentThreadId(), nullptr};
  if (!entry) return false;
  procedure->AddReference();
  return bRegisterEventProcedure(field, message, entry, kKeepFirstProcedure) != 0;
}

int32_t bRemoveEventProcedure(CField* field, uint32_t identifier) noexcept {
  return field->pEventProcedures && field->pEventProcedures->bRemove(identifier) ? 1 : 0;
}

void RunEventProcedures(CField* field, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                        int32_t* handled) noexcept {
  // Every message of every field comes here: most fields have nothing to run.
  if ((!field->pEventProcedures && !bHasGlobalEventProcedures()) || !*field->pszGetName()) return;
  const uint32_t thread = platform::CurrentThreadId();
  CurrentEventRecord* record = nFieldCodeContextEvent(field);
  if (field->pEventProcedures) {
    for (uint32_t list : {message, kEveryMessage}) {
      EventProcedureEntry* entry = field->pEventProcedures->pLast(list);
      if (entry && entry->thread == thread) {
        IEventProcedure* procedure = entry->procedure;
        procedure->AddReference();
        const bool done = bRunOne(procedure, field, record, message, wParam, lParam, result);
        procedure->Release();
        if (done) {
          *handled = 1;
          return;
        }
      }
      if (message == kEveryMessage) break;
    }
  }
  IEventProcedure* procedure = nullptr;
  for (int32_t n = 1; bFindRegistration(field, message, n, &procedure); ++n) {
    const bool done = bRunOne(procedure, field, record, message, wParam, lParam, result);
    procedure->Release();
    if (done) {
      *handled = 1;
      return;
    }
  }
}
