/*
 * Exercises date and time masks in both directions: stored values become display and edit texts,
 * and typed texts become parts or stored values again. Further tests feed single keys and
 * deletions into an edit text and compare the text, the caret and the selection. A mask takes
 * names, designators and system formats from an attached client, or else from the library or the
 * device's locale. Tests that depend on today's date install a fixed clock, and the one that
 * changes the locale variable puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/masks/dates/DateFormat.h"
#include "controls/masks/dates/DateMask.h"
#include "controls/masks/dates/SystemDateMasks.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

namespace {

// A text for a failure message (the masks' texts are ASCII here).
std::string N(const char16_t* text) {
  std::string out;
  for (; *text; ++text) out += char(*text);
  return out;
}

// 2026-06-15 12:00 UTC as a file time.
uint64_t FileTimeOf(uint16_t year, uint16_t month, uint16_t day) {
  // The 0 between month and day is the weekday, so the day comes fourth.
  platform::SystemTime time{year, month, 0, day, 12, 0, 0, 0};
  uint64_t fileTime = 0;
  EXPECT_TRUE(platform::SystemTimeToFileTime(time, &fileTime));
  return fileTime;
}

// The device's format of a locale item, or the given one when it has none.
std::u16string DeviceFormat(uint32_t item, const char16_t* otherwise) {
  char16_t buffer[256];
  // A result of 0 or less leaves the buffer without a format, so the fallback is taken and the
  // buffer is not read.
  return platform::GetLocaleInfoW(platform::LOCALE_SYSTEM_DEFAULT, item, buffer, 256) > 0 ? buffer : otherwise;
}

std::u16string Display(CDateMask& mask, const std::u16string& value) {
  std::u16string out;
  mask.FormatForDisplay(value, &out);
  return out;
}

std::u16string Edit(CDateMask& mask, const std::u16string& value) {
  std::u16string out;
  mask.FormatForEdit(value, &out);
  return out;
}

// A client with texts of its own. The names are lists separated by semicolons, the days starting
// with Monday and the months with January.
class OwnNames : public IMaskClient {
 public:
  void GetDateFormat(std::u16string* mask, std::u16string* days, std::u16string* months) noexcept override {
    *mask = u"AAAA-MM-JJ";
    *days = u"lundi;mardi;mercredi;jeudi;vendredi;samedi;dimanche";
    *months = u"janvier;f\u00E9vrier;mars;avril;mai;juin;juillet;ao\u00FBt;septembre;octobre;novembre;d\u00E9cembre";
  }
  // False here and for the times below makes the masks use this client's texts instead of the
  // device's regional ones.
  bool bDatesFollowRegion() noexcept override { return false; }
  void GetTimeFormat(std::u16string* morning, std::u16string* afternoon, std::u16string* mask) noexcept override {
    *morning = u"matin", *afternoon = u"soir", *mask = u"HH.MM";
  }
  bool bTimesFollowRegion() noexcept override { return false; }
};

// The display text follows the mask closely, while the edit text has a fixed width: "J/M/AA" shows
// 5/3/24 but edits 05/03/24. Day names drop out of the edit text and month names turn into two
// digits, so "Jjjj J Mmmm AAAA" edits as "26 02 2024". The case of a token sets the case of the
// name, as in "Sun 21 jul". In time mode MM means minutes, in date mode they are written mm.
TEST(DateMask, StoredValuesAreShownByTheDisplayAndEditMasks) {
  struct Row {
    const char16_t* mask;
    int32_t mode;
    const char16_t* storage;
    const char16_t* value;
    const char16_t* display;
    const char16_t* edit;
  } rows[] = {
      {u"JJ/MM/AAAA", 1, u"", u"20240229", u"29/02/2024", u"29/02/2024"},
      {u"JJ/MM/AAAA", 1, u"", u"", u"__/__/____", u"__/__/____"},
      {u"J/M/AA", 1, u"", u"20240305", u"5/3/24", u"05/03/24"},
      {u"JJ/MM/AAAA HH:mm", 1, u"AAAAMMJJHHmmSS", u"20240229134500", u"29/02/2024 13:45", u"29/02/2024 13:45"},
      {u"JJJJ JJ MMMM AAAA", 1, u"", u"", u" __ __ ____", u"__ __ ____"},
      {u"Jjjj J Mmmm AAAA", 1, u"", u"20240226", u"Monday 26 February 2024", u"26 02 2024"},
      {u"Jjj JJ mmm", 1, u"", u"20240721", u"Sun 21 jul", u"21 07"},
      {u"L", 1, u"", u"20240226", u"M", u""},
      {u"(MMM. AAAA) J", 1, u"", u"20240101", u"(Jan. 2024) 1", u"01. 2024) 01"},
      {u"HH:MM", 0, u"", u"134500", u"13:45", u"13:45"},
      {u"HH:MM AM", 0, u"", u"000000", u"12:00 AM", u"12:00 AM"},
      {u"HH:MM AM", 0, u"", u"230000", u"11:00 PM", u"11:00 PM"},
      {u"H:MM:SS:CCC", 0, u"HHMMSSCCC", u"070809123", u"7:08:09:123", u"07:08:09:123"},
      {u"HH:MM:SS,CC", 0, u"HHMMSSCCC", u"070809123", u"07:08:09,12", u"07:08:09,12"},
  };
  for (const Row& row : rows) {
    // An empty storage format stands for the default of the mode: year, month, day for dates, and
    // hours, minutes, seconds for times. The rows with hundredths or with a date and a time
    // together have to name theirs.
    CDateMask mask(row.mask, row.mode, row.storage);
    EXPECT_EQ(Display(mask, row.value), row.display) << N(row.mask);
    EXPECT_EQ(Edit(mask, row.value), row.edit) << N(row.mask);
  }
}

TEST(DateMask, TheClientsNamesAndDesignatorsReplaceTheLibrarysOwn) {
  OwnNames client;
  CDateMask mask(u"Jjjj J Mmmm AAAA", CDateMask::kDateMode);
  mask.Attach(&client, 4, 0);
  // The client's names are in lower case, and the capital that begins each token is what turns
  // "lundi" into "Lundi".
  EXPECT_EQ(Display(mask, u"20240226"), u"Lundi 26 F\u00E9vrier 2024");
  CDateMask time(u"HH:MM AM", CDateMask::kTimeMode);
  time.Attach(&client, 4, 0);
  // Hour 14 becomes 02 with the client's afternoon text in place of PM. The colon stays, because
  // the client's own mask "HH.MM" does not replace one given explicitly.
  EXPECT_EQ(Display(time, u"140000"), u"02:00 soir");
  CDateMask months(u"Mmm AAAA", CDateMask::kDateMode);
  months.Attach(&client, 4, 0);
  EXPECT_EQ(Display(months, u"20240701"), u"Juil 2024") << "names beginning with jui keep four letters";
}

// A client that asks nothing of its own follows the regional settings.
class RegionalClient : public IMaskClient {};

TEST(DateMask, AClientFollowingTheRegionalSettingsTakesTheDeviceLocalesNames) {
  const char* saved = std::getenv("KP_DEVICE_LOCALE");
  // Copied before the first setenv, which may invalidate the pointer from getenv. After that
  // `saved` serves only to tell whether the variable was set.
  const std::string previous = saved ? saved : "";
  struct Row {
    const char* locale;
    const char16_t* shown;
    const char16_t* abbreviation;  // read back as the month
  } const rows[] = {
      {"fr-FR", u"Lundi 26 F\u00E9vrier 2024", u"f\u00E9vr."},
      {"de-DE", u"Montag 26 Februar 2024", u"Feb."},
  };
  for (const Row& row : rows) {
    // Set before the client is attached, so the names are looked up under this row's locale.
    setenv("KP_DEVICE_LOCALE", row.locale, 1);
    RegionalClient client;
    CDateMask mask(u"Jjjj J Mmmm AAAA", CDateMask::kDateMode);
    mask.Attach(&client, 4, 0);
    EXPECT_EQ(Display(mask, u"20240226"), row.shown) << row.locale;
    DateContext context;
    // ParseDate takes its names from the context, so the client is handed over here without a mask
    // object.
    context.client = &client;
    DateParts parts;
    EXPECT_TRUE(ParseDate(std::u16string(row.abbreviation) + u" 2024", u"Mmm AAAA", 0, context, &parts));
    EXPECT_EQ(parts.month, 2) << row.locale;
  }
  // The variable still names the German locale at this point, so the English names show that a
  // mask without a client does not look at it.
  CDateMask own(u"Jjjj J Mmmm AAAA", CDateMask::kDateMode);
  EXPECT_EQ(Display(own, u"20240226"), u"Monday 26 February 2024") << "without a client: the library's names";
  // A variable that was not set before is removed again, not left behind as an empty text.
  if (saved) setenv("KP_DEVICE_LOCALE", previous.c_str(), 1);
  else unsetenv("KP_DEVICE_LOCALE");
}

TEST(DateMask, SystemMasksFollowTheClientOrTheRegionalFormats) {
  // Day letters turn into J and year letters into A, with their number kept: "d/M/yy" gives
  // "J/M/AA". For times the letters go to upper case and "tt" becomes the AM token.
  EXPECT_EQ(DateMaskFromRegional(u"d/M/yy"), u"J/M/AA");
  EXPECT_EQ(DateMaskFromRegional(u"dd/MM/yyyy"), u"JJ/MM/AAAA");
  EXPECT_EQ(TimeMaskFromRegional(u"h:mm:ss tt"), u"H:MM:SS AM");
  // Without client the masks follow the device's regional formats.
  const std::u16string regionalDate = DateMaskFromRegional(DeviceFormat(platform::LOCALE_SSHORTDATE, u"dd/MM/yyyy"));
  const std::u16string regionalTime = TimeMaskFromRegional(DeviceFormat(platform::LOCALE_STIMEFORMAT, u"HH:mm:ss"));
  // The system mask is resolved on construction already, so the text can be asked for before any
  // client is attached.
  CDateMask date(kUseSystemMask, CDateMask::kDateMode);
  std::u16string text;
  date.GetMaskText(&text);
  EXPECT_EQ(text, regionalDate);
  CDateMask time(kUseSystemMask, CDateMask::kTimeMode);
  time.GetMaskText(&text);
  EXPECT_EQ(text, regionalTime);
  CDateMask both(u"UseDatePickerDateTimeMask", CDateMask::kDateMode, u"AAAAMMJJHHmmSS");
  both.GetMaskText(&text);
  std::u16string minutes = regionalTime;
  // In a mask that holds both, MM is the month, so the time part has to write its minutes in lower
  // case.
  for (char16_t& c : minutes) c = c == u'M' ? u'm' : c;
  EXPECT_EQ(text, regionalDate + u" " + minutes);
  OwnNames client;
  date.Attach(&client, 4, 0);
  date.GetMaskText(&text);
  EXPECT_EQ(text, u"AAAA-MM-JJ") << "resolved again at attach";
  time.Attach(&client, 4, 0);
  time.GetMaskText(&text);
  EXPECT_EQ(text, u"HH.MM");
}

TEST(DateMask, ParsingTakesMissingPartsFromTheClock) {
  // Today is 15 June 2026 for the whole test. The scoped installation is declared after the clock,
  // so it ends before the clock it refers to.
  platform::TestClock clock(FileTimeOf(2026, 6, 15));
  platform::ScopedClock installed(clock);
  // 0xFFFF marks a part without a value. The clock fills only parts the mask does not name: "05"
  // read by "JJ" becomes 5 June 2026, but "05/" read by "JJ/MM/AAAA" leaves month and year at
  // 0xFFFF. A placeholder in the last digit of the year counts as 0, so "202_" gives 2020.
  struct Row {
    const char16_t* text;
    const char16_t* mask;
    bool ok;
    uint16_t day, month, year;
  } rows[] = {
      {u"05", u"JJ", true, 5, 6, 2026},
      {u"05/", u"JJ/MM/AAAA", true, 5, 0xFFFF, 0xFFFF},
      {u"5", u"JJ/MM/AAAA", false, 0xFFFF, 0xFFFF, 0xFFFF},
      {u"05/03", u"JJ/MM", true, 5, 3, 2026},
      {u"29/02/2024", u"JJ/MM/AAAA", true, 29, 2, 2024},
      {u"00/00/0000", u"JJ/MM/AAAA", true, 0xFFFF, 0xFFFF, 0},
      {u"x5/03/2024", u"JJ/MM/AAAA", false, 0xFFFF, 0xFFFF, 0xFFFF},
      {u"12/03/202_", u"JJ/MM/AAAA", true, 12, 3, 2020},
      {u"15 march 2024", u"JJ mmmm AAAA", true, 15, 3, 2024},
  };
  for (const Row& row : rows) {
    DateParts parts;
    DateContext context;
    context.rows = DateRows::kDate;
    EXPECT_EQ(ParseDate(row.text, row.mask, 0, context, &parts), row.ok) << N(row.text);
    // After a refusal the parts are not compared, so the values in those rows only fill the table.
    if (!row.ok) continue;
    EXPECT_EQ(parts.day, row.day) << N(row.text);
    EXPECT_EQ(parts.month, row.month) << N(row.text);
    EXPECT_EQ(parts.year, row.year) << N(row.text);
  }
  DateParts parts;
  DateContext strict;
  strict.rows = DateRows::kTime;
  EXPECT_FALSE(ParseDate(u"12h30", u"HHhMM", kParseStrictEnd, strict, &parts)) << "a letter literal is strict";
  DateContext dates;
  // Without flags another separator is accepted in place of the mask's. The result tells that the
  // text fits the mask, not that the parts form a real date: "00/00/0000" above is accepted too.
  EXPECT_TRUE(ParseDate(u"12-30", u"JJ/MM", 0, dates, &parts));
  EXPECT_FALSE(ParseDate(u"12-30", u"JJ/MM", kParseLiteralsMatch, dates, &parts));
}

TEST(DateMask, EditTextsGiveTheStoredValue) {
  platform::TestClock clock(FileTimeOf(2026, 6, 15));
  platform::ScopedClock installed(clock);
  // What may be left out depends on the part. A missing year comes from the clock and missing
  // minutes become 00, but a missing month or hour empties the whole value. In twelve-hour masks
  // 01:30 PM is stored as 133000 and 12:10 AM as 001000.
  struct Row {
    const char16_t* mask;
    int32_t mode;
    const char16_t* text;
    const char16_t* value;
  } rows[] = {
      {u"JJ/MM/AAAA", 1, u"31/12/2008", u"20081231"},
      {u"JJ/MM/AAAA", 1, u"31/12/____", u"20261231"},  // the year of the clock
      {u"JJ/MM/AAAA", 1, u"31/__/2008", u""},
      {u"MM/AAAA", 1, u"12/2008", u"20081201"},  // no day in the mask: the first
      {u"JJ/MM/AA", 1, u"31/12/08", u"20081231"},
      {u"HH:MM", 0, u"13:45", u"134500"},
      {u"HH:MM", 0, u"13:__", u"130000"},
      {u"HH:MM", 0, u"__:45", u""},
      {u"HH:MM AM", 0, u"01:30 PM", u"133000"},
      {u"HH:MM AM", 0, u"12:10 AM", u"001000"},
  };
  for (const Row& row : rows) {
    CDateMask mask(row.mask, row.mode);
    EXPECT_EQ(mask.ValueFromEditText(row.text, kParseForEdit), row.value) << N(row.text);
  }
  CDateMask mask(u"JJ/MM/AAAA", CDateMask::kDateMode);
  // The third argument overrides the mask's storage for this one call, so the same text comes out
  // day first.
  EXPECT_EQ(mask.ValueFromEditText(u"31/12/2008", kParseForEdit, u"JJMMAAAA"), u"31122008") << "the caller's storage";
}

TEST(DateMask, BoundsGiveTheYearsOfTyping) {
  CDateMask mask(u"JJ/MM/AAAA", CDateMask::kDateMode);
  CTypedValue low, high;
  low.SetString(u"05000101");
  high.SetString(u"39991231");
  // Only the year of each bound is checked here: "05000101" gives 500 and "39991231" gives 3999.
  mask.SetBounds(low, high);
  EXPECT_EQ(mask.nLowestYear(), 500);
  EXPECT_EQ(mask.nHighestYear(), 3999);
  // A default-constructed value counts as not set, so passing it does not reset the years given
  // before.
  CTypedValue none;
  mask.SetBounds(none, none);
  EXPECT_EQ(mask.nLowestYear(), 500) << "a bound that is not set changes nothing";
}

// {mask, text, selection, key} -> {text, caret, selection end, result}.
struct Script {
  const char16_t* mask;
  const char16_t* text;
  int32_t selStart, selEnd;
  char16_t key;
  const char16_t* expected;
  int32_t caret, end;
  bool taken;
};

// A digit that can only be the last one of its part is completed with a leading zero: 4 as a day
// gives "04" and the selection moves on to the month, 3 to 5. A digit that can still grow stays as
// "3_" with the open place selected, where 1 then makes 31 and 5 is refused. Hours and minutes
// work alike: 3 gives "03" and 6 gives "06", while 24, or 13 in a twelve-hour mask, is refused.
TEST(DateMask, TypingScripts) {
  const char16_t* date = u"JJ/MM/AAAA";
  // In an empty year the first digit decides the century: 5 gives "195_", 0 gives "200_", and 2 is
  // kept as the first digit, "2___".
  const char16_t* blank = u"__/__/____";
  const Script scripts[] = {
      {date, blank, 0, 0, u'4', u"04/__/____", 3, 5, true},
      {date, blank, 0, 0, u'3', u"3_/__/____", 1, 2, true},
      {date, blank, 0, 0, u'0', u"0_/__/____", 1, 2, true},
      {date, u"3_/__/____", 1, 2, u'5', nullptr, 0, 0, false},
      {date, u"3_/__/____", 1, 2, u'1', u"31/__/____", 3, 5, true},
      {date, u"0_/__/____", 1, 2, u'0', nullptr, 0, 0, false},  // day 0
      {date, blank, 3, 3, u'2', u"__/02/____", 6, 10, true},
      {date, blank, 3, 3, u'1', u"__/1_/____", 4, 5, true},
      {date, u"__/1_/____", 4, 5, u'3', nullptr, 0, 0, false},
      {date, u"__/1_/____", 4, 5, u'2', u"__/12/____", 6, 10, true},
      {date, blank, 6, 6, u'5', u"__/__/195_", 9, 10, true},
      {date, blank, 6, 6, u'0', u"__/__/200_", 9, 10, true},
      {date, blank, 6, 6, u'2', u"__/__/2___", 7, 8, true},
      {date, u"__/__/2___", 7, 8, u'0', u"__/__/20__", 8, 9, true},
      {date, u"__/__/200_", 9, 10, u'8', u"__/__/2008", 10, 10, true},
      {date, u"29/__/____", 1, 1, u'/', u"29/__/____", 3, 5, true},
      {date, u"29/__/____", 0, 0, u'/', nullptr, 0, 0, false},
      {date, blank, 0, 0, u'x', nullptr, 0, 0, false},
      {date, blank, 2, 2, u'1', nullptr, 0, 0, false},  // on the separator
      {date, u"29/02/2024", 0, 10, u'1', u"1_/__/____", 1, 2, true},
      // The display of an empty value ("_/_/____") is shorter than the edit
      // text: the digit goes into the day and the rest stays.
      {u"J/M/AAAA", u"05/03/2024", 0, 10, u'1', u"1_/03/2024", 1, 2, true},
      {u"HH:MM", u"__:__", 0, 0, u'3', u"03:__", 3, 5, true},
      {u"HH:MM", u"__:__", 0, 0, u'2', u"2_:__", 1, 2, true},
      {u"HH:MM", u"2_:__", 1, 2, u'4', nullptr, 0, 0, false},
      {u"HH:MM", u"2_:__", 1, 2, u'3', u"23:__", 3, 5, true},
      {u"HH:MM", u"23:__", 3, 3, u'6', u"23:06", 5, 5, true},
      {u"HH:MM", u"23:__", 3, 3, u'5', u"23:5_", 4, 5, true},
      {u"HH:MM", u"23:5_", 4, 5, u'9', u"23:59", 5, 5, true},
      {u"HH:MM AM", u"__:__ __", 0, 0, u'1', u"1_:__ __", 1, 2, true},
      {u"HH:MM AM", u"1_:__ __", 1, 2, u'3', nullptr, 0, 0, false},
      {u"HH:MM AM", u"11:30 __", 6, 6, u'p', u"11:30 PM", 8, 8, true},
      {u"HH:MM AM", u"11:30 __", 6, 6, u'a', u"11:30 AM", 8, 8, true},
      {u"HH:MM AM", u"11:30 __", 6, 6, u'x', nullptr, 0, 0, false},
      {u"H:MM AM", u"__:__ __", 0, 0, u'5', u"05:__ __", 3, 5, true},
  };
  for (const Script& s : scripts) {
    // The mode is read off the mask's first letter: the time masks in the table begin with H, the
    // date masks with J.
    CDateMask mask(s.mask, s.mask[0] == u'H' ? CDateMask::kTimeMode : CDateMask::kDateMode);
    std::u16string text = s.text;
    int32_t start = s.selStart, end = s.selEnd;
    // OnChar takes the key, the selection and the text by address, so it works on copies and the
    // table stays constant.
    char16_t key = s.key;
    bool changed = false;
    EXPECT_EQ(mask.OnChar(&key, &start, &end, &text, &changed), s.taken) << N(s.mask) << " " << char(s.key);
    // A null expectation stands for a refused key, and the text must then be exactly as before.
    // The caret is not compared for such rows.
    EXPECT_EQ(text, s.expected ? s.expected : s.text) << N(s.mask) << " " << char(s.key);
    if (!s.expected) continue;
    EXPECT_EQ(start, s.caret) << N(s.mask) << " " << char(s.key);
    EXPECT_EQ(end, s.end) << N(s.mask) << " " << char(s.key);
  }
}

// The lowest year 1800 gives the leading 1, so typing 5 makes "15__" with the last two places
// selected, 8 to 10. Without bounds the same key gives "195_" in the typing table.
TEST(DateMask, YearsOutsideTheCommonRangeUseTheirBoundsDigits) {
  CDateMask mask(u"JJ/MM/AAAA", CDateMask::kDateMode);
  CTypedValue low, high;
  low.SetString(u"18000101");
  high.SetString(u"39991231");
  mask.SetBounds(low, high);
  std::u16string text = u"__/__/____";
  int32_t start = 6, end = 6;
  char16_t key = u'5';
  bool changed = false;
  EXPECT_TRUE(mask.OnChar(&key, &start, &end, &text, &changed));
  EXPECT_EQ(text, u"__/__/15__") << "outside 1-3: the lowest year's first digit, then the digit";
  EXPECT_EQ(start, 8);
  EXPECT_EQ(end, 10);
}

// Deleted digits become placeholders and separators stay, so the text keeps its length: removing 0
// to 4 from "29/02/2024" gives "__/_2/2024". Afterwards the caret collapses to the start of the
// selection, except when the whole text was selected, which stays selected. Delete in front of a
// separator is not taken, but backspace behind one moves the caret over it.
TEST(DateMask, DeletingScripts) {
  struct Row {
    const char16_t* text;
    int32_t selStart, selEnd;
    bool backspace;
    bool taken;
    const char16_t* expected;
    int32_t caret, end;
  } rows[] = {
      {u"29/02/2024", 2, 2, true, true, u"2_/02/2024", 1, 1},
      {u"29/02/2024", 3, 3, true, true, u"29/02/2024", 2, 2},  // over the separator: the caret only
      {u"29/02/2024", 2, 2, false, false, u"29/02/2024", 2, 2},
      {u"29/02/2024", 0, 0, true, false, u"29/02/2024", 0, 0},
      {u"29/02/2024", 0, 0, false, true, u"_9/02/2024", 0, 0},
      {u"29/02/2024", 10, 10, false, false, u"29/02/2024", 10, 10},
      {u"29/02/2024", 0, 10, true, true, u"__/__/____", 0, 10},
      {u"29/02/2024", 0, 4, false, true, u"__/_2/2024", 0, 0},
      {u"29/02/2024", 4, 7, true, true, u"29/0_/_024", 4, 4},
  };
  for (const Row& row : rows) {
    // A new mask for every row, so no row depends on what an earlier one left in it.
    CDateMask mask(u"JJ/MM/AAAA", CDateMask::kDateMode);
    std::u16string text = row.text;
    int32_t start = row.selStart, end = row.selEnd;
    EXPECT_EQ(mask.OnDelete(row.backspace, &start, &end, &text), row.taken) << row.selStart;
    EXPECT_EQ(text, row.expected) << row.selStart;
    // An untaken key must leave the text alone, which was compared above. Its selection is not
    // looked at.
    if (!row.taken) continue;
    EXPECT_EQ(start, row.caret) << row.selStart;
    EXPECT_EQ(end, row.end) << row.selStart;
  }
}

}  // namespace

namespace {

// An abbreviated month name reads as the abbreviation its token writes, or
// as the four-letter one: a cut after three letters but for names of four
// letters (and names beginning with "jui", cut after four).
TEST(DateMask, AMonthNameReadsAsItsAbbreviationOrItsFourLetterForm) {
  // June and July have four letters, so their full names are read, and "Jun" is read as well.
  // "Febr" and "Sept" are four-letter cuts of longer names and are refused.
  const struct {
    const char16_t* text;
    bool read;
    int month;
  } rows[] = {
      {u"Jun 2024", true, 6}, {u"June 2024", true, 6}, {u"July 2024", true, 7}, {u"Feb 2024", true, 2},
      {u"Febr 2024", false, 0}, {u"Sept 2024", false, 0},
  };
  for (const auto& row : rows) {
    DateContext context;
    DateParts parts;
    const bool read = ParseDate(row.text, u"Mmm AAAA", 0, context, &parts);
    // The result alone is not enough, since ParseDate may accept a text and leave a part without a
    // value; the month must lie in 1 to 12 too. The message prints the text's length, which tells
    // the three-letter rows (8) from the four-letter ones (9).
    EXPECT_EQ(read && parts.month >= 1 && parts.month <= 12, row.read) << std::u16string(row.text).size();
    if (row.read) {
      EXPECT_EQ(parts.month, row.month);
    }
  }
}

}  // namespace
