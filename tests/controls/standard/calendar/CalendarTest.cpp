/*
 * Drives a calendar control through its records, properties, window messages and painted pixels.
 * Helper functions build description records, which the fixture loads into a test window; Open
 * then gives the calendar a window of its own and attaches an event counter. Tests find the place
 * of a day, arrow or bar through the painter, send mouse or key messages there, and read the
 * control's state straight after. The painting tests redraw, write a screenshot and read it back.
 * The device locale has to be set before the base fixture starts, since day names are compared in
 * English.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

#include "common/values/CTypedValue.h"
#include "controls/masks/dates/LanguageSettings.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/standard/calendar/Calendar.h"
#include "controls/standard/calendar/CalendarDay.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/functions/SpecialDays.h"
#include "common/errors/CXError.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/StandardFixture.h"
#include "tools/fixturekit/CalendarPartWriter.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kKeyDown = 0x0100, kMouseMove = 0x0200;

struct Events final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    selections += event == CCalendar::kEventSelection ? 1 : 0;
    pages += event == CCalendar::kEventPage ? 1 : 0;
  }
  int selections = 0, pages = 0;
};

struct CalendarSpec {
  uint32_t version = 13005, style = 10;
  std::u16string minimum, maximum, title = u"MMMM AAAA", initials, caption;
  uint32_t firstDay = 1;
  std::u16string format = u"AAAAMMJJ", background;
};

// Writes the version first and the fields behind it as one block made by Sized. The last three
// fields depend on the version: 13002 writes none of them, 13003 adds firstDay, 13004 the format
// and 13005 the background. A value set in the spec for a field its version lacks is therefore
// left out of the bytes.
Bytes CalendarPart(const CalendarSpec& spec) {
  Bytes body;
  Put(body, {spec.style});
  for (const std::u16string* text : {&spec.minimum, &spec.maximum, &spec.title, &spec.initials, &spec.caption})
    PutText(body, *text);
  if (spec.version > 13002) Put(body, {spec.firstDay});
  if (spec.version > 13003) PutText(body, spec.format);
  if (spec.version > 13004) PutText(body, spec.background);
  Bytes out;
  Put(out, {spec.version});
  const Bytes sized = Sized(body);
  out.insert(out.end(), sized.begin(), sized.end());
  return out;
}

// Cuts each UTF-16 unit down to one char so that failure messages can print the text; only ASCII
// comes through unchanged.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

CTypedValue Text(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}

TEST(CalendarRepeat, AHeldArrowWaitsASecondThenRepeatsFasterDownToTwentyMilliseconds) {
  // At speed 33 the wait shrinks by 25 ms per repeat: 245 at count 6, 220 at 7, 45 at 14. One more
  // step gives 45 - 25 = 20, and the later counts, up to 400, show that it stays there. At speed
  // 1, counts 1 and 5 give the same 128.
  struct Row {
    uint32_t speed;
    int32_t count;
    uint32_t interval;
  } rows[] = {{0, 0, 1000}, {1, 1, 128}, {1, 5, 128}, {33, 6, 245}, {33, 7, 220},
              {33, 14, 45}, {33, 15, 20}, {33, 16, 20}, {33, 400, 20}};
  for (const Row& row : rows)
    EXPECT_EQ(CCalendarWindowHandler::nRepeatInterval(row.speed, row.count), row.interval)
        << row.speed << " " << row.count;
}

// The window's language settings follow the device's regional settings, so
// the day names are the device locale's: the tests run on an English device.
class Calendar : public StandardTest {
 protected:
  void SetUp() override {
    // Copied into a string before setenv runs, because the pointer getenv returns may stop being
    // valid once the environment changes. An empty optional records that the variable was not set
    // at all, which TearDown needs to tell apart from an empty value.
    const char* saved = std::getenv("KP_DEVICE_LOCALE");
    savedLocale_ = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("KP_DEVICE_LOCALE", "en-US", 1);
    StandardTest::SetUp();
  }
  CCalendar* LoadCalendar(const CalendarSpec& spec) {
    return dynamic_cast<CCalendar*>(Load({Record(CCalendar::kControlType, CalendarPart(spec))}));
  }
  void Open(const CalendarSpec& spec = {}) {
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 260}));
    calendar_ = LoadCalendar(spec);
    ASSERT_NE(calendar_, nullptr) << "type 47 is made by the factory from library start";
    const ui::Rect place{10, 10, 220, 190};
    ASSERT_TRUE(calendar_->bCreateFieldWindow(window_->hWnd(), true, nullptr, &place));
    // Attached only after the window exists, so events raised while it is being made are not
    // counted. Running the queue until idle lets pending messages be handled before the width is
    // checked.
    calendar_->pEventObserver = &events_;
    ui::RunUntilIdle();
    ASSERT_GT(calendar_->nClientWidth, 100);
  }
  void TearDown() override {
    // Detached before the base fixture takes the window down, so that closing raises no event into
    // events_. calendar_ is null in tests that only load a record and do not call Open.
    if (calendar_) calendar_->pEventObserver = nullptr;
    StandardTest::TearDown();
    if (savedLocale_) setenv("KP_DEVICE_LOCALE", savedLocale_->c_str(), 1);
    else unsetenv("KP_DEVICE_LOCALE");
  }
  std::optional<std::string> savedLocale_;
  void Select(const char16_t* date) {
    // Goes through the property, as a program would, and not through the mouse.
    // KeysMoveTheSelectionByDaysAndWeeks counts exactly four selection events after it, one for
    // each key, so this route raises none.
    CTypedValue value = Text(date);
    calendar_->SetProperty1(&value);
  }
  int32_t At(const ui::Rect& rect) {
    // Packs the centre the way mouse messages carry it, y in the high half and x in the low half.
    // For {10, 20, 30, 40} the centre is (20, 30), which gives 0x001E0014. Both coordinates must
    // be zero or more, since a negative x would fill the high half as well.
    const int32_t x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    return int32_t(uint32_t(y) << 16 | uint32_t(x));
  }
  void Click(const ui::Rect& rect) {
    // The 1 says that the left button is held during the press, and the release carries 0.
    // SendMessage returns after the window has handled the message, so the caller can check the
    // result on the next line.
    ui::SendMessage(calendar_->hWnd(), kLeftButtonDown, 1, At(rect));
    ui::SendMessage(calendar_->hWnd(), kLeftButtonUp, 0, At(rect));
  }
  ui::Rect Day(const char16_t* date) {
    ui::Rect rect{};
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. When the painter finds no rectangle the test is marked failed and goes on with
    // whatever rect holds.
    EXPECT_TRUE(calendar_->Painter().bGetDayRect(date, &rect)) << Narrow(date);
    return rect;
  }
  void Key(uint32_t key) { ui::SendMessage(calendar_->hWnd(), kKeyDown, key, 0); }
  CCalendar* calendar_ = nullptr;
  Events events_;
};

// The calendar's appearance: the base record, then its looks' record.
Bytes CalendarAppearance(const fixture::CalendarStyleSpec& style) {
  Bytes out = fixture::WriteStyleDescRecord({});
  const Bytes looks = fixture::CalendarStyleRecord(style);
  out.insert(out.end(), looks.begin(), looks.end());
  return out;
}

fixture::CalendarLookSpec LookSpec(int32_t shape, uint32_t background, uint32_t text, uint32_t mask) {
  fixture::CalendarLookSpec look;
  look.part.frame.shape = shape, look.part.frame.background = background;
  look.part.captionStyle.font.colour = text, look.part.captionStyle.horizontal = 1;
  look.mask = mask;
  return look;
}

// Day cells, Sundays, the holidays, the title and the arrows' images told
// apart from the defaults.
fixture::CalendarStyleSpec OwnLooks(uint32_t version) {
  fixture::CalendarStyleSpec style;
  style.version = version;
  for (fixture::CalendarLookSpec& look : style.looks) look = LookSpec(2, 0xFF000000, 0xFF000000, 0);
  // The places in the array matter: looks[0] is read back as the day cells and looks[4] as the
  // Sundays, whose mask 0x80 and weight 700 must survive loading.
  style.looks[0] = LookSpec(2, 0x101010, 0x202020, 0);
  style.looks[4] = LookSpec(2, 0x00FF00, 0xFF000000, 0x80);
  style.looks[4].part.captionStyle.font.face = u"Sunday", style.looks[4].part.captionStyle.font.weight = 700;
  style.holidays = LookSpec(5, 0x0000FF, 0x00FFFF, 0x4);
  style.nextArrow = u"next.png", style.previousArrow = u"previous.png";
  style.title = LookSpec(0, 0xFF000000, 0x303030, 0);
  // The older title form gets the same caption style as the newer one, so the expected title
  // colour 0x303030 holds for each version in the table, whichever form is read.
  style.oldTitle = style.title.part.captionStyle;
  return style;
}

TEST_F(Calendar, AWindowDescriptionMakesItAndItWritesItBackByteForByte) {
  // The values set here differ from CalendarSpec's defaults, so one that is lost on loading or
  // writing shows in the final byte comparison. firstDay 0 leaves the initials as given, since
  // they are listed from Sunday. Limits in 2008 and 2009 force loading to bring today's date
  // inside them.
  CalendarSpec spec;
  spec.minimum = u"20080101", spec.maximum = u"20091231", spec.initials = u"abcdefg", spec.caption = u"Now";
  spec.firstDay = 0, spec.style = 0x41;
  const Bytes record =
      Record(CCalendar::kControlType, CalendarPart(spec), u"Label", 1, CalendarAppearance(OwnLooks(13105)));
  auto* calendar = dynamic_cast<CCalendar*>(Load({record}));
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(calendar->minimumDate, u"20080101");
  EXPECT_EQ(calendar->dayInitials, u"abcdefg") << "Sunday first: no rotation";
  EXPECT_EQ(Narrow(calendar->GetKindKey()), "112");
  EXPECT_TRUE(calendar->bIsWithinLimits(calendar->mainDate)) << "today clamped into the limits";
  EXPECT_EQ(calendar->looks.sundays.face, u"Sunday");
  EXPECT_EQ(calendar->looks.holidays.frameShape, 5);
  EXPECT_EQ(Written(calendar), record);
}

TEST_F(Calendar, ItsLooksComeFromItsAppearanceByTheVersionOfTheirRecord) {
  fixture::CalendarStyleSpec later = OwnLooks(13106);
  // In this record both forms are present and disagree: the older title says 0x999999 and the
  // older today bar has shape 9. The row still expects 0x303030 and 0, which proves that the newer
  // forms are the ones read.
  later.oldTitle.font.colour = 0x999999;  // older forms a later writer keeps: not taken
  later.oldTodayBar.frame.shape = 9;
  struct Row {
    const char* what;
    fixture::CalendarStyleSpec style;
    // A 13101 record carries no holidays look, so its row expects 0xACFFD9, the value the calendar
    // keeps by itself, instead of the 0x0000FF that OwnLooks asks for. In the same way its next
    // arrow image stays empty.
    uint32_t holidayBackground, titleText;
    int32_t todayBarShape;
    const char16_t* nextArrow;
  } rows[] = {
      {"13101: no holidays, arrow images or newer looks", OwnLooks(13101), 0xACFFD9, 0x303030, 0, u""},
      {"13103: the arrow images", OwnLooks(13103), 0x0000FF, 0x303030, 0, u"next.png"},
      {"13105", OwnLooks(13105), 0x0000FF, 0x303030, 0, u"next.png"},
      {"13106: the newer looks win", later, 0x0000FF, 0x303030, 0, u"next.png"},
  };
  for (const Row& row : rows) {
    // Drains an error left pending earlier, so the code read after Load belongs to this row.
    TakePendingCode();
    auto* calendar = dynamic_cast<CCalendar*>(
        Load({Record(CCalendar::kControlType, CalendarPart({}), u"Label", 1, CalendarAppearance(row.style))}));
    ASSERT_NE(calendar, nullptr) << row.what;
    EXPECT_EQ(TakePendingCode(), 0u) << row.what;
    const CCalendarStyle& looks = calendar->looks;
    EXPECT_EQ(looks.dayCells.background, 0x101010u) << row.what;
    EXPECT_EQ(looks.dayCells.text, 0x202020u) << row.what;
    EXPECT_EQ(looks.sundays.layerMask, 0x80u) << row.what;
    EXPECT_EQ(looks.sundays.weight, 700) << row.what;
    EXPECT_EQ(looks.holidays.background, row.holidayBackground) << row.what;
    EXPECT_EQ(looks.title.text, row.titleText) << row.what;
    EXPECT_EQ(looks.todayBar.frameShape, row.todayBarShape) << row.what;
    EXPECT_EQ(looks.nextArrowImage, row.nextArrow) << row.what;
    // Drops this row's calendar from the window, so the next row loads into an empty one. Neither
    // calendar nor looks may be used past this point.
    window_->ClearFields();
  }
}

TEST(CalendarStyle, ARecordCutShortLeavesAPendingError) {
  const Bytes whole = fixture::CalendarStyleRecord(OwnLooks(13105));
  struct Row {
    const char* what;
    Bytes bytes;
    uint32_t error;
  } rows[] = {
      {"whole", whole, 0},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", Bytes(whole.begin(), whole.end() - 4), kErrRecordOverrun},
  };
  for (const Row& row : rows) {
    TakePendingCode();
    CBinaryStream stream;
    stream.WriteBytes(row.bytes.data(), uint32_t(row.bytes.size()));
    // Writing leaves the position at the end, so the stream is wound back before ReadDescription
    // reads it. The two short rows lose the last byte and the last four bytes of a whole record,
    // and both must end in the same overrun error.
    stream.bSetPosition(0);
    CCalendarStyle style;
    style.ReadDescription(stream);
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
  }
}

TEST_F(Calendar, EachVersionReadsWhatItHoldsAndADamagedRecordLeavesAPendingError) {
  CalendarSpec old, eightInitials, tooNew;
  // Neither the first day nor the format reaches the bytes, because CalendarPart writes them only
  // for later versions. The loaded calendar must therefore show 1 and AAAAMMJJ, not the 0 and
  // JJ/MM/AAAA given here.
  old.version = 13002, old.firstDay = 0, old.format = u"JJ/MM/AAAA";
  // Eight letters do not fit seven days: the text is dropped without an error, and the calendar
  // still ends up with seven initials.
  eightInitials.initials = u"abcdefgh";
  tooNew.version = 14000;
  const Bytes whole = CalendarPart({});
  Bytes oneFieldShort = whole;
  oneFieldShort.resize(whole.size() - 4);
  struct Row {
    const char* what;
    Bytes part;
    uint32_t error;
    int32_t firstDay;
  } rows[] = {
      {"version 13005", whole, 0, 1},
      {"version 13002 keeps the defaults", CalendarPart(old), 0, 1},
      {"initials of eight letters dropped", CalendarPart(eightInitials), 0, 1},
      {"version 14000", CalendarPart(tooNew), kErrDescriptionTooNew, -1},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun, -1},
      {"one field short", oneFieldShort, kErrRecordOverrun, -1},
  };
  for (const Row& row : rows) {
    TakePendingCode();
    auto* calendar = dynamic_cast<CCalendar*>(Load({Record(CCalendar::kControlType, row.part)}));
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    // A firstDay of -1 marks the rows whose record is refused. There the error code alone is
    // checked and the calendar, which may be null, is not touched.
    if (row.firstDay >= 0) {
      ASSERT_NE(calendar, nullptr) << row.what;
      EXPECT_EQ(calendar->firstDayOfWeek, row.firstDay) << row.what;
      EXPECT_EQ(calendar->valueFormat, u"AAAAMMJJ") << row.what;
      EXPECT_EQ(calendar->dayInitials.size(), 7u) << row.what;
    }
    window_->ClearFields();
  }
}

TEST_F(Calendar, ADefaultCalendarSelectsTodayAndShowsItsMonth) {
  Open();
  DateText today;
  DateTextToday(today);
  EXPECT_EQ(calendar_->mainDate, today);
  // displayedMonth holds the first day of the month on the page: for 20081215 that is the first
  // six digits, 200812, followed by 01.
  EXPECT_EQ(calendar_->displayedMonth, today.substr(0, 6) + u"01");
  EXPECT_EQ(Narrow(calendar_->GetKindKey()), "57");
  EXPECT_EQ(Narrow(calendar_->dayInitials), "MTWTFSS") << "Monday first";
}

TEST_F(Calendar, ItTakesTheLanguageSettingsOfItsWindowAtEachLayout) {
  Open();
  // Both calls hand out a counted reference, hence the two Release calls below even though own and
  // windows are one object.
  CLanguageSettings* own = calendar_->pGetLanguageSettings();
  CLanguageSettings* windows = window_->pGetLanguageSettings();
  ASSERT_NE(own, nullptr) << "taken when its window was made";
  EXPECT_EQ(own, windows) << "one object, its window's";
  EXPECT_EQ(own->nLanguageCode(), nRunLanguage());
  own->Release();
  windows->Release();
  // A new layout of the window's fields builds the initials again.
  calendar_->customInitials = u"abcdefg";
  // Setting customInitials alone changes nothing yet, because the initials are built during
  // layout. ResizeFields runs that layout, and the letters, given from Sunday, are rotated by one
  // for a week that starts on Monday: abcdefg becomes bcdefga.
  EXPECT_EQ(Narrow(calendar_->dayInitials), "MTWTFSS");
  window_->ResizeFields(window_->hWnd(), 0, 0, true);
  EXPECT_EQ(Narrow(calendar_->dayInitials), "bcdefga") << "custom initials, Monday first";
}

TEST_F(Calendar, MultipleSelectionKeepsTheOrderAddedAndAnswersTheNthInOrder) {
  Open();
  CTypedValue on;
  on.SetBoolean(1);
  calendar_->SetProperty156(&on);
  // An empty date clears today's date, which a new calendar selects by itself, so the texts
  // compared below hold only dates the test adds.
  calendar_->SetDate({}, CCalendar::kByProgram, CCalendar::kPageProgram);
  EXPECT_EQ(calendar_->GetValueText(), u"");
  Select(u"20081203");
  Click(Day(u"20081201"));
  EXPECT_EQ(Narrow(calendar_->GetValueText()), "20081201") << "a plain click replaces the selection";
  calendar_->SetValueText(u"20081203");
  // Click sends no Ctrl flag with its messages, so the control has to learn of the key from the
  // key state. The key goes down before the click and must come up again before a plain click is
  // meant.
  ui::InjectKey(ui::VK_CONTROL, true, 0);
  Click(Day(u"20081201"));
  EXPECT_EQ(Narrow(calendar_->GetValueText()), "20081203,20081201");
  DateText first;
  // GetNthSelectedDate counts in date order, unlike the value text, which keeps the order added:
  // 20081203 comes first there, yet index 0 answers 20081201. With two dates selected, index 2 is
  // out of range and returns false.
  ASSERT_TRUE(calendar_->GetNthSelectedDate(0, first));
  EXPECT_EQ(first, u"20081201");
  EXPECT_FALSE(calendar_->GetNthSelectedDate(2, first));
  Click(Day(u"20081203"));
  ui::InjectKey(ui::VK_CONTROL, false, 0);
  EXPECT_EQ(calendar_->mainDate, u"20081201") << "unselecting the main date promotes the oldest other date";
  EXPECT_TRUE(calendar_->extraDates.empty());
  EXPECT_GE(events_.selections, 3);
}

TEST_F(Calendar, APressSelectsItsDayAndOtherMonthsTakeClicksOnlyWithTheirFlag) {
  Open();
  Select(u"20081215");
  ui::SendMessage(calendar_->hWnd(), kLeftButtonDown, 1, At(Day(u"20081210")));
  ui::SendMessage(calendar_->hWnd(), kLeftButtonUp, 0, At(Day(u"20081211")));
  EXPECT_EQ(calendar_->mainDate, u"20081210") << "the pressed day, not the released one";
  EXPECT_TRUE(calendar_->extraDates.empty());
  const ui::Rect grid = calendar_->Painter().GetGridRect();
  // A rectangle one pixel wide makes At hit that very pixel: for a grid that starts at x = 40, the
  // middle of 41 and 42 rounds down to 41. The point lies in the top left cell.
  const ui::Rect firstCell{grid.left + 1, grid.top + 1, grid.left + 2, grid.top + 2};  // 24 November
  // Multiple selection lets Ctrl+click add a day, so the last checks can show that 24 November
  // joins 10 December instead of replacing it.
  calendar_->SetStyleFlag(CCalendar::kMultiple, true);
  calendar_->SetStyleFlag(CCalendar::kOtherMonthsClickable, false);
  ui::InjectKey(ui::VK_CONTROL, true, 0);
  Click(firstCell);
  EXPECT_FALSE(calendar_->bIsSelectedText(u"20081124")) << "without flag 8 another month's day takes no click";
  calendar_->SetStyleFlag(CCalendar::kOtherMonthsClickable, true);
  Click(firstCell);
  ui::InjectKey(ui::VK_CONTROL, false, 0);
  EXPECT_TRUE(calendar_->bIsSelectedText(u"20081124")) << "with it, Ctrl+click adds the day";
  EXPECT_TRUE(calendar_->bIsSelectedText(u"20081210"));
}

TEST_F(Calendar, RangeSelectionTakesEveryDayBetweenTwoClicks) {
  Open();
  calendar_->SetStyleFlag(CCalendar::kRange, true);
  Select(u"20081210");
  Click(Day(u"20081203"));
  EXPECT_EQ(Narrow(calendar_->GetValueText()), "20081203-20081210") << "a second click ends the range";
  // 3 to 10 December are eight days: mainDate holds one of them and extraDates the other seven.
  EXPECT_EQ(calendar_->extraDates.size(), 7u);
  CTypedValue low, high;
  calendar_->GetProperty172(&low);
  calendar_->GetProperty173(&high);
  EXPECT_EQ(Narrow(TextOf(&low)), "20081203");
  EXPECT_EQ(Narrow(TextOf(&high)), "20081210");
  Click(Day(u"20081220"));
  EXPECT_EQ(Narrow(calendar_->GetValueText()), "20081220-20081220") << "a third click starts a new range";
  // The text names the later end first, and SetValueText puts the two ends in order.
  calendar_->SetValueText(u"20090105-20090101");
  EXPECT_EQ(Narrow(calendar_->GetValueText()), "20090101-20090105");
}

TEST_F(Calendar, LimitsDropTheSelectionAndRefuseTextsThatAreNoDates) {
  Open();
  Select(u"20081215");
  // The limit lies after the selected 15 December 2008, so the selection moves up to the limit and
  // the page to January 2009. A step back would show December, which ends before the minimum, and
  // is blocked.
  CTypedValue limit = Text(u"20090101");
  calendar_->SetProperty56(&limit);
  EXPECT_EQ(calendar_->mainDate, u"20090101");
  EXPECT_EQ(calendar_->displayedMonth, u"20090101");
  EXPECT_TRUE(calendar_->bIsPageStepBlocked(CCalendarPainter::kHitPrevious));
  TakePendingCode();
  // Month 13 and day 40 form no date. The refused text must leave an error pending and the maximum
  // still empty.
  CTypedValue bad = Text(u"20091340");
  calendar_->SetProperty57(&bad);
  EXPECT_EQ(TakePendingCode(), kErrNotADateLimit);
  EXPECT_TRUE(calendar_->maximumDate.empty()) << "the limit is unchanged";
  // A tab separates two dates, which SetProperty1 takes as the new minimum and maximum. The main
  // date, 1 January until now, lies before the new minimum and moves up to 10 January.
  CTypedValue both = Text(u"20090110\t20090320");
  calendar_->SetProperty1(&both);
  EXPECT_EQ(calendar_->minimumDate, u"20090110");
  EXPECT_EQ(calendar_->maximumDate, u"20090320");
  EXPECT_EQ(calendar_->mainDate, u"20090110");
}

TEST_F(Calendar, TheArrowsStepPagesUntilTheMaximumAndTheTitleSwitchesTheView) {
  Open();
  Select(u"20081215");
  CTypedValue limit = Text(u"20090220");
  calendar_->SetProperty57(&limit);
  // Taken after Select and the limit, since these may turn a page themselves; the difference then
  // counts only the arrow's steps. Of the four clicks the first two show January and February
  // 2009, and the last two are refused and raise no page event.
  const int pagesBefore = events_.pages;
  const ui::Rect next = calendar_->Painter().GetArrowRect(CCalendarPainter::kHitNext);
  for (int i = 0; i < 4; ++i) Click(next);
  EXPECT_EQ(calendar_->displayedMonth, u"20090201") << "two steps, then the step is refused";
  EXPECT_EQ(events_.pages - pagesBefore, 2);
  Click(calendar_->Painter().GetTitleTextRect());
  EXPECT_EQ(calendar_->view, CCalendar::kYearView);
  EXPECT_TRUE(calendar_->bIsPageStepBlocked(CCalendarPainter::kHitNext)) << "2010 begins after the maximum";
  DateText month;
  const ui::Rect grid = calendar_->Painter().GetYearGridRect();
  // Twelve months stand in three columns and four rows, so a sixth of the width and an eighth of
  // the height lead to the centre of the first cell, January.
  const int32_t x = grid.left + grid.Width() / 6, y = grid.top + grid.Height() / 8;
  EXPECT_EQ(calendar_->Painter().nHitTest(x, y, &month), CCalendarPainter::kHitMonth);
  EXPECT_EQ(month, u"20090101");
  Click({x, y, x + 1, y + 1});
  EXPECT_EQ(calendar_->view, CCalendar::kMonthView);
  EXPECT_EQ(calendar_->displayedMonth, u"20090101");
}

TEST_F(Calendar, TheDayHeaderShowsInitialsAbbreviationsOrFullNamesByWidth) {
  Open();
  CCalendarPainter& painter = calendar_->Painter();
  // The widths stand on either side of the two limits for a font of 10: 30 still shows the initial
  // and 31 the abbreviation, 100 still the abbreviation and 101 the full name. Columns count from
  // the first day of the week, so 0 is Monday and 6 Sunday until SetFirstDayOfWeek(0) makes column
  // 0 Sunday.
  struct Row {
    int32_t column, width, font;
    const char* text;
  } rows[] = {
      {0, 14, 10, "M"},        {6, 30, 10, "S"},       {0, 31, 10, "Mon."},  {2, 100, 10, "Wed."},
      {0, 101, 10, "Monday"},  {6, 400, 10, "Sunday"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Narrow(painter.GetHeaderText(row.column, row.width, row.font)), row.text) << row.width;
  calendar_->SetFirstDayOfWeek(0);
  EXPECT_EQ(Narrow(painter.GetHeaderText(0, 400, 10)), "Sunday") << "Sunday first";
  EXPECT_EQ(Narrow(calendar_->GetDayHeader(1)), "M");
  calendar_->SetFirstDayOfWeek(7);
  EXPECT_EQ(calendar_->firstDayOfWeek, 0) << "7 is ignored";
}

TEST_F(Calendar, AHeldArrowRepeatsUntilTheStepIsRefused) {
  Open();
  Select(u"20081215");
  CTypedValue limit = Text(u"20090220");
  calendar_->SetProperty57(&limit);
  const ui::Rect next = calendar_->Painter().GetArrowRect(CCalendarPainter::kHitNext);
  ui::InjectKey(ui::VK_LBUTTON, true, 0);
  ui::SendMessage(calendar_->hWnd(), kLeftButtonDown, 1, At(next));
  EXPECT_EQ(calendar_->displayedMonth, u"20090101") << "the first step at the press";
  CCalendarWindowHandler& handler = calendar_->Handler();
  EXPECT_EQ(handler.repeatCode, CCalendarPainter::kHitNext);
  calendar_->notifying = 1;
  // OnTimer is called directly, so the test need not wait for the real intervals. While notifying
  // is set, the tick leaves page and timer alone and is not counted: repeatCount is 1 after the
  // next tick, not 2.
  handler.OnTimer(CCalendarWindowHandler::kRepeatTimer);
  calendar_->notifying = 0;
  EXPECT_EQ(calendar_->displayedMonth, u"20090101") << "no step while a page change is told";
  EXPECT_NE(handler.timer, 0u) << "the repeat waits for the next tick";
  handler.OnTimer(CCalendarWindowHandler::kRepeatTimer);
  EXPECT_EQ(calendar_->displayedMonth, u"20090201");
  EXPECT_EQ(handler.repeatCount, 1);
  handler.OnTimer(CCalendarWindowHandler::kRepeatTimer);
  EXPECT_EQ(calendar_->displayedMonth, u"20090201") << "the maximum refuses the third step";
  EXPECT_EQ(handler.timer, 0u) << "and the repeat stops";
  ui::InjectKey(ui::VK_LBUTTON, false, 0);
  ui::SendMessage(calendar_->hWnd(), kLeftButtonUp, 0, At(next));
  EXPECT_EQ(handler.repeatCode, 0);
}

TEST_F(Calendar, KeysMoveTheSelectionByDaysAndWeeks) {
  Open();
  Select(u"20081231");
  Key(ui::VK_RIGHT);
  EXPECT_EQ(calendar_->mainDate, u"20090101");
  EXPECT_EQ(calendar_->displayedMonth, u"20090101") << "the page follows the date";
  // Up and Down move by seven days, Left and Right by one: 1 January goes up to 25 December, back
  // down to 1 January and left to 31 December.
  Key(ui::VK_UP);
  EXPECT_EQ(calendar_->mainDate, u"20081225");
  Key(ui::VK_DOWN);
  Key(ui::VK_LEFT);
  EXPECT_EQ(calendar_->mainDate, u"20081231");
  EXPECT_EQ(events_.selections, 4);
  // The key message carries no sign of Alt here, so the modifier is injected into the key state
  // around it.
  ui::InjectKey(ui::VK_MENU, true, 0);
  Key(ui::VK_RIGHT);
  ui::InjectKey(ui::VK_MENU, false, 0);
  EXPECT_EQ(calendar_->displayedMonth, u"20090101") << "Alt+Right steps a page";
  EXPECT_EQ(calendar_->mainDate, u"20081231") << "and leaves the date";
}

TEST_F(Calendar, TheGridStartsAWeekEarlyWhenTheMonthBeginsOnTheFirstDayOfTheWeek) {
  Open();
  Select(u"20081215");  // 1 December 2008 is a Monday
  CCalendarPainter& painter = calendar_->Painter();
  // The page is six rows of seven days. Starting on 24 November, its 42 cells end on 4 January
  // 2009, which is the date the last column of row 5 answers, while 1 December opens row 1.
  const ui::Rect grid = painter.GetGridRect();
  const ui::Size cell = painter.GetCellSize();
  DateText date;
  EXPECT_EQ(painter.nHitTest(grid.left + 1, grid.top + 1, &date), CCalendarPainter::kHitPreviousMonthDay);
  EXPECT_EQ(date, u"20081124");
  EXPECT_EQ(painter.nHitTest(grid.left + 1, grid.top + cell.cy + 1, &date), CCalendarPainter::kHitDay);
  EXPECT_EQ(date, u"20081201");
  EXPECT_EQ(painter.nHitTest(grid.right - 2, grid.top + 5 * cell.cy + 1, &date), CCalendarPainter::kHitNextMonthDay);
  EXPECT_EQ(date, u"20090104");
  EXPECT_EQ(painter.nHitTest(-1, 5, &date), CCalendarPainter::kHitOutside);
  calendar_->SetStyleFlag(CCalendar::kOtherMonthsHidden, true);
  EXPECT_EQ(painter.nHitTest(grid.left + 1, grid.top + 1, &date), CCalendarPainter::kHitNothing);
  Click({grid.left + 1, grid.top + 1, grid.left + 2, grid.top + 2});
  EXPECT_EQ(calendar_->mainDate, u"20081215") << "a hidden day cannot be hit";
}

TEST_F(Calendar, TheTodayBarSelectsTodayAndOutsideClicksCancelADropDown) {
  Open();
  // A new calendar has today selected already, so another date is chosen first; otherwise the
  // click on the bar could do nothing and the check would still hold.
  Select(u"20081215");
  Click(calendar_->Painter().GetTodayBarRect());
  DateText today;
  DateTextToday(today);
  EXPECT_EQ(calendar_->mainDate, today);
  // The mode is set by hand, without opening a real drop-down. Escape then means cancel, and the
  // calendar shows that by an empty main date instead of going back to an earlier one.
  calendar_->dropDownMode = 1;
  calendar_->dateSelectorMode = 0;
  ui::SendMessage(calendar_->hWnd(), kKeyDown, ui::VK_ESCAPE, 0);
  EXPECT_TRUE(calendar_->mainDate.empty()) << "a cancelled drop-down clears its date";
}

TEST_F(Calendar, ADragExtendsARangeAndADoubleClickOnTheTitleLeavesTheView) {
  Open();
  calendar_->SetStyleFlag(CCalendar::kRange, true);
  Select(u"20081215");
  // A complete range has to exist before the press. With only the single date from Select, the
  // press would end a range, as in RangeSelectionTakesEveryDayBetweenTwoClicks, instead of
  // starting a new one at 10 December.
  calendar_->SetValueText(u"20081201-20081202");
  ui::SendMessage(calendar_->hWnd(), kLeftButtonDown, 1, At(Day(u"20081210")));
  EXPECT_EQ(Narrow(calendar_->GetValueText()), "20081210-20081210") << "the press starts a new range";
  ui::SendMessage(calendar_->hWnd(), 0x0200, 1, At(Day(u"20081212")));
  ui::SendMessage(calendar_->hWnd(), kLeftButtonUp, 0, At(Day(u"20081212")));
  EXPECT_EQ(Narrow(calendar_->GetValueText()), "20081210-20081212");
  const int32_t title = At(calendar_->Painter().GetTitleTextRect());
  ui::SendMessage(calendar_->hWnd(), kLeftButtonDown, 1, title);
  ui::SendMessage(calendar_->hWnd(), kLeftButtonUp, 0, title);
  EXPECT_EQ(calendar_->view, CCalendar::kYearView) << "the first press switches";
  // 0x0203 is the double-click message, which Windows sends in place of the second press. The
  // first press has already switched to the year view, so the double click has to undo that to
  // leave the user in the month view.
  ui::SendMessage(calendar_->hWnd(), 0x0203, 1, title);
  EXPECT_EQ(calendar_->view, CCalendar::kMonthView) << "the double click switches back";
}

TEST_F(Calendar, SpecialDaysAndWeekendsMarkTheirCells) {
  Open();
  Select(u"20081215");
  CXError error;
  // One entry a line: 1225 is 25 December, and 11-4-4 the fourth Thursday of November. In 2008 the
  // Thursdays of November are 6, 13, 20 and 27, so the 27th is marked and the 20th is not.
  AddSpecialDays(u"1225\r\n11-4-4", &error);
  const uint32_t christmas = calendar_->GetDayState(u"20081225").bits;
  EXPECT_TRUE(christmas & CCalendar::kStateHoliday);
  EXPECT_TRUE(calendar_->GetDayState(u"20081127").bits & CCalendar::kStateHoliday) << "the fourth Thursday";
  EXPECT_FALSE(calendar_->GetDayState(u"20081120").bits & CCalendar::kStateHoliday);
  EXPECT_TRUE(calendar_->GetDayState(u"20081221").bits & CCalendar::kStateSunday);
  EXPECT_TRUE(calendar_->GetDayState(u"20081220").bits & CCalendar::kStateSaturday);
  EXPECT_TRUE(calendar_->GetDayState(u"20081215").bits & CCalendar::kStateSelected);
  EXPECT_TRUE(calendar_->GetDayState(u"20090101").bits & CCalendar::kStateOtherMonth);
  // The low two bits tell odd rows from even ones, and rows count from the top of the page: 24
  // November opens row 0, 1 December row 1 and 8 December row 2.
  EXPECT_EQ(calendar_->GetDayState(u"20081201").bits & 3, CCalendar::kStateOddWeek) << "row 1: the first week is row 0";
  EXPECT_EQ(calendar_->GetDayState(u"20081208").bits & 3, CCalendar::kStateEvenWeek);
}

TEST_F(Calendar, DayObjectsAreKeptPerDateAndNamedAfterTheCalendar) {
  Open();
  CTypedValue index = Text(u"20081201");
  // Two calls for one date return the same object, and each adds a reference the test must give
  // back. That is why first, second and byNumber are released separately though they are one
  // object.
  ILanguageObject* first = calendar_->GetDay(&index, nullptr);
  ILanguageObject* second = calendar_->GetDay(&index, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  CTypedValue name;
  first->GetProperty0(&name);
  EXPECT_EQ(Narrow(TextOf(&name)), "FIELD1[20081201]");
  CTypedValue tip = Text(u"Party");
  first->SetProperty4(&tip);
  Select(u"20081215");
  // The tip was set on the day object, and the handler is given only the date, so it has to reach
  // the same kept object to find the text.
  calendar_->Handler().UpdateToolTip(CCalendarPainter::kHitDay, u"20081201");
  EXPECT_EQ(calendar_->Handler().toolTip, u"Party");
  CTypedValue bad = Text(u"nope");
  EXPECT_EQ(calendar_->GetDay(&bad, nullptr), nullptr);
  CXError error;
  ILanguageObject* byNumber = calendar_->pGetElement(20081201, &error);
  EXPECT_EQ(byNumber, first) << "the language's subscript by the date's digits";
  EXPECT_EQ(error.nCode, 0u);
  if (byNumber) byNumber->nReleaseReference();
  EXPECT_EQ(calendar_->pGetElement(20081301, &error), nullptr);
  EXPECT_EQ(error.nCode, kErrNotADayOfCalendar);
  first->nReleaseReference();
  second->nReleaseReference();
  // The factory can also make a day that belongs to no calendar. Its name has nothing to be built
  // from and comes back empty, and a tool tip set on it has to be tolerated.
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CCalendarDay::kControlType, &made), 0);
  auto* alone = dynamic_cast<CCalendarDay*>(made);
  ASSERT_NE(alone, nullptr);
  alone->GetProperty0(&name);
  EXPECT_EQ(Narrow(TextOf(&name)), "") << "a day of no calendar has no name";
  alone->SetToolTip(u"ignored");
  alone->nReleaseReference();
}

TEST_F(Calendar, ItsColoursAreTheDayCellsOrTheColourBothRowsShare) {
  Open();
  CTypedValue colour;
  calendar_->GetProperty20(&colour);
  EXPECT_EQ(IntOf(&colour), 0) << "black day-cell text";
  calendar_->GetProperty21(&colour);
  EXPECT_EQ(uint32_t(IntOf(&colour)), CCalendarLook::kDefaultColour) << "a colour code and its resolved value differ";
  // Both row looks get one colour, and the property answers it in place of the day cells' own.
  // Setting the property afterwards also puts the rows back to the default, since a shared row
  // colour left there would go on hiding the new one.
  calendar_->looks.evenRows.background = calendar_->looks.oddRows.background = 0x123456;
  calendar_->GetProperty21(&colour);
  EXPECT_EQ(IntOf(&colour), 0x123456) << "both rows share it";
  colour.SetInt32(0x00FF00);
  calendar_->SetProperty21(&colour);
  calendar_->GetProperty21(&colour);
  EXPECT_EQ(IntOf(&colour), 0x00FF00);
  EXPECT_EQ(calendar_->looks.oddRows.background, CCalendarLook::kDefaultColour);
  calendar_->SetStyleFlag(CCalendar::kMultiple, true);
  // 3 December stays ahead of 1 December after the round trip, so saving keeps the order of the
  // text and does not sort the dates.
  calendar_->SetSavedValueText(u"20081203,20081201");
  EXPECT_EQ(Narrow(calendar_->GetSavedValueText()), "20081203,20081201");
}

TEST_F(Calendar, ItPaintsTheSelectedDayInTheHighlightColour) {
  Open();
  Select(u"20081215");
  ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  // The process id in the name keeps test programs running side by side from overwriting each
  // other's screenshot. The file is removed after reading unless KP_KEEP_SHOT is set.
  const std::string path = "/tmp/kp-calendar-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  if (getenv("KP_KEEP_SHOT") == nullptr) unlink(path.c_str());
  ASSERT_NE(shot, nullptr);
  ui::Point origin{0, 0};
  ui::ClientToScreen(calendar_->hWnd(), &origin);
  const ui::Rect selected = Day(u"20081215"), other = Day(u"20081216");
  // The screenshot reads red in the high byte, colour values keep it low.
  const uint32_t colour = nColourToRgb(0xF5000000);
  // Swaps the outer bytes and leaves the middle one in place: 0x112233 becomes 0x332211.
  const uint32_t highlight = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
  // Two pixels in from the cell's corner it is the background that is compared, not the digits.
  EXPECT_EQ(shot->Read(origin.x + selected.left + 2, origin.y + selected.top + 2), highlight);
  EXPECT_NE(shot->Read(origin.x + other.left + 2, origin.y + other.top + 2), highlight);
}

// The black pixels inside a day's cell, as the screen shows them.
int32_t DarkPixelsOf(CCalendar* calendar, CField* window, const ui::Rect& day) {
  // Marks the window and its children for redraw and runs the queue until idle; a screenshot taken
  // before that could still show the state before the change under test.
  ui::RedrawWindow(window->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  const std::string path = "/tmp/kp-calendar-font-" + std::to_string(getpid()) + ".png";
  EXPECT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  unlink(path.c_str());
  ui::Point origin{0, 0};
  ui::ClientToScreen(calendar->hWnd(), &origin);
  int32_t count = 0;
  // Leaves out one pixel on each side, so the cell's edge is not counted with the digits. Only
  // pixels that are exactly 0 count, which ignores the greys of smoothed edges. Without a
  // screenshot the loop does not run and the count is 0.
  for (int32_t y = day.top + 1; shot && y < day.bottom - 1; ++y)
    for (int32_t x = day.left + 1; x < day.right - 1; ++x) count += shot->Read(origin.x + x, origin.y + y) == 0 ? 1 : 0;
  return count;
}

// The colour the screen shows for a colour value: red in the high byte.
uint32_t OnScreen(uint32_t colour) {
  // Red and blue change places while green is the middle byte in both orders. If nColourToRgb
  // leaves 0x0000FF as it is, the result is 0xFF0000.
  const uint32_t rgb = nColourToRgb(colour);
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// The pixel of the calendar's client point, as the screen shows it.
uint32_t PixelOf(CCalendar* calendar, CField* window, ui::Point point) {
  ui::RedrawWindow(window->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  const std::string path = "/tmp/kp-calendar-pixel-" + std::to_string(getpid()) + ".png";
  EXPECT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  unlink(path.c_str());
  // point is a copy, so turning it into screen coordinates leaves the caller's value alone.
  ui::ClientToScreen(calendar->hWnd(), &point);
  // 0xFFFFFFFF stands for a missing screenshot. It cannot equal a result of OnScreen, whose top
  // byte is zero, so a failed read does not pass for a match.
  return shot ? shot->Read(point.x, point.y) : 0xFFFFFFFF;
}

TEST_F(Calendar, TheArrowsAreDrawnInTheirLooksTextColourAndGreyWhenTheStepIsRefused) {
  Open();
  Select(u"20081215");
  // The maximum is the last day of the page shown, so January 2009 begins after it and the next
  // arrow is refused. With no minimum set, the previous arrow keeps its look's own colour.
  CTypedValue limit = Text(u"20081231");
  calendar_->SetProperty57(&limit);
  calendar_->looks.arrows.text = 0x0000FF;  // as the arrows' look of a description gives it
  auto centre = [&](int32_t code) {
    const ui::Rect arrow = calendar_->Painter().GetArrowRect(code);
    return ui::Point{(arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2};
  };
  EXPECT_EQ(PixelOf(calendar_, window_, centre(CCalendarPainter::kHitPrevious)), OnScreen(0x0000FF));
  EXPECT_EQ(PixelOf(calendar_, window_, centre(CCalendarPainter::kHitNext)), OnScreen(0xC0C0C0))
      << "the month of the maximum has no next page";
}

TEST_F(Calendar, InATablesCellItsArrowsShowNoPressedOrHoveredLook) {
  Open();
  Select(u"20081215");
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<testkinds::CTestField<control_types::kTable>>(&made), 0);
  CField* table = pFieldOfInterface(made);
  const ui::Rect next = calendar_->Painter().GetArrowRect(CCalendarPainter::kHitNext);
  // The calendar outside a table is tried first, to show that press and hover do change the state;
  // the same messages with a table as container must then leave it at kNormal. The move carries 0,
  // no button, because hovering is meant and not dragging.
  for (const bool inCell : {false, true}) {
    calendar_->pContainerField = inCell ? table : nullptr;
    ui::SendMessage(calendar_->hWnd(), kLeftButtonDown, 1, At(next));
    EXPECT_EQ(calendar_->Painter().nGetElementState(CCalendarPainter::kHitNext),
              inCell ? CCalendarPainter::kNormal : CCalendarPainter::kPressed) << inCell;
    ui::SendMessage(calendar_->hWnd(), kLeftButtonUp, 0, At(next));
    ui::SendMessage(calendar_->hWnd(), kMouseMove, 0, At(next));
    EXPECT_EQ(calendar_->Painter().nGetElementState(CCalendarPainter::kHitNext),
              inCell ? CCalendarPainter::kNormal : CCalendarPainter::kHover) << inCell;
  }
  // Cleared before the table is released, since the calendar would otherwise keep a pointer to a
  // table that may be gone.
  calendar_->pContainerField = nullptr;
  table->nReleaseReference();
}

// The bar is 80 pixels wide and centred; a caption wider than its room
// widens it on both sides, and the widened ends take clicks.
TEST_F(Calendar, ALongTodayCaptionWidensTheTodayBarOnBothSides) {
  Open();
  EXPECT_EQ(calendar_->Painter().GetTodayBarRect().Width(), 80) << "a short caption";
  calendar_->todayCaption = u"Today, Sunday 3 January";
  const ui::Rect wide = calendar_->Painter().GetTodayBarRect();
  const ui::Rect grid = calendar_->Painter().GetGridRect();
  ASSERT_GT(wide.Width(), 80);
  ASSERT_GT(wide.left, grid.left);
  // One pixel of difference is allowed, because the bar cannot be centred exactly when the room
  // left over is an odd number of pixels.
  EXPECT_LE(std::abs((wide.left - grid.left) - (grid.right - wide.right)), 1) << "still centred";
  // Moves the date away from today, or the click below would prove nothing.
  Select(u"20081215");
  Click({wide.left + 2, wide.top + 2, wide.left + 3, wide.top + 3});
  DateText today;
  DateTextToday(today);
  EXPECT_EQ(calendar_->mainDate, today) << "a click on the widened end is a click on the bar";
}

TEST_F(Calendar, TheLanguagesFontIsTheDayCellsFontAndDrawsTheirDigits) {
  Open();
  Select(u"20081215");
  auto dark = [&] { return DarkPixelsOf(calendar_, window_, Day(u"20081210")); };
  const int32_t plain = dark();
  ASSERT_GT(plain, 0) << "the digits in black";
  const int32_t titleHeight = calendar_->Painter().nGetTitleHeight();
  LogFontRecord font{};
  // A negative height asks for the height of the characters themselves, without the leading inside
  // the line, as in Windows font records.
  SetFontHeight(font, -18);
  SetFontWeight(font, 700);
  calendar_->SetFont(&font, kColourOmitted, 0);
  EXPECT_GT(calendar_->Painter().nGetTitleHeight(), titleHeight) << "the title and header bars take its line height";
  EXPECT_GE(calendar_->Painter().nGetTitleHeight(), 18 + 7);
  EXPECT_EQ(calendar_->looks.dayCells.height, -18);
  EXPECT_EQ(calendar_->looks.dayCells.text, 0u) << "an omitted colour keeps the text colour";
  LogFontRecord read{};
  uint32_t resolution = 0;
  ASSERT_TRUE(bGetLogFont(calendar_, &read, &resolution));
  EXPECT_EQ(nFontHeight(read), -18);
  EXPECT_EQ(nFontWeight(read), 700);
  // The count works because the text is still black, and DarkPixelsOf counts nothing else. The
  // font with a colour of its own is therefore set only after this last count.
  EXPECT_GT(dark(), plain + plain / 4) << "larger, bold digits";
  calendar_->SetFont(&font, 0x00FF00, 0);
  EXPECT_EQ(calendar_->looks.dayCells.text, 0x00FF00u);
}

TEST_F(Calendar, ADaysFontMarksTheAttributesItChangesAndDrawsItsCell) {
  Open();
  Select(u"20081215");
  const ui::Rect cell = Day(u"20081210"), other = Day(u"20081211");
  // Both counts are taken before the font changes. The neighbour's must come out exactly equal
  // afterwards, which shows that the font stays with its own day.
  const int32_t plain = DarkPixelsOf(calendar_, window_, cell), otherPlain = DarkPixelsOf(calendar_, window_, other);
  ASSERT_GT(plain, 0);
  CTypedValue index = Text(u"20081210");
  ILanguageObject* object = calendar_->GetDay(&index, nullptr);
  // A second pointer to the same object, not a second reference, so the single release at the end
  // is enough.
  auto* day = dynamic_cast<CCalendarDay*>(object);
  ASSERT_NE(day, nullptr);
  LogFontRecord font{};
  SetFontWeight(font, 700);
  font.metrics[kFontUnderline] = 1;
  day->SetFont(&font, kColourOmitted, 0);
  // The mask must hold these two bits and no other: a further bit would make the day impose that
  // attribute too, instead of following the calendar's font.
  EXPECT_EQ(day->look.layerMask, CCalendarLook::kWeight | CCalendarLook::kUnderline)
      << "the attributes that differ from the previous font";
  LogFontRecord read{};
  uint32_t resolution = 0;
  ASSERT_TRUE(bGetLogFont(day, &read, &resolution));
  EXPECT_EQ(nFontWeight(read), 700);
  EXPECT_GT(DarkPixelsOf(calendar_, window_, cell), plain) << "its digits underlined";
  EXPECT_EQ(DarkPixelsOf(calendar_, window_, other), otherPlain) << "the other days keep the calendar's font";
  day->SetFont(&font, 0x0000FF, 0);
  EXPECT_EQ(day->look.text, 0x0000FFu);
  object->nReleaseReference();
}

}  // namespace
}  // namespace standardtest
