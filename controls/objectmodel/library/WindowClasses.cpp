#include "controls/objectmodel/library/WindowClasses.h"

#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace {
constexpr uint32_t kStyleBitCleared = 0x4000;
constexpr int32_t kWindowExtraBytes = 4;
}  // namespace

bool bRegisterWindowClass(const char16_t* name, platform::ui::WindowProc procedure, platform::ui::Hinstance module,
                          uint32_t style) noexcept {
  platform::ui::WindowClassSpec existing{};
  if (platform::ui::FindWindowClass(module, name, &existing)) return existing.procedure == procedure;
  platform::ui::WindowClassSpec spec{};
  spec.style = (style & ~kStyleBitCleared) | platform::ui::CS_DBLCLKS;
  spec.procedure = procedure;
  spec.windowExtra = kWindowExtraBytes;
  spec.instance = module;
  spec.background = platform::gdi::StockObject(platform::gdi::NULL_BRUSH);
  spec.className = name;
  return platform::ui::RegisterWindowClass(spec) != 0;
}
