#include "controls/lists/companions/FieldEvent.h"

#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {
constexpr uint32_t kPointerShiftBit = 0x4, kPointerCtrlBit = 0x8;
constexpr uint32_t kAltKeyFlag = 0x20000000;
bool bHeld(uint32_t key) { return ui::KeyState(key) < 0; }
}  // namespace

void CFieldEvent::SetModifiers(bool ctrl, bool shift, bool alt) noexcept {
  modifier = modifiers = 0;
  int held = 0;
  for (auto [down, value] : {std::pair{ctrl, kCtrl}, std::pair{shift, kShift}, std::pair{alt, kAlt}})
    if (down) {
      modifier = value;
      modifiers += value;
      ++held;
    }
  if (held < 2) modifiers = 0;
}

CFieldEvent CFieldEvent::Plain(uint32_t wParam, int32_t lParam) noexcept {
  CFieldEvent event;
  event.wParam = wParam;
  event.lParam = lParam;
  event.x = int16_t(uint32_t(lParam) & 0xFFFF);
  event.y = int16_t(uint32_t(lParam) >> 16);
  return event;
}

CFieldEvent CFieldEvent::Pointer(uint32_t wParam, int32_t lParam) noexcept {
  CFieldEvent event = Plain(wParam, lParam);
  event.SetModifiers(wParam & kPointerCtrlBit, wParam & kPointerShiftBit, false);
  return event;
}

CFieldEvent CFieldEvent::Key(uint32_t message, uint32_t key, int32_t flags) noexcept {
  CFieldEvent event;
  event.wParam = key;
  event.lParam = flags;
  event.x = int32_t(key);
  event.y = flags;
  event.message = message;
  event.SetModifiers(bHeld(ui::VK_CONTROL), bHeld(ui::VK_SHIFT), uint32_t(flags) & kAltKeyFlag);
  return event;
}
