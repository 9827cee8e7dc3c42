// What a field tells its window when it is entered: its status-bar message
// (a container speaks for a field without one) and its name as the
// current field of the running code.
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/Field.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kSetStatusText = 1035;
constexpr uint32_t kFirstStatusPart = 0;

}  // namespace

void CField::ShowStatusMessage() noexcept {
  const ui::Hwnd bar = pWindow ? pWindow->hStatusBar() : 0;
  if (!bar) return;
  if (pContainerField && pszBaseText4.empty()) return pContainerField->ShowStatusMessage();
  ui::SendMessage(bar, kSetStatusText, kFirstStatusPart, int32_t(reinterpret_cast<uintptr_t>(pszBaseText4.c_str())));
  ui::UpdateWindow(bar);
}

void CField::SetCurrentFieldName() noexcept {
  CApplication* application = pTheApplication();
  if (!application) return;
  try {
    std::u16string name = pszGetName();
    if (pWindow && pWindow != this) name = std::u16string(pWindow->pszGetName()) + u"." + name;
    application->SetCurrentField(this, name);
  } catch (...) {
  }
}
