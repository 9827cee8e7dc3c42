// The item queries of a data file's data source: items found by table and
// name, by another item, by default; item values read as one text, with
// the padding option, and the record as text; key values built from the
// language's values and the entries counted between two of them; the
// item options and memo modes it reads from its settings.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/CloneMap.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceMemoItem.h"
#include "database/settings/FileSettings.h"
#include "tests/database/engine/EngineCoreFixture.h"

namespace {

CTypedValue Ansi(const char* text) {
  CTypedValue value;
  value.SetType(kTypeAnsiString);
  value.nSetContent(text, uint32_t(std::strlen(text)));
  return value;
}
CTypedValue Integer(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}
std::vector<uint8_t> Bytes(const char* text, size_t n) { return std::vector<uint8_t>(text, text + n); }

// The text a value holds, 8-bit widened.
std::u16string TextOf(CTypedValue value) {
  if (value.nLowType() == kTypeAnsiString || value.nLowType() == kTypeOwnAnsiText) {
    const char* characters = nullptr;
    if (IsFailure(value.nGetTextA(&characters)) || !characters) return u"?";
    std::u16string wide;
    for (const char* at = characters; *at; ++at) wide.push_back(char16_t(uint8_t(*at)));
    return wide;
  }
  const char16_t* characters = nullptr;
  return !IsFailure(value.nGetTextW(&characters)) && characters ? std::u16string(characters) : u"?";
}

class ItemQueriesTest : public EngineCoreTest {
 protected:
  // Stock: Code and Name keys, an array of three texts, a text memo, and
  // a composite key of Code and Name.
  void SetUp() override {
    EngineCoreTest::SetUp();
    fixture::AnalysisSpec spec;
    spec.name = u"Shop";
    fixture::AnalysisFile file;
    file.name = u"Stock";
    file.physicalName = u"stock";
    const struct {
      const char16_t* name;
      uint16_t type, size, dimension, key;
    } items[] = {{u"Code", 5, 4, 1, kKeyWithDuplicates},
                 {u"Name", 2, 10, 1, kKeyWithDuplicates},
                 {u"Marks", 2, 4, 3, 0},
                 {u"Body", 40, 8, 1, 0},
                 {u"Label", 39, 6, 1, 0}};
    for (const auto& item : items) {
      fixture::AnalysisItem column;
      column.name = item.name;
      column.type = item.type;
      column.size = item.size;
      column.dimension = item.dimension;
      column.keyWord = item.key;
      file.items.push_back(column);
    }
    fixture::AnalysisItem both;
    both.name = u"CodeName";
    both.size = 0;
    both.keyWord = 0x1000 | kKeyWithDuplicates;
    both.components = {{0, 4, 0}, {1, 3, 0}};
    file.items.push_back(both);
    spec.files = {file};
    context_ = pContextWith(spec);
    source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Stock", kNeedReadWrite, true, u""));
    ASSERT_NE(source_, nullptr);
  }
  void TearDown() override {
    if (context_) manager_.ReleaseContext(context_);
    EngineCoreTest::TearDown();
  }
  CSourceItem& Item(uint32_t n) const { return *source_->pGetItemAt(n); }
  // A wide text written as the record stores it.
  void SetWide(uint32_t item, const std::u16string& text) {
    const CItemDescription& description = *Item(item).pGetDescription();
    std::vector<uint8_t> bytes(description.nElementSize(), 0);
    std::memcpy(bytes.data(), text.data(), 2 * text.size());
    source_->pGetCurrentRecordBuffer()->WriteRawValue(description, bytes.data(), uint32_t(bytes.size()), 0);
  }
  void Set(uint32_t item, const CTypedValue& value, int32_t element = -1) {
    CXError error;
    ASSERT_TRUE(Item(item).bSetValue(value, element, &error)) << uint32_t(error.nCode);
  }

  CDatabaseContext* context_ = nullptr;
  CFileDataSource* source_ = nullptr;
};

TEST_F(ItemQueriesTest, ItemsAreFoundByTableAndNameByAnotherItemAndByDefault) {
  const struct {
    const char16_t* table;
    bool found;
  } tables[] = {{u"", true}, {u"Stock", true}, {u"STÔCK", true}, {u"Stoc", false}, {u"Stocks", false}};
  for (const auto& row : tables)
    EXPECT_EQ(source_->pFindItemQualified(u"name", row.table), row.found ? &Item(1) : nullptr) << int(row.found);
  source_->SetAlias(u"S2");
  EXPECT_EQ(source_->pFindItemQualified(u"Name", u"s2"), &Item(1)) << "the alias answers, not the logical name";
  EXPECT_EQ(source_->pFindItemQualified(u"Name", u"Stock"), nullptr);
  EXPECT_EQ(source_->pFindItemQualified(u"Nobody", u""), nullptr);

  struct SHeld {
    CItemDescription* item;
    ~SHeld() { item->Release(); }
  } other{new CItemDescription(u"MARKS", 2, 4)}, missing{new CItemDescription(u"Price", 5, 4)};
  EXPECT_EQ(source_->pFindItemLike(*other.item), &Item(2));
  EXPECT_EQ(source_->pFindItemLike(*missing.item), nullptr);

  EXPECT_EQ(&source_->pFindItemWithValue(u"4"), &Item(3));
  EXPECT_EQ(uint32_t(Raised([&] { source_->pFindItemWithValue(u"Price"); }).nCode), 71036u);
  EXPECT_EQ(source_->pGetItemDescriptionByName(u"label"), Item(4).pGetDescription());
  EXPECT_EQ(source_->pGetItemDescriptionByName(u"Price"), nullptr);
  EXPECT_EQ(source_->pGetItemDescriptionAt(5), Item(5).pGetDescription());
  EXPECT_EQ(source_->pGetItemDescriptionAt(6), nullptr);

  EXPECT_EQ(source_->pChooseDefaultItem(), &Item(0)) << "the first key that is no composite";
  EXPECT_TRUE(source_->bHasCompositeKey(u"codename"));
  EXPECT_FALSE(source_->bHasCompositeKey(u"Code")) << "a key, but no composite";
  EXPECT_FALSE(source_->bHasCompositeKey(u"Price"));
}

TEST_F(ItemQueriesTest, AnArrayIsReadByElementOrWholeAsOneText) {
  Set(2, Ansi("a"), 1);
  Set(2, Ansi("bb"), 2);
  Set(2, Ansi("c"), 3);
  const struct {
    int32_t element;
    const char16_t* separator;
    const char16_t* text;
  } rows[] = {{-1, u";", u"a;bb;c"}, {-1, u"", u"a\tbb\tc"}, {2, u";", u"bb"}, {3, u"", u"c"}};
  for (const auto& row : rows) {
    CTypedValue out;
    source_->nGetItemArrayValue(3, row.element, row.separator, &out);
    EXPECT_EQ(TextOf(out), row.text) << row.element;
  }
  CTypedValue out;
  for (int32_t number : {0, 7, -1})
    EXPECT_EQ(uint32_t(Raised([&] { source_->nGetItemArrayValue(number, -1, u"", &out); }).nCode), 71037u) << number;
  EXPECT_EQ(uint32_t(Raised([&] { source_->nGetItemArrayValue(3, 4, u"", &out); }).nCode), kErrElementIndex);
  // Through the context, by item number.
  ASSERT_TRUE(context_->ReadItemByIndex(u"Stock", 3, -1, u"/", &out));
  EXPECT_EQ(TextOf(out), u"a/bb/c");
  EXPECT_FALSE(context_->ReadItemByIndex(u"Stock", 9, -1, u"/", &out));
}

TEST_F(ItemQueriesTest, AnItemsTextTakesThePaddingOptionOfEightBitTexts) {
  Set(1, Ansi("ab  "));
  SetWide(4, u"ωx");
  const struct {
    int32_t padding;
    const char16_t* name;
  } rows[] = {{0, u"ab  "}, {1, u"ab        "}, {2, u"ab"}, {3, u"ab        "}};
  for (const auto& row : rows) {
    source_->Settings().nSetItemOption(u"Name", 15, row.padding);
    CTypedValue out;
    source_->wGetItemText(&out, 2, -1);
    EXPECT_EQ(out.nLowType(), kTypeAnsiString);
    EXPECT_EQ(TextOf(out), row.name) << row.padding;
    EXPECT_EQ(source_->nGetItemOption15At(1), row.padding);
  }
  CTypedValue out;
  source_->Settings().nSetItemOption(u"Marks", 15, 1);
  Set(2, Ansi("ab"), 2);
  source_->wGetItemText(&out, 3, 2);
  EXPECT_EQ(TextOf(out), u"ab  ") << "an element padded to its own size";
  source_->Settings().nSetItemOption(u"Label", 15, 1);
  source_->wGetItemText(&out, 5, -1);
  EXPECT_EQ(TextOf(out), u"ωx") << "a wide text stays wide";
  EXPECT_EQ(uint32_t(Raised([&] { source_->wGetItemText(&out, 7, -1); }).nCode), 71037u);
}

TEST_F(ItemQueriesTest, TheLanguagesReadsOfAnEightBitTextTakeItsPadding) {
  Set(1, Ansi("ab  "));
  Set(2, Ansi("c "), 2);
  // The context's switch: true pads, false trims; never set, as stored.
  const struct {
    int32_t flag;  // -1: never set
    const char16_t *name, *mark;
  } rows[] = {{-1, u"ab  ", u"c "}, {1, u"ab        ", u"c   "}, {0, u"ab", u"c"}};
  for (const auto& row : rows) {
    int32_t previous = 0;
    if (row.flag >= 0) {
      ASSERT_TRUE(context_->SetItemOption15(&previous, u"Stock", u"Name", uint32_t(row.flag)));
      ASSERT_TRUE(context_->SetItemOption15(&previous, u"Stock", u"Marks", uint32_t(row.flag)));
    }
    CTypedValue out;
    ASSERT_TRUE(context_->GetNamedItemValue(&out, u"Stock", u"Name", -1));
    EXPECT_EQ(TextOf(out), row.name) << "by name, as the language's bindings read: " << row.flag;
    ASSERT_TRUE(context_->GetItemValue(&out, u"Stock", 2, -1, u""));
    EXPECT_EQ(TextOf(out), row.name) << "by number: " << row.flag;
    ASSERT_TRUE(context_->GetNamedItemValue(&out, u"Stock", u"Marks", 2));
    EXPECT_EQ(TextOf(out), row.mark) << "an element padded to its own size: " << row.flag;
  }
  CTypedValue out;
  ASSERT_TRUE(context_->GetNamedItemValue(&out, u"Stock", u"Code", -1));
  EXPECT_EQ(out.nLowType(), kTypeInt32) << "other kinds as they are";
}

TEST_F(ItemQueriesTest, TheRecordAsTextSeparatesItemsAndNonEmptyElements) {
  Set(1, Ansi("Kim"));
  Set(2, Ansi("1"), 1);
  Set(2, Ansi("3"), 3);
  CTypedValue out;
  source_->GetRecordAsText(&out, u";", u",", 1);
  EXPECT_EQ(out.nLowType(), kTypeString);
  EXPECT_EQ(TextOf(out), u";Kim;1,3;;") << "no separator after the empty element, the memo empty";
  source_->GetRecordAsText(&out, u"", u"", 0);
  EXPECT_EQ(out.nLowType(), kTypeAnsiString);
  EXPECT_EQ(TextOf(out), u"\tKim\t1\t3\t\t");
  // 8-bit texts are in the machine's code page, 1252: the euro sign is
  // itself in the wide text and the same byte in the 8-bit one.
  Set(1, Ansi("5\x80"));
  source_->GetRecordAsText(&out, u";", u",", 1);
  EXPECT_EQ(TextOf(out), u";5\u20ac;1,3;;");
  source_->GetRecordAsText(&out, u";", u",", 0);
  const char* bytes = nullptr;
  ASSERT_FALSE(IsFailure(out.nGetTextA(&bytes)));
  EXPECT_STREQ(bytes, ";5\x80;1,3;;");
}

TEST_F(ItemQueriesTest, KeyValuesAreBuiltFromTheLanguagesValues) {
  const std::vector<CTypedValue> codeAndName = {Integer(0x0102), Ansi("abcdef")};
  EXPECT_EQ(source_->BuildKeyValueByName(u"CodeName", codeAndName), Bytes("\x02\x01\0\0abc", 7));
  EXPECT_EQ(source_->BuildKeyValueByName(u"codename", {Integer(5)}), Bytes("\x05\0\0\0\0\0\0", 7))
      << "the parts not given are zeros";
  EXPECT_EQ(source_->BuildKeyValueAt(5, codeAndName), Bytes("\x02\x01\0\0abc", 7));
  EXPECT_EQ(source_->BuildKeyValueByName(u"1", {Integer(9)}), Bytes("\x09\0\0\0", 4));
  EXPECT_EQ(&source_->pGetItemByNameOrNumber(u""), &Item(0)) << "the key built becomes the item named last";
  EXPECT_EQ(source_->BuildKeyValueByName(u"Name", {Ansi("zz")}).size(), 11u);

  CTypedValue null = Integer(1);
  null.SetMarkerBits(kTypeNullBit);
  const struct {
    const char16_t* name;
    std::vector<CTypedValue> values;
    uint32_t error;
  } refused[] = {{u"Marks", {Ansi("a")}, 71027}, {u"Price", {Integer(1)}, 71036},
                 {u"CodeName", {Integer(1), null}, 72339}, {u"Code", {null}, 72339}};
  for (const auto& row : refused)
    EXPECT_EQ(uint32_t(Raised([&] { source_->BuildKeyValueByName(row.name, row.values); }).nCode), row.error)
        << std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name));
  EXPECT_EQ(uint32_t(Raised([&] { source_->BuildKeyValueAt(6, {Integer(1)}); }).nCode), 71037u);
}

TEST_F(ItemQueriesTest, EntriesAreCountedBetweenTwoValuesOfAKey) {
  for (int32_t code : {1, 2, 2, 3, 5}) {
    Set(0, Integer(code));
    Set(1, Ansi("n"));
    ASSERT_TRUE(source_->bAddRecord(0));
  }
  const struct {
    int32_t lower, upper;
    int64_t count;
  } rows[] = {{2, 3, 3}, {2, 2, 2}, {4, 4, 0}, {0, 9, 5}, {5, 5, 1}, {3, 2, 0}};
  for (const auto& row : rows) {
    EXPECT_EQ(source_->wCountBetweenByName(u"Code", Integer(row.lower), Integer(row.upper)), row.count);
    EXPECT_EQ(source_->wCountBetweenByName(u"1", Integer(row.lower), Integer(row.upper)), row.count);
    EXPECT_EQ(source_->wCountBetweenAt(0, Integer(row.lower), Integer(row.upper)), row.count);
  }
  EXPECT_EQ(uint32_t(Raised([&] { source_->wCountBetweenByName(u"Marks", Ansi("a"), Ansi("b")); }).nCode), 71027u);
  EXPECT_EQ(uint32_t(Raised([&] { source_->wCountBetweenAt(6, Integer(1), Integer(2)); }).nCode), 71037u);
}

TEST_F(ItemQueriesTest, AValuesLengthIsItsWideTextOrTheItemsSize) {
  const CItemDescription& label = *Item(4).pGetDescription();
  const struct {
    const char16_t* text;
    uint32_t length;
  } rows[] = {{u"", 0}, {u"ab", 4}, {u"abcdef", 12}};
  for (const auto& row : rows) {
    // One byte in, so that the text is not 2-aligned.
    uint8_t bytes[32] = {};
    std::memcpy(bytes + 1, row.text, 2 * std::char_traits<char16_t>::length(row.text));
    EXPECT_EQ(CFileDataSource::nGetValueLength(label, bytes + 1), row.length);
  }
  uint8_t full[32];
  std::memset(full, 'x', sizeof full);
  EXPECT_EQ(CFileDataSource::nGetValueLength(label, full), label.nItemSize()) << "never past the item";
  EXPECT_EQ(CFileDataSource::nGetValueLength(*Item(1).pGetDescription(), full), 11u);
}

TEST_F(ItemQueriesTest, OnlyAKeyRefusingDuplicatesHasAnOptionZero) {
  source_->Settings().nSetFileOption(3, 0);
  source_->Settings().nSetItemOption(u"code", 0, 5);
  const struct {
    const char16_t* name;
    uint16_t keyWord;
    int32_t option;
  } rows[] = {{u"Code", kKeyUnique, 5},        {u"Code", kKeyPrimary, 5}, {u"Code", kKeyWithDuplicates, 0},
              {u"Code", 0, 0},                 {u"Name", kKeyUnique, 3}};
  for (const auto& row : rows) {
    CItemDescription* item = new CItemDescription(row.name, 5, 4, 1, row.keyWord);
    EXPECT_EQ(source_->nGetItemOption0(item), row.option) << "key word " << row.keyWord;
    item->Release();
  }
  EXPECT_EQ(source_->nGetItemOption0(nullptr), 3) << "the file's";
  EXPECT_EQ(source_->nGetItemOption0At(0), 0) << "Code keeps duplicates here";
}

TEST_F(ItemQueriesTest, OptionsAndMemoModesComeFromTheSettings) {
  EXPECT_EQ(source_->nGetItemOption0At(9), 0);
  EXPECT_EQ(source_->nGetItemOption15At(9), 0);
  EXPECT_EQ(source_->nSetFileSetting(kItemMemoModeOption, 1001), int32_t(kMemoModeOnDemand));
  EXPECT_EQ(source_->nGetFileMemoMode(), 1001u);
  EXPECT_EQ(source_->nSetFileSetting(kItemMemoModeOption, 1002), 1001);
  EXPECT_EQ(source_->nSetFileSetting(30, 5), 0) << "no setting past the file's";
  EXPECT_FALSE(source_->bUsesTextPadding());
  // Every memo item through the context.
  int32_t previous = 0;
  ASSERT_TRUE(context_->SetItemStatus5(&previous, u"Stock", u"*", kMemoModeWithRecord));
  EXPECT_EQ(source_->pGetMemoItemAt(0)->nGetMemoMode(), uint32_t(kMemoModeWithRecord));
  source_->SetAllMemoModes(kMemoModeIgnored);
  EXPECT_EQ(source_->pGetMemoItemAt(0)->nGetMemoMode(), uint32_t(kMemoModeIgnored));
}

// Whether this process holds a memo file under the device root open.
bool bHoldsMemoFile() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    if (std::filesystem::read_symlink(entry.path(), error).extension() == ".mmo") return true;
  return false;
}

TEST_F(ItemQueriesTest, ASourceUsesMemosUnlessItsFileAndEveryMemoItemIgnoreThem) {
  EXPECT_TRUE(source_->bUsesMemos());
  source_->Settings().nSetItemOption(u"*", kItemMemoModeOption, int32_t(kMemoModeIgnored));
  EXPECT_FALSE(source_->bUsesMemos());
  source_->Settings().nSetItemOption(u"Body", kItemMemoModeOption, int32_t(kMemoModeOnDemand));
  EXPECT_TRUE(source_->bUsesMemos()) << "one memo item in use";
  source_->Settings().nSetItemOption(u"Body", kItemMemoModeOption, int32_t(kMemoModeIgnored));
  source_->nSetFileSetting(kItemMemoModeOption, int32_t(kMemoModeAlways));
  EXPECT_TRUE(source_->bUsesMemos()) << "the file's mode in use";

  // Opened again with memos ignored, the file leaves its memo file closed.
  EXPECT_TRUE(bHoldsMemoFile());
  ASSERT_TRUE(context_->CloseFiles(u"Stock"));
  EXPECT_FALSE(bHoldsMemoFile());
  int32_t previous = 0;
  ASSERT_TRUE(context_->SetItemStatus5(&previous, u"Stock", u"*", kMemoModeIgnored));
  source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Stock", kNeedReadWrite, true, u""));
  ASSERT_NE(source_, nullptr);
  EXPECT_FALSE(source_->bUsesMemos());
  EXPECT_FALSE(bHoldsMemoFile());
}

TEST_F(ItemQueriesTest, ARecordReadWhileMemosAreIgnoredLeavesItsMemoUnreadAndTheMemoFileClosed) {
  Set(1, Ansi("Kim"));
  const std::u16string note = u"a long note";
  ASSERT_TRUE(source_->pGetMemoItemAt(0)->WriteRaw(*source_->pGetCurrentRecordBuffer(),
                                                   reinterpret_cast<const uint8_t*>(note.data()),
                                                   uint32_t(2 * note.size())));
  ASSERT_TRUE(source_->bAddRecord(0));
  ASSERT_TRUE(context_->CloseFiles(u"Stock"));
  int32_t previous = 0;
  ASSERT_TRUE(context_->SetItemStatus5(&previous, u"Stock", u"*", kMemoModeIgnored));
  source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Stock", kNeedReadWrite, true, u""));
  ASSERT_NE(source_, nullptr);
  ASSERT_TRUE(source_->bReadRecord(1, 0, 0, true));
  EXPECT_FALSE(source_->pGetCurrentRecordBuffer()->bIsMemoLoaded(source_->pGetMemoItemAt(0)->nGetMemoSlot()));
  EXPECT_FALSE(bHoldsMemoFile());
}

TEST_F(ItemQueriesTest, RecordBuffersAreCopiedClonedAndTakenOverFromASourceOfTheSameAlias) {
  Set(1, Ansi("Kim"));
  struct SHeld {
    CRecordBuffer* record;
    ~SHeld() {
      if (record) record->Release();
    }
  } clone{source_->pCloneRecordBuffer(nullptr, kCloneData)};
  ASSERT_NE(clone.record, nullptr);
  EXPECT_TRUE(clone.record->bEquals(*source_->pGetCurrentRecordBuffer(), true));
  Set(1, Ansi("Lee"));
  source_->CopyRecordBuffer(nullptr, clone.record, kCloneData);
  CTypedValue out;
  source_->wGetItemText(&out, 2, -1);
  EXPECT_EQ(TextOf(out), u"Kim") << "the clone copied back into the working record";

  CCloneMap map;
  CFileDataSource* copy = source_->pDuplicate(map);
  ASSERT_NE(copy, nullptr);
  struct SRelease {
    CFileDataSource* source;
    ~SRelease() { source->ReleaseReference(); }
  } release{copy};
  Set(1, Ansi("Moe"));
  source_->pGetCurrentRecordBuffer()->SetRecordNumber(12);
  EXPECT_EQ(copy->pCopyCurrentRecordFrom(*source_), source_->pGetCurrentRecordBuffer());
  EXPECT_EQ(copy->pGetCurrentRecordBuffer()->llGetRecordNumber(), 12);
  copy->wGetItemText(&out, 2, -1);
  EXPECT_EQ(TextOf(out), u"Moe");
  copy->SetAlias(u"Other");
  EXPECT_EQ(copy->pCopyCurrentRecordFrom(*source_), nullptr) << "another alias";

  uint32_t state = 0;
  EXPECT_EQ(source_->pGetConflictRecord(&state, 2010), nullptr);
  EXPECT_EQ(state, 0u) << "without the version the state is left as it was";
  CDataSource& base = *source_;
  EXPECT_EQ(base.CDataSource::pGetConflictRecord(&state, 2010), nullptr);
  EXPECT_EQ(state, 64u) << "a source without versions: no record";
  EXPECT_EQ(source_->wGetCurrentRecordNumberOrNone(), -1);
}

TEST_F(ItemQueriesTest, TwoValuesOfAnItemCompareInKeyOrder) {
  const CItemDescription& code = *Item(0).pGetDescription();
  const CItemDescription& name = *Item(1).pGetDescription();
  const struct {
    const CItemDescription* item;
    CTypedValue first, second;
    int32_t order;
  } rows[] = {{&code, Integer(3), Integer(5), -1}, {&code, Integer(5), Integer(3), 1},
              {&code, Integer(-1), Integer(1), -1}, {&code, Integer(256), Integer(1), 1},
              {&code, Integer(4), Integer(4), 0},   {&name, Ansi("b"), Ansi("a"), 1},
              {&name, Ansi("ab"), Ansi("abc"), -1}, {&name, Ansi("same"), Ansi("same"), 0}};
  for (const auto& row : rows)
    EXPECT_EQ(source_->nCompareItemValues(*row.item, row.first, row.second), row.order) << row.item->Name().size();
}

TEST_F(ItemQueriesTest, AMemoIsLoadedGivenBackAndReadAgain) {
  Set(1, Ansi("Kim"));
  const std::u16string note = u"a long note";
  ASSERT_TRUE(source_->pGetMemoItemAt(0)->WriteRaw(*source_->pGetCurrentRecordBuffer(),
                                                   reinterpret_cast<const uint8_t*>(note.data()),
                                                   uint32_t(2 * note.size())));
  ASSERT_TRUE(source_->bAddRecord(0));
  ASSERT_TRUE(source_->bReadRecord(source_->wGetCurrentRecordNumber(), 0, 0, true));
  const CSourceMemoItem& body = *source_->pGetMemoItemAt(0);
  EXPECT_NE(source_->pLoadItemMemo(body), nullptr);
  source_->ReleaseItemMemo(body);
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  body.GetMemoBytes(*source_->pGetCurrentRecordBuffer(), &data, &length);
  EXPECT_EQ(length, 0u) << "given back";
  source_->RefreshMemos();
  body.GetMemoBytes(*source_->pGetCurrentRecordBuffer(), &data, &length);
  ASSERT_EQ(length, 2 * note.size()) << "read again";
  EXPECT_EQ(std::memcmp(data, note.data(), length), 0);
}

// A record read with its memo not loaded yet keeps that memo when the file
// is taken again with another description: it is read from the file later
// and a modification writes it back.
TEST_F(ItemQueriesTest, AMemoNotLoadedStaysWithTheRecordThroughADescriptionChange) {
  Set(1, Ansi("Kim"));
  const std::u16string note = u"a long note";
  ASSERT_TRUE(source_->pGetMemoItemAt(0)->WriteRaw(*source_->pGetCurrentRecordBuffer(),
                                                   reinterpret_cast<const uint8_t*>(note.data()),
                                                   uint32_t(2 * note.size())));
  ASSERT_TRUE(source_->bAddRecord(0));
  const int64_t number = source_->wGetCurrentRecordNumber();
  ASSERT_TRUE(source_->bReadRecord(number, 0, 0, true));
  ASSERT_FALSE(source_->pGetCurrentRecordBuffer()->bIsMemoLoaded(0)) << "read on demand";
  source_->Close(0);
  CFileDescription* declared = source_->pGetDescription()->pCopy();
  context_->Core().DeclareDescription(declared, u"Stock", u"");
  declared->SetPhysicalName(u"stock");
  declared->Release();
  CTypedValue stored;
  ASSERT_TRUE(source_->bGetItemValueOfRecord(u"Code", number, stored)) << "the file taken again";
  ASSERT_EQ(source_->pGetDescription(), declared);

  const auto memoText = [&] {
    const CSourceMemoItem& body = *source_->pGetMemoItemAt(0);
    source_->pLoadItemMemo(body);
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    body.GetMemoBytes(*source_->pGetCurrentRecordBuffer(), &data, &length);
    return std::u16string(reinterpret_cast<const char16_t*>(data), length / 2);
  };
  EXPECT_EQ(memoText(), note) << "the working record's memo";
  ASSERT_TRUE(source_->bModifyRecord(number, 0));
  ASSERT_TRUE(source_->bReadRecord(number, 0, 0, true));
  EXPECT_EQ(memoText(), note) << "the memo written back with the record";
}

TEST_F(ItemQueriesTest, AnItemsValueIsTakenFromAnotherSourcesItem) {
  CCloneMap map;
  CFileDataSource* other = source_->pDuplicate(map);
  ASSERT_NE(other, nullptr);
  struct SRelease {
    CFileDataSource* source;
    ~SRelease() { source->ReleaseReference(); }
  } release{other};
  CXError error;
  ASSERT_TRUE(other->pGetItemAt(1)->bSetValue(Ansi("Zed"), -1, &error));
  ASSERT_TRUE(other->pGetItemAt(2)->bSetValue(Ansi("x"), 2, &error));
  const std::u16string note = u"memo";
  ASSERT_TRUE(other->pGetMemoItemAt(0)->WriteRaw(*other->pGetCurrentRecordBuffer(),
                                                 reinterpret_cast<const uint8_t*>(note.data()),
                                                 uint32_t(2 * note.size())));
  for (uint32_t item : {1u, 2u, 3u})
    source_->nCopyItemValue(*other, *Item(item).pGetDescription(), nullptr, *other->pGetItemAt(item)->pGetDescription(),
                            nullptr);
  CTypedValue out;
  source_->wGetItemText(&out, 2, -1);
  EXPECT_EQ(TextOf(out), u"Zed");
  source_->nGetItemArrayValue(3, -1, u",", &out);
  EXPECT_EQ(TextOf(out), u",x,") << "every element";
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  source_->pGetMemoItemAt(0)->GetMemoBytes(*source_->pGetCurrentRecordBuffer(), &data, &length);
  ASSERT_EQ(length, 2 * note.size());
  EXPECT_EQ(std::memcmp(data, note.data(), length), 0);
  // Into another record, from the other's item of another name.
  struct SHeld {
    CRecordBuffer* record;
    ~SHeld() { record->Release(); }
  } row{source_->pCloneRecordBuffer(nullptr, kCloneData)};
  source_->nCopyItemValue(*other, *Item(1).pGetDescription(), row.record, *other->pGetItemAt(2)->pGetDescription(),
                          nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(row.record->pGetItemValue(*Item(1).pGetDescription(), 0)), "")
      << "the first element of the array";
}

TEST_F(ItemQueriesTest, ACompositeKeyIsSearchedByTheBytesOfItsValue) {
  // Code "MMMM" and Name "Kim", then the same code and Name "Lee": the
  // composite key holds Code's four bytes and Name's first three.
  for (const char* name : {"Kim", "Lee"}) {
    Set(0, Integer(0x4d4d4d4d));
    Set(1, Ansi(name));
    ASSERT_TRUE(context_->AddRecord(u"Stock", 0)) << context_->LastError().nCode;
  }
  CSourceItem& both = Item(5);
  EXPECT_EQ(both.BuildKeyValue(Ansi("ab"), 0), Bytes("ab\0\0\0\0\0", 7)) << "the text's bytes, zeros to the key's size";
  EXPECT_EQ(uint32_t(Raised([&] { both.BuildKeyValue(Integer(3), 0); }).nCode), kErrNotKeyBytes);
  CTypedValue value;
  value.SetType(kTypeBuffer);
  value.nSetContent("MMMMLe", 6);
  ASSERT_TRUE(context_->SearchByKey(u"Stock", u"CodeName", &value, true, 0x1000, true)) << context_->LastError().nCode;
  CTypedValue name;
  ASSERT_TRUE(context_->GetNamedItemValue(&name, u"Stock", u"Name", -1));
  EXPECT_EQ(TextOf(name), u"Lee") << "a generic search on the first bytes";
  // An 8-bit text gives its bytes as they stand (before, a key of zeros
  // was searched and nothing found).
  const CTypedValue text = Ansi("MMMMK");
  ASSERT_TRUE(context_->SearchByKey(u"Stock", u"CodeName", &text, true, 0x1000, true)) << context_->LastError().nCode;
  ASSERT_TRUE(context_->GetNamedItemValue(&name, u"Stock", u"Name", -1));
  EXPECT_EQ(TextOf(name), u"Kim");
  // A value that holds no bytes finds nothing and says why.
  const CTypedValue number = Integer(7);
  EXPECT_FALSE(context_->SearchByKey(u"Stock", u"CodeName", &number, true, 0, true));
  EXPECT_EQ(uint32_t(context_->LastError().nCode), nMapInternalErrorCode(kErrNotKeyBytes, 0));
}

// A file whose records hold their 8-bit texts padded with spaces.
class PaddedTextsTest : public EngineCoreTest {
 protected:
  void SetUp() override {
    EngineCoreTest::SetUp();
    // Keys: Name, a text of 6 characters, and Name with Town (3), their
    // characters without the terminators.
    const fixture::AnalysisItem name{u"Name", 2, 6, 1, kKeyWithDuplicates}, town{u"Town", 2, 3};
    const fixture::AnalysisItem both{u"NameTown", 2, 0, 1, 0x1000 | kKeyWithDuplicates, 0, 0, 0, {{0, 6, 0}, {1, 3, 0}}};
    fixture::AnalysisSpec spec;
    spec.name = u"Shop";
    spec.files = {{u"Names", u"names", u"", u"", u"", 0, 0, kOptionTextsPadded, {name, town, both}}};
    context_ = pContextWith(spec);
    ASSERT_NE(context_->pGetOperationSource(u"Names", kNeedReadWrite, true, u""), nullptr);
    for (const char* text : {"ab", "abc", ""}) {
      CTypedValue value = Ansi(text);
      ASSERT_TRUE(context_->SetNamedItemValue(u"Names", u"Name", -1, value));
      ASSERT_TRUE(context_->SetNamedItemValue(u"Names", u"Town", -1, value));
      ASSERT_TRUE(context_->AddRecord(u"Names", 0)) << context_->LastError().nCode;
    }
  }
  void TearDown() override {
    if (context_) manager_.ReleaseContext(context_);
    EngineCoreTest::TearDown();
  }
  // The name of the record the search reaches ("-" when none).
  std::u16string Found(const char* text, uint32_t options) {
    const CTypedValue value = Ansi(text);
    if (!context_->SearchByKey(u"Names", u"Name", &value, true, options, true)) return u"-";
    CTypedValue name;
    if (!context_->GetNamedItemValue(&name, u"Names", u"Name", -1)) return u"?";
    return TextOf(name);
  }
  CDatabaseContext* context_ = nullptr;
};

TEST_F(PaddedTextsTest, KeyValuesOfTextsArePaddedAsTheRecordsHoldThem) {
  const struct {
    const char* value;
    uint32_t options;  // 0x1000: generic
    const char16_t* found;
  } rows[] = {{"ab", 0, u"ab    "},      {"abc", 0, u"abc   "},     {"", 0, u"      "}, {"abd", 0, u"-"},
              {"ab", 0x1000, u"ab    "}, {"abc", 0x1000, u"abc   "}, {"b", 0x1000, u"-"}};
  for (const auto& row : rows) EXPECT_EQ(Found(row.value, row.options), row.found) << row.value << " " << row.options;
  // Counted and filtered between two texts.
  CTypedValue low = Ansi("ab"), high = Ansi("abc");
  auto* source = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Names", kNeedRead, false, u""));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->wCountBetweenByName(u"Name", low, high), 2);
  EXPECT_EQ(source->wCountBetweenByName(u"Name", low, low), 1);
  // A composite key built from its parts' values pads them as well.
  CTypedValue built;
  ASSERT_TRUE(context_->BuildKeyValueOfValues(&built, u"Names", u"NameTown", {Ansi("ab"), Ansi("ab")}));
  ASSERT_TRUE(context_->SearchByKey(u"Names", u"NameTown", &built, true, 0, true)) << context_->LastError().nCode;
  CTypedValue found;
  ASSERT_TRUE(context_->GetNamedItemValue(&found, u"Names", u"Name", -1));
  EXPECT_EQ(TextOf(found), u"ab    ");
}

}  // namespace
