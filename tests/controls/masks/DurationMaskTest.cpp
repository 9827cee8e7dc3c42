/*
 * Checks the ways a duration travels through CDurationMask: milliseconds to a display or edit
 * text, milliseconds to the stored digit text and back, and typed words to stored text. A field's
 * storage format gives a second way to read a value, tested through DurationFromFormattedText and
 * through masks made by CreateMask. The last tests attach a client, whose own duration format
 * replaces the project keyword at Attach, so formatting is checked only after that call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/masks/base/InputMask.h"
#include "controls/masks/durations/DurationMask.h"
#include "controls/masks/factory/MaskFactory.h"

namespace {

constexpr int64_t kHour = 3600000, kDay = 24 * kHour;

TEST(DurationMask, TheLargestUnitsAreShownWithTheirWords) {
  struct Row {
    int64_t ms;
    const char16_t* mask;
    // Display keeps two units from the largest one that is not 0: 90061000 ms is 1 day, 1 h, 1 min
    // and 1 s, and shows the first two. Without a day token the hours take the days, 2 * 24 + 3 =
    // 51. A mask with no unit word, such as HH:MM:SS, gets the word of its last unit. 1255 ms
    // rounds to 126 hundredths, but 1500 ms in whole seconds stays 01.
    const char16_t* shown;
  } rows[] = {
      {5400000, CDurationMask::kDefaultMask, u"01 h 30 m "},
      {90061000, CDurationMask::kDefaultMask, u"1 j 01 h "},
      {3723000, u"HH:MM:SS", u"01:02:03 s"},
      {2 * kDay + 3 * kHour, u"HH h MM m", u"51 h 00 m"},
      {5400000, u"HH h MM", u"01 h 30"},
      {-5400000, CDurationMask::kDefaultMask, u"-01 h 30 m "},
      {45000, CDurationMask::kDefaultMask, u"45 s 00"},  // the hundredths are the second unit
      {1500, u"+1SS", u"01 s"},
      {1234, u"S,CCC", u"1,234"},      // the comma is a unit word
      {1234, u"S.CCC", u"1.234 ms"},   // the point is not
      {1234, u"S.00C", u"1.234 ms"},
      {234, u"S.00C", u"234 ms"},  // seconds of 0 beside a plain milliseconds token are left out
      {1255, u"SS.CC", u"01.26 cs"},
      {0, CDurationMask::kDefaultMask, u"00 s 00"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(CDurationMask::FormatDuration(row.ms, row.mask, false), row.shown) << row.ms;
  EXPECT_EQ(CDurationMask::FormatDuration(90061000, CDurationMask::kDefaultMask, true), u"1 j 01 h 01 m 01 s 00")
      << "edit mode shows every unit";
}

TEST(DurationMask, StoredTextsAndTypedTexts) {
  // The stored text is the days, then two digits each for hours, minutes and seconds and three for
  // milliseconds: 1 01 01 01 005. The nine digits behind the days have a fixed width, so reading
  // can count from the end.
  EXPECT_EQ(CDurationMask::StoredText(90061005), u"1010101005");
  EXPECT_EQ(CDurationMask::StoredText(-5400000), u"-0013000000");
  EXPECT_EQ(CDurationMask::nReadStored(u"1010101005"), 90061005);
  EXPECT_EQ(CDurationMask::nReadStored(u"13000000"), 5400000) << "padded on the left";
  EXPECT_EQ(CDurationMask::nReadStored(u"-0013000000"), -5400000);
  EXPECT_EQ(CDurationMask::nReadStored(u"12a"), 0);
  EXPECT_EQ(CDurationMask::nReadStored(u"999999999999999999999999"), 0) << "more days than 64 bits hold";
  struct Row {
    // The word names the number before it, and earlier numbers take the next larger units: 2 30 m
    // is 2 h 30 min. Nothing lies above days, and 1 2 j gives 1 day. A text must end in a known
    // word, so 2 h 30 fails, while a word alone converts to 0.
    const char16_t* typed;
    bool converted;
    int64_t ms;
  } rows[] = {
      {u"2 30 m", true, 2 * kHour + 30 * 60000},
      {u"45 s", true, 45000},
      {u"1 2 j", true, kDay},
      {u"-3 h", true, -3 * kHour},
      {u"3 x", false, 0},
      {u"2 h 30", false, 0},
      {u"12 CS", true, 120},
      {u"1 0 5 m", true, kDay + 5 * 60000},  // 0 sets nothing, the next number goes on
      {u"m", true, 0},
      {u"", false, 0},
  };
  for (const Row& row : rows) {
    // The marker shows that a failed conversion leaves the caller's text as it was.
    std::u16string stored = u"kept";
    EXPECT_EQ(CDurationMask::ParseDuration(row.typed, &stored), row.converted) << int(row.typed[0]);
    if (row.converted) {
      EXPECT_EQ(CDurationMask::nReadStored(stored), row.ms) << int(row.typed[0]);
    } else {
      EXPECT_EQ(stored, u"kept");
    }
  }
}

TEST(DurationMask, AStorageFormatLaysOutTheValueFromItsEnd) {
  struct Row {
    // Fields are cut from the right: 130 under HHMM is 30 minutes and 1 hour, not 13 hours. A
    // leading J takes all digits left over. The number of L sets their scale: 12 under LL is 120
    // ms, 3 under L is 300 ms.
    const char16_t* format;
    const char16_t* value;
    int64_t ms;
  } rows[] = {
      {u"J HH MM SS", u"1 02 03 04", kDay + 2 * kHour + 3 * 60000 + 4000},
      {u"HHMMSS", u"010203", kHour + 2 * 60000 + 3000},
      {u"JHHMMSSLLL", u"12010203004", 12 * kDay + kHour + 2 * 60000 + 3004},
      {u"+JHHMMSSLLL", u"-1010203004", -(kDay + kHour + 2 * 60000 + 3004)},
      {u"+JHHMMSSLLL", u"1010203004", kDay + kHour + 2 * 60000 + 3004},
      {u"SSLL", u"0512", 5120},
      {u"SSL", u"053", 5300},
      {u"JHHMM", u"0130", kHour + 30 * 60000},  // one field short: no days
      {u"HHMM", u"130", kHour + 30 * 60000},    // one character short
      {u"J", u"123", 123 * kDay},
      {u"", u"0130", 0},
      {u"HHMM", u"", 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(DurationFromFormattedText(row.value, row.format), row.ms) << int(row.value[0]) << int(row.format[0]);
}

TEST(DurationMask, AFieldsStorageFormatIsHowItsValueIsRead) {
  uint32_t error = 0;
  CTypedValue text;
  text.SetString(u"HH h MM m");
  std::unique_ptr<CInputMask> laidOut = CreateMask(kCategoryDuration, text, u"HHMM", &error);
  std::unique_ptr<CInputMask> standard = CreateMask(kCategoryDuration, text, u"", &error);
  ASSERT_TRUE(laidOut && standard);
  std::u16string shown, edited, standardShown;
  laidOut->FormatForDisplay(u"0130", &shown);
  laidOut->FormatForEdit(u"0130", &edited);
  // The last nine digits, 01 30 00 000, are the time; the zeros before them only widen the days.
  standard->FormatForDisplay(u"0000013000000", &standardShown);
  EXPECT_EQ(shown, CDurationMask::FormatDuration(kHour + 30 * 60000, u"HH h MM m", false));
  EXPECT_EQ(edited, CDurationMask::FormatDuration(kHour + 30 * 60000, u"HH h MM m", true));
  EXPECT_EQ(standardShown, shown) << "no storage format: the standard stored text";
}

TEST(DurationMask, ASpaceIsRefusedAndKeywordsResolve) {
  CDurationMask mask(u"DureeProjetMask", u"");
  char16_t key = u' ';
  bool changed = true;
  // The selection and text pointers are null, so the mask has to judge these keys without them.
  EXPECT_FALSE(mask.OnChar(&key, nullptr, nullptr, nullptr, &changed));
  key = u'5';
  EXPECT_TRUE(mask.OnChar(&key, nullptr, nullptr, nullptr, &changed));
  EXPECT_FALSE(changed);
  std::u16string out;
  mask.FormatForDisplay(u"0013000000", &out);
  EXPECT_EQ(out, u"01 h 30 m ");
  CDurationMask(u"dureeprojetmask", u"").FormatForDisplay(u"0013000000", &out);
  EXPECT_EQ(out, u"01 h 30 m ") << "the keyword in any case";
}

// A field that offers a duration format of its own.
class OwnDuration : public IMaskClient {
 public:
  // The format is filled in even when none is offered, so the third row passes only if the mask
  // goes by the return value.
  bool bGetDurationFormat(std::u16string* mask) noexcept override {
    *mask = own;
    return offers;
  }
  bool offers = true;
  std::u16string own;
};

// At Attach the project keyword takes the field's own duration mask.
TEST(DurationMask, TheProjectKeywordTakesTheFieldsDurationFormat) {
  struct Row {
    const char16_t* given;
    bool offers;
    const char16_t* own;
    const char16_t* shown;
  } rows[] = {
      {u"DureeProjetMask", true, u"HH h MM", u"01 h 30"},
      {u"DureeProjetMask", true, u"", u"01 h 30 m "},         // empty: the default mask
      {u"DureeProjetMask", false, u"HH h MM", u"01 h 30 m "},  // none offered
      {u"HH:MM", true, u"SS s", u"01:30 m"},                   // not the keyword: kept
  };
  for (const Row& row : rows) {
    // Declared before the mask that is given its address, so it is destroyed after it.
    OwnDuration client;
    client.offers = row.offers, client.own = row.own;
    CDurationMask mask(row.given, u"");
    mask.Attach(&client, 4, 0);
    std::u16string out;
    mask.FormatForDisplay(u"0013000000", &out);
    EXPECT_EQ(out, row.shown) << int(row.offers);
  }
  OwnDuration client;
  client.own = u"MM m";
  CDurationMask mask(u"HH:MM", u"");
  // The keyword stands in just one of the two masks, yet the edit text follows the client's MM m.
  // Its minutes are those left beside the hour, 30 and not 90.
  mask.SetMasks(u"DureeProjetMask", u"HH:MM");
  mask.Attach(&client, 4, 0);
  std::u16string out;
  mask.FormatForEdit(u"0013000000", &out);
  EXPECT_EQ(out, u"30 m") << "the edit mask too";
}

}  // namespace
