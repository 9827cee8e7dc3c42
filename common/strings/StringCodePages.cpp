/*
 * Converts text between UTF-16 and code pages into standard strings, usually with one call to
 * measure and a second to fill. An exception from growing the output is caught and answered as
 * false, since the functions are noexcept.
 */
#include "common/strings/StringCodePages.h"

#include "common/text/TextService.h"

uint32_t nTextServiceCodePage() noexcept { return uint32_t(pTextService()->nCodePage()); }

bool bWideFromCodePage(uint32_t nCodePage, const char* pText, uint32_t n, std::u16string* pOut) noexcept {
  try {
    // Empty text is handled apart because a measured size of 0 counts as failure below.
    if (n == 0) {
      pOut->clear();
      return true;
    }
    const int32_t nNeeded = nMultiByteToWide(nCodePage, pText, int32_t(n), nullptr, 0);
    if (nNeeded <= 0) return false;
    pOut->resize(size_t(nNeeded));
    return nMultiByteToWide(nCodePage, pText, int32_t(n), pOut->data(), nNeeded) == nNeeded;
  } catch (...) {
    return false;
  }
}

bool bCodePageFromWide(uint32_t nCodePage, const char16_t* pText, uint32_t n, char chDefault,
                       std::string* pOut) noexcept {
  try {
    if (n == 0) {
      pOut->clear();
      return true;
    }
    // These pages give one byte per character, so n is the exact size and no measuring is needed.
    // Only this branch uses chDefault.
    if (nCodePage == kCodePageSystem || nCodePage == kCodePage1252) {
      // The table lets the caller's default character stand in for the missing ones.
      pOut->resize(n);
      for (uint32_t i = 0; i < n; ++i) {
        uint8_t byte;
        (*pOut)[i] = bWideCharTo1252(pText[i], &byte) ? char(byte) : chDefault;
      }
      return true;
    }
    const int32_t nNeeded = nWideToMultiByte(nCodePage, pText, int32_t(n), nullptr, 0);
    if (nNeeded <= 0) return false;
    pOut->resize(size_t(nNeeded));
    return nWideToMultiByte(nCodePage, pText, int32_t(n), pOut->data(), nNeeded) == nNeeded;
  } catch (...) {
    return false;
  }
}
