#include "controls/windows/boxes/BoxWindowEvents.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/button/Button.h"
#include "controls/windows/boxes/BoxState.h"
#include "controls/windows/boxes/BoxWindowValues.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/InputField.h"
#include "controls/windows/boxes/MessageBoxWindow.h"
#include "controls/windows/elements/OpenElements.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/opening/OpenWindow.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr char16_t kButtonPrefix[] = u"BTN_";
constexpr char16_t kCaptionSeparator = 0x08;

// Names of the box's window and buttons compare as the window's field
// names do.
bool bSameName(const char16_t* a, const char16_t* b) noexcept { return nCompareText(a, b, kCompareNames) == 0; }


// The button "BTN_<number>" of the window, null when that field is no button.
CButton* pBoxButton(CWindow& window, uint32_t number) {
  const std::string digits = std::to_string(number);
  const std::u16string name = kButtonPrefix + std::u16string(digits.begin(), digits.end());
  return dynamic_cast<CButton*>(window.pFindField(name.c_str()));
}

// Runs the box window's procedure of that name with the window as its
// object: whether it ran.
bool bRunBoxProcedure(CWindow& window, const char16_t* name, const std::vector<CTypedValue>& values) noexcept {
  void* machine = window.pCodeContext;
  uint32_t numbers[3] = {};
  CXError error;
  if (!machine || !exec_context::bFindProcedure(machine, name, numbers, &error)) return false;
  void* external = window.pGetCompanion();  // one reference on the window
  exec_context::SetCurrentObject(machine, external);
  bool ran = true;
  for (const CTypedValue& value : values) ran = ran && exec_context::bPushValue(machine, value, &error);
  ran = ran && exec_context::bRunProcedure(machine, numbers, uint32_t(values.size()), &error);
  if (external) window.nReleaseReference();
  return ran;
}

std::u16string JoinedCaptions(const CDialogRequest& request) {
  std::u16string captions;
  for (size_t i = 0; i < request.buttons.size(); ++i) {
    if (i) captions += kCaptionSeparator;
    captions += request.buttons[i].caption;
  }
  return captions;
}

// The cancel button's value; the first button's when the cancel index is
// not one of the buttons.
int32_t nCancelValue(const CDialogRequest& request) noexcept {
  if (request.buttons.empty()) return 0;
  const size_t cancel = request.cancelButton >= 0 ? size_t(request.cancelButton) : request.buttons.size();
  return request.buttons[cancel < request.buttons.size() ? cancel : 0].value;
}

// Room between the message and the buttons, and right of the input field.
constexpr int32_t kInputMargin = 12;
constexpr int32_t kInputGap = 8;
constexpr int32_t kInputHeight = 24;

// The input field goes where the buttons were, which move down under it;
// the window grows by what the field takes.
CField* pPlaceInputField(BoxHookContext& hook, bool& textInput) {
  CWindow& window = *hook.window;
  CButton* first = pBoxButton(window, 1);
  ui::Rect client{};
  ui::ClientRect(window.hWnd(), &client);
  const int32_t top = first ? first->nY : client.bottom - kInputHeight - kInputMargin;
  hook.box = window.hWnd();
  hook.place = {kInputMargin, top, std::max(client.right - kInputMargin, kInputMargin + 1), top + kInputHeight};
  CField* field = pAddInputFieldToBox(hook, textInput);
  if (!field) return nullptr;
  SizeInputField(hook, textInput);
  const int32_t grown = field->nHeight + kInputGap;
  for (uint32_t n = 1; n <= hook.request.buttons.size(); ++n)
    if (CButton* button = pBoxButton(window, n)) button->MoveTo(button->nX, button->nY + grown);
  ui::Rect outer{};
  ui::WindowRect(window.hWnd(), &outer);
  ui::SetWindowPosition(window.hWnd(), 0, 0, 0, outer.Width(), outer.Height() + grown,
                        ui::SWP_NOMOVE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  return field;
}

// The cancel button answers Escape, the default one Enter; the buttons
// take the first one's height in the window; a window centred on the
// screen is centred again for its final size.
void ArrangeButtons(CWindow& window, const CDialogRequest& request) {
  if (request.cancelButton != -1)
    if (CButton* cancel = pBoxButton(window, uint32_t(request.cancelButton) + 1))
      cancel->nButtonKind = CButton::kCancelButton;
  if (request.defaultButton != -1)
    if (CButton* validation = pBoxButton(window, uint32_t(request.defaultButton) + 1)) {
      validation->nButtonKind = CButton::kValidationButton;
      validation->bDefault = true;
      window.pDefaultButton = validation;
    }
  if (CButton* first = pBoxButton(window, 1))
    for (uint32_t n = 2; n <= request.buttons.size(); ++n)
      if (CButton* button = pBoxButton(window, n)) button->MoveTo(button->nX, first->nY);
  if (window.nOpenPosition != CWindow::kScreenCentre || !window.hWnd()) return;
  ui::Rect rect{};
  ui::WindowRect(window.hWnd(), &rect);
  const int32_t x = (ui::SystemMetric(ui::SM_CXSCREEN) - rect.Width()) / 2;
  const int32_t y = (ui::SystemMetric(ui::SM_CYSCREEN) - rect.Height()) / 2;
  ui::SetWindowPosition(window.hWnd(), 0, x, y, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

// A message box window: Enter presses its default button, Escape its last
// one (an OK box's only button answers both).
void MarkMessageBoxButtons(CWindow& window, const CDialogRequest& request) {
  ArrangeButtons(window, request);
  if (CButton* last = pBoxButton(window, uint32_t(request.buttons.size()))) last->nButtonKind = CButton::kCancelButton;
}

void InitialiseBox(BoxHookContext& hook) {
  const CDialogRequest& request = hook.request;
  bool textInput = true;
  CField* input = request.input && hook.window->hWnd() ? pPlaceInputField(hook, textInput) : nullptr;
  const std::vector<CTypedValue> values = {
      TextValue(hook.windowName),           TextValue(request.title),
      TextValue(request.message),           TextValue(JoinedCaptions(request)),
      NumberValue(nCancelValue(request)),   NumberValue(request.defaultButton + 1),
      NumberValue(int32_t(hook.iconFlags)), TextValue(request.image),
      NumberValue(TheBoxState().delay)};
  if (bRunBoxProcedure(*hook.window, kInitProcedure, values)) ArrangeButtons(*hook.window, request);
  // The caller's value is what the box asks for: the input takes the focus.
  if (input && input->hWnd()) input->bTakeFocus(CField::kReasonCode, nullptr);
}

void PressButton(BoxHookContext& hook, uint32_t number) {
  ReadBackInput(hook);
  CWindow* window = pFindBoxWindow(hook);
  if (!window) return;
  bRunBoxProcedure(*window, kCloseProcedure, {NumberValue(hook.request.buttons[number - 1].value)});
  window->nReleaseReference();
}

}  // namespace

bool bWindowElementKnown(void* machine, const char16_t* name) noexcept {
  CBinaryStream description;
  return !exec_context::pRequestElement(machine, name, exec_context::kWindowElementKind, &description);
}

CWindow* pFindBoxWindow(const BoxHookContext& hook) noexcept {
  CWindow* window = hook.windowName ? pFindWindow(hook.windowName) : nullptr;
  if (window) window->nAddReference();
  return window;
}

uint32_t nBoxButtonNumber(const CDialogRequest& request, const char16_t* name) noexcept {
  const std::u16string_view text(name ? name : u"");
  if (text.substr(0, 4) != kButtonPrefix) return 0;
  int64_t number = 0;
  if (bSameName(name, u"BTN_ESC")) {
    number = int64_t(request.cancelButton) + 1;
  } else {
    const std::u16string_view digits = text.substr(4);
    if (digits.empty() || digits.size() > 9) return 0;
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9') return 0;
      number = number * 10 + (c - u'0');
    }
  }
  return number >= 1 && number <= int64_t(request.buttons.size()) ? uint32_t(number) : 0;
}

void OnBoxWindowEvent(const char16_t* name, uint32_t event, void* context) {
  auto* hook = static_cast<BoxHookContext*>(context);
  if (!hook || !hook->window || !name) return;
  try {
    if (event == kEventInitialisation && hook->windowName && bSameName(name, hook->windowName)) {
      if (hook->messageBox)
        MarkMessageBoxButtons(*hook->window, hook->request);
      else
        InitialiseBox(*hook);
    } else if (event == CButton::kEventClick && !hook->messageBox)
      if (const uint32_t number = nBoxButtonNumber(hook->request, name)) PressButton(*hook, number);
  } catch (...) {
    // Out of memory: the box goes on without what the event asked.
  }
}

int32_t nRunHookedBoxWindow(BoxHookContext& hook, const std::vector<CTypedValue>& parameters,
                            ui::Hwnd owner) noexcept {
  CApplication* application = pTheApplication();
  if (!hook.machine || !application) return -1;
  CWindow* window = pMakeWindowObject();
  if (!window) return -1;
  hook.window = window;
  window->pHookContext = &hook;
  application->pPreCreatedBoxWindow = window;
  const auto previousHook = application->pEventHook;
  application->pEventHook = OnBoxWindowEvent;
  CTypedValue returned;
  CXError error;
  bool opened = false;
  {
    const BoxInProgress inProgress(owner);
    opened = bOpenWindowModally(hook.machine, hook.windowName, parameters, &returned, &error);
  }
  application->pPreCreatedBoxWindow = nullptr;
  application->pEventHook = previousHook;
  window->pHookContext = nullptr;
  ReleaseInputField(hook.request);
  window->nReleaseReference();
  hook.window = nullptr;
  return nBoxWindowResult(opened, returned, error);
}

int32_t nRunBoxWindowOfProject(void* machine, CDialogRequest& request, ui::Hwnd owner) noexcept {
  if (!machine) return -1;
  BoxHookContext hook{request};
  hook.machine = machine;
  hook.iconFlags = nIconFlags(request.iconKind);
  hook.windowName = bWindowElementKnown(machine, kDialogBoxWindow) ? kQuestionWindow : kDialogBoxWindow;
  return nRunHookedBoxWindow(hook, {}, owner);
}
