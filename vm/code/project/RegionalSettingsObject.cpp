#include "vm/code/project/RegionalSettingsObject.h"

#include <algorithm>
#include <optional>

#include "common/charsets/CharacterSets.h"
#include "common/heapstrings/HeapString.h"
#include "vm/code/project/DescriptionInput.h"

namespace {

uint32_t nCopyInto(const std::u16string& text, char16_t* buffer, uint32_t size) noexcept {
  if (!buffer || size == 0) return 0;
  const uint32_t n = std::min<uint32_t>(uint32_t(text.size()), size - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

char16_t* pszHeapCopy(const std::optional<std::u16string>& text) noexcept {
  if (!text) return nullptr;
  char16_t* copy = nullptr;
  HStrAssignN(&copy, text->c_str(), int32_t(text->size()));
  return copy;
}

template <typename Make>
std::optional<std::u16string> Made(Make make) noexcept {
  try {
    return make();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

void CRegionalSettings::Release() noexcept {
  if (--m_nReferences == 0) delete this;
}

void CRegionalSettings::FillInputMasks(SRegionalInputMasks& out) const noexcept {
  constexpr uint32_t kSize = SRegionalInputMasks::kMaskLength + 1;
  out.codePage = nCharsetToCodePage(characterSet);
  nNumberMask(out.numberMask, kSize);
  nCurrencyMask(out.currencyMask, kSize);
  nCopyInto(date.format, out.dateMask, kSize);
  nCopyInto(date.timeText, out.timeMask, kSize);
}

const char16_t* CRegionalSettings::pszSizeUnits() const noexcept {
  return sizeUnits.empty() ? nullptr : sizeUnits.c_str();
}

uint32_t CRegionalSettings::nNumberMask(char16_t* buffer, uint32_t size) const noexcept {
  const std::optional<std::u16string> mask = Made([&] { return NumberMask(number); });
  return nCopyInto(mask ? *mask : std::u16string(), buffer, size);
}

uint32_t CRegionalSettings::nCurrencyMask(char16_t* buffer, uint32_t size) const noexcept {
  const std::optional<std::u16string> mask = Made([&] { return CurrencyMask(currency); });
  return nCopyInto(mask ? *mask : std::u16string(), buffer, size);
}

char16_t* CRegionalSettings::pszFormatNumber(const char16_t* text) const noexcept {
  return pszHeapCopy(Made([&] { return FormatRegionalNumber(number, text); }));
}

char16_t* CRegionalSettings::pszFormatCurrency(const char16_t* text) const noexcept {
  return pszHeapCopy(Made([&] { return FormatRegionalCurrency(currency, text); }));
}

bool CRegionalSettings::bReplaceText(std::u16string* target, const char16_t* text) noexcept {
  if (!target) return false;
  try {
    *target = text ? text : u"";
    return true;
  } catch (...) {
    target->clear();
    return false;
  }
}

char16_t* CRegionalSettings::pszNumberMask() const noexcept {
  return pszHeapCopy(Made([&] { return NumberMask(number); }));
}

char16_t* CRegionalSettings::pszCurrencyMask() const noexcept {
  return pszHeapCopy(Made([&] { return CurrencyMask(currency); }));
}

const char16_t* CRegionalSettings::pszNumberedText(uint32_t textNumber) const noexcept {
  const std::u16string* text = pNumberedText(textNumber);
  return text ? text->c_str() : nullptr;
}

bool bReadRegionalSettingsList(CDescriptionInput& input, std::vector<RegionalSettingsRef>& list) {
  list.clear();
  const uint32_t count = input.Count(4);
  for (uint32_t i = 0; i < count && input.bOk(); ++i) {
    RegionalSettingsRef record(new CRegionalSettings);
    if (!bReadRegionalSettings(input, *record)) return false;
    list.push_back(std::move(record));
  }
  return input.bOk();
}
