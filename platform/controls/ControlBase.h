#pragma once
// What the system controls share: their state kept beside their windows,
// notices to the parent, their font and colours. For the files of the
// controls.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/Styles.h"
#include "platform/ui/Types.h"

namespace platform::ui {

// The class style of the controls whose drawing follows their size
// (centred captions, edges, bars, rows across the width): a change of
// width or height repaints them whole.
inline constexpr uint32_t kRedrawOnResize = CS_HREDRAW | CS_VREDRAW;

// Per-window state of one control class, made at WM_NCCREATE and dropped at
// WM_NCDESTROY.
template <typename State>
class ControlStates {
 public:
  std::shared_ptr<State> Make(Hwnd window) {
    auto state = std::make_shared<State>();
    std::lock_guard lock(lock_);
    states_[window] = state;
    return state;
  }
  std::shared_ptr<State> Find(Hwnd window) {
    std::lock_guard lock(lock_);
    auto found = states_.find(window);
    return found == states_.end() ? nullptr : found->second;
  }
  void Remove(Hwnd window) {
    std::lock_guard lock(lock_);
    states_.erase(window);
  }

 private:
  std::mutex lock_;
  std::map<Hwnd, std::shared_ptr<State>> states_;
};

template <typename T>
T* FromParam(int32_t lParam) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
}
inline int32_t ToParam(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }

uint32_t StyleOf(Hwnd window);
Rect ClientAreaOf(Hwnd window);
// WM_COMMAND(MAKEWPARAM(id, code), control) to the parent.
void NotifyParent(Hwnd control, uint32_t code);
// The font set by WM_SETFONT, else the controls' default font.
Hgdi ControlFont(Hwnd control);
Hgdi DefaultControlFont();
// Asks the parent for the colours (WM_CTLCOLOR...) and answers the brush to
// fill with; the DC gets the text and background colours.
Hgdi ControlBrush(Hwnd control, Hdc dc, uint32_t message);
// Selects the control's font and answers the previous one.
Hgdi SelectControlFont(Hwnd control, Hdc dc);
// Copies text into a caller's buffer of `size` characters (with the terminator).
int32_t CopyOut(const std::u16string& text, char16_t* buffer, uint32_t size);

void RegisterStaticClass();
void RegisterButtonClass();
void RegisterEditClass();
void RegisterListBoxClasses();
void RegisterComboBoxClass();
void RegisterStatusClass();
void RegisterProgressClass();
void RegisterToolbarClasses();
void RegisterDialogClass();
void RegisterMenuClasses();

// Message boxes of the platform become dialogs (an interactive back end),
// or go back to the non-interactive default.
void InstallInteractiveMessageBoxes(bool install);

}  // namespace platform::ui
