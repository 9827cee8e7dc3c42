#include "common/strings/StringCodePages.h"

#include <string_view>

#include "platform/HostText.h"

namespace {

// Code page 1252 at 0x80-0x9F; the five unassigned bytes map to themselves.
constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool bTo1252(char16_t ch, char* pOut) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
    *pOut = static_cast<char>(ch);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (k1252High[i] == ch) {
      *pOut = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

uint32_t nEffective(uint32_t nCodePage) { return nCodePage == 0 ? kCodePage1252 : nCodePage; }

}  // namespace

uint32_t nTextServiceCodePage() noexcept { return kCodePageSystem; }

char16_t WideFrom1252(uint8_t ch) noexcept {
  return (ch >= 0x80 && ch < 0xA0) ? k1252High[ch - 0x80] : char16_t(ch);
}

bool bWideFromCodePage(uint32_t nCodePage, const char* pText, uint32_t n, std::u16string* pOut) noexcept {
  try {
    switch (nEffective(nCodePage)) {
      case kCodePage1252:
        pOut->resize(n);
        for (uint32_t i = 0; i < n; ++i) (*pOut)[i] = WideFrom1252(static_cast<uint8_t>(pText[i]));
        return true;
      case kCodePageUtf8:
        *pOut = platform::FromHostText(std::string_view(pText, n));
        return true;
      default:
        return false;
    }
  } catch (...) {
    return false;
  }
}

bool bCodePageFromWide(uint32_t nCodePage, const char16_t* pText, uint32_t n, char chDefault,
                       std::string* pOut) noexcept {
  try {
    switch (nEffective(nCodePage)) {
      case kCodePage1252:
        pOut->resize(n);
        for (uint32_t i = 0; i < n; ++i) {
          if (!bTo1252(pText[i], &(*pOut)[i])) (*pOut)[i] = chDefault;
        }
        return true;
      case kCodePageUtf8:
        *pOut = platform::ToHostText(std::u16string_view(pText, n));
        return true;
      default:
        return false;
    }
  } catch (...) {
    return false;
  }
}
