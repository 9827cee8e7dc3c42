#include <gtest/gtest.h>

#include <string>

#include "platform/LastError.h"
#include "platform/Locale.h"

namespace {

using namespace platform;

// The text of an item, or nothing (with the error) when the host gives none.
std::u16string Item(uint32_t item, uint32_t* error) {
  char16_t buffer[256];
  SetLastError(0);
  int32_t written = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, item, buffer, 256);
  *error = GetLastError();
  return written > 0 ? std::u16string(buffer, written - 1) : std::u16string();
}

TEST(Locale, EveryItemAnswersTextOrError50) {
  for (uint32_t item : {LOCALE_SDECIMAL, LOCALE_STHOUSAND, LOCALE_IDIGITS, LOCALE_SCURRENCY, LOCALE_ICURRDIGITS,
                        LOCALE_ICURRENCY, LOCALE_SSHORTDATE, LOCALE_STIMEFORMAT}) {
    uint32_t error = 0;
    std::u16string text = Item(item, &error);
    EXPECT_TRUE(!text.empty() || error == kErrorNotSupported) << item;
  }
  uint32_t error = 0;
  EXPECT_FALSE(Item(LOCALE_SDECIMAL, &error).empty());  // every locale has a decimal separator
}

TEST(Locale, DateAndTimeComeAsPictures) {
  uint32_t error = 0;
  for (uint32_t item : {LOCALE_SSHORTDATE, LOCALE_STIMEFORMAT}) {
    std::u16string picture = Item(item, &error);
    EXPECT_EQ(picture.find(u'%'), std::u16string::npos) << item;
  }
  std::u16string time = Item(LOCALE_STIMEFORMAT, &error);
  if (!time.empty()) {
    EXPECT_NE(time.find(u"mm"), std::u16string::npos);
  }
}

TEST(Locale, LengthsAndRefusals) {
  char16_t buffer[256];
  int32_t needed = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SDECIMAL, nullptr, 0);
  ASSERT_GE(needed, 2);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SDECIMAL, buffer, needed), needed);
  EXPECT_EQ(buffer[needed - 1], u'\0');
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SDECIMAL, buffer, needed - 1), 0);
  EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
  struct Refusal {
    uint32_t item;
    char16_t* buffer;
    int32_t length;
  } refusals[] = {{0x9999, buffer, 256}, {LOCALE_SDECIMAL, nullptr, 256}, {LOCALE_SDECIMAL, buffer, -1}};
  for (const Refusal& refusal : refusals) {
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, refusal.item, refusal.buffer, refusal.length), 0);
    EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  }
}

}  // namespace
