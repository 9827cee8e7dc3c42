#include "controls/standard/button/Button.h"

#include <new>

#include "controls/appearance/descriptions/StateSetStyleDesc.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/button/ButtonEventHandler.h"
#include "controls/standard/button/ButtonPainter.h"
#include "controls/windows/window/Window.h"

void InstallButtonKind() noexcept { SetKindCreator(CButton::kControlType, nCreateFieldOfKind<CButton>); }

CButton::CButton() noexcept = default;
CButton::~CButton() = default;

// The look of each state is the button's seven-state description.
MadeAppearance CButton::CreateAppearance() noexcept { return pMakeDescAppearance<CStateSetStyleDesc>(&style_); }

CButtonEventHandler* CButton::pEventHandler() noexcept {
  if (!handler_) handler_.reset(new (std::nothrow) CButtonEventHandler(this));
  return handler_.get();
}

CButtonPainter* CButton::pPainter() noexcept {
  if (!painter_) painter_.reset(new (std::nothrow) CButtonPainter(this));
  return painter_.get();
}

WindowHandler CButton::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (WindowHandler handler = CButtonEventHandler::GetMessageHandler(message)) return handler;
  return CField::pGetWindowHandlerFor(message);
}

void CButton::PaintContent(platform::ui::Hdc dc) noexcept {
  if (style_ && pPainter()) painter_->Paint(dc);
}

void CButton::SetVisualState(int32_t state) noexcept {
  if (state == visualState_) return;
  visualState_ = state;
  if (hWnd()) InvalidateField(nullptr, 0);
}

// A validation button's click runs only once the window's edit fields
// accept their contents.
void CButton::Click() noexcept {
  nAddReference();
  auto* window = dynamic_cast<CWindow*>(pWindow);
  if (nButtonKind != kValidationButton || !window || window->bValidateEditFields()) bRunEvent(kEventClick);
  nReleaseReference();
}
