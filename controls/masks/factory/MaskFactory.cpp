/*
 * Picks the mask class for a field from its category and its mask value. A predefined number is
 * tried first, for text fields only; any other value is turned into text, which the category then
 * interprets. Date, time and duration fields get a mask even from an empty text, unlike text and
 * number fields.
 */
#include "controls/masks/factory/MaskFactory.h"

#include "common/values/CTypedValue.h"
#include "controls/masks/dates/DateMask.h"
#include "controls/masks/dates/RelativeDateMask.h"
#include "controls/masks/durations/DurationMask.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/masks/regex/HexMask.h"
#include "controls/masks/regex/PictureMask.h"
#include "controls/masks/regex/RegexMask.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"

namespace {

constexpr char16_t kRegexPrefix[] = u"regexp:";
// A static text's mask that shows dates relative to now.
constexpr char16_t kRelativeDateMask[] = u"UseDateRelativeDurationMask";

// The prefix counts only at the very start and is cut off before the expression is handed on; any
// other text is a picture mask.
std::unique_ptr<CInputMask> TextMask(const std::u16string& text, uint32_t* error) {
  if (text.empty()) return nullptr;
  if (text.rfind(kRegexPrefix, 0) == 0)
    return CRegexMask::CreateCustomRegexMask(text.substr(std::char_traits<char16_t>::length(kRegexPrefix)), error);
  return std::make_unique<CPictureMask>(text);
}

}  // namespace

// Looks at the value's type alone. A numeric mask value of a number field passes here too, yet
// CreateMask still reads it as text.
bool bIsPredefinedNumber(const CTypedValue& mask) noexcept {
  const uint8_t type = mask.nLowType();
  return type >= 2 && type <= 15;
}

std::unique_ptr<CInputMask> CreateMask(int32_t category, const CTypedValue& mask, const std::u16string& storage,
                                       uint32_t* error) noexcept {
  *error = 0;
  if (bIsPredefinedNumber(mask) && category == kCategoryText) {
    int32_t id = 0;
    mask.nGetInt32(&id);
    return CRegexMask::CreatePredefinedMask(id);
  }
  // The conversion works on a copy, so the caller's value stays as it was.
  CTypedValue copy(mask);
  const std::u16string text = copy.bIsEmpty() ? std::u16string() : TextOf(&copy);
  switch (category) {
    case kCategoryDate:
      if (text == kRelativeDateMask) return std::make_unique<CRelativeDateMask>(u"JJ/MM/AAAA", storage);
      return std::make_unique<CDateMask>(text, CDateMask::kDateMode, storage);
    case kCategoryTime: return std::make_unique<CDateMask>(text, CDateMask::kTimeMode, storage);
    case kCategoryDuration: return std::make_unique<CDurationMask>(text, storage);
    case kCategoryText: return TextMask(text, error);
    case kCategoryNumber:
      // "0xFF" selects the hexadecimal mask wherever it stands in the text.
      if (text.find(u"0xFF") != std::u16string::npos) return std::make_unique<CHexMask>(text);
      if (text.empty()) return nullptr;
      return std::make_unique<CNumberMask>(text);
    default: return nullptr;
  }
}
