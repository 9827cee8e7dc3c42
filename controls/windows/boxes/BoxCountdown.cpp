#include "controls/windows/boxes/BoxCountdown.h"

#include <algorithm>
#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/button/Button.h"
#include "controls/windows/boxes/BoxState.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/Dialog.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

BoxCountdown* running = nullptr;

constexpr int32_t kCaptionLimit = 1000;

// A target that answers by a click: a field's button or a button of one of
// the library's own box windows.
bool bIsFieldTarget(ui::Hwnd target) noexcept {
  return pFieldFromHwnd(target) || pszBoxWindowName(ui::ParentOf(target));
}

ui::Hwnd hDefaultPushButton(ui::Hwnd box) noexcept {
  for (ui::Hwnd child = ui::RelatedWindow(box, ui::GW_CHILD); child; child = ui::RelatedWindow(child, ui::GW_HWNDNEXT))
    if (uint32_t(ui::SendMessage(child, ui::WM_GETDLGCODE, 0, 0)) & ui::DLGC_DEFPUSHBUTTON) return child;
  return 0;
}

// A library window's default push button is the one it picked itself.
ui::Hwnd hLibraryDefaultButton(CWindow& window) noexcept {
  for (CField* field : window.Fields)
    if (field == window.pDefaultButton && dynamic_cast<CButton*>(field)) return field->hWnd();
  return 0;
}

// A field's button shows its caption itself; any other target, its text.
void SetTargetCaption(ui::Hwnd target, const std::u16string& caption) noexcept {
  if (CField* field = pFieldFromHwnd(target)) {
    try {
      field->pszCaption = caption;
    } catch (...) {
      return;
    }
    field->InvalidateField(nullptr, 0);
    return;
  }
  ui::SetWindowText(target, caption.c_str());
}

// The system box's answer to a press, by its buttons: 0 for a plain OK box.
int32_t nPressedCode(int32_t type) noexcept {
  if (type & 0x4) return type & 0x100 ? ui::IDNO : ui::IDYES;
  if (type & 0x3) return type & 0x100 ? ui::IDNO : type & 0x200 ? ui::IDCANCEL : ui::IDYES;
  return 0;
}

int32_t Word(ui::Hwnd window) noexcept { return int32_t(window); }

}  // namespace

BoxCountdown* pRunningCountdown() noexcept { return running; }

void StartBoxCountdown(BoxCountdown& record, int32_t delay, int32_t typeFlags) noexcept {
  record.secondsLeft = delay / 1000;
  record.target = 0;
  record.savedCaption.clear();
  record.delay = delay;
  record.firstTick = 1;
  record.typeFlags = typeFlags;
  record.forcedResult = 0;
  record.previous = running;
  running = &record;
  record.timer = ui::SetTimer(0, 0, 0, BoxCountdownTimerProc);
}

int32_t StopBoxCountdown(BoxCountdown& record) noexcept {
  if (record.timer) ui::KillTimer(0, record.timer);
  record.timer = 0;
  running = record.previous;
  return record.forcedResult;
}

void BoxCountdownTimerProc(ui::Hwnd, uint32_t, uint32_t, uint32_t) {
  if (running) BoxCountdownTick(*running);
}

void BoxCountdownTick(BoxCountdown& record) noexcept {
  if (record.firstTick) {
    record.target = hFindBoxTarget();
    if (!record.target) return;
    ReadTargetCaption(record);
    if (record.timer) ui::KillTimer(0, record.timer);
    record.timer = ui::SetTimer(0, 0, uint32_t(std::clamp(record.delay, 0, 1000)), BoxCountdownTimerProc);
    record.firstTick = 0;
  }
  try {
    const std::string seconds = std::to_string(record.secondsLeft);
    SetTargetCaption(record.target, record.savedCaption + u" (" + std::u16string(seconds.begin(), seconds.end()) + u" s)");
  } catch (...) {
    // The count is only not shown.
  }
  if (record.secondsLeft > 0)
    --record.secondsLeft;
  else
    PressBoxTarget(record);
}

ui::Hwnd hFindBoxTarget() noexcept {
  const ui::Hwnd active = ui::GetActiveWindow();
  if (!active) return 0;
  if (pszBoxWindowName(active)) return hDefaultPushButton(active);
  if (CWindow* window = pWindowFromHwnd(active)) {
    // The message box window counts too when the project has it.
    const CApplication* application = pTheApplication();
    const bool usesBoxWindows = application && application->bUsesBoxWindows;
    if (usesBoxWindows ? window->bIsMessageWindow() : window->bIsQuestionOrDialogBoxWindow())
      return hLibraryDefaultButton(*window);
  }
  char16_t className[101] = {};
  ui::WindowClassName(active, className, 101);
  return std::u16string_view(className) == u"Dialog" ? active : 0;
}

void ReadTargetCaption(BoxCountdown& record) noexcept {
  char16_t text[kCaptionLimit + 1] = {};
  CField* field = pFieldFromHwnd(record.target);
  if (!field) ui::WindowText(record.target, text, kCaptionLimit + 1);
  try {
    record.savedCaption = field ? field->pszCaption : text;
  } catch (...) {
    record.savedCaption.clear();
  }
}

void PressBoxTarget(BoxCountdown& record) noexcept {
  const ui::Hwnd target = record.target;
  if (bIsFieldTarget(target)) {
    ui::SendMessage(target, ui::WM_LBUTTONDOWN, 0, 0);
    ui::SendMessage(target, ui::WM_LBUTTONUP, 0, 0);
    return;
  }
  if (const int32_t code = nPressedCode(record.typeFlags)) {
    record.forcedResult = code;
    ui::SendMessage(target, ui::WM_COMMAND, uint32_t(code), Word(target));
    return;
  }
  record.forcedResult = ui::IDOK;
  ui::SendMessage(target, ui::WM_COMMAND, ui::IDOK, Word(target));
  const uint32_t id = ui::WindowWord(target, ui::GWL_ID) & 0xFFFF;
  ui::SendMessage(ui::ParentOf(target), ui::WM_COMMAND, id, Word(target));
}

void EndBoxCountdown(BoxCountdown& record) noexcept {
  if (!running) return;
  if (!record.savedCaption.empty() && record.target) SetTargetCaption(record.target, record.savedCaption);
  if (record.timer) ui::KillTimer(0, record.timer);
  record.timer = 0;
  running = record.previous;
}
