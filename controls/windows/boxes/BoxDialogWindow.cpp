#include "controls/windows/boxes/BoxDialogWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/windows/PrivateMessages.h"
#include "controls/windows/boxes/BoxState.h"
#include "controls/windows/boxes/BuiltInElements.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/InputField.h"
#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Static.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// Layout in dialog units.
constexpr int16_t kMargin = 6;
constexpr int16_t kButtonWidth = 44;
constexpr int16_t kButtonHeight = 14;
constexpr int16_t kLineHeight = 9;
constexpr int16_t kMinimumWidth = 148;
constexpr int16_t kInputHeight = 12;
constexpr uint32_t kStaticId = 0xFFFF;
constexpr uint16_t kButtonAtom = 0x80, kStaticAtom = 0x82;

class TemplateWriter {
 public:
  void U16(uint16_t value) { bytes_.insert(bytes_.end(), {uint8_t(value), uint8_t(value >> 8)}); }
  void U32(uint32_t value) {
    U16(uint16_t(value));
    U16(uint16_t(value >> 16));
  }
  void Text(std::u16string_view text) {
    for (char16_t c : text) U16(c);
    U16(0);
  }
  void Align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  void Item(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, uint32_t id, uint16_t atom,
            std::u16string_view title) {
    Align();
    U32(style | ui::WS_CHILD | ui::WS_VISIBLE);
    U32(0);
    for (int16_t v : {x, y, cx, cy}) U16(uint16_t(v));
    U16(uint16_t(id));
    U16(0xFFFF);
    U16(atom);
    Text(title);
    U16(0);
  }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The lines the message takes at the width (a character is about 4 dialog
// units wide), each of its lines wrapped.
int16_t nLineCount(const std::u16string& text, int16_t width) {
  const size_t perLine = std::max<size_t>(1, size_t(width) / 4);
  size_t lines = 0;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    lines += std::max<size_t>(1, (end - start + perLine - 1) / perLine);
    start = end + 1;
  }
  return int16_t(std::min<size_t>(lines, 60));
}

std::vector<uint8_t> BoxTemplate(const CDialogRequest& request) {
  const auto count = int16_t(std::min<size_t>(request.buttons.size(), 32));
  const int16_t width = std::max<int16_t>(kMinimumWidth, int16_t(count * (kButtonWidth + kMargin) + kMargin));
  const int16_t textHeight = int16_t(nLineCount(request.message, int16_t(width - 2 * kMargin)) * kLineHeight);
  int16_t y = int16_t(kMargin + textHeight + kMargin);
  TemplateWriter out;
  out.U32(ui::WS_POPUP | ui::WS_CAPTION | ui::DS_MODALFRAME | ui::DS_CENTER);
  out.U32(0);
  out.U16(uint16_t(1 + count + (request.input ? 1 : 0)));
  const int16_t height = int16_t(y + (request.input ? kInputHeight + kMargin : 0) + kButtonHeight + kMargin);
  for (int16_t v : {int16_t(0), int16_t(0), width, height}) out.U16(uint16_t(v));
  out.U16(0);
  out.U16(0);
  out.Text(request.title);
  out.Item(ui::SS_LEFT | ui::SS_NOPREFIX, kMargin, kMargin, int16_t(width - 2 * kMargin), textHeight, kStaticId,
           kStaticAtom, request.message);
  // The input field takes the place an empty static keeps for it.
  if (request.input) {
    out.Item(ui::SS_LEFT, kMargin, y, int16_t(width - 2 * kMargin), kInputHeight, kBoxInputId, kStaticAtom, u"");
    y = int16_t(y + kInputHeight + kMargin);
  }
  for (int16_t i = 0; i < count; ++i) {
    const uint32_t kind = i == request.defaultButton ? ui::BS_DEFPUSHBUTTON : ui::BS_PUSHBUTTON;
    out.Item(kind | ui::WS_TABSTOP, int16_t(kMargin + i * (kButtonWidth + kMargin)), y, kButtonWidth, kButtonHeight,
             kBoxButtonIdBase + uint32_t(i) + 1, kButtonAtom, request.buttons[size_t(i)].caption);
  }
  return std::move(out.Bytes());
}

CDialogRequest* pRequestOf(ui::Hwnd box) noexcept {
  return reinterpret_cast<CDialogRequest*>(uintptr_t(ui::WindowWord(box, ui::DWL_USER)));
}

// The place's rectangle in the box's client area.
ui::Rect PlaceOf(ui::Hwnd box, ui::Hwnd place) noexcept {
  ui::Rect rect{};
  ui::WindowRect(place, &rect);
  ui::Point corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  for (ui::Point& corner : corners) ui::ScreenToClient(box, &corner);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The buttons move down, and the box grows, by what the field's height
// takes beyond its place.
void MakeRoomForInput(ui::Hwnd box, const CDialogRequest& request, int32_t grown) noexcept {
  if (grown <= 0) return;
  for (size_t i = 0; i < request.buttons.size(); ++i) {
    const ui::Hwnd button = ui::DialogItem(box, kBoxButtonIdBase + uint32_t(i) + 1);
    if (!button) continue;
    const ui::Rect rect = PlaceOf(box, button);
    ui::SetWindowPosition(button, 0, rect.left, rect.top + grown, 0, 0,
                          ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  }
  ui::Rect outer{};
  ui::WindowRect(box, &outer);
  ui::SetWindowPosition(box, 0, 0, 0, outer.Width(), outer.Height() + grown,
                        ui::SWP_NOMOVE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

// The input field in the place kept for it, sized; the focus goes to it.
void AddInput(ui::Hwnd box, CDialogRequest& request) noexcept {
  const ui::Hwnd place = ui::DialogItem(box, kBoxInputId);
  if (!place) return;
  BoxHookContext hook{request, box, PlaceOf(box, place)};
  ui::DestroyWindow(place);
  bool textInput = true;
  CField* field = pAddInputFieldToBox(hook, textInput);
  if (!field) return;
  SizeInputField(hook, textInput);
  MakeRoomForInput(box, request, field->nHeight - hook.place.Height());
  ui::SetFocus(field->hWnd());
}

// Enter presses the default button, Escape the cancel one.
uint32_t nButtonOfCommand(const CDialogRequest& request, uint32_t id) noexcept {
  if (id > kBoxButtonIdBase) return id - kBoxButtonIdBase;
  if (id == uint32_t(ui::IDOK) && request.defaultButton >= 0) return uint32_t(request.defaultButton) + 1;
  if (id == uint32_t(ui::IDCANCEL) && request.cancelButton >= 0) return uint32_t(request.cancelButton) + 1;
  return 0;
}

// The box window's events: its initialisation places the input and the
// focus; a button's click (or Enter, Escape) ends the box.
int32_t OnBoxWindowEvent(ui::Hwnd box, uint32_t message, uint32_t wParam, int32_t lParam) {
  switch (message) {
    case ui::WM_INITDIALOG: {
      ui::SetWindowWord(box, ui::DWL_USER, uint32_t(lParam));
      RegisterBoxWindow(box, kDialogBoxWindow);
      CDialogRequest* request = pRequestOf(box);
      if (request && request->input) {
        AddInput(box, *request);
      } else if (request && request->defaultButton >= 0) {
        if (const ui::Hwnd focus = ui::DialogItem(box, kBoxButtonIdBase + uint32_t(request->defaultButton) + 1))
          ui::SetFocus(focus);
      }
      return 0;
    }
    case ui::WM_COMMAND:
      if (CDialogRequest* request = pRequestOf(box)) {
        // The input field's notices (its text changed) go back to it, as a
        // window of the library relays them to its fields.
        const CField* field = request->input ? request->input->field : nullptr;
        if ((wParam >> 16) && field && field->hWnd() == ui::Hwnd(uint32_t(lParam)))
          return ui::SendMessage(field->hWnd(), kMsgRelayMenuCommand, wParam, lParam);
        bPressBoxButton(box, nButtonOfCommand(*request, wParam & 0xFFFF));
      }
      return 1;
    case ui::WM_DESTROY:
      if (CDialogRequest* request = pRequestOf(box)) ReleaseInputField(*request);
      UnregisterBoxWindow(box);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool bPressBoxButton(ui::Hwnd box, uint32_t number) noexcept {
  CDialogRequest* request = pRequestOf(box);
  if (!request || number < 1 || number > request->buttons.size()) return false;
  BoxHookContext hook{*request, box};
  ReadBackInput(hook);
  return ui::EndDialog(box, request->buttons[number - 1].value);
}

int32_t nRunBoxDialogWindow(CDialogRequest& request, ui::Hwnd owner) noexcept {
  // Nobody would answer and no countdown presses a button: the default
  // button answers, as for a plain message box.
  if (!bBoxesAnswered() && TheBoxState().delay == 0) {
    const auto index = size_t(request.defaultButton);
    return index < request.buttons.size() ? request.buttons[index].value : 0;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = BoxTemplate(request);
  } catch (...) {
    return -1;
  }
  return ui::RunDialog(nullptr, bytes.data(), bytes.size(), owner, OnBoxWindowEvent,
                       int32_t(reinterpret_cast<uintptr_t>(&request)));
}
