#include "controls/windows/statusbar/StatusBarHook.h"

#include "platform/controls/CommonControls.h"

namespace ui = platform::ui;

namespace {

int32_t OnSetTextMessage(CWindowObject* object, uint32_t part, int32_t text) {
  return static_cast<CStatusBarHook*>(object)->OnSetText(
      part, reinterpret_cast<const char16_t*>(uintptr_t(uint32_t(text))));
}

}  // namespace

WindowHandler CStatusBarHook::pMessageHandler(uint32_t message) noexcept {
  return message == ui::SB_SETTEXTW ? &OnSetTextMessage : nullptr;
}

int32_t CStatusBarHook::OnSetText(uint32_t part, const char16_t* text) noexcept {
  const std::u16string_view given = text ? text : u"";
  if (given == pszCachedText) return 0;
  try {
    pszCachedText = given;
  } catch (...) {
    return 0;
  }
  nDefaultProcessing(hWnd(), ui::SB_SETTEXTW, part, int32_t(reinterpret_cast<uintptr_t>(pszCachedText.c_str())));
  return 0;
}
