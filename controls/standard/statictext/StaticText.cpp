/*
 * Holds a caption and decides how it is shown: through a display mask, as the application's null
 * text, or as it stands. Values, masks and modes come in through the numbered properties, change
 * pszCaption, bNull, displayMask_ and mask_, and mostly end in Redraw. Painting then asks
 * GetDisplayText for the text and draws it in captionRect_, which OnClientSize must have set. The
 * mode and storage format have to be in place before a mask is built, because the mask builder
 * receives the field itself as its host. The alignment and font live in the appearance's
 * description, reached through style_.
 */
#include "controls/standard/statictext/StaticText.h"

#include <new>

#include "common/values/TypeCodes.h"
#include "controls/appearance/descriptions/PlainStyleDesc.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/appearance/text/TextPainter.h"
#include "controls/objectmodel/application/DisplayTexts.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kCaptionModeInitialised = 3;
constexpr char16_t kEscape = 27;
// The application's display text of the null value.
constexpr uint32_t kNullTextProvider = 3;
constexpr int32_t kNoAppearance = int32_t(0x80004005);
// Option bit asking the caption to be laid out again in the field's size.
constexpr int32_t kRelayoutCaptionBit = 0x100;

struct ModeDefaults {
  const char16_t* mask;
  const char16_t* caption;
};
// Indexed by DisplayMode, so the rows must keep the order of the enum: mode 3 takes "HH:MM" and an
// empty caption. From row 0 only the caption is used, as SetDisplayMode passes an empty mask for
// kNone.
constexpr ModeDefaults kModeDefaults[] = {
    {u"", u""},
    {u"9999999999", u"0"},
    {u"JJ/MM/AAAA", u""},
    {u"HH:MM", u""},
    {u"999 999 999 999 999.99 $", u"0"},
    {u"+2J j HH h MM m SS s CC", u""},
};

bool bIsNumericType(const CTypedValue& value) {
  const uint8_t type = value.nLowType();
  return (type >= kTypeUInt8 && type <= kTypeInt64) || type == kTypeInt32Wide;
}

// Tells whether a mask value means "no mask". Only an empty value or a number equal to 0 does; the
// text "0" is not numeric and counts as a mask.
bool bIsZeroOrEmpty(const CTypedValue& value) {
  if (value.bIsEmpty()) return true;
  if (!bIsNumericType(value)) return false;
  int32_t number = 1;
  return value.nGetInt32(&number) == 0 && number == 0;
}

}  // namespace

void InstallStaticTextKind() noexcept { SetKindCreator(CStatic::kControlType, nCreateFieldOfKind<CStatic>); }

CStatic::CStatic() noexcept {
  bTabStop = 0;
  bTabFlag2 = 0;
}

// The field owns mask_: it is released here, when another mask replaces it and when the mask is
// removed.
CStatic::~CStatic() { ReleaseMask(mask_); }

// The appearance's maker receives the address of style_, through which the field later reaches its
// caption style.
MadeAppearance CStatic::CreateAppearance() noexcept { return pMakeDescAppearance<CPlainStyleDesc>(&style_); }

int32_t CStatic::nInitialise() noexcept {
  if (CField::nInitialise() < 0 || !pAppearance) return kNoAppearance;
  nCaptionMode = kCaptionModeInitialised;
  return 0;
}

// Needs a style_, which it dereferences untested; pGetFont and SetFont check for one before they
// call it.
CTextStyle& CStatic::CaptionStyle() noexcept { return style_->Frame.CaptionStyle; }

void* CStatic::pGetFont() noexcept { return captionFont_.pDescribe(style_ ? &CaptionStyle() : nullptr); }

void CStatic::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (CStyleFont::bWrite(style_ ? &CaptionStyle() : nullptr, logFont, colour)) InvalidateField(nullptr, 0);
}

// Every mode but kNone counts as masked, even with an empty mask value; in kNone the mask value
// alone decides.
bool CStatic::bHasMask() const noexcept { return nDisplayMode != kNone || !bIsZeroOrEmpty(displayMask_); }

bool CStatic::bStorageFormatApplies() const noexcept {
  return nDisplayMode == kDate || nDisplayMode == kTime || nDisplayMode == kDuration;
}

void CStatic::Redraw() noexcept {
  if (hWnd()) InvalidateField(nullptr, 0);
}

// A caption replaced by another lets go of the images it loaded.
void CStatic::ForgetCaptionImages(const std::u16string& next) noexcept {
  // Must run before pszCaption is overwritten, since it is the old text that names the images. The
  // same text set again keeps its images, as it still needs them.
  if (pWindow && next != pszCaption) CCaptionRenderer::ForgetImages(pszCaption, pWindow->pMarkupImages());
}

void CStatic::SetCaption(const std::u16string& text) noexcept {
  ForgetCaptionImages(text);
  pszCaption = text;
  bNull = 0;
  Redraw();
}

void CStatic::RestoreLoadedCaption() noexcept {
  if (!hWnd() || loadedCaption_ == pszCaption) return;
  pszCaption = loadedCaption_;
  Redraw();
}

void CStatic::ResetValue(int32_t how) noexcept {
  loadedCaption_ = pszCaption;
  if (bHasMask()) OnMaskChanged();
  CField::ResetValue(how);
}

void CStatic::SetValue(CTypedValue* value) noexcept {
  const std::u16string text = TextOf(value);
  // Null travels as a marker bit in the value's type, beside whatever text the value has. A null
  // value redraws even when the text is unchanged, because without a mask the field then shows the
  // null text and not pszCaption.
  const bool null = (value->nType() & kTypeMarkerBit) != 0;
  bNull = null ? 1 : 0;
  if (text != pszCaption || null) {
    ForgetCaptionImages(text);
    pszCaption = text;
    Redraw();
  }
}

// Switches the mode and puts its default caption and mask in place of the present ones: mode 4
// gives the caption "0" and the mask "999 999 999 999 999.99 $", while mode 0 gives an empty
// caption and drops the mask. nDisplayMode is set before SetMask, which tests it and builds the
// mask for it.
void CStatic::SetDisplayMode(int32_t mode) noexcept {
  if (mode < kNone || mode > kDuration || mode == nDisplayMode) return;
  if (mode != kNone) nCaptionOption = 0;
  nDisplayMode = mode;
  SetCaption(kModeDefaults[mode].caption);
  CTypedValue mask;
  if (mode != kNone) mask.SetString(kModeDefaults[mode].mask);
  SetMask(mask);
}

// The new mask is built before the old one is let go, so a mask that fails to build leaves mask_
// and displayMask_ as they were and only raises the pending error.
bool CStatic::bApplyMask(const CTypedValue& mask) noexcept {
  uint32_t error = 0;
  CInputMask* made = pBuildMask(*this, mask, &error);
  if (error) {
    SetPendingError(error);
    return false;
  }
  ReleaseMask(mask_);
  mask_ = made;
  displayMask_ = mask;
  return true;
}

void CStatic::SetMask(const CTypedValue& mask) noexcept {
  if (nDisplayMode == kNone && bIsZeroOrEmpty(mask)) {
    ReleaseMask(mask_);
    mask_ = nullptr;
    displayMask_ = CTypedValue();
    return;
  }
  const std::u16string kept = pszCaption;
  // Setting the caption to its own text redraws it through the new mask and also ends the null
  // state.
  if (bApplyMask(mask) && hWnd()) SetCaption(kept);
}

std::u16string CStatic::GetDisplayText() noexcept {
  // The mask comes before the null test, so a null value in a masked field is shown through the
  // mask and not as the null text.
  if (bHasMask()) return FormatThroughMask(mask_, pszCaption);
  if (bNull) return pszCallTextProvider(kNullTextProvider);
  return pszCaption;
}

void CStatic::PaintContent(ui::Hdc dc) noexcept {
  const std::u16string text = GetDisplayText();
  SPaintTarget context;
  context.dc = dc;
  CTextPainter painter(CaptionStyle());
  const ui::Rect& area = captionRect_;
  const bool disabled = nState == kReadOnlyGreyed || nState == kGreyed;
  // One escape character anywhere in the text marks it as markup and sends the whole text to the
  // markup drawing, which also needs the resolution and the window.
  if (text.find(kEscape) != std::u16string::npos) painter.DrawMarkupText(context, text, nGetWindowDpi(), area, disabled, pWindow);
  else painter.DrawTextInRect(context, text, area, disabled);
}

void CStatic::OnClientSize(int32_t width, int32_t height) noexcept { captionRect_ = {0, 0, width, height}; }

ILanguageObject* CStatic::SetProperty1(CTypedValue* value) noexcept {
  SetValue(value);
  return this;
}

ILanguageObject* CStatic::GetProperty1(CTypedValue* out) noexcept {
  // A null value is answered as an empty text with the marker bit, the form that SetValue
  // recognises as null, so a value read here can be set again unchanged.
  out->SetString(bNull ? u"" : pszCaption.c_str());
  if (bNull) out->SetMarkerBits(kTypeMarkerBit);
  return this;
}

ILanguageObject* CStatic::SetProperty16(CTypedValue* value) noexcept {
  SetMask(*value);
  return this;
}

ILanguageObject* CStatic::GetProperty16(CTypedValue* out) noexcept {
  // No mask is answered as the number 0, which SetMask in turn takes as "no mask" in mode kNone.
  if (bHasMask()) *out = displayMask_;
  else out->SetInt32(0);
  return this;
}

ILanguageObject* CStatic::SetProperty40(CTypedValue* value) noexcept {
  CaptionStyle().nHorizontalAlignment = uint32_t(IntOf(value));
  Redraw();
  return this;
}

ILanguageObject* CStatic::GetProperty40(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(CaptionStyle().nHorizontalAlignment));
  return this;
}

ILanguageObject* CStatic::SetProperty41(CTypedValue* value) noexcept {
  CaptionStyle().nVerticalAlignment = uint32_t(IntOf(value));
  Redraw();
  return this;
}

ILanguageObject* CStatic::GetProperty41(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(CaptionStyle().nVerticalAlignment));
  return this;
}

ILanguageObject* CStatic::SetProperty42(CTypedValue* value) noexcept {
  const uint32_t option = uint32_t(IntOf(value));
  const bool changed = option != nCaptionOption;
  nCaptionOption = option;
  // The caption passes through SetProperty1 again only when the option really changed and the
  // field has a window and is not closing; otherwise the option is just stored.
  if (changed && hWnd() && !(byFlags & kFlagClosing)) {
    CTypedValue caption;
    caption.SetString(pszCaption.c_str());
    SetProperty1(&caption);
  }
  return this;
}

ILanguageObject* CStatic::GetProperty42(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(nCaptionOption));
  return this;
}

ILanguageObject* CStatic::GetProperty46(CTypedValue* out) noexcept {
  // This is the text as shown, after mask or null text, whereas property 1 answers the bare
  // caption.
  out->SetString(GetDisplayText().c_str());
  return this;
}

ILanguageObject* CStatic::SetProperty61(CTypedValue* value) noexcept {
  SetDisplayMode(IntOf(value));
  return this;
}

ILanguageObject* CStatic::GetProperty61(CTypedValue* out) noexcept {
  out->SetInt32(nDisplayMode);
  return this;
}

ILanguageObject* CStatic::SetProperty65(CTypedValue* value) noexcept {
  CField::SetProperty65(value);
  int32_t flags = 0;
  // The bit is acted on at once and not remembered here. A value that is not a number fails the
  // conversion and asks for no layout.
  if (value->nGetInt32(&flags) == 0 && (flags & kRelayoutCaptionBit)) {
    const ui::Rect client = ClientRectOf({0, 0, nWidth, nHeight});
    OnClientSize(client.Width(), client.Height());
  }
  return this;
}

ILanguageObject* CStatic::SetProperty75(CTypedValue* value) noexcept {
  if (!bStorageFormatApplies()) return this;
  // Stored before the mask is rebuilt, because the mask builder can ask the field for it through
  // MaskStorageFormat.
  storageFormat_ = TextOf(value);
  // The mask reads the stored value by the new format.
  const CTypedValue mask(displayMask_);
  if (mask_) bApplyMask(mask);
  Redraw();
  return this;
}

ILanguageObject* CStatic::GetProperty75(CTypedValue* out) noexcept {
  out->SetString(bStorageFormatApplies() ? storageFormat_.c_str() : u"");
  return this;
}

ILanguageObject* CStatic::SetProperty142(CTypedValue* value) noexcept {
  nWord142 = uint32_t(IntOf(value));
  Redraw();
  return this;
}

ILanguageObject* CStatic::GetProperty142(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(nWord142));
  return this;
}
