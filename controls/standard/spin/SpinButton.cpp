#include "controls/standard/spin/SpinButton.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "common/values/CTypedValue.h"
#include "controls/appearance/descriptions/TextBoxStyleDesc.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kFailed = int32_t(0x80004005);
// The buttons' colours of a new description: background, frame, second and
// glyph colour.
constexpr uint32_t kButtonColours[CTextBoxStyleDesc::kWords] = {kColourButtonFace, kColourButtonShadow, kColourButtonHighlight, 0xF4000000};

}  // namespace

void InstallSpinButtonKind() noexcept { SetKindCreator(CSpinButton::kControlType, nCreateFieldOfKind<CSpinButton>); }

CSpinButton::CSpinButton() noexcept = default;

MadeAppearance CSpinButton::CreateAppearance() noexcept {
  CStyleDesc* made = nullptr;
  IFieldAppearance* appearance = pMakeDescAppearance<CTextBoxStyleDesc>(&made);
  style_ = static_cast<CTextBoxStyleDesc*>(made);
  if (style_) std::copy(std::begin(kButtonColours), std::end(kButtonColours), style_->Words);
  return appearance;
}

int32_t CSpinButton::nInitialise() noexcept {
  Value.SetString(u"");
  if (CInteractiveField::nInitialise() < 0 || !style_) return kFailed;
  const uint32_t* colours = style_->Words;
  for (CArrowGlyphStyle* button : {&firstButton, &secondButton}) {
    button->nBackground = colours[0], button->nFrameColour = colours[1];
    button->nSecondColour = colours[2], button->nGlyphColour = colours[3];
  }
  return 0;
}

int32_t CSpinButton::Clamped(int32_t number) const noexcept { return std::clamp(number, minimum, std::max(minimum, maximum)); }

// Vertical: the first button takes the upper half; side by side: the
// second takes the left half.
void CSpinButton::Relayout() noexcept {
  firstButton.pOwner = secondButton.pOwner = this;
  const int32_t w = nClientWidth, h = nClientHeight;
  if (vertical) {
    const int32_t half = (h + 1) / 2;
    firstButton.SetRect(0, 0, w, half);
    secondButton.SetRect(0, half, w, h);
    firstArrow = CArrowGlyphStyle::kUp, secondArrow = CArrowGlyphStyle::kDown;
  } else {
    const int32_t half = (w + 1) / 2;
    secondButton.SetRect(0, 0, half, h);
    firstButton.SetRect(half, 0, w, h);
    firstArrow = CArrowGlyphStyle::kRight, secondArrow = CArrowGlyphStyle::kLeft;
  }
}

void CSpinButton::PaintContent(ui::Hdc dc) noexcept {
  Relayout();
  disabledLook = hWnd() && !ui::IsWindowEnabled(hWnd()) ? 1 : 0;
  const bool firstDisabled = buttonListener ? buttonListener->bFirstDisabled() : disabledLook != 0;
  const bool secondDisabled = buttonListener ? buttonListener->bSecondDisabled() : disabledLook != 0;
  const bool showPressed = !(byFlags & kFlagFrozen);
  // The buttons take their shape from the description's frame.
  const CFrameStyle& shape = style_->Frame;
  const SPaintTarget context{dc, 0, 0};
  const uint32_t(&colours)[CTextBoxStyleDesc::kWords] = style_->Words;
  firstButton.Draw(context, colours, shape, firstArrow, showPressed && firstPressed, firstDisabled, false);
  secondButton.Draw(context, colours, SecondButtonShape(), secondArrow, showPressed && secondPressed, secondDisabled,
                    false);
}

// The copy is made again, and its image loaded, only when the text changes.
const CFrameStyle& CSpinButton::SecondButtonShape() noexcept {
  const CFrameStyle& background = style_->Frame;
  const std::u16string& text = style_->pszText;
  if (background.nShape != CFrameStyle::kImage || text.empty()) return background;
  if (secondShape.nShape != CFrameStyle::kImage || secondShape.pszImageName != text) {
    secondShape.pOwner = this;
    secondShape.CopyFrom(background);
    secondShape.pszImageName = text;
    secondShape.LoadImageByName();
  }
  return secondShape;
}

// The value first into the range when asked, then the step; past a bound
// it wraps to the other bound or stays at it.
void CSpinButton::Step(bool up) noexcept {
  if (clampBeforeStep) value = Clamped(value);
  const int64_t stepped = int64_t(value) + (up ? int64_t(step) : -int64_t(step));
  if (stepped < minimum) value = wrap ? maximum : minimum;
  else if (stepped > maximum) value = wrap ? minimum : maximum;
  else value = int32_t(stepped);
  nAddReference();
  bRunEvent(up ? kEventUp : kEventDown);
  if (hWnd()) {
    CWindow::TellFieldChangedByUser(this);
    if (buttonListener) {
      if (up) buttonListener->OnStepUp();
      else buttonListener->OnStepDown();
    }
  }
  nReleaseReference();
}

void CSpinButton::SetValue(int32_t number) noexcept {
  value = Clamped(number);
  Repaint();
}

void CSpinButton::SetMinimum(int32_t number) noexcept {
  minimum = number;
  maximum = std::max(maximum, minimum);
  value = Clamped(value);
}

void CSpinButton::SetMaximum(int32_t number) noexcept {
  maximum = number;
  minimum = std::min(minimum, maximum);
  value = Clamped(value);
}

std::u16string CSpinButton::GetSavedValueText() noexcept {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

void CSpinButton::SetSavedValueText(const std::u16string& text) noexcept {
  CTypedValue number;
  number.SetString(text.c_str());
  SetValue(IntOf(&number));
}

ILanguageObject* CSpinButton::SetProperty1(CTypedValue* number) noexcept {
  SetValue(IntOf(number));
  return this;
}

ILanguageObject* CSpinButton::GetProperty1(CTypedValue* out) noexcept {
  out->SetInt32(value);
  return this;
}

ILanguageObject* CSpinButton::SetProperty15(CTypedValue* number) noexcept {
  step = IntOf(number);
  Repaint();
  return this;
}

ILanguageObject* CSpinButton::GetProperty15(CTypedValue* out) noexcept {
  out->SetInt32(step);
  return this;
}

ILanguageObject* CSpinButton::SetProperty56(CTypedValue* number) noexcept {
  SetMinimum(IntOf(number));
  return this;
}

ILanguageObject* CSpinButton::SetProperty57(CTypedValue* number) noexcept {
  SetMaximum(IntOf(number));
  return this;
}

ILanguageObject* CSpinButton::SetProperty60(CTypedValue* on) noexcept {
  vertical = IntOf(on) != 0 ? 1 : 0;
  Relayout();
  Repaint();
  return this;
}

ILanguageObject* CSpinButton::GetProperty60(CTypedValue* out) noexcept {
  out->SetBoolean(vertical);
  return this;
}
