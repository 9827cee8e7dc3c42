/*
 * Checks the texts GetLocaleInfoW gives for a device locale chosen through the KP_DEVICE_LOCALE
 * environment variable. DeviceLocaleSetting changes that variable for one scope, and Item turns a
 * call into a string plus the error it left. The tests compare tables of expected answers, then
 * the length protocol and the refused arguments. The variable and the last error are shared state,
 * so a setting must be alive while the items that depend on it are read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/LastError.h"
#include "platform/Locale.h"

namespace {

using namespace platform;

// Runs a test with KP_DEVICE_LOCALE set (or removed) and puts it back after.
class DeviceLocaleSetting {
 public:
  // A null name removes the variable, while an empty one sets it to an empty text; the first table
  // below has a row for each.
  explicit DeviceLocaleSetting(const char* name) {
    // The text is copied before setenv runs, because the pointer from getenv may no longer be
    // valid afterwards.
    if (const char* saved = std::getenv("KP_DEVICE_LOCALE")) saved_ = saved;
    if (name) setenv("KP_DEVICE_LOCALE", name, 1);
    else unsetenv("KP_DEVICE_LOCALE");
  }
  ~DeviceLocaleSetting() {
    if (saved_) setenv("KP_DEVICE_LOCALE", saved_->c_str(), 1);
    else unsetenv("KP_DEVICE_LOCALE");
  }

 private:
  // Empty when the variable was absent, which is not the same as set to an empty text.
  std::optional<std::string> saved_;
};

// The text of an item, or nothing (with the error) when the locale gives none.
std::u16string Item(uint32_t item, uint32_t* error) {
  char16_t buffer[256];
  // Clearing the error first makes the value read afterwards belong to this call and not to an
  // earlier one.
  SetLastError(0);
  int32_t written = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, item, buffer, 256);
  *error = GetLastError();
  // The count includes the terminator: "," gives 2, so one character is kept. The test for 0 keeps
  // a failure from becoming a huge size.
  return written > 0 ? std::u16string(buffer, size_t(written - 1)) : std::u16string();
}

constexpr uint32_t kItems[] = {LOCALE_SDECIMAL,    LOCALE_STHOUSAND, LOCALE_IDIGITS,    LOCALE_SCURRENCY,
                               LOCALE_ICURRDIGITS, LOCALE_ICURRENCY, LOCALE_SSHORTDATE, LOCALE_STIMEFORMAT};

TEST(Locale, EveryItemOfEveryLocale) {
  struct Row {
    const char* name;
    const char16_t* answers[8];  // in the order of kItems
  } rows[] = {
      {nullptr, {u",", u" ", u"0", u"\u20AC", u"2", u"3", u"dd/MM/yyyy", u"HH:mm:ss"}},
      {"", {u",", u" ", u"0", u"\u20AC", u"2", u"3", u"dd/MM/yyyy", u"HH:mm:ss"}},
      {"fr-FR", {u",", u" ", u"0", u"\u20AC", u"2", u"3", u"dd/MM/yyyy", u"HH:mm:ss"}},
      {"en-US", {u".", u",", u"0", u"$", u"2", u"0", u"M/d/yy", u"h:mm:ss tt"}},
      {"de_DE", {u",", u".", u"0", u"\u20AC", u"2", u"3", u"dd.MM.yy", u"HH:mm:ss"}},
      {"nl-NL", {u",", u".", u"0", u"\u20AC", u"2", u"2", u"dd-MM-yyyy", u"HH:mm:ss"}},
      {"ja-JP", {u".", u",", u"0", u"\uFFE5", u"0", u"0", u"yyyy/MM/dd", u"H:mm:ss"}},
      {"xx-YY", {u",", u" ", u"0", u"\u20AC", u"2", u"3", u"dd/MM/yyyy", u"HH:mm:ss"}},
      {"not a locale!", {u",", u" ", u"0", u"\u20AC", u"2", u"3", u"dd/MM/yyyy", u"HH:mm:ss"}},
  };
  for (const Row& row : rows) {
    DeviceLocaleSetting setting(row.name);
    for (size_t i = 0; i < std::size(kItems); ++i) {
      uint32_t error = 0;
      EXPECT_EQ(Item(kItems[i], &error), row.answers[i]) << (row.name ? row.name : "(none)") << " item " << kItems[i];
      EXPECT_EQ(error, 0u);
    }
  }
}

TEST(Locale, DayAndMonthNamesAreThoseDatesAreWrittenWith) {
  struct Row {
    const char* name;
    const char16_t *monday, *sunday, *january, *december, *abbreviatedFebruary;
  } rows[] = {
      {nullptr, u"lundi", u"dimanche", u"janvier", u"d\u00E9cembre", u"f\u00E9vr."},
      {"en-US", u"Monday", u"Sunday", u"January", u"December", u"Feb"},
  };
  for (const Row& row : rows) {
    DeviceLocaleSetting setting(row.name);
    uint32_t error = 0;
    const char* name = row.name ? row.name : "(none)";
    EXPECT_EQ(Item(LOCALE_SDAYNAME1, &error), row.monday) << name;
    EXPECT_EQ(Item(LOCALE_SDAYNAME7, &error), row.sunday) << name;
    EXPECT_EQ(Item(LOCALE_SMONTHNAME1, &error), row.january) << name;
    EXPECT_EQ(Item(LOCALE_SMONTHNAME12, &error), row.december) << name;
    EXPECT_EQ(Item(LOCALE_SABBREVMONTHNAME1 + 1, &error), row.abbreviatedFebruary) << name;
    EXPECT_EQ(error, 0u);
  }
  uint32_t error = 0;
  EXPECT_EQ(Item(LOCALE_SDAYNAME7 + 1, &error), u"") << "past Sunday";
  EXPECT_EQ(error, uint32_t(kErrorInvalidParameter));
  EXPECT_EQ(Item(LOCALE_SABBREVMONTHNAME12 + 1, &error), u"") << "past December";
  EXPECT_EQ(error, uint32_t(kErrorInvalidParameter));
}

TEST(Locale, TheHostLocaleDoesNotCount) {
  DeviceLocaleSetting setting(nullptr);
  const char* saved = std::getenv("LC_ALL");
  std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("LC_ALL", "en_US.UTF-8", 1);
  uint32_t error = 0;
  // Without a device locale the answers stay French, although the host asks for en_US. These
  // checks are EXPECT so that the restoring lines below run even on a mismatch.
  EXPECT_EQ(Item(LOCALE_SDECIMAL, &error), u",");
  EXPECT_EQ(Item(LOCALE_SSHORTDATE, &error), u"dd/MM/yyyy");
  if (previous) setenv("LC_ALL", previous->c_str(), 1);
  else unsetenv("LC_ALL");
}

TEST(Locale, LengthsAndRefusals) {
  DeviceLocaleSetting setting("en-US");
  char16_t buffer[256];
  for (uint32_t item : kItems) {
    // A null buffer with length 0 asks for the size. In en-US the decimal "." needs 2: the
    // character and its terminator.
    const int32_t needed = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, item, nullptr, 0);
    ASSERT_GE(needed, 2) << item;
    EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, item, buffer, needed), needed) << item;
    EXPECT_EQ(buffer[needed - 1], u'\0');
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, item, buffer, needed - 1), 0) << item;
    EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
  }
  // In order: an unknown item, a null buffer with a length other than 0, and a negative length.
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
