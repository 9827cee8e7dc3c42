// The image field's properties: its value, type, display mode, shown part
// and frames.
#include "common/values/CTypedValue.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/ValueReceiver.h"
#include "controls/standard/image/ImageField.h"
#include "controls/standard/image/ImageObjects.h"

namespace {

constexpr uint32_t kErrUnknownDisplayMode = 10080;
constexpr uint32_t kErrNegativeSourceX = 10081, kErrNegativeSourceY = 10082;
constexpr uint32_t kErrBadSourceWidth = 10095, kErrBadSourceHeight = 10096;

struct LetterMode {
  uint32_t letter, mode;
};
// Display modes the language names by a letter.
constexpr LetterMode kLetterModes[] = {{'N', 1}, {'C', 2}, {'E', 3}, {'M', 4}, {'H', 6}};
constexpr uint32_t kFirstMode = 1, kLastMode = 10;
constexpr uint32_t kFlagBits = 0x3F0000;

}  // namespace

ILanguageObject* CImageField::SetProperty1(CTypedValue* value) noexcept {
  bAssignValue(value, OnFailure::kClear);
  return this;
}

void CImageField::GetValueDirect(IValueReceiver* receiver) noexcept {
  const bool named = !drawing_.bHasImage() && imageName.find(kMarkupEscape) == std::u16string::npos;
  CTypedValue value;
  value.SetString(named ? imageName.c_str() : u"");
  receiver->bTakeValue(value, nullptr);
}

ILanguageObject* CImageField::GetProperty2(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(bClickable ? kButtonType : kControlType));
  return this;
}

ILanguageObject* CImageField::SetProperty5(CTypedValue* value) noexcept {
  bAssignValue(value, OnFailure::kKeepOld);
  if (hWnd()) InvalidateField(nullptr, 0);
  return this;
}

ILanguageObject* CImageField::SetProperty41(CTypedValue* value) noexcept {
  CaptionStyle().SetAlignment(-1, IntOf(value));
  RelayoutForNaturalSize();
  return this;
}

ILanguageObject* CImageField::GetProperty82(CTypedValue* out) noexcept {
  out->SetInt32(nStoredAnimation);
  return this;
}

ILanguageObject* CImageField::SetProperty82(CTypedValue* value) noexcept {
  nStoredAnimation = IntOf(value);
  return this;
}

ILanguageObject* CImageField::GetProperty78(CTypedValue* out) noexcept {
  out->SetBoolean(bAnimationOn != 0);
  return this;
}

ILanguageObject* CImageField::SetProperty78(CTypedValue* value) noexcept {
  SetAnimationOn(BoolOf(value));
  return this;
}

bool CImageField::bSetDisplayMode(uint32_t value) noexcept {
  uint32_t mode = value & kModeBits, flags = value & kFlagBits;
  if (mode == 9 && (flags & kFlag16) && (flags & kFlag18)) {
    mode = 10;
    flags &= kFlag21;
  }
  for (const LetterMode& letter : kLetterModes)
    if (mode == letter.letter) mode = letter.mode;
  if (mode == 6 || mode == 8 || mode == 10) flags &= kFlag21;
  if (mode < kFirstMode || mode > kLastMode) {
    SetPendingError(kErrUnknownDisplayMode, pszGetName());
    return false;
  }
  const uint32_t stored = mode | flags;
  if (stored == settings.nDisplayMode) return true;
  const bool reload = ((stored ^ settings.nDisplayMode) & kFlag21) && !imageName.empty();
  settings.nDisplayMode = stored;
  ComputeShownRect();
  if (reload) bLoadByName(imageName, OnFailure::kKeepOld);
  Repaint();
  return true;
}

ILanguageObject* CImageField::SetProperty85(CTypedValue* value) noexcept {
  bSetDisplayMode(uint32_t(IntOf(value)));
  return this;
}

ILanguageObject* CImageField::GetProperty85(CTypedValue* out) noexcept {
  uint32_t mode = settings.nDisplayMode & kModeBits;
  for (const LetterMode& letter : kLetterModes)
    if (mode == letter.mode) mode = letter.letter;
  out->SetInt32(int32_t(mode | (settings.nDisplayMode & ~kModeBits)));
  return this;
}

bool CImageField::bSetSourceWord(int32_t& word, CTypedValue* value, int32_t lowest, uint32_t error) noexcept {
  const int32_t n = IntOf(value);
  if (n < lowest) {
    SetPendingError(error, pszGetName());
    return false;
  }
  word = n;
  ComputeShownRect();
  Repaint();
  return true;
}

ILanguageObject* CImageField::SetProperty86(CTypedValue* value) noexcept {
  bSetSourceWord(nSourceX, value, 0, kErrNegativeSourceX);
  return this;
}

ILanguageObject* CImageField::SetProperty87(CTypedValue* value) noexcept {
  bSetSourceWord(nSourceY, value, 0, kErrNegativeSourceY);
  return this;
}

ILanguageObject* CImageField::GetProperty88(CTypedValue* out) noexcept {
  out->SetInt32(nSourceWidth);
  return this;
}

ILanguageObject* CImageField::SetProperty88(CTypedValue* value) noexcept {
  bSetSourceWord(nSourceWidth, value, -1, kErrBadSourceWidth);
  return this;
}

ILanguageObject* CImageField::GetProperty89(CTypedValue* out) noexcept {
  out->SetInt32(nSourceHeight);
  return this;
}

ILanguageObject* CImageField::SetProperty89(CTypedValue* value) noexcept {
  bSetSourceWord(nSourceHeight, value, -1, kErrBadSourceHeight);
  return this;
}

ILanguageObject* CImageField::GetProperty105(CTypedValue* out) noexcept {
  out->SetInt32(nImageFrameCount(image_));
  return this;
}

ILanguageObject* CImageField::GetProperty106(CTypedValue* out) noexcept {
  out->SetInt32(image_ ? nSelectedImageFrame(image_) + 1 : 0);
  return this;
}

ILanguageObject* CImageField::SetProperty106(CTypedValue* value) noexcept {
  const int32_t n = IntOf(value);
  if (!image_ || n < 1 || n > nImageFrameCount(image_)) return this;
  SelectImageFrame(image_, n - 1);
  UpdateNaturalSize();
  ComputeShownRect();
  Repaint();
  return this;
}
