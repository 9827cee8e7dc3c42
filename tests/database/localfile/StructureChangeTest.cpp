// A file converted to a new structure: the values carried across a change
// of item type, rule by rule, then on a file converted by copy; the rebuild
// generations its header keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/datetime/DateTime.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/component/DatabaseModule.h"
#include "database/localfile/DataFile.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/ProgressGauge.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/StructureChange.h"
#include "database/localfile/StructureComparison.h"
#include "database/localfile/StructureValueRules.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"
#include "platform/Files.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Whether a file of the stored description converts to the new one in
// place: the plan the comparison fills rewrites no record.
bool bConvertsInPlace(const CFileDescription& stored, const CFileDescription& description) {
  // The plan is worked out from the two descriptions alone; no file needs to exist for this
  // question.
  CStructureChange plan;
  CompareStructures(stored, description, plan);
  return !plan.rewriteRecords;
}


constexpr uint32_t kCyrillicCharacterSet = 204;  // code page 1251

// A value from its description: "t:" 8-bit text, "u:" wide text (UTF-8 here), "i:"
// integer, "d:" duration in ms, "null".
CTypedValue MakeValue(const std::string& text) {
  CTypedValue value;
  const std::string body = text.size() > 2 ? text.substr(2) : std::string();
  // Tested before the prefixes, because "null" has none: it would fall through to the duration
  // branch, where the body "ll" is no number and std::stoll would throw. A null is an empty text
  // with the null bit set, which is not the same value as "t:", a text that is empty but present.
  if (text == "null") {
    value.SetAnsiText("");
    value.SetMarkerBits(kTypeNullBit);
  } else if (text[0] == 't') {
    value.SetAnsiText(body.c_str());
  } else if (text[0] == 'u') {
    value.SetUnicodeString(Utf8ToUtf16(body).c_str());
  } else if (text[0] == 'i') {
    value.SetInt32(std::stoi(body));
  } else {
    // What is left is "d:", whose number goes in as the raw 64-bit count of milliseconds, once the
    // type has been set.
    const int64_t ms = std::stoll(body);
    value.SetType(kTypeDuration);
    value.nSetRaw(&ms);
  }
  return value;
}

// The value described as the rows expect it.
std::string Describe(CTypedValue& value) {
  const char* text = nullptr;
  const char16_t* wide = nullptr;
  int32_t number = 0;
  int64_t ms = 0;
  SDateTime dateTime{};
  // The prefix comes from the type the value has now, so a row also checks whether a rule changed
  // the type: "t:42" for a number item means that the text was left for the later assignment. The
  // null bit is not shown, and a null text reads "t:". A getter that answers 100 or more, or gives
  // no text, yields the form with a question mark.
  switch (value.nLowType()) {
    case kTypeOwnAnsiText: return value.nGetTextA(&text) < 100 && text ? "t:" + std::string(text) : "t?";
    case kTypeOwnWideText:
    case kTypeString: return value.nGetTextW(&wide) < 100 && wide ? "u:" + Utf16ToUtf8(wide) : "u?";
    case kTypeInt32: return value.nGetInt32(&number) < 100 ? "i:" + std::to_string(number) : "i?";
    case kTypeDuration: value.nGetRaw(&ms); return "d:" + std::to_string(ms);
    case kTypeDateTime:
      value.nGetRaw(&dateTime);
      // An unset date reads 0-0-0 and is followed by the time in milliseconds, so that a lost date
      // and a lost time can be told apart.
      return "dt:" + std::to_string(dateTime.date.nYear) + "-" + std::to_string(dateTime.date.nMonth) + "-" +
             std::to_string(dateTime.date.nDay) + "/" + std::to_string(dateTime.nTimeMs);
    default: return "type " + std::to_string(value.nLowType());
  }
}

// The item belongs to no description; the caller releases it.
CItemDescription* MakeItem(uint32_t type, uint32_t size) { return new CItemDescription(u"Item", type, size, 1, 0); }

TEST(StructureValueRules, AValueTakesTheRuleOfItsOldAndNewTypes) {
  // Some of the numbers worked out: 1230 is 12 x 3600000 + 30 x 60000 = 45000000 ms, and 123045500
  // adds 45500 for 45.5 seconds. A duration of 90000000 ms is 25 hours, of which the hour within
  // the day is kept: 1 for a time text, 3600000 for a date-time. One hour below zero gives -1 for
  // the time text but an unset time for the date-time.
  const struct {
    uint32_t oldType, oldSize, newType, newSize;
    const char* value;
    const char* expected;
  } rows[] = {
      // Texts, Unicode texts and binary memos: no date-time, no duration.
      {2, 10, 34, 8, "t:20240101", "t:"},
      {29, 8, 35, 8, "t:12", "i:0"},
      {39, 10, 34, 8, "u:20240101", "t:"},
      {40, 8, 35, 8, "u:5", "i:0"},
      {30, 8, 34, 8, "t:ab", "t:"},
      {30, 8, 35, 8, "t:ab", "i:0"},
      {2, 10, 5, 4, "t:42", "t:42"},  // kept: the assignment converts
      // 8-bit and Unicode texts, through the old file's code page (1251)
      // one way and the new file's (1253) the other.
      {2, 10, 39, 10, "t:\xC0" "b", "u:\u0410b"},
      {2, 10, 39, 10, "t:", "t:"},
      {39, 10, 2, 10, "u:\u0391b", "t:\xC1" "b"},
      {39, 10, 2, 10, "u:\u0410", "t:?"},  // not in the new code page
      // Time texts.
      {11, 9, 14, 8, "t:1230", "i:0"},
      {11, 9, 5, 4, "t:1230", "i:0"},
      {11, 9, 35, 8, "t:1230", "d:45000000"},
      {11, 9, 35, 8, "t:123045500", "d:45045500"},
      {11, 9, 35, 8, "t:235959999", "d:86399999"},
      {11, 9, 35, 8, "t:", "d:0"},
      {11, 9, 35, 8, "null", "d:0"},
      {11, 9, 34, 8, "t:123045500", "dt:0-0-0/45045500"},
      {11, 9, 34, 8, "t:235959999", "dt:0-0-0/86399999"},
      {11, 9, 34, 8, "t:2460", "dt:0-0-0/0"},  // out of range: unset
      {11, 9, 2, 10, "t:1230", "t:1230"},
      // Date texts.
      {14, 8, 11, 9, "t:20240229", "i:0"},
      {14, 8, 35, 8, "t:20240229", "i:0"},
      {14, 8, 5, 4, "t:20240229", "i:0"},
      {14, 8, 34, 8, "t:20240229", "dt:2024-2-29/0"},
      {14, 8, 34, 8, "t:20230229", "dt:2023-2-28/0"},  // limited to the month
      {14, 8, 34, 8, "t:20231231", "dt:2023-12-31/0"},
      {14, 8, 34, 8, "t:00000000", "dt:0-0-0/0"},
      {14, 8, 34, 8, "t:00000231", "dt:0-2-31/0"},  // year 0: not limited
      // Date-times.
      {34, 8, 35, 8, "i:7", "i:0"},
      {34, 8, 5, 4, "i:7", "i:0"},
      {34, 8, 2, 10, "i:7", "i:7"},
      // Durations.
      {35, 8, 11, 9, "d:90000000", "i:1"},
      {35, 8, 11, 9, "d:86399999", "i:23"},
      {35, 8, 11, 9, "d:-3600000", "i:-1"},
      {35, 8, 14, 8, "d:90000000", "i:0"},
      {35, 8, 5, 4, "d:90000000", "i:0"},
      {35, 8, 34, 8, "d:90000000", "dt:0-0-0/3600000"},
      {35, 8, 34, 8, "d:-3600000", "dt:0-0-0/0"},  // a negative hour is not set
      // Numbers.
      {5, 4, 11, 9, "i:5", "i:0"},
      {5, 4, 14, 8, "i:5", "i:0"},
      {5, 4, 34, 8, "i:5", "t:"},
      {5, 4, 24, 8, "i:5", "i:5"},
      // The same type: a longer time text is completed with zeros.
      {11, 4, 11, 9, "t:12  ", "t:120000000"},
      {11, 4, 11, 9, "t:", "t:000000000"},
      {11, 4, 11, 9, "null", "t:"},
      {11, 9, 11, 4, "t:1230  ", "t:1230  "},
      {2, 4, 2, 9, "t:12  ", "t:12  "},
  };
  for (const auto& row : rows) {
    CItemDescription* from = MakeItem(row.oldType, row.oldSize);
    CItemDescription* to = MakeItem(row.newType, row.newSize);
    CTypedValue value = MakeValue(row.value);
    // The old file's code page comes first, the new file's second. Byte C0 is read through 1251 as
    // U+0410; U+0391 is written through 1253 as byte C1, and U+0410, which 1253 lacks, becomes a
    // question mark. Both padding flags are off here, so spaces at the end stay unless a time text
    // is completed.
    AdaptValueToNewType(*to, *from, value, SStoredTexts{1251, 1253, false, false});
    EXPECT_EQ(Describe(value), row.expected) << row.oldType << " to " << row.newType << " of " << row.value;
    from->Release();
    to->Release();
  }
}

TEST(StructureValueRules, ATextLeavesAPaddedFileWithoutItsPadding) {
  // The spaces go when the old file pads its texts and the new one does not; in the other three
  // combinations they stay as they are. This holds across the change between 8-bit and wide text
  // too, while a number is passed through.
  const struct {
    uint32_t oldType, newType;
    bool oldPadded, newPadded;
    const char* value;
    const char* expected;
  } rows[] = {
      {2, 2, true, false, "t:ab   ", "t:ab"},
      {2, 2, true, true, "t:ab   ", "t:ab   "},  // the new file pads as it writes
      {2, 2, false, true, "t:ab", "t:ab"},
      {2, 2, false, false, "t:ab  ", "t:ab  "},
      {2, 39, true, false, "t:ab  ", "u:ab"},
      {39, 2, true, false, "u:ab  ", "t:ab"},
      {5, 2, true, false, "i:5", "i:5"},
      {2, 2, true, false, "null", "t:"},
  };
  for (const auto& row : rows) {
    CItemDescription* from = MakeItem(row.oldType, 10);
    CItemDescription* to = MakeItem(row.newType, 10);
    CTypedValue value = MakeValue(row.value);
    AdaptValueToNewType(*to, *from, value, SStoredTexts{1252, 1252, row.oldPadded, row.newPadded});
    EXPECT_EQ(Describe(value), row.expected) << &row - rows;
    // Describe shows a null and an empty text alike, so the null mark is checked here: taking the
    // padding off must not turn a null into a value.
    EXPECT_EQ(value.bIsNull(), std::string(row.value) == "null") << &row - rows;
    from->Release();
    to->Release();
  }
}

// Descriptions are counted, so the holder gives up its one reference instead of deleting; another
// owner may still be using the object.
struct SDescriptionRelease {
  void operator()(CFileDescription* description) const noexcept { description->Release(); }
};
using DescriptionHolder = std::unique_ptr<CFileDescription, SDescriptionRelease>;

struct SItem {
  const char16_t* name;
  uint32_t type;
  uint32_t size;
  uint16_t keyWord;
};

// The layout is finished after the last item, since it depends on all of them. The holder owns the
// reference that came with new.
DescriptionHolder MakeDescription(const char16_t* name, const std::vector<SItem>& items) {
  DescriptionHolder file(new CFileDescription());
  file->SetName(name);
  for (const SItem& i : items) {
    auto* item = new CItemDescription(i.name, i.type, i.size, 1, i.keyWord);
    file->AddItem(item);
    item->Release();
  }
  file->FinishLayout();
  return file;
}

DescriptionHolder MakeTimes(uint32_t startType, uint32_t dayType, uint32_t spanType, uint32_t codeType = 2,
                            uint16_t codeKey = 0) {
  // The four names and their order stay the same whatever the types, so a comparison can pair
  // every item of two such descriptions. Start takes 9 bytes as type 11 and 8 otherwise, which
  // means that changing its type changes the record as well. Code takes 6 bytes for each of its
  // types.
  return MakeDescription(u"Times", {{u"Start", startType, startType == 11 ? 9u : 8u, 0},
                                    {u"Day", dayType, 8, 0},
                                    {u"Span", spanType, 8, 0},
                                    {u"Code", codeType, 6, codeKey}});
}

class FileConversionTest : public DeviceRootTest {
 protected:
  // The times file made with one record (or one more), its 8-bit texts of
  // the Cyrillic character set.
  void MakeFile(CFileDescription& description, bool more = false) {
    CLocalFile file(u"\\App\\times", 1);
    file.Initialize(&description);
    // The first call makes the file; a call with more set opens it and appends a record with the
    // same values. The description must be the one the file was created with.
    if (more) file.Open(kAccessReadWrite, nullptr, 0);
    else file.CreateWithPassword(nullptr);
    CRecordBuffer* record = CRecordBuffer::pCreate(description);
    CRecordView view;
    view.Bind(description, *record);
    // In the order of the items of MakeTimes. The values are written unconverted by the rules
    // under test, so they suit a description of types 11, 14, 35 and 2.
    const char* values[] = {"t:123045500", "t:20240229", "d:90000000", "t:\xC0" "b"};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(view.WriteItemValue(*description.pGetItem(i), MakeValue(values[i]), 0));
    file.AddRecord(*record, 0);
    record->Release();
    file.Close();
    CDataFile header(&description);
    header.Open(u"\\App\\times.fic", false);
    // Set in the header after the file is closed, through a second object. The conversion has to
    // take the code page of the old texts from there for the byte C0 to come out as U+0410.
    header.SetUserWord(kCyrillicCharacterSet);
  }
  // The file converted from one description to the other; the plan it
  // followed.
  static CStructureChange Convert(CFileDescription& from, CFileDescription& to, CProgressGauge* gauge = nullptr) {
    CLocalFile file(u"\\App\\times", 1);
    // The file is set up with the description it was stored under and is handed the new one for
    // the conversion. The plan starts without options, so a test that needs some fills its own
    // plan and calls ConvertStructure itself.
    file.Initialize(&from);
    CStructureChange plan;
    file.ConvertStructure(&to, plan, gauge);
    return plan;
  }
  // The file opens under the description with its active records.
  static void ExpectOpens(CFileDescription& description, int64_t records, ptrdiff_t row) {
    CLocalFile again(u"\\App\\times", 1);
    again.Initialize(&description);
    // Opening compares the file with the description, so this fails if a conversion left the two
    // apart, or if a refused one had already changed the file.
    ASSERT_NO_THROW(again.Open(kAccessRead, nullptr, 0)) << row;
    EXPECT_EQ(again.nGetRecordCount(kStateActive, false), records) << row;
    again.Close();
  }
  // The index and memo rebuild generations of the data file's header.
  static std::pair<uint32_t, uint32_t> RebuildGenerations() {
    // No description is needed, because just the header is read.
    CDataFile read(nullptr);
    read.Open(u"\\App\\times.fic", true);
    return {read.nIndexRebuildGeneration(), read.nMemoRewriteGeneration()};
  }
};

TEST_F(FileConversionTest, TimeDateAndDurationItemsChangedInTypeKeepWhatTheySpell) {
  const DescriptionHolder before = MakeTimes(11, 14, 35);
  MakeFile(*before);
  const DescriptionHolder after = MakeTimes(35, 34, 34, 39);
  Convert(*before, *after);
  CLocalFile file(u"\\App\\times", 1);
  file.Initialize(after.get());
  file.Open(kAccessRead, nullptr, 0);
  CRecordBuffer* record = file.ReadRecord(1, nullptr);
  CRecordView view;
  view.Bind(*after, *record);
  // Each value follows the rule for its pair of types: 12:30:45.500 becomes 45045500 ms, the day
  // becomes a date with no time, 25 hours become one hour with no date, and byte C0 is read
  // through the character set in the old header.
  const char* expected[] = {"d:45045500", "dt:2024-2-29/0", "dt:0-0-0/3600000", "u:\u0410b"};
  for (uint32_t i = 0; i < 4; ++i) {
    CTypedValue value;
    ASSERT_TRUE(view.ReadItemValue(*after->pGetItem(i), &value, 0));
    EXPECT_EQ(Describe(value), expected[i]) << i;
  }
  record->Release();
  file.Close();
}

// The pair is read after each conversion as {index, memos}. A part takes the generation of the new
// description when it is made anew and keeps its old number otherwise, so the pair goes from 0, 0
// to 3, 3 by copy, then to 4, 3 when a key is added, and stays there.
TEST_F(FileConversionTest, TheHeaderKeepsTheGenerationsAtWhichIndexAndMemosWereLastMade) {
  const DescriptionHolder first = MakeTimes(11, 14, 35);
  MakeFile(*first);
  EXPECT_EQ(RebuildGenerations(), std::make_pair(0u, 0u)) << "a new file";
  // By copy: a new index and memo file.
  const DescriptionHolder copied = MakeTimes(35, 34, 34);
  copied->SetGeneration(3);
  Convert(*first, *copied);
  EXPECT_EQ(RebuildGenerations(), std::make_pair(3u, 3u));
  // In place with a new key: the index alone is made anew.
  const DescriptionHolder keyed = MakeTimes(35, 34, 34, 2, kKeyWithDuplicates);
  keyed->SetGeneration(4);
  EXPECT_TRUE(bConvertsInPlace(*copied, *keyed));
  Convert(*copied, *keyed);
  EXPECT_EQ(RebuildGenerations(), std::make_pair(4u, 3u));
  // In place with the keys as they were: the index stays.
  const DescriptionHolder newer = MakeTimes(35, 34, 34, 2, kKeyWithDuplicates);
  newer->SetGeneration(5);
  const CStructureChange plan = Convert(*keyed, *newer);
  // The newer generation alone counts as a change, so the plan is marked changed while neither the
  // records nor the index need work.
  EXPECT_TRUE(plan.changed && !plan.rewriteRecords && !plan.rebuildIndexes);
  EXPECT_EQ(RebuildGenerations(), std::make_pair(4u, 3u));
  // In place without keys: nothing is rebuilt.
  const DescriptionHolder plain = MakeTimes(35, 34, 34);
  plain->SetGeneration(6);
  // Dropping the key is a change in place too. With no key left there is no index to build, and
  // its generation stays at 4 although the description is now at 6.
  EXPECT_TRUE(bConvertsInPlace(*newer, *plain));
  Convert(*newer, *plain);
  EXPECT_EQ(RebuildGenerations(), std::make_pair(4u, 3u));
}

TEST_F(FileConversionTest, TheGaugeRunsOverTheRecordsAndTheKeysBuiltOnTheWay) {
  const DescriptionHolder before = MakeTimes(11, 14, 35);
  // The first round creates the file and the other 39 append to it, which gives 40 slots.
  for (int i = 0; i < 40; ++i) MakeFile(*before, i > 0);
  {
    CLocalFile file(u"\\App\\times", 1);
    file.Initialize(before.get());
    file.Open(kAccessReadWrite, nullptr, 0);
    CRecordBuffer* deleted = file.ReadRecord(7, nullptr);
    // The slot stays in the file after its record is deleted, so the gauge below still counts 40
    // and not 39.
    file.DeleteRecord(*deleted);
    deleted->Release();
    file.Close();
  }
  const DescriptionHolder after = MakeTimes(35, 34, 34, 2, kKeyWithDuplicates);
  CProgressGauge gauge(nullptr, 0, 100);
  // The conversion starts from a gauge already at 40 of 100 and may use just the 60 that are left,
  // as it would inside a longer task. The count of showings is taken after this call, so that this
  // one is not counted.
  gauge.SetPosition(int64_t(40));
  const uint32_t shownBefore = gauge.nShown();
  Convert(*before, *after, &gauge);
  // 60 left over 40 slots (one deleted) and 40 x 1 key x 0.1: 44 parts,
  // 40 of them done.
  EXPECT_NEAR(gauge.dGetStep(), 60.0 / 44.0, 1e-9);
  // That is about 94.5 and not 100: the four parts for the keys, 40 x 1 x 0.1, are not yet used up
  // when the position is read.
  EXPECT_NEAR(gauge.dGetPosition(), 40.0 + 60.0 * 40.0 / 44.0, 1e-6);
  EXPECT_LE(gauge.nShown() - shownBefore, 31u) << "about 30 repaints, not one a record";
}

TEST_F(FileConversionTest, CarriedItemsHaveAValueInAFileThatNowManagesNulls) {
  const DescriptionHolder before = MakeTimes(11, 14, 35);
  MakeFile(*before);
  const DescriptionHolder after = MakeTimes(11, 14, 35);
  // The items are the same on both sides, so this option is the sole reason for the rewrite that
  // the plan must show.
  after->SetOptions(after->nOptions() | kOptionNullsManaged);
  const CStructureChange plan = Convert(*before, *after);
  EXPECT_TRUE(plan.nullsAdded && plan.rewriteRecords);
  CLocalFile file(u"\\App\\times", 1);
  file.Initialize(after.get());
  file.Open(kAccessRead, nullptr, 0);
  CRecordBuffer* record = file.ReadRecord(1, nullptr);
  // The old file knew no nulls, so whatever it stored counts as a value; a carried item must not
  // come out as null because its mark was not set.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(record->bHasValue(*after->pGetItem(i))) << i;
  record->Release();
  file.Close();
}

// Records rewritten with their memo items alike (same names, kinds and
// order, so the same slots): the memo file is carried over, every record
// keeps its memo addresses and no chain is written twice; a memo item
// added rewrites the memos.
TEST_F(FileConversionTest, MemoItemsAlikeKeepTheMemoFileAndTheirAddresses) {
  const std::vector<SItem> items = {{u"Code", 2, 6, 0}, {u"Note", 29, 8, 0}, {u"Photo", 30, 8, 0}};
  const DescriptionHolder before = MakeDescription(u"Times", items);
  // The item's 8 bytes in the record are the address of its memo, not its contents. They are
  // compared before and after the conversion.
  const auto address = [](const CRecordBuffer& record, const CItemDescription& item) {
    int64_t value = 0;
    std::memcpy(&value, record.pGetItemValue(item, 0), sizeof value);
    return value;
  };
  {
    CLocalFile file(u"\\App\\times", 1);
    file.Initialize(before.get());
    file.CreateWithPassword(nullptr);
    // The second record's chains are freed with it: a memo file written
    // anew would hold the third record's elsewhere.
    for (const std::string& text : {"first note", "second note", "third note"}) {
      CRecordBuffer* record = CRecordBuffer::pCreate(*before, &file);
      // Memo slots count the memo items alone: Code is none, so slots 0 and 1 are items 1 and 2.
      // Both memos of a record get the same text.
      for (uint32_t slot : {0u, 1u}) {
        const CItemDescription& item = *before->pGetItem(slot + 1);
        record->pGetMemo(int32_t(slot), item.nKind(), true)
            ->SetData(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
        record->MarkMemoChanged(int32_t(slot));
      }
      file.AddRecord(*record, 0);
      record->Release();
    }
    CRecordBuffer* second = file.ReadRecord(2, nullptr);
    file.DeleteRecord(*second);
    second->Release();
    file.Close();
  }
  // Opens the file afresh on every call, so what it returns comes from the disk. It gives two
  // lists in the same order, the addresses and the texts, for Note and then Photo of record 1,
  // then of record 3.
  const auto addresses = [&](const CFileDescription& description) {
    CLocalFile file(u"\\App\\times", 1);
    file.Initialize(const_cast<CFileDescription*>(&description));
    file.Open(kAccessRead, nullptr, 0);
    std::vector<int64_t> found;
    std::vector<std::string> texts;
    for (int64_t number : {1, 3}) {
      CRecordBuffer* record = file.ReadRecord(number, nullptr);
      for (const char16_t* name : {u"Note", u"Photo"}) {
        const CItemDescription& item = *description.pFindItem(name);
        found.push_back(address(*record, item));
        uint32_t length = 0;
        const IRecordMemo* memo = file.LoadMemo(*record, item);
        // A memo that cannot be had leaves the length at 0 and gives an empty text, which then
        // fails the comparison with the expected ones.
        const uint8_t* bytes = memo ? memo->pGetData(&length) : nullptr;
        texts.emplace_back(reinterpret_cast<const char*>(bytes), length);
      }
      record->Release();
    }
    file.Close();
    return std::pair{found, texts};
  };
  const auto [stored, texts] = addresses(*before);
  const std::vector<std::string> expected = {"first note", "first note", "third note", "third note"};
  ASSERT_EQ(texts, expected);
  const uintmax_t memoSize = std::filesystem::file_size(root_ + "/App/times.mmo");

  std::vector<SItem> widened = items;
  // Widening Code from 6 to 12 bytes makes every record longer and forces the rewrite, but leaves
  // names, kinds and order of the memo items as they were.
  widened[0].size = 12;
  const DescriptionHolder after = MakeDescription(u"Times", widened);
  // Above the 0 expected for the memo generation below, so that a memo file made anew would show
  // up as 2.
  after->SetGeneration(2);
  const CStructureChange plan = Convert(*before, *after);
  EXPECT_TRUE(plan.rewriteRecords);
  EXPECT_FALSE(plan.rebuildMemos);
  EXPECT_EQ(addresses(*after), std::pair(stored, expected));
  EXPECT_EQ(std::filesystem::file_size(root_ + "/App/times.mmo"), memoSize) << "no chain written again";
  EXPECT_EQ(RebuildGenerations().second, 0u) << "the memo file was not rewritten";

  std::vector<SItem> more = widened;
  more.push_back({u"Other", 29, 8, 0});
  const DescriptionHolder added = MakeDescription(u"Times", more);
  added->SetGeneration(3);
  EXPECT_TRUE(Convert(*after, *added).rebuildMemos);
  // The memos are written again here, so their addresses may change; the texts alone have to be
  // the same.
  EXPECT_EQ(addresses(*added).second, expected);
  EXPECT_EQ(RebuildGenerations().second, 3u);
}

TEST_F(FileConversionTest, OtherNamesAcceptedAreTheNamesOfTheNewMemoFileToo) {
  // The items are alike in every description made here, so the names are the one difference the
  // conversion meets.
  const auto notes = [](const char16_t* first, const char16_t* second) {
    DescriptionHolder file = MakeDescription(u"Times", {{u"Code", 2, 6, 0}, {u"Note", 29, 8, 0}});
    file->SetIdentificationNames(first, second);
    return file;
  };
  // Each row changes one of the two names and accepts that one, so neither option can stand in for
  // the other.
  const struct {
    uint32_t option;
    const char16_t* first;
    const char16_t* second;
  } rows[] = {{kChangeAcceptFirstName, u"Other", u"Notes"}, {kChangeAcceptSecondName, u"Shop", u"Other"}};
  for (const auto& row : rows) {
    const DescriptionHolder before = notes(u"Shop", u"Notes");
    {
      CLocalFile file(u"\\App\\times", 1);
      file.Initialize(before.get());
      file.CreateWithPassword(nullptr);
      CRecordBuffer* record = CRecordBuffer::pCreate(*before);
      file.AddRecord(*record, 0);
      record->Release();
      file.Close();
    }
    const DescriptionHolder after = notes(row.first, row.second);
    CLocalFile file(u"\\App\\times", 1);
    file.Initialize(before.get());
    CStructureChange plan;
    // The options go into the plan before the call, because the conversion reads from it what it
    // may accept.
    plan.options = row.option;
    file.ConvertStructure(after.get(), plan, nullptr);
    EXPECT_TRUE(plan.rebuildMemos) << row.option;
    CLocalFile converted(u"\\App\\times", 1);
    converted.Initialize(after.get());
    // Opened with its memo item under the new names: a memo file still carrying the old ones would
    // not match the description.
    ASSERT_NO_THROW(converted.Open(kAccessRead, nullptr, 0)) << row.option;
    EXPECT_EQ(converted.nGetRecordCount(kStateActive, false), 1) << row.option;
    converted.Close();
  }
}

TEST_F(FileConversionTest, AnOlderDescriptionOrOtherNamesAreRefusedUnlessAccepted) {
  // The stored file is at generation 3 with the names Shop and Times. A new description at 2 is
  // refused unless the lower generation is accepted, and accepting the first name lets it through
  // as well. Accepting the second name does not excuse a different first one. A raised code of 0
  // stands for a conversion that goes through.
  const struct {
    uint32_t generation;
    const char16_t* first;
    const char16_t* second;
    uint32_t options;
    uint32_t raised;
  } rows[] = {
      {2, u"Shop", u"Times", 0, kErrGenerationLower},
      {2, u"Shop", u"Times", kChangeAcceptLowerGeneration, 0},
      {2, u"Shop", u"Times", kChangeAcceptFirstName, 0},
      {3, u"Shop", u"Times", 0, 0},  // the same generation
      {3, u"Shop2", u"Times", 0, kErrFirstNameDiffers},
      {3, u"Shop2", u"Times", kChangeAcceptSecondName, kErrFirstNameDiffers},
      {3, u"Shop2", u"Times", kChangeAcceptFirstName, 0},
      {3, u"Shop", u"Times2", 0, kErrSecondNameDiffers},
      {3, u"Shop", u"Times2", kChangeAcceptSecondName, 0},
  };
  for (const auto& row : rows) {
    const DescriptionHolder before = MakeTimes(11, 14, 35);
    before->SetGeneration(3);
    before->SetIdentificationNames(u"Shop", u"Times");
    MakeFile(*before);
    const DescriptionHolder after = MakeTimes(35, 34, 34);
    after->SetGeneration(row.generation);
    after->SetIdentificationNames(row.first, row.second);
    CLocalFile file(u"\\App\\times", 1);
    file.Initialize(before.get());
    CStructureChange plan;
    plan.options = row.options;
    // Stays 0 when nothing is thrown, which is what the rows with no error expect.
    uint32_t raised = 0;
    try {
      file.ConvertStructure(after.get(), plan, nullptr);
    } catch (_CXErrorModule7& error) {
      raised = uint32_t(error.Error().nCode);
    }
    EXPECT_EQ(raised, row.raised) << &row - rows;
    // A refused file is left as it was, its record whole.
    ExpectOpens(row.raised ? *before : *after, 1, &row - rows);
    // Each row starts from a file of its own, made under the old names and generation.
    platform::DeleteFile(u"\\App\\times.fic");
  }
}

TEST_F(FileConversionTest, AKeyMadeUniqueInPlaceOverRepeatedValuesIsRefusedAndTheFileLeftAsItWas) {
  // Two records from MakeFile carry the same Code, so a unique key over them must fail, whether
  // Code had a key that allowed repeats or none at all. With one record the same two changes
  // succeed.
  const struct {
    uint16_t before;
    bool repeated;
    uint32_t raised;
  } rows[] = {
      {kKeyWithDuplicates, true, kErrDuplicateKey},
      {0, true, kErrDuplicateKey},
      {kKeyWithDuplicates, false, 0},
      {0, false, 0},
  };
  for (const auto& row : rows) {
    const DescriptionHolder before = MakeTimes(11, 14, 35, 2, row.before);
    before->SetGeneration(2);
    MakeFile(*before);
    if (row.repeated) MakeFile(*before, true);
    // Taken before the attempt, to show that a refusal does not record the new generation in the
    // header.
    const std::pair<uint32_t, uint32_t> generations = RebuildGenerations();
    const DescriptionHolder after = MakeTimes(11, 14, 35, 2, kKeyUnique);
    after->SetGeneration(3);
    uint32_t raised = 0;
    try {
      // When the conversion throws, this comparison is not reached and the raised code is the
      // result. When it succeeds, the check shows that the key was added without rewriting the
      // records.
      EXPECT_FALSE(Convert(*before, *after).rewriteRecords) << &row - rows;
    } catch (_CXErrorModule7& error) {
      raised = uint32_t(error.Error().nCode);
    }
    EXPECT_EQ(raised, row.raised) << &row - rows;
    // A refused file opens under its old description, its records and
    // index whole.
    ExpectOpens(row.raised ? *before : *after, row.repeated ? 2 : 1, &row - rows);
    if (row.raised) EXPECT_EQ(RebuildGenerations(), generations) << &row - rows;
    platform::DeleteFile(u"\\App\\times.fic");
    // These files have keys, so the index is removed with the data file; the next row must not
    // meet the old one.
    platform::DeleteFile(u"\\App\\times.ndx");
  }
}

TEST_F(FileConversionTest, IdentifiersReservedBeforeAreNotHandedOutAgain) {
  const DescriptionHolder before = MakeTimes(11, 14, 35);
  MakeFile(*before);
  // Opens and closes the file around each reservation, so the next number has to come from what
  // the file stores and not from an object kept in memory.
  const auto reserve = [](CFileDescription& description, int64_t count) {
    CLocalFile file(u"\\App\\times", 1);
    file.Initialize(&description);
    file.Open(kAccessReadWrite, nullptr, 0);
    int64_t first = 0, last = 0;
    file.ReserveIdentifiers(count, &first, &last);
    file.Close();
    return std::make_pair(first, last);
  };
  // Five numbers are taken, 1 to 5. The file converted by copy must go on with 6 and 7, and the
  // one then changed in place with 8: neither way may start the count again.
  EXPECT_EQ(reserve(*before, 5), std::make_pair(int64_t(1), int64_t(5)));
  const DescriptionHolder after = MakeTimes(35, 34, 34);
  EXPECT_TRUE(Convert(*before, *after).rewriteRecords);
  EXPECT_EQ(reserve(*after, 2), std::make_pair(int64_t(6), int64_t(7)));
  const DescriptionHolder keyed = MakeTimes(35, 34, 34, 2, kKeyWithDuplicates);
  EXPECT_FALSE(Convert(*after, *keyed).rewriteRecords);
  EXPECT_EQ(reserve(*keyed, 1), std::make_pair(int64_t(8), int64_t(8)));
}

TEST_F(FileConversionTest, TheConvertedFileKeepsTheFreeSlotsAndTheirChain) {
  const struct {
    int slots;
    std::vector<int64_t> freedInOrder;
  } rows[] = {
      {5, {}},
      {5, {2}},
      {5, {5}},           // a free slot after the last record
      {6, {4, 2}},        // several gaps, the later one freed first
      {6, {4, 2, 5, 6}},  // gaps and free slots at the end
      {3, {1, 2, 3}},     // no record left
  };
  const DescriptionHolder before = MakeTimes(11, 14, 35);
  // Keeping just one of the four items shortens the record, so the file is converted by copying
  // its records and the chain of free slots must be carried into the copy.
  const DescriptionHolder after = MakeDescription(u"Times", {{u"Start", 11, 9, 0}});
  for (const auto& row : rows) {
    for (int i = 0; i < row.slots; ++i) MakeFile(*before, i > 0);
    {
      CLocalFile file(u"\\App\\times", 1);
      file.Initialize(before.get());
      file.Open(kAccessReadWrite, nullptr, 0);
      // The order matters, since it is the order of the chain: the slot freed last stands at its
      // head.
      for (int64_t number : row.freedInOrder) {
        CRecordBuffer* record = file.ReadRecord(number, nullptr);
        file.DeleteRecord(*record);
        record->Release();
      }
      file.Close();
    }
    Convert(*before, *after);

    CLocalFile file(u"\\App\\times", 1);
    file.Initialize(after.get());
    file.Open(kAccessReadWrite, nullptr, 0);
    const auto freed = int64_t(row.freedInOrder.size());
    EXPECT_EQ(file.nGetRecordCount(kStateDeleted, true), freed) << row.slots;
    EXPECT_EQ(file.nGetRecordCount(kStateActive, true), row.slots - freed) << row.slots;
    // The slot freed last is taken first, then the slot after the last.
    std::vector<int64_t> taken, expected(row.freedInOrder.rbegin(), row.freedInOrder.rend());
    // For six slots freed as 4, then 2, the additions must take 2, then 4, then 7. The extra one
    // at the end shows that the chain stops where it should and that the file grows by the next
    // slot.
    expected.push_back(row.slots + 1);
    for (size_t k = 0; k < expected.size(); ++k) {
      CRecordBuffer* added = CRecordBuffer::pCreate(*after);
      file.AddRecord(*added, 0);
      // AddRecord leaves the number of the slot it used in the buffer.
      taken.push_back(added->llGetRecordNumber());
      added->Release();
    }
    EXPECT_EQ(taken, expected) << row.slots << " slots, " << freed << " free";
    file.Close();
  }
}

TEST_F(FileConversionTest, ANewIdentifierItemNumbersTheRecordsThatAreNotDeleted) {
  const DescriptionHolder before = MakeTimes(11, 14, 35);
  for (int i = 0; i < 4; ++i) MakeFile(*before, i > 0);
  {
    CLocalFile file(u"\\App\\times", 1);
    file.Initialize(before.get());
    file.Open(kAccessReadWrite, nullptr, 0);
    CRecordBuffer* second = file.ReadRecord(2, nullptr);
    file.DeleteRecord(*second);
    second->Release();
    file.Close();
  }
  DescriptionHolder after(new CFileDescription());
  after->SetName(u"Times");
  // Id has no counterpart in the old description, so its values are not carried over but given out
  // during the conversion. Start is kept from the old items.
  for (const auto& [name, type, size] : {std::tuple{u"Id", 24u, 8u}, std::tuple{u"Start", 11u, 9u}}) {
    auto* item = new CItemDescription(name, type, size, 1, 0);
    after->AddItem(item);
    item->Release();
  }
  after->FinishLayout();
  Convert(*before, *after);

  CLocalFile file(u"\\App\\times", 1);
  file.Initialize(after.get());
  file.Open(kAccessReadWrite, nullptr, 0);
  // Reads the stored number of one record, with Id as item 0 of the new description.
  const auto id = [&](int64_t number) {
    CRecordBuffer* record = file.ReadRecord(number, nullptr);
    int64_t value = 0;
    std::memcpy(&value, record->pGetItemValue(*after->pGetItem(0), 0), 8);
    record->Release();
    return value;
  };
  // Records 1, 3 and 4 get 1, 2 and 3: the numbers run on over the deleted slot without a gap. The
  // record added afterwards takes the free slot 2 and gets 4, so the file's counter must have been
  // moved past the numbers given here.
  EXPECT_EQ(id(1), 1);
  EXPECT_EQ(file.GetRecordState(2), uint32_t(kStateDeleted));
  EXPECT_EQ(id(3), 2);
  EXPECT_EQ(id(4), 3);
  CRecordBuffer* added = CRecordBuffer::pCreate(*after);
  file.AddRecord(*added, 0);
  added->Release();
  EXPECT_EQ(id(2), 4) << "the next identifier follows those given";
  file.Close();
}

// Options and generation are set on top of the items, so two such descriptions can differ in one
// of the three alone.
DescriptionHolder MakePlanFile(const std::vector<SItem>& items, uint32_t options, uint32_t generation) {
  DescriptionHolder file = MakeDescription(u"Plan", items);
  file->SetOptions(options);
  file->SetGeneration(generation);
  return file;
}

// The marks of a plan, named.
std::string Marks(const CStructureChange& plan) {
  std::string marks;
  // The order of this table is the order of the words in the expected strings; a mark added in the
  // middle changes the rows that carry it.
  const std::pair<bool, const char*> named[] = {
      {plan.changed, "changed"},       {plan.rewriteRecords, "rewrite"}, {plan.rebuildIndexes, "index"},
      {plan.rebuildMemos, "memos"},     {plan.padTexts, "pad"},          {plan.unpadTexts, "unpad"},
      {plan.nullsAdded, "nulls"},       {plan.formatChanged, "format"},  {plan.keyItemsPresent, "keyed"}};
  for (const auto& [set, name] : named)
    if (set) marks += marks.empty() ? name : std::string(" ") + name;
  return marks;
}

TEST(StructureComparison, ThePlanMarksWhatTheNewDescriptionChanges) {
  const std::vector<SItem> stored = {{u"Code", 5, 4, kKeyUnique}, {u"Text", 2, 20, 0}};
  // Each row is compared with the stored items at generation 1 with no options. Pairs counts the
  // items found on both sides, so an added one does not raise it, and autoId is the number of a
  // new identifier item, or -1. A rewrite brings the index with it in every row, as a key is
  // present. With no key left, neither "index" nor "keyed" appears.
  const struct {
    std::vector<SItem> items;
    uint32_t options, generation, planOptions;
    const char* marks;
    size_t pairs;
    int32_t autoId;
  } rows[] = {
      {stored, 0, 1, 0, "keyed", 2, -1},
      {stored, 0, 2, 0, "changed keyed", 2, -1},  // a newer generation only
      {{{u"Code", 5, 4, 0}, {u"Text", 2, 20, kKeyWithDuplicates}}, 0, 2, 0, "changed index keyed", 2, -1},
      {{{u"Code", 5, 4, 0}, {u"Text", 2, 20, 0}}, 0, 2, 0, "changed", 2, -1},  // no key left
      {{{u"Code", 5, 4, kKeyUnique}, {u"Text", 2, 21, 0}}, 0, 2, 0, "changed rewrite index keyed", 2, -1},
      {{{u"Code", 5, 4, kKeyUnique}}, 0, 2, 0, "changed rewrite index keyed", 1, -1},  // one item short
      {{{u"Code", 5, 4, kKeyUnique}, {u"Text", 2, 20, 0}, {u"More", 29, 8, 0}}, 0, 2, 0,
       "changed rewrite index memos keyed", 2, -1},  // one item more, a memo
      {{{u"Id", 24, 8, 0}, {u"Code", 5, 4, kKeyUnique}, {u"Text", 2, 20, 0}}, 0, 2, 0,
       "changed rewrite index keyed", 2, 0},
      {stored, kOptionTextsPadded, 2, 0, "changed rewrite index pad keyed", 2, -1},
      {stored, kOptionNullsManaged, 2, 0, "changed rewrite index nulls keyed", 2, -1},
      {stored, kOptionLargeFile, 2, 0, "changed rewrite index format keyed", 2, -1},
      {stored, kOptionPassword, 2, 0, "changed keyed", 2, -1},  // the password option follows the file
      // Other names accepted: every part is made anew, even with no difference.
      {stored, 0, 1, kChangeAcceptFirstName, "changed index keyed", 2, -1},
      {stored, 0, 1, kChangeAcceptSecondName, "changed index keyed", 2, -1},
      {stored, 0, 1, kChangePassword, "changed rewrite index keyed", 2, -1},
  };
  const DescriptionHolder before = MakePlanFile(stored, 0, 1);
  for (const auto& row : rows) {
    const DescriptionHolder after = MakePlanFile(row.items, row.options, row.generation);
    CStructureChange plan;
    plan.options = row.planOptions;
    // Set for every row, though just the last one asks for a change of password: the option
    // decides, not a password that happens to be there.
    plan.newPassword = u"New";
    CompareStructures(*before, *after, plan);
    EXPECT_EQ(Marks(plan), row.marks) << &row - rows;
    EXPECT_EQ(plan.itemPairs.size(), row.pairs) << &row - rows;
    EXPECT_EQ(plan.newAutoIdItem, row.autoId) << &row - rows;
  }
  // Pairs are {old number, new number}; texts stored padded no longer are.
  const DescriptionHolder padded = MakePlanFile({{u"Text", 2, 20, 0}, {u"Code", 5, 4, 0}}, kOptionTextsPadded, 1);
  CStructureChange plan;
  CompareStructures(*padded, *before, plan);
  EXPECT_EQ(Marks(plan), "changed rewrite index unpad keyed");
  // The pairs run in the order of the new items. Code is the new item 0 and was number 1, Text is
  // the new item 1 and was number 0, so swapped items are matched by name and not by place.
  EXPECT_EQ(plan.itemPairs, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {0, 1}}));
}

}  // namespace
