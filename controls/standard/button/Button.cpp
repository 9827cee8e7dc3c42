/*
 * Holds the push button's state and decides what a click, a key or a state change does to it.
 * Messages go first to the event handler, which calls back into SetVisualState and Click; painting
 * goes to the painter. The visual state, the toggle and focus flags and the default role together
 * select the picture that nStatePicture returns. The state image is held by reference and shared
 * with an animator that knows the address of the member.
 */
#include "controls/standard/button/Button.h"

#include <algorithm>
#include <new>

#include "controls/appearance/descriptions/StateSetStyleDesc.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/standard/button/ButtonEventHandler.h"
#include "controls/standard/button/ButtonPainter.h"
#include "controls/standard/button/StateImageAnimator.h"
#include "controls/standard/image/ImageObjects.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "common/values/CTypedValue.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

void InstallButtonKind() noexcept { SetKindCreator(CButton::kControlType, nCreateFieldOfKind<CButton>); }

namespace {

// Matches the picture numbers 1 to 5 that nStatePicture can select.
constexpr int32_t kMostImageStates = 5;
constexpr int32_t kEvents[] = {14, 18, -1};

}  // namespace

const int32_t* CButton::pElementList0() noexcept { return kEvents; }

// The animator gets the address of stateImage_, not its value, so it can follow later image
// changes. A failed allocation leaves stateImages_ null, which is why its users test it.
CButton::CButton() noexcept : stateImages_(new (std::nothrow) CStateImageAnimator(this, &stateImage_)) {}

CButton::~CButton() {
  // The animator goes first because it holds the address of stateImage_, whose reference is
  // released next.
  stateImages_.reset();
  ReleaseImageObject(stateImage_);
  ReleaseImageObject(pictogram_);
}

// The look of each state is the button's seven-state description.
MadeAppearance CButton::CreateAppearance() noexcept { return pMakeDescAppearance<CStateSetStyleDesc>(&style_); }

void* CButton::pGetFont() noexcept { return captionFont_.pDescribe(style_ ? &style_->Frame.CaptionStyle : nullptr); }

// The font of the caption and of the seven states' text styles.
void CButton::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  bool written = CStyleFont::bWrite(style_ ? &style_->Frame.CaptionStyle : nullptr, logFont, colour);
  // bWrite stands before "&& written" so that the remaining texts are still written after one
  // fails; the repaint needs all of them to succeed.
  if (auto* states = dynamic_cast<CStateSetStyleDesc*>(style_))
    for (CTextStyle& text : states->States.Texts) written = CStyleFont::bWrite(&text, logFont, colour) && written;
  if (written) InvalidateField(nullptr, 0);
}

CButtonEventHandler* CButton::pEventHandler() noexcept {
  // A failed allocation returns null and is tried again on the next call.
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
  // pPainter() creates painter_, so it must be called before painter_ is used.
  if (style_ && pPainter()) painter_->Paint(dc);
}

void CButton::SetVisualState(int32_t state) noexcept {
  // The override comes before the comparison: kNormal asked of a checked toggle button becomes
  // kPressed, equals the present state and causes no repaint.
  if (bHeldDown() || (bToggle && bChecked)) state = kPressed;
  if (state == visualState_) return;
  visualState_ = state;
  if (hWnd()) InvalidateField(nullptr, 0);
}

void CButton::SetHeldDown(bool down) noexcept {
  // The flag changes before SetVisualState runs, since that method asks bHeldDown() and would keep
  // a released button pressed.
  SetHeldDownFlag(down);
  if (!hWnd()) return;
  if (down) return SetVisualState(kPressed);
  platform::ui::Point cursor = platform::ui::CursorPosition();
  // bCoversPoint compares with the client size, so the screen position has to be converted first.
  platform::ui::ScreenToClient(hWnd(), &cursor);
  SetVisualState(bCoversPoint(cursor.x, cursor.y) ? kHovered : kNormal);
}

bool CButton::bIsDefaultButton() noexcept {
  const platform::ui::Hwnd owner = pWindow ? pWindow->hWnd() : 0;
  // A button without an owner window counts as having an enabled one.
  return bDefault && (!owner || platform::ui::IsWindowEnabled(owner));
}

bool CButton::bIsDefaultCandidate() noexcept {
  return nButtonKind == kValidationButton && bVisible && !bIsDisabled();
}

void CButton::SetState(int32_t state) noexcept {
  // The old state is read before the base class changes it, so that setting an active button
  // active again does not claim the default role.
  const int32_t old = nState;
  CField::SetState(state);
  if (!hWnd() || state != kActive || state == old) return;
  CField* current = pWindow ? pWindow->pKeyFocusField() : nullptr;
  const bool otherButton = current && current != this && current->nGetControlType() == kControlType;
  if (!otherButton && bIsDefaultCandidate()) MakeDefault();
}

void CButton::MakeDefault() noexcept {
  if (!hWnd() || bDefault) return;
  // The other buttons lose the role before this one takes it, which keeps at most one default
  // among the container's buttons. Fields of other kinds fail the cast and are skipped.
  for (uint32_t i = 0; pContainer && i < pContainer->nCount(); ++i) {
    auto* other = dynamic_cast<CButton*>(pContainer->pFieldAt(i));
    if (!other || !other->bDefault) continue;
    other->bDefault = false;
    if (other->hWnd()) other->InvalidateField(nullptr, 0);
  }
  bDefault = true;
  InvalidateField(nullptr, 0);
}

bool CButton::bKeyMatches(uint32_t key, uint32_t keyFlags) noexcept {
  if (key == platform::ui::VK_RETURN && bIsDefaultButton()) return true;
  if (key == platform::ui::VK_ESCAPE && nButtonKind == kCancelButton) return true;
  if (key == platform::ui::VK_F1 && nButtonKind == kHelpButton) return true;
  // Enter on a button that is not the default also ends up here, as do Escape and F1 on buttons of
  // other kinds.
  return CField::bKeyMatches(key, keyFlags);
}

bool CButton::bClickTakesFocus() const noexcept {
  constexpr int32_t kWithoutKey = 2;
  // Kinds 2, 3 and 4 give false; 0, 1 and a stored kind such as 7 give true.
  return nButtonKind < kWithoutKey || nButtonKind > kHelpButton;
}

// A click ends the window's countdown. A validation button's click runs
// only once the window's edit fields accept their contents.
void CButton::Click() noexcept {
  // The extra reference keeps the button alive while the event runs, whatever that event releases.
  nAddReference();
  auto* window = dynamic_cast<CWindow*>(pWindow);
  // The countdown stops even when validation then refuses the click.
  if (window && window->idCountdownTimer) window->StopCountdown();
  if (nButtonKind != kValidationButton || !window || window->bValidateEditFields()) {
    if (bToggle) {
      // bChecked flips before SetVisualState, which reads it, and before the event, which
      // therefore finds the new state.
      bChecked = !bChecked;
      SetVisualState(bChecked ? kPressed : kNormal);
    }
    bRunEvent(kEventClick);
  }
  nReleaseReference();
}

int32_t CButton::nImageState() noexcept { return nStatePicture(stateImageCount_); }

int32_t CButton::nStatePicture(int32_t pictures) noexcept {
  enum : int32_t { kNormalImage = 1, kPressedImage = 2, kDisabledImage = 3, kFocusedImage = 4, kHoveredImage = 5 };
  int32_t state = kNormalImage;
  // The order of the tests is the priority: a disabled button shows 3 even while pressed, and a
  // checked toggle shows 2 even while hovered. kPressedOutside has no branch of its own and gets
  // the focused or the normal picture.
  if (nState != kActive || bIsDisabled()) state = kDisabledImage;
  else if (visualState_ == kPressed || (bToggle && bChecked)) state = kPressedImage;
  else if (visualState_ == kHovered) state = kHoveredImage;
  else if (bFocused || bDefault) state = kFocusedImage;
  // A picture the strip lacks falls back to 1: hovered with 3 pictures gives 5, which exceeds 3,
  // so 1 is returned.
  return state <= pictures ? state : kNormalImage;
}

ILanguageObject* CButton::SetProperty52(CTypedValue* name) noexcept {
  UseStateImage(TextOf(name));
  return this;
}

void CButton::UseStateImage(const std::u16string& name) noexcept {
  stateImageName_ = name;
  // The old reference is given up before a new image is loaded, and the animator hears the name
  // and count only after that. An empty name loads nothing.
  ReleaseImageObject(stateImage_);
  if (!stateImageName_.empty()) LoadStateImage();
  if (stateImages_) {
    stateImages_->SetImageName(stateImageName_);
    stateImages_->SetStates(stateImageCount_, 1);
  }
  if (hWnd()) InvalidateField(nullptr, 0);
}

// Another button of the window that shows the same image lends it.
void CButton::LoadStateImage() noexcept {
  auto* window = dynamic_cast<CWindow*>(pWindow);
  if (CImageInterface* shared = window ? window->pFindSharedButtonImage(stateImageName_, false) : nullptr) {
    // The button takes its own reference to the lent image, because its destructor releases one
    // whether the image was shared or loaded.
    stateImage_ = pHoldImageObject(shared);
    return;
  }
  LoadImageFile(stateImageName_.c_str(), &stateImage_, nullptr, nullptr);
}

ILanguageObject* CButton::GetProperty52(CTypedValue* out) noexcept {
  out->SetString(stateImageName_.c_str());
  return this;
}

ILanguageObject* CButton::SetProperty53(CTypedValue* count) noexcept {
  // Out-of-range counts move to the nearest limit, 0 to 1 and 9 to 5, whereas the description
  // reader turns both into 1.
  stateImageCount_ = std::clamp(IntOf(count), 1, kMostImageStates);
  if (stateImages_) stateImages_->SetStates(stateImageCount_, 1);
  if (hWnd()) InvalidateField(nullptr, 0);
  return this;
}

ILanguageObject* CButton::GetProperty53(CTypedValue* out) noexcept {
  out->SetInt32(stateImageCount_);
  return this;
}
