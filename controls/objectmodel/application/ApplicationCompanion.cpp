/*
 * Answers the virtual machine's calls on behalf of the application object. A call either reads or
 * writes a field of the application's host state, kept there for other code, or goes on to a
 * CApplication method that does the work. References taken here count on the application, so
 * whoever holds the companion keeps the application alive. Two methods post window messages, which
 * lets a caller reach the user-interface thread without waiting for it. The application pointer is
 * used unchecked throughout, so it must stay valid for as long as calls can arrive.
 */
#include "controls/objectmodel/application/ApplicationCompanion.h"

#include "common/component/MachineInterface.h"
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/DebugOutput.h"
#include "platform/Threads.h"
#include "platform/ui/Queue.h"

namespace {

// Posted to the user-interface thread for the machine (operation 36).
constexpr uint32_t kMessageFromMachine = 1866;
// Posted to the window of the user-interface thread (operation 39).
constexpr uint32_t kMessageToUiWindow = 1868;
constexpr uint32_t kFindWindow = 2;

}  // namespace

// Frees the companion alone and leaves the reference count untouched, so the caller must not use
// the pointer afterwards.
void CApplicationCompanion::Destroy() noexcept { DeleteThis(); }
void CApplicationCompanion::DeleteThis() noexcept { delete this; }

uint32_t CApplicationCompanion::nAddReference() noexcept { return application_->nAddCountedReference(); }

// This may give back the application's last reference, so nothing here touches application_ after
// the call.
uint32_t CApplicationCompanion::nReleaseReference() noexcept { return application_->nReleaseReference(); }

void CApplicationCompanion::SetHostText(const char16_t* text) noexcept {
  HStrAssign(&application_->Host().hostText, text);
  // Set on every call, even when the new text equals the old one, because no comparison is made.
  application_->Host().hostTextChanged = true;
}

void CApplicationCompanion::SetVmInterface(void* vm) noexcept {
  application_->Host().vmInterface = vm;
  // A null interface cannot be asked, so the option keeps the answer of the previous one: true
  // stays true after SetVmInterface(nullptr).
  if (vm) application_->Host().vmKeyOption = bMachineKeyOption(vm);
}
void CApplicationCompanion::SetDefaultDataSource(void* source) noexcept { application_->SetDefaultDataSource(source); }
// Both arguments are ignored. The hook reference taken by pHookCompanion passes to the caller, who
// must release it.
ILanguageCompanion* CApplicationCompanion::pCallHook(uintptr_t, uintptr_t) noexcept {
  return application_->pHookCompanion();
}
void CApplicationCompanion::SetHostObjectB(uintptr_t value) noexcept { application_->Host().hostObjectB = value; }
void CApplicationCompanion::SetFieldText(const char16_t* text) noexcept { HStrAssign(&application_->Host().fieldText, text); }

void* CApplicationCompanion::pFindWindow(const char16_t* name) noexcept {
  ILanguageObject* window = application_->pFindByName(name, kFindWindow);
  // The machine gets the window's companion interface, not the window object itself; null means no
  // window has that name.
  return window ? window->pGetCompanionInterface() : nullptr;
}

uint32_t CApplicationCompanion::nAddSystemTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure,
                                                CXError* error) noexcept {
  return application_->nAddSystemTimer(interval, target, procedure, error);
}

uint32_t CApplicationCompanion::nAddTickTimer(uint32_t interval, ITimerTarget* target, uintptr_t procedure,
                                              CXError* error) noexcept {
  return application_->nAddTickTimer(interval, target, procedure, error);
}

void CApplicationCompanion::RemoveTimer(uint32_t id) noexcept { application_->RemoveTimer(id); }
void CApplicationCompanion::CloseAllWindows() noexcept { application_->CloseAllWindows(); }

void CApplicationCompanion::SetHostWindow(uintptr_t window) noexcept {
  application_->Host().hostWindow = window;
  // Removing the window also drops the flag, while another window keeps it: after
  // SetHostWindowAndFlag(5), SetHostWindow(7) leaves it true and SetHostWindow(0) makes it false.
  if (!window) application_->Host().hostWindowFlag = false;
}

uintptr_t CApplicationCompanion::nGetHostWindow() noexcept { return application_->Host().hostWindow; }

// Writes to the caller's own word, not to the application; a null address is ignored.
void CApplicationCompanion::StoreWord(uintptr_t* object, uintptr_t value) noexcept {
  if (object) *object = value;
}

// The scope argument has no effect: the search is the same as in pFindWindow.
void* CApplicationCompanion::pFindWindowInScope(const char16_t* name, void*) noexcept { return pFindWindow(name); }
void CApplicationCompanion::SetHostObject(uintptr_t value) noexcept { application_->Host().hostObject = value; }
uintptr_t CApplicationCompanion::nGetHostObject() noexcept { return application_->Host().hostObject; }

void CApplicationCompanion::SetInitialisationNotice(InitialisationNotice notice, uintptr_t user) noexcept {
  application_->Host().initialisationNotice = notice;
  application_->Host().noticeUser = user;
  // Giving a notice again arms it again, even if an earlier window already took it; a null notice
  // disarms it.
  application_->Host().noticePending = notice != nullptr;
}

void CApplicationCompanion::SetProjectName(const char16_t* name) noexcept { HStrAssign(&application_->Host().projectName, name); }
void CApplicationCompanion::SetSecondHostText(const char16_t* text) noexcept {
  HStrAssign(&application_->Host().secondHostText, text);
}
void CApplicationCompanion::SetHostInteger(uintptr_t value) noexcept { application_->Host().hostInteger = value; }
uintptr_t CApplicationCompanion::nGetHostInteger() noexcept { return application_->Host().hostInteger; }

void CApplicationCompanion::PostToUiThread(uintptr_t value) noexcept {
  // The message belongs to the thread and names no window, so DispatchMessage delivers it to no
  // window procedure and the message loop itself must pick it up.
  platform::ui::PostThreadMessage(application_->nUiThread(), kMessageFromMachine, 0, int32_t(value));
}

void CApplicationCompanion::PostToUiWindow(uintptr_t a, uintptr_t b) noexcept {
  platform::ui::Hwnd window = application_->hWindowOfUIThread();
  // Without a window on the user-interface thread the message is dropped, and the caller is not
  // told.
  if (window) platform::ui::PostMessage(window, kMessageToUiWindow, uint32_t(a), int32_t(b));
}

uint32_t CApplicationCompanion::BeginBusy() noexcept { return application_->BeginBusy(); }
void CApplicationCompanion::EndBusy() noexcept { application_->EndBusy(); }
void CApplicationCompanion::SetWindowHost(void* host) noexcept { application_->SetWindowHost(host); }
void CApplicationCompanion::LoadProjectFeatureSet() noexcept { application_->LoadProjectFeatureSet(); }

uint32_t CApplicationCompanion::bWriteDebugText(const char16_t* text) noexcept {
  // Debug text goes out only while a machine interface is set; otherwise the answer is 0 and
  // nothing is written.
  if (!application_->Host().vmInterface) return 0;
  platform::OutputDebugStringW(text);
  return 1;
}

void CApplicationCompanion::SetHostWindowAndFlag(uintptr_t window) noexcept {
  application_->Host().hostWindow = window;
  application_->Host().hostWindowFlag = true;
}

uint32_t CApplicationCompanion::nGetTimerSuspension() noexcept { return application_->nTimerSuspension(); }
// Stores a state, not a count, so calls do not nest: after 1, 1 and 0 the value is 0.
void CApplicationCompanion::SetTimerSuspension(uint32_t suspended) noexcept { application_->SetTimerSuspension(suspended); }
uintptr_t CApplicationCompanion::nGetHostValueC() noexcept { return application_->Host().hostValueC; }
void CApplicationCompanion::SetHostValueC(uintptr_t value) noexcept { application_->Host().hostValueC = value; }
int32_t CApplicationCompanion::nSetCharset(uint32_t charset, CXError* error) noexcept {
  return application_->nSetCharset(charset, error);
}
void* CApplicationCompanion::pCurrentWindowCompanion(uintptr_t) noexcept { return application_->pCurrentWindowInterface(); }
uintptr_t CApplicationCompanion::nCurrentWindowHandle() noexcept { return application_->hCurrentWindow(); }
// Shares its field with SetHostObject, so nGetHostObject returns whichever value was written last.
void CApplicationCompanion::StoreHostObject(uintptr_t value) noexcept { application_->Host().hostObject = value; }
void CApplicationCompanion::SetHostValueD(uintptr_t value) noexcept { application_->Host().hostValueD = value; }
uintptr_t CApplicationCompanion::nGetHostValueD() noexcept { return application_->Host().hostValueD; }
// Likewise shares its field with SetHostInteger.
void CApplicationCompanion::StoreHostInteger(uintptr_t value) noexcept { application_->Host().hostInteger = value; }
