/*
 * Holds the state of the application object: its windows, the current window and field, timers,
 * the busy cursor, the character set and values asked from the project through the component
 * manager. The current window and field are held with a reference, while the window list has plain
 * pointers that RemoveWindow must take out. System timers arrive through ApplicationTimerProc and
 * tick timers run when RunDueTimers is called, both ending in RunTimer. Methods that send or post
 * to several windows collect the handles first and test each one again before use.
 */
#include "controls/objectmodel/application/Application.h"

#include <algorithm>
#include <new>

#include "common/charsets/CharacterSets.h"
#include "common/component/MachineInterface.h"
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/ApplicationCompanion.h"
#include "controls/objectmodel/application/ApplicationHook.h"
#include "controls/objectmodel/application/DatabaseManager.h"
#include "controls/objectmodel/application/ProjectServices.h"
#include "platform/Modules.h"
#include "controls/objectmodel/application/WindowPart.h"
#include "common/errors/SystemMessages.h"
#include "common/text/CodePages.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "platform/Clock.h"
#include "platform/LastError.h"
#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace {

CApplication* gApplication = nullptr;
constexpr uint32_t kFindWindow = 2;
// Tick timers have no system timer to supply an id, so their ids are counted here. Both kinds
// share one list, which RemoveTimer searches by id.
uint32_t gNextTickTimer = kFirstTickTimerId;

// Character sets and code pages with a meaning of their own.
constexpr uint32_t kUtf8CodePage = 65001;
constexpr uint8_t kUtf8CharsetByte = 127;
// Stored as the UTF-8 byte under the extended string order mode.
constexpr uint8_t kSimplifiedChineseCharset = 134;
constexpr uint32_t kDefaultCharsets = 1;  // 0 and 1 mean the default code page

// The callback receives no object, so it finds the application through the global and does nothing
// while that is null.
void ApplicationTimerProc(platform::ui::Hwnd, uint32_t, uint32_t id, uint32_t) {
  if (gApplication) gApplication->RunSystemTimer(id);
}

// Converts a single letter as a probe: a result of 0 means the system cannot convert from that
// code page.
bool bIsValidCodePage(uint32_t codePage) {
  char16_t wide[2];
  return nMultiByteToWide(codePage, "A", 1, wide, 2) > 0;
}

}  // namespace

CApplication* pTheApplication() noexcept { return gApplication; }
void SetTheApplication(CApplication* application) noexcept { gApplication = application; }

// The thread that constructs the object counts as the UI thread from then on. The hook stays null
// when memory runs out, so its users test it.
CApplication::CApplication() noexcept
    : hook_(new (std::nothrow) CApplicationHook), uiThread_(platform::CurrentThreadId()) {}

CApplication::~CApplication() {
  if (currentWindow_) currentWindow_->nReleaseReference();
  if (currentField_) currentField_->nReleaseReference();
  if (companion_) companion_->DeleteThis();
  if (hook_) hook_->nReleaseReference();
  if (hRichInk) platform::FreeModule(hRichInk);
  for (char16_t** text : {&host_.hostText, &host_.fieldText, &host_.projectName, &host_.secondHostText}) HStrFree(text);
  for (TimerRecord& timer : timers_) {
    // Tick timers exist just in this list, so there is no system timer to kill, but each record
    // holds a reference on its target.
    if (!timer.tickBased) platform::ui::KillTimer(0, timer.systemId);
    timer.target->Release();
  }
}

// Made on first use and kept; after a failed allocation the next call tries again.
void* CApplication::CreateCompanion() noexcept {
  if (!companion_) companion_ = new (std::nothrow) CApplicationCompanion(this);
  return companion_;
}

void* CApplication::pGetCompanion() noexcept {
  if (!companion_ && !CreateCompanion()) return nullptr;
  // The reference is counted on the application, not on the companion.
  nAddReference();
  return companion_;
}

uint32_t CApplication::nTypeNameMessage() noexcept { return kTypeNameApplication; }

ILanguageCompanion* CApplication::pHookCompanion() noexcept {
  return hook_ ? static_cast<ILanguageCompanion*>(hook_->pGetCompanionInterface()) : nullptr;
}

ILanguageObject* CApplication::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  if (kind != kFindWindow) return ILanguageObject::pFindByName(name, kind);
  if (!name || !*name) return nullptr;  // an empty name finds no window
  for (ILanguageObject* window : windows_)
    if (window->bIsNamed(name)) return window;
  return nullptr;
}

void CApplication::SetComponentManager(IComponentManager* manager) noexcept {
  // The first manager stays: later calls are ignored until Close has cleared it.
  if (manager_) return;
  manager_ = manager;
  ReadProjectKeyPath();
}

uintptr_t CApplication::bDatabasePumpingMessages() noexcept { return nAskDatabasePumping(manager_); }

void CApplication::SetCurrentWindow(ILanguageObject* window) noexcept {
  // The new window gets its reference before the old one is released, so setting the same window
  // again cannot free it in between.
  if (window) window->nAddReference();
  if (currentWindow_) currentWindow_->nReleaseReference();
  currentWindow_ = window;
}

void CApplication::SetCurrentField(ILanguageObject* field, const std::u16string& name) noexcept {
  if (field) field->nAddReference();
  if (currentField_) currentField_->nReleaseReference();
  currentField_ = field;
  try {
    currentFieldName_ = name;
  } catch (...) {
    // An empty name is kept when the copy fails, rather than the name of the previous field.
    currentFieldName_.clear();
  }
}

// Appends a copy taken under the lock, so the caller can walk it while windows are added or
// removed. The pointers carry no reference.
void CApplication::CollectWindows(std::vector<ILanguageObject*>& list) noexcept {
  std::lock_guard<std::recursive_mutex> guard(windowsLock_);
  try {
    list.insert(list.end(), windows_.begin(), windows_.end());
  } catch (...) {
  }
}

void CApplication::CollectWindowsOfOwner(ILanguageObject* owner, std::vector<ILanguageObject*>& list) noexcept {
  try {
    for (ILanguageObject* window : windows_)
      if (window->pGetParent() == owner) list.push_back(window);
  } catch (...) {
  }
}

IWindowPart* pSecondaryInterface(ILanguageObject* window) noexcept { return dynamic_cast<IWindowPart*>(window); }

namespace {

bool bWindowOfThread(ILanguageObject* window, uint32_t thread) {
  // The cast of a null window gives null, so callers may pass an empty current window and get
  // false.
  IWindowPart* part = pSecondaryInterface(window);
  platform::ui::Hwnd handle = part ? part->hGetWindowHandle() : 0;
  return handle && platform::ui::WindowThread(handle) == thread;
}

// The handles of the windows that keep accepts. Messages may close windows and
// free their objects, so callers that send any keep only the handles.
template <typename Keep>
std::vector<platform::ui::Hwnd> WindowHandles(const std::vector<ILanguageObject*>& windows, Keep keep) {
  std::vector<platform::ui::Hwnd> handles;
  try {
    for (ILanguageObject* window : windows)
      if (IWindowPart* part = pSecondaryInterface(window); part && keep(window, part))
        handles.push_back(part->hGetWindowHandle());
  } catch (...) {
  }
  return handles;
}

}  // namespace

ILanguageObject* CApplication::pWindowOfUIThread() noexcept {
  std::lock_guard<std::recursive_mutex> guard(windowsLock_);
  // The current window is preferred; the others are tried in the order they were added.
  if (bWindowOfThread(currentWindow_, uiThread_)) return currentWindow_;
  for (ILanguageObject* window : windows_)
    if (bWindowOfThread(window, uiThread_)) return window;
  return nullptr;
}

platform::ui::Hwnd CApplication::hWindowOfUIThread() noexcept {
  // Held over both steps so the window cannot leave the list before its handle is read.
  // pWindowOfUIThread locks again, which the recursive mutex allows.
  std::lock_guard<std::recursive_mutex> guard(windowsLock_);
  ILanguageObject* window = pWindowOfUIThread();
  return window ? pSecondaryInterface(window)->hGetWindowHandle() : 0;
}

void* CApplication::pCurrentWindowInterface() noexcept {
  std::lock_guard<std::recursive_mutex> guard(windowsLock_);
  return currentWindow_ ? currentWindow_->pGetCompanionInterface() : nullptr;
}

platform::ui::Hwnd CApplication::hCurrentWindow() noexcept {
  std::lock_guard<std::recursive_mutex> guard(windowsLock_);
  IWindowPart* part = pSecondaryInterface(currentWindow_);
  return part ? part->hGetWindowHandle() : 0;
}

void CApplication::CloseAllWindows() noexcept {
  // Only the outermost call clears the flag, so it stays set until the whole round is over.
  bool outer = !closingAll_;  // a window being closed may close all again
  closingAll_ = true;
  std::vector<ILanguageObject*> windows;
  CollectWindows(windows);
  std::vector<platform::ui::Hwnd> handles =
      WindowHandles(windows, [](ILanguageObject*, IWindowPart*) { return true; });
  uint32_t thread = platform::CurrentThreadId();
  for (platform::ui::Hwnd handle : handles) {
    // Closing an earlier window may have destroyed this one too.
    if (!platform::ui::IsWindow(handle)) continue;
    // A window of this thread is closed before the loop goes on. For another thread the message is
    // posted, so this one does not wait for it.
    if (platform::ui::WindowThread(handle) == thread)
      platform::ui::SendMessage(handle, platform::ui::WM_CLOSE, 0, 0);
    else
      platform::ui::PostMessage(handle, platform::ui::WM_CLOSE, 0, 0);
  }
  if (outer) closingAll_ = false;
}

void CApplication::UpdateVisibleWindows() noexcept {
  uint32_t thread = platform::CurrentThreadId();
  std::vector<ILanguageObject*> windows;
  CollectWindows(windows);
  auto handles = WindowHandles(windows, [thread](ILanguageObject* window, IWindowPart* part) {
    return !part->bIsHiddenByOwnFlag() && bWindowOfThread(window, thread);
  });
  // UpdateWindow paints at once, and that may close other windows, so each handle is tested just
  // before its turn.
  for (platform::ui::Hwnd handle : handles)
    if (platform::ui::IsWindow(handle) && platform::ui::IsWindowVisible(handle)) platform::ui::UpdateWindow(handle);
}

// A name given by the host wins over the project's. The returned pointer belongs to this object
// and may change with a later call.
const char16_t* CApplication::pszGetProjectName() noexcept {
  if (host_.projectName && *host_.projectName) return host_.projectName;
  if (IVmProject* project = pAskVmProject(manager_)) {
    const char16_t* name = project->pszProjectName();
    try {
      // Copied into a member because the project is released before the name is returned.
      projectName_ = name ? name : u"";
    } catch (...) {
      projectName_.clear();
    }
    project->Release();
  }
  return projectName_.c_str();
}

void CApplication::ReadProjectValue14() noexcept {
  if (projectValue14Read_) return;
  IVmProject* project = pAskVmProject(manager_);
  if (!project) return;
  // Marked as read once a project has answered, so calls made before that try again.
  projectValue14Read_ = true;
  projectValue14_ = project->nProjectValue14();
  project->Release();
}

uintptr_t CApplication::bProjectValue22() noexcept {
  // These are shared by the whole process, not kept per object, and hold the first answer. Without
  // a manager the result is 0 even when a value has been read.
  static bool read = false;
  static uintptr_t value = 0;
  if (!manager_) return 0;
  if (read) return value;
  if (IVmProject* project = pAskVmProject(manager_)) {
    value = project->nProjectFlag22();
    read = true;
    project->Release();
  }
  return value;
}

void CApplication::ReadProjectKeyPath() noexcept {
  IVmProject* project = pAskVmProject(manager_);
  if (!project) return;
  const char16_t* key = project->pszRegistryKey();
  try {
    // A project without a key sets an empty path.
    savedState_.SetProjectKeyPath(key ? key : u"");
  } catch (...) {
  }
  project->Release();
}

// The store is asked for once and then kept in savedState_; while none is found, each call asks
// again.
IPersistenceStore* CApplication::pGetPersistence() noexcept {
  if (IPersistenceStore* store = savedState_.pPersistence()) return store;
  IPersistenceStore* store = pAskPersistenceStore(host_.vmInterface, manager_);
  if (store) savedState_.SetPersistence(store);
  return store;
}

void CApplication::AddWindow(ILanguageObject* window) noexcept {
  std::lock_guard<std::recursive_mutex> guard(windowsLock_);
  try {
    // Null and windows already in the list are ignored, so each window appears once.
    if (window && std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
  } catch (...) {
  }
}

void CApplication::RemoveWindow(ILanguageObject* window) noexcept {
  std::lock_guard<std::recursive_mutex> guard(windowsLock_);
  // Also gives back the reference held on the current window, which would otherwise outlive its
  // place in the list.
  if (window == currentWindow_) SetCurrentWindow(nullptr);
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

uint32_t CApplication::BeginBusy() noexcept {
  uint32_t previous = platform::ui::SetCursor(platform::ui::LoadCursor(0, platform::ui::IDC_WAIT));
  busy_ = true;
  // Just the outermost call saves the cursor, since a nested one would save the wait cursor. After
  // two calls of BeginBusy, the second EndBusy brings the saved cursor back.
  if (busyCount_ == 0) savedCursor_ = previous;
  ++busyCount_;
  return previous;
}

void CApplication::EndBusy() noexcept {
  if (busyCount_ == 0) return;
  if (--busyCount_ > 0) return;
  platform::ui::SetCursor(savedCursor_);
  busy_ = false;
}

// Ends all nested busy levels at once. EndBusy calls that come later find a count of 0 and do
// nothing.
bool CApplication::bRestoreSavedCursor() noexcept {
  if (busyCount_ == 0) return false;
  busyCount_ = 0;
  platform::ui::SetCursor(savedCursor_);
  busy_ = false;
  return true;
}

// Answers the previous character set byte, or -1 with an error when the code page is not usable.
int32_t CApplication::nSetCharset(uint32_t charset, CXError* error) noexcept {
  uint8_t previous = charsetByte_;
  // Without a machine interface the mode is taken as the plain one.
  bool extended = host_.vmInterface && nMachineStringOrderMode(host_.vmInterface) == kStringOrderExtended;
  // The UTF-8 code page number does not fit in a byte, so 127 stands for it.
  if (!extended) charsetByte_ = charset == kUtf8CodePage ? kUtf8CharsetByte : uint8_t(charset);
  else if (charsetByte_ == kSimplifiedChineseCharset) charsetByte_ = kUtf8CharsetByte;
  uint32_t codePage = charset <= kDefaultCharsets ? 0 : charset == kUtf8CodePage ? kUtf8CodePage : nCharsetToCodePage(charset);
  // The default (0) and UTF-8 are taken without a probe; other code pages must pass the test
  // conversion.
  if (codePage == 0 || codePage == kUtf8CodePage || bIsValidCodePage(codePage)) {
    codePage_ = codePage;
    return previous;
  }
  RaiseControlsError(error, kErrInvalidCodePage, codePage, charset);
  return -1;
}

uint32_t CApplication::nAddTimer(ITimerTarget* target, CXError* error, TimerRecord record) noexcept {
  if (!target) return 0;
  // Another thread may add a timer when the target allows it or while a timer procedure is
  // running.
  if (record.thread != uiThread_ && !target->bRunsOnAnyThread() && !inTimer_) {
    RaiseControlsError(error, kErrTimerOtherThread);
    return 0;
  }
  if (record.tickBased) {
    record.id = gNextTickTimer++;
    record.lastTick = platform::TickCount();
  } else {
    // Cleared so that the error text below comes from SetTimer and not from an earlier call.
    platform::SetLastError(0);
    // Without a window the system ignores the id passed in and returns one of its own.
    record.id = platform::ui::SetTimer(0, 0, record.interval, ApplicationTimerProc);
    if (record.id == 0) {
      std::u16string message = SystemErrorText(platform::GetLastError());
      RaiseControlsError(error, kErrTimerNotCreated, message.c_str());
      return 0;
    }
  }
  record.systemId = record.id;
  record.target = target;
  try {
    timers_.push_back(record);
  } catch (...) {
    // No record is left to find this timer by, so it must be killed here.
    if (!record.tickBased) platform::ui::KillTimer(0, record.systemId);
    return 0;
  }
  // Taken once the record is stored, so the failures above have no reference to give back.
  // RemoveTimer or the destructor releases it.
  target->AddReference();
  return record.id;
}

uint32_t CApplication::nAddSystemTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure,
                                       CXError* error) noexcept {
  TimerRecord record;
  record.procedure = procedure;
  record.interval = interval;
  record.thread = platform::CurrentThreadId();
  return nAddTimer(target, error, record);
}

uint32_t CApplication::nAddTickTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure,
                                     CXError* error) noexcept {
  TimerRecord record;
  record.procedure = procedure;
  record.interval = interval;
  record.tickBased = true;
  record.thread = platform::CurrentThreadId();
  return nAddTimer(target, error, record);
}

void CApplication::RemoveTimer(uint32_t id) noexcept {
  auto found = std::find_if(timers_.begin(), timers_.end(), [id](const TimerRecord& t) { return t.id == id; });
  if (found == timers_.end()) return;
  // The record is copied and erased before the release, so code run by the target's end meets a
  // list without this timer.
  TimerRecord timer = *found;
  timers_.erase(found);
  if (!timer.tickBased) platform::ui::KillTimer(0, timer.systemId);
  timer.target->Release();
}

// The target runs with a reference of its own: its procedure may remove
// its timer.
void CApplication::RunTimer(TimerRecord& timer) noexcept {
  // Both values are copied first: the procedure may change the timer list, after which `timer` no
  // longer refers to a valid record.
  ITimerTarget* target = timer.target;
  uintptr_t procedure = timer.procedure;
  target->AddReference();
  // The old value is put back rather than false, because a timer may run inside the procedure of
  // another.
  bool wasInTimer = inTimer_;
  inTimer_ = true;
  target->Run(procedure);
  inTimer_ = wasInTimer;
  target->Release();
}

void CApplication::RunSystemTimer(uint32_t systemId) noexcept {
  if (timerSuspension_) return;
  for (TimerRecord& timer : timers_)
    if (!timer.tickBased && timer.systemId == systemId) {
      RunTimer(timer);
      // The loop must end here, as the procedure may have changed the list it walks.
      return;
    }
}

void CApplication::RunDueTimers() noexcept {
  if (timerSuspension_) return;
  bool wasBusy = busy_;
  uint32_t thread = platform::CurrentThreadId();
  // Ids first: a procedure may add or remove timers while the loop runs.
  std::vector<uint32_t> due;
  try {
    for (const TimerRecord& timer : timers_)
      if (timer.tickBased && timer.thread == thread) due.push_back(timer.id);
  } catch (...) {
    return;
  }
  for (uint32_t id : due) {
    // Looked up again by id each time, since an earlier procedure may have removed this timer or
    // moved the records.
    auto found = std::find_if(timers_.begin(), timers_.end(), [id](const TimerRecord& t) { return t.id == id; });
    if (found == timers_.end()) continue;
    uint32_t now = platform::TickCount();
    uint32_t interval = found->interval ? found->interval : 1;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 32. An interval of 0 counts as 1, so such a timer runs at most once per tick.
    if (now - found->lastTick < interval) continue;
    // Set before the run, so the interval counts from its start and a nested call does not find
    // the timer still due. `found` must not be used after RunTimer.
    found->lastTick = now;
    RunTimer(*found);
  }
  // Ends a busy state that a procedure began and left open; one that was there before the timers
  // ran is kept.
  if (!wasBusy && busy_ && busyCount_ > 0) {
    platform::ui::SetCursor(savedCursor_);
    busy_ = false;
    busyCount_ = 0;
  }
}

// The windows are dropped without a release, as the list holds no references. With the manager
// cleared, SetComponentManager accepts a new one.
void CApplication::Close() noexcept {
  windows_.clear();
  manager_ = nullptr;
}
