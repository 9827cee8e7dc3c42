/*
 * Compares GetLocaleItem with what the device itself answers, so the expected texts follow the
 * machine's settings. Each row asks twice with different defaults, and a default is expected
 * exactly where the device gives nothing. The second test covers an index out of range and the
 * source that hands back the default.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/text/LocaleItems.h"
#include "platform/Locale.h"

namespace {

std::u16string Text(const char16_t* text) { return text ? text : u""; }

// What the device answers for an item, empty when it gives nothing.
std::u16string DeviceAnswer(uint32_t type) {
  char16_t buffer[256];
  // An item that exists but is empty looks the same as a failed call, and the test then expects
  // the default.
  return platform::GetLocaleInfoW(platform::LOCALE_SYSTEM_DEFAULT, type, buffer, 256) > 0 ? buffer : u"";
}

TEST(LocaleItems, AnswersTheDeviceOrTheDefaultAndTheSameAgain) {
  struct Row {
    uint32_t index, type;
  } rows[] = {
      {kLocaleCurrencyDigits, platform::LOCALE_ICURRDIGITS}, {kLocaleCurrencyPosition, platform::LOCALE_ICURRENCY},
      {kLocaleDigits, platform::LOCALE_IDIGITS},             {kLocaleCurrencySymbol, platform::LOCALE_SCURRENCY},
      {kLocaleDecimalSeparator, platform::LOCALE_SDECIMAL},  {kLocaleShortDate, platform::LOCALE_SSHORTDATE},
      {kLocaleThousandSeparator, platform::LOCALE_STHOUSAND}, {kLocaleTimeFormat, platform::LOCALE_STIMEFORMAT},
  };
  for (const Row& row : rows) {
    std::u16string device = DeviceAnswer(row.type);
    char16_t* first = nullptr;
    char16_t* second = nullptr;
    int32_t answered = GetLocaleItem(row.index, u"<default>", &first);
    EXPECT_EQ(answered, device.empty() ? 0 : 1) << row.index;
    EXPECT_EQ(Text(first), device.empty() ? u"<default>" : device) << row.index;
    // A different default shows whether the first one was kept: without a device answer this call
    // must give the new one.
    EXPECT_EQ(GetLocaleItem(row.index, u"<other>", &second), answered) << row.index;
    EXPECT_EQ(Text(second), device.empty() ? u"<other>" : device) << row.index;
    HStrFree(&first);
    HStrFree(&second);
  }
}

TEST(LocaleItems, UnknownIndexAndTheDefaultSource) {
  char16_t* out = nullptr;
  EXPECT_EQ(GetLocaleItem(kLocaleItemCount, u"x", &out), 0);
  EXPECT_EQ(Text(out), u"x");
  LocaleItemSource source = GetDefaultItem;
  // This source answers 1 with the default, where GetLocaleItem answers 0 for it.
  EXPECT_EQ(source(kLocaleDecimalSeparator, u",", &out), 1);
  EXPECT_EQ(Text(out), u",");
  HStrFree(&out);
}

}  // namespace
