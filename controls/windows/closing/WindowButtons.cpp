// The buttons a window's keys and commands stand for: the cancel button
// (its shortcut is Alt+F4, else it is of the cancel kind) and the
// validation button; the combo whose list is open; the image its buttons
// share.
#include "controls/lists/combo/ComboBox.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/keys/FieldKeyTraits.h"
#include "controls/windows/keys/KeyCode.h"
#include "controls/windows/window/Window.h"

namespace {

constexpr uint32_t kAltF4 = kKeyAlt | 0x73;

CButton* pUsableButton(CField* field) noexcept {
  auto* button = bIsFieldOfKind(field, CButton::kControlType) ? dynamic_cast<CButton*>(field) : nullptr;
  return button && button->bIsReallyVisible() && !button->bIsDisabled() ? button : nullptr;
}

}  // namespace

CField* CWindow::pFindCancelButton() noexcept {
  CField* ofKind = nullptr;
  for (CField* field : Fields) {
    CButton* button = pUsableButton(field);
    if (!button) continue;
    if (button->nShortcut == kAltF4) return button;
    if (!ofKind && button->nButtonKind == CButton::kCancelButton) ofKind = button;
  }
  return ofKind;
}

CField* CWindow::pFindValidationButton() noexcept {
  for (CField* field : Fields)
    if (CButton* button = pUsableButton(field); button && button->nButtonKind == CButton::kValidationButton)
      return button;
  return nullptr;
}

CField* CWindow::pFindOpenCombo() noexcept {
  for (CField* field : Fields)
    if (bListIsOpen(field, CComboBox::kControlType)) return field;
  return nullptr;
}

CImageInterface* CWindow::pFindSharedButtonImage(const std::u16string& name, bool refused) noexcept {
  if (refused || name.empty()) return nullptr;
  for (CField* field : Fields) {
    auto* button = bIsFieldOfKind(field, CButton::kControlType) ? dynamic_cast<CButton*>(field) : nullptr;
    if (button && button->pStateImage() && button->StateImageName() == name) return button->pStateImage();
  }
  return nullptr;
}
