/*
 * Takes the static text field from its stored record to its painted pixels. Two helpers serve the
 * tests: one builds a version 9 date record to be loaded whole, edited or cut, the other turns a
 * typed value into text for comparison. The record tests send bytes through the window's field
 * list and ask the field what it loaded; most others make a bare field, set numbered properties
 * and look at its caption, mask, layout or display text. Loaded fields go with the window's
 * ClearFields, while a field made by the test itself is released by that test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/Clock.h"

#include <unistd.h>

#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/statictext/StaticText.h"
#include "controls/objectmodel/application/DisplayTexts.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

// The static's own record at version 9 with a date display mode.
Bytes DateRecordPart() {
  // After version 9 come four zero words, the caption option 7, the has-mask flag 1, the mode and
  // a zero; then the mask text, the word 1, the storage format and two reserved words. The reader
  // takes the items by position, so one added in the middle would shift all that follow.
  Bytes body;
  Put(body, {9, 0, 0, 0, 0, 7, 1, CStatic::kDate, 0});
  PutText(body, u"JJ/MM/AAAA");
  Put(body, {1});
  PutText(body, u"AAAAMMJJ");
  Put(body, {0, 0});
  // The length word fills bytes 0 to 3 and the version starts at byte 4; the test of unreadable
  // records patches both places by index.
  return Sized(body);
}

// A failed conversion and a null pointer both come back as empty text, so an expected u"" alone
// does not prove that the value holds a string. The result is built before the local copy, which
// may own the characters, goes away.
std::u16string Text(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? text : u"";
}

using StaticText = StandardTest;

TEST_F(StaticText, AWindowDescriptionMakesItAndItWritesItsRecordBackByteForByte) {
  fixture::PlainStyleDescSpec appearance;
  appearance.base.name = u"STC";
  // The same bytes are loaded here and compared at the end, so an item the field reads but does
  // not keep, or writes in another place, breaks the last check even if its getter looks right.
  const Bytes record = Record(CStatic::kControlType, DateRecordPart(), u"31/12/2008", 1,
                              fixture::WritePlainStyleDescRecord(appearance));
  auto* label = dynamic_cast<CStatic*>(Load({record}));
  ASSERT_NE(label, nullptr) << "type 3 is made by the factory from library start";
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(label->nGetDisplayMode(), CStatic::kDate);
  EXPECT_EQ(Text(label->DisplayMask()), u"JJ/MM/AAAA");
  EXPECT_EQ(label->nCaptionTextOption, 7u);
  EXPECT_EQ(label->LoadedCaption(), u"31/12/2008");
  EXPECT_EQ(label->bTabStop, 0u);
  EXPECT_EQ(label->nCaptionMode, 3);
  CTypedValue format;
  label->GetProperty75(&format);
  EXPECT_EQ(Text(format), u"AAAAMMJJ");
  EXPECT_EQ(Written(label), record);
}

TEST_F(StaticText, EachOlderVersionReadsOnlyTheItemsItHasAndEndsAtItsLength) {
  // Each row lays out one version's record as that version wrote it.
  struct Row {
    uint32_t version;
    std::vector<uint32_t> head;  // after the version word, up to the has-mask flag
    bool mask, storage;          // whether the mask items and the storage format follow
    uint32_t trailing;           // reserved words at the end
    // What the field has to answer after the load. An item the version does not have is expected
    // at its default: option 0, mode kNone, empty format.
    uint32_t option;
    int32_t mode;
    std::u16string format;
  } rows[] = {
      {1, {0, 0}, false, false, 0, 0, CStatic::kNone, u""},
      {3, {0, 0, 0}, false, false, 0, 0, CStatic::kNone, u""},
      {5, {0, 0, 0, 0, 7}, false, false, 0, 7, CStatic::kNone, u""},
      {6, {0, 0, 0, 0, 7, 1}, true, false, 0, 7, CStatic::kTime, u""},
      {7, {0, 0, 0, 0, 7, 1}, true, true, 0, 7, CStatic::kTime, u"HHMM"},
      {8, {0, 0, 0, 0, 7, 1}, true, true, 1, 7, CStatic::kTime, u"HHMM"},
      {101, {0, 0, 0, 0, 7, 1}, true, true, 2, 7, CStatic::kTime, u"HHMM"},
  };
  // The rows grow item by item: version 5 is the first here to carry option 7, 6 adds the has-mask
  // flag with mode and mask, 7 the storage format, 8 one reserved word and 101 two.
  for (const Row& row : rows) {
    Bytes body;
    Put(body, {row.version});
    for (uint32_t word : row.head) Put(body, {word});
    if (row.mask) {
      Put(body, {CStatic::kTime, 0});
      PutText(body, u"HH:MM");
      Put(body, {1});
    }
    if (row.storage) PutText(body, u"HHMM");
    for (uint32_t i = 0; i < row.trailing; ++i) Put(body, {0});
    // Version 101 is still accepted, while 102 is refused as too new in the next test. The extra
    // word is counted in the length, so the reader can pass over it without knowing it.
    if (row.version == 101) Put(body, {0xDEADBEEF});  // an item of a newer writer
    // Load returns the field at index 0, the row's own. The second record is there to show where
    // reading resumed: a reader that stopped too early or too late would not find it.
    auto* label = dynamic_cast<CStatic*>(
        Load({Record(CStatic::kControlType, Sized(body)), Record(CStatic::kControlType, DateRecordPart())}));
    ASSERT_NE(label, nullptr) << row.version;
    EXPECT_TRUE(NoPendingError()) << row.version;
    EXPECT_EQ(window_->nCount(), 2u) << "the next record is read from the record's end, version " << row.version;
    EXPECT_EQ(label->nCaptionTextOption, row.option) << row.version;
    EXPECT_EQ(label->nGetDisplayMode(), row.mode) << row.version;
    CTypedValue format;
    label->GetProperty75(&format);
    EXPECT_EQ(Text(format), row.format) << row.version;
    // The window is shared by the rows; without this the next row's field would not be at index 0
    // and the count would exceed 2.
    window_->ClearFields();
  }
}

TEST_F(StaticText, ARecordOfAnUnknownVersionOrCutShortLeavesTheDefaultsAndARecordedError) {
  const Bytes whole = DateRecordPart();
  Bytes tooNew = whole, tooOld = whole;
  // Byte 4 is the low byte of the version word, so 9 becomes 102 here and 0 below while the length
  // stays right.
  tooNew[4] = 102;
  tooOld[4] = 0;
  // The length word is left as it was and still counts the byte that is gone.
  const Bytes oneByteShort(whole.begin(), whole.end() - 1);
  // Here the length is made to agree with the shorter record, so the overrun comes from an item
  // missing inside it: the last reserved word. Writing one byte is enough only while the record
  // stays under 256 bytes.
  Bytes oneFieldShort(whole.begin(), whole.end() - 4);
  oneFieldShort[0] = uint8_t(oneFieldShort.size());
  struct Row {
    const char* what;
    Bytes part;
    uint32_t error;
    // Set for the rows refused by their version, where the field itself must still be in the
    // window, untouched by the record. The cut records are checked for their error only.
    bool defaults;
  } rows[] = {
      {"version 102", tooNew, kErrDescriptionTooNew, true},
      {"version 0", tooOld, kErrDescriptionTooOld, true},
      {"one byte short", oneByteShort, kErrRecordOverrun, false},
      {"one field short", oneFieldShort, kErrRecordOverrun, false},
  };
  for (const Row& row : rows) {
    fixture::FieldListSpec list;
    list.entries.push_back({Record(CStatic::kControlType, row.part)});
    const Bytes bytes = fixture::FieldList(list);
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.bSetPosition(0);
    // The lenient read records the entry's error and goes on.
    window_->ReadFieldList(stream, false);
    // Nothing may stay pending after a lenient read; the error is found in DroppedEntries with the
    // index of its entry. One entry is expected on each pass, so errors of earlier passes must not
    // pile up.
    EXPECT_EQ(TakePendingCode(), 0u) << row.what;
    ASSERT_EQ(window_->DroppedEntries.size(), 1u) << row.what;
    EXPECT_EQ(window_->DroppedEntries[0].entry, 0u) << row.what;
    EXPECT_EQ(window_->DroppedEntries[0].error, row.error) << row.what;
    if (row.defaults) {
      auto* label = dynamic_cast<CStatic*>(window_->pFieldAt(0));
      ASSERT_NE(label, nullptr) << row.what;
      EXPECT_EQ(label->nGetDisplayMode(), CStatic::kNone) << row.what;
      EXPECT_EQ(label->nCaptionTextOption, 0u) << row.what;
    }
    window_->ClearFields();
  }
}

TEST_F(StaticText, EachDisplayModeSetsItsMaskAndInitialCaption) {
  auto* label = Make<CStatic>(CStatic::kControlType);
  ASSERT_NE(label, nullptr);
  struct Row {
    int32_t mode;
    const char16_t* mask;
    const char16_t* caption;
  } rows[] = {
      {1, u"9999999999", u"0"},       {2, u"JJ/MM/AAAA", u""},
      {3, u"HH:MM", u""},             {4, u"999 999 999 999 999.99 $", u"0"},
      {5, u"+2J j HH h MM m SS s CC", u""}, {0, u"", u""},
  };
  // Each row's mode differs from the one before, since setting the current mode again does nothing
  // and would leave the caption at "before". Mode 0 comes last, so it has the mask of mode 5 to
  // remove.
  for (const Row& row : rows) {
    label->pszCaption = u"before";
    CTypedValue mode;
    mode.SetInt32(row.mode);
    label->SetProperty61(&mode);
    CTypedValue read;
    label->GetProperty61(&read);
    int32_t now = -1;
    read.nGetInt32(&now);
    EXPECT_EQ(now, row.mode);
    EXPECT_EQ(label->pszCaption, row.caption) << row.mode;
    CTypedValue mask;
    label->GetProperty16(&mask);
    if (row.mode == 0) {
      int32_t number = -1;
      EXPECT_EQ(mask.nGetInt32(&number), 0);
      EXPECT_EQ(number, 0) << "no mask reads as the integer 0";
    } else {
      EXPECT_EQ(Text(mask), row.mask) << row.mode;
    }
  }
  // The current mode again, and modes outside 0..5, change nothing.
  CTypedValue mode;
  // The loop ended in mode 0, so this first write really changes the mode; only the writes after
  // it are to be ignored.
  mode.SetInt32(CStatic::kCurrency);
  label->SetProperty61(&mode);
  for (int32_t ignored : {int32_t(CStatic::kCurrency), 6, -1}) {
    label->pszCaption = u"kept";
    mode.SetInt32(ignored);
    label->SetProperty61(&mode);
    EXPECT_EQ(label->pszCaption, u"kept") << ignored;
    EXPECT_EQ(label->nGetDisplayMode(), CStatic::kCurrency) << ignored;
  }
  label->nReleaseReference();
}

TEST_F(StaticText, TheNullValueShowsTheNullTextUntilAnotherValueComes) {
  auto* label = Make<CStatic>(CStatic::kControlType);
  CTypedValue null;
  // Null is carried by the marker bit and not by the empty text: the same empty string without the
  // bit would be an ordinary value.
  null.SetString(u"");
  null.SetMarkerBits(kTypeMarkerBit);
  label->SetProperty1(&null);
  CTypedValue read;
  label->GetProperty1(&read);
  EXPECT_TRUE(read.nType() & kTypeMarkerBit);
  EXPECT_TRUE(label->bIsNull());
  EXPECT_EQ(label->GetDisplayText(), std::u16string(pszCallTextProvider(3)));
  CTypedValue number;
  number.SetString(u"42");
  label->SetProperty1(&number);
  label->GetProperty1(&read);
  EXPECT_FALSE(read.nType() & kTypeMarkerBit);
  EXPECT_EQ(Text(read), u"42");
  CTypedValue shown;
  label->GetProperty46(&shown);
  EXPECT_EQ(Text(shown), u"42");
  label->nReleaseReference();
}

// The reset has two steps whose order matters: the caption on show is kept first, then the initial
// value replaces the current one. The other way round, "Total:" could already be lost.
TEST_F(StaticText, AResetKeepsTheCaptionItShowedAsTheOneToReturnTo) {
  auto* label = Make<CStatic>(CStatic::kControlType);
  label->SetCaption(u"Total:");
  label->Value.SetString(u"Initial");
  label->ResetValue(2);
  EXPECT_EQ(label->LoadedCaption(), u"Total:");
  CTypedValue read;
  label->GetProperty1(&read);
  EXPECT_EQ(Text(read), u"Initial") << "then the base puts the initial value";
  label->nReleaseReference();
}

TEST_F(StaticText, AMaskOfTheIntegerZeroInModeZeroRemovesTheMask) {
  auto* label = Make<CStatic>(CStatic::kControlType);
  CTypedValue mask;
  mask.SetString(u"999");
  label->SetProperty16(&mask);
  EXPECT_TRUE(label->bHasMask());
  // The integer 0 is also what the mask property answers when there is no mask, so a value read
  // from it can be written back.
  mask.SetInt32(0);
  label->SetProperty16(&mask);
  EXPECT_FALSE(label->bHasMask());
  label->nReleaseReference();
}

TEST_F(StaticText, OptionBit0x100LaysTheCaptionOutAgainInTheFieldsSize) {
  auto* label = Make<CStatic>(CStatic::kControlType);
  label->ResizeTo(80, 20);
  const platform::ui::Rect none{};
  EXPECT_EQ(label->CaptionRect(), none) << "a field without a window is not laid out by a resize";
  CTypedValue flags;
  flags.SetInt32(2);
  label->SetProperty65(&flags);
  EXPECT_EQ(label->CaptionRect(), none) << "the low bits alone leave the layout";
  // 0x102 is the layout bit 0x100 with the low bits 2. The layout bit acts once and is not kept,
  // so the property reads 2 afterwards.
  flags.SetInt32(0x102);
  label->SetProperty65(&flags);
  const platform::ui::Rect sized{0, 0, 80, 20};
  EXPECT_EQ(label->CaptionRect(), sized);
  CTypedValue read;
  label->GetProperty65(&read);
  int32_t bits = -1;
  EXPECT_EQ(read.nGetInt32(&bits), 0);
  EXPECT_EQ(bits, 2) << "the low bits still go to the base flags";
  label->nReleaseReference();
}

TEST_F(StaticText, DatesAreShownThroughItsMaskAndRelativeToTheClock) {
  auto* label = Make<CStatic>(CStatic::kControlType);
  ASSERT_NE(label, nullptr);
  CTypedValue mode;
  mode.SetInt32(CStatic::kDate);
  label->SetProperty61(&mode);
  CTypedValue value;
  value.SetString(u"20240229");
  label->SetProperty1(&value);
  EXPECT_EQ(label->GetDisplayText(), u"29/02/2024");
  // Shown relative to a clock at noon on 18 June 2026, in a zone without offset.
  const char* zone = std::getenv("TZ");
  // The zone is copied because a later setenv may invalidate the pointer getenv gave; after that
  // the pointer only tells whether TZ was set at all.
  const std::string kept = zone ? zone : "";
  setenv("TZ", "UTC", 1);
  // Makes the C library take up the changed TZ; the same call follows the restore at the end.
  tzset();
  platform::SystemTime noon{2026, 6, 0, 18, 12, 0, 0, 0};
  uint64_t fileTime = 0;
  ASSERT_TRUE(platform::SystemTimeToFileTime(noon, &fileTime));
  platform::TestClock clock(fileTime);
  // Declared after the clock, so it is destroyed first and the clock outlives its installation.
  platform::ScopedClock installed(clock);
  CTypedValue storage;
  // The format must hold hours, minutes and seconds before the values below are set; a day alone
  // could not give "3 hours ago".
  storage.SetString(u"AAAAMMJJHHmmSS");
  label->SetProperty75(&storage);
  CTypedValue relative;
  relative.SetString(u"UseDateRelativeDurationMask");
  label->SetProperty16(&relative);
  // 23:00 on the 17th is only 13 hours before noon on the 18th, yet it reads "yesterday": the
  // change of day counts before the number of hours. 09:00 on the same day gives 12 - 9 = 3 hours.
  value.SetString(u"20260617230000");
  label->SetProperty1(&value);
  EXPECT_EQ(label->GetDisplayText(), u"yesterday");
  value.SetString(u"20260618090000");
  label->SetProperty1(&value);
  EXPECT_EQ(label->GetDisplayText(), u"3 hours ago");
  if (zone) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  label->nReleaseReference();
}

TEST_F(StaticText, ItsCaptionIsPaintedInItsWindowAndOnTheScreenshot) {
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  auto* label = dynamic_cast<CStatic*>(Load({Record(CStatic::kControlType, DateRecordPart(), u"WWWWWW")}));
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  const platform::ui::Rect client{0, 0, label->nClientWidth, label->nClientHeight};
  EXPECT_EQ(label->CaptionRect(), client) << "the window's size lays the caption out";
  platform::ui::RedrawWindow(window_->hWnd(), nullptr, 0,
                             platform::ui::RDW_INVALIDATE | platform::ui::RDW_ERASE | platform::ui::RDW_ALLCHILDREN);
  // The redraw request only marks the windows; the queue has to run dry before the screenshot can
  // show the caption.
  platform::ui::RunUntilIdle();
  // The process id keeps test processes running side by side from sharing a file. It is removed
  // before the picture is checked, so a failed decode leaves nothing behind.
  const std::string path = "/tmp/kp-static-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  unlink(path.c_str());
  ASSERT_NE(shot, nullptr);
  int inked = 0, outside = 0;
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      // Only pure black counts as ink; blended edge pixels are left out on both sides.
      const bool dark = shot->Read(x, y) == 0x000000;
      // The fixture's record puts the field at 10,10 with size 120 by 24, hence x from 10 to 129
      // and y from 10 to 33. The window opens at 0,0, so its coordinates are also those of the
      // screenshot.
      const bool inLabel = x >= 10 && x < 130 && y >= 10 && y < 34;
      (inLabel ? inked : outside) += dark ? 1 : 0;
    }
  EXPECT_GT(inked, 20) << "the caption's text is drawn inside the label";
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace standardtest
