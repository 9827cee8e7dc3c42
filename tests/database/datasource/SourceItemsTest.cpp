// The items a data file's data source makes when its file is attached:
// one per item of the description, memo items numbered among themselves;
// their values read and written in the current record, their key forms
// and key bytes, and an item that outlives its data source.
#include <cstring>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "common/component/DatabaseItemFace.h"
#include "database/component/DatabaseModule.h"
#include "database/datasource/DataSourceProperties.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/CloneMap.h"
#include "database/foundation/EngineError.h"
#include "database/records/ItemValueTransfer.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceMemoItem.h"
#include "tests/database/engine/EngineCoreFixture.h"

namespace {

// Gives a 16-bit text: the raw key bytes taken from u"ab" further down are a, 0, b, 0. AnsiText
// gives the 8-bit kind instead.
CTypedValue Text(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}
// An 8-bit text, as the items of 8-bit texts hold them.
CTypedValue AnsiText(const char* text) {
  CTypedValue value;
  value.SetType(kTypeAnsiString);
  // strlen leaves the terminator out of the content, so an item has to add its own terminator and
  // filling when it stores the text.
  value.nSetContent(text, uint32_t(std::strlen(text)));
  return value;
}
CTypedValue Integer(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}
// The length is passed because the expected bytes hold zeros, at which a C string would end. It
// must not exceed the literal: "ab\0\0\0" with 5 takes the two letters and the three zeros written
// out.
std::vector<uint8_t> Bytes(const char* text, size_t n) { return std::vector<uint8_t>(text, text + n); }
fixture::AnalysisItem Column(const char16_t* name, uint16_t type, uint16_t size) {
  fixture::AnalysisItem column;
  column.name = name;
  column.type = type;
  column.size = size;
  return column;
}

// A source on the file Notes (notes) of the items given.
class NotesSourceTest : public EngineCoreTest {
 protected:
  // Builds an analysis of one file, makes a context from it and asks the context for the file's
  // source. Call it after the engine's SetUp has run. A failed ASSERT only leaves this method, but
  // when it happens during SetUp, GoogleTest does not run the test body.
  void Open(const std::vector<fixture::AnalysisItem>& items, uint32_t options = 0) {
    fixture::AnalysisFile file;
    file.options = options;
    file.name = u"Notes";
    file.physicalName = u"notes";
    file.items = items;
    fixture::AnalysisSpec spec;
    spec.name = u"Shop";
    spec.files = {file};
    context_ = pContextWith(spec);
    // dynamic_cast gives null both for a null source and for a source of another class, so the one
    // check below covers the two cases.
    source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Notes", kNeedReadWrite, true, u""));
    ASSERT_NE(source_, nullptr);
  }
  void TearDown() override {
    // The context goes before the base class takes down the engine it was made in. It is still
    // null when a test fails before Open has made it.
    if (context_) manager_.ReleaseContext(context_);
    EngineCoreTest::TearDown();
  }
  // Goes from the item's number to its description and from there to the source's item. Neither
  // pointer is checked, so n must be below the number of items. The reference takes no hold on the
  // item; a test that needs it after the source has closed must call AddHolder.
  CSourceItem& Item(uint32_t n) const { return *source_->pGetSourceItem(*source_->pGetDescription()->pGetItem(n)); }

  // Released in TearDown, so a test must not release it itself.
  CDatabaseContext* context_ = nullptr;
  // Obtained through the context and not released here. After CloseDataSource the pointer must not
  // be used again; TearDown works with the context alone.
  CFileDataSource* source_ = nullptr;
};

class SourceItemsTest : public NotesSourceTest {
 protected:
  void SetUp() override {
    EngineCoreTest::SetUp();
    std::vector<fixture::AnalysisItem> columns;
    // Memo and plain items alternate on purpose: Body is item 1 but memo 0, and Blob is item 3 but
    // memo 1. A mix-up of item numbers and memo slots therefore shows.
    const struct {
      const char16_t* name;
      uint16_t type, size, key;
    } items[] = {{u"Code", 5, 4, kKeyWithDuplicates}, {u"Body", 40, 8, 0}, {u"Name", 2, 4, kKeyWithDuplicates},
                 {u"Blob", 15, 8, 0}};
    for (const auto& item : items) {
      fixture::AnalysisItem column;
      column.name = item.name;
      column.type = item.type;
      column.size = item.size;
      column.keyWord = item.key;
      columns.push_back(column);
    }
    // A composite key of Code and Name: no storage of its own.
    fixture::AnalysisItem both;
    both.name = u"CodeName";
    both.size = 0;
    both.keyWord = 0x1000 | kKeyWithDuplicates;
    // Each component starts with the number of an item and the bytes it gives to the key: 4 of
    // Code and 5 of Name, which are 4 characters and a terminator. The key is 9 bytes long. The
    // numbers refer to the order in which the columns were added above.
    both.components = {{0, 4, 0}, {2, 5, 0}};
    columns.push_back(both);
    Open(columns);
  }
};

TEST_F(SourceItemsTest, AnItemIsMadeForEachItemAndTheMemoItemsAreNumbered) {
  EXPECT_EQ(source_->nGetSourceItemCount(), 5u);
  EXPECT_EQ(source_->nGetMemoItemCount(), 2u);
  const struct {
    uint32_t item;
    int32_t slot;
    uint32_t memoMode;
  } cases[] = {{0, -1, kPlainItemMemoMode}, {1, 0, kMemoModeOnDemand}, {2, -1, kPlainItemMemoMode},
               {3, 1, kMemoModeOnDemand}, {4, -1, kPlainItemMemoMode}};
  // A plain item has slot -1, and only items with a slot may be of the memo class. The class is
  // tested against the sign of the slot, so the two can't drift apart.
  for (const auto& c : cases) {
    EXPECT_EQ(Item(c.item).pGetDescription(), source_->pGetDescription()->pGetItem(c.item));
    EXPECT_EQ(Item(c.item).nGetMemoSlot(), c.slot) << c.item;
    EXPECT_EQ(Item(c.item).nGetMemoMode(), c.memoMode) << c.item;
    EXPECT_EQ(dynamic_cast<CSourceMemoItem*>(&Item(c.item)) != nullptr, c.slot >= 0);
    EXPECT_NE(Item(c.item).pGetSearchState(), nullptr) << "every item of a local file keeps a search state";
  }
}

// Every kind of state is set on the original first and then looked for in the copy. Different
// items carry the search value, the bounds and the disabled word, so that a copy which handles
// only plain items, or only the first one, is caught.
TEST_F(SourceItemsTest, ACopyOfTheSourceKeepsTheItemsSearchStatesEnabledWordsAndMemoSlots) {
  const uint8_t code[] = {0, 0, 0, 7};
  Item(0).pGetSearchState()->SetSearchValue(code, 4, true);
  Item(0).pGetSearchState()->SetRecordNumber(12);
  Item(3).pGetSearchState()->SetBounds(code, 4, true, code, 4, true);
  Item(2).SetEnabled(false);
  CCloneMap map;
  CFileDataSource* copy = source_->pDuplicate(map);
  ASSERT_NE(copy, source_);
  // Looks the item up through the copy's own description. Using the source's description here
  // would hide a copy that still shares its descriptions with the original.
  const auto copied = [copy](uint32_t n) -> CSourceItem& {
    return *copy->pGetSourceItem(*copy->pGetDescription()->pGetItem(n));
  };
  for (uint32_t n = 0; n < source_->nGetSourceItemCount(); ++n) {
    ASSERT_NE(&copied(n), &Item(n)) << n;
    EXPECT_EQ(copied(n).nGetMemoSlot(), Item(n).nGetMemoSlot()) << n;
    const CItemSearchState* state = copied(n).pGetSearchState();
    ASSERT_NE(state, nullptr) << n;
    // A state that still pointed to the original would make a search on the copy work with the
    // original's position.
    EXPECT_EQ(state->pSource(), static_cast<IPositionSource*>(copy)) << "the copy's own data source, item " << n;
  }
  EXPECT_EQ(copied(0).pGetSearchState()->SearchValue(), std::vector<uint8_t>(code, code + 4));
  EXPECT_EQ(copied(0).pGetSearchState()->nMode(), uint32_t(kSearchGeneric));
  EXPECT_EQ(copied(0).pGetSearchState()->llGetRecordNumber(), 12);
  EXPECT_TRUE(copied(3).pGetSearchState()->bHasBounds()) << "a memo item's state too";
  EXPECT_EQ(source_->pGetMemoItemAt(1)->nGetMemoSlot(), copy->pGetMemoItemAt(1)->nGetMemoSlot());
  int32_t element = -1;
  CXError error;
  EXPECT_FALSE(copied(2).bCheckElement(element, false, &error)) << "disabled as in the original";
  // Set back to -1 so that both checks start from the same element, whatever the first one left in
  // the variable.
  element = -1;
  EXPECT_TRUE(copied(0).bCheckElement(element, false, nullptr));
  // The duplicate belongs to the test, and the fixture knows nothing of it, so its reference is
  // given back here.
  copy->ReleaseReference();
}

TEST_F(SourceItemsTest, ValuesAreReadAndWrittenInTheCurrentRecord) {
  CXError error;
  ASSERT_TRUE(Item(0).bSetValue(Integer(12), -1, &error)) << error.nCode;
  // Eleven characters go into an item of 4, and the text is cut to "Bart" without an error.
  // Element 1 and element -1 both reach the value of an item that is no array.
  ASSERT_TRUE(Item(2).bSetValue(AnsiText("Bartholomew"), 1, &error)) << error.nCode;
  // Writing doesn't mark an item as read; only the read further down does.
  EXPECT_FALSE(Item(0).bIsRead());
  CTypedValue read;
  ASSERT_TRUE(Item(0).bGetValue(read, 1, &error));
  EXPECT_EQ(read.nLowType(), kTypeInt32);
  int32_t number = 0;
  std::memcpy(&number, read.pData(), sizeof number);
  EXPECT_EQ(number, 12);
  EXPECT_TRUE(Item(0).bIsRead()) << "a read marks the item";
  // The filling of 0xEE shows how far the call writes: four letters and a terminator take bytes 0
  // to 4, and byte 5 must still be 0xEE.
  uint8_t key[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  ASSERT_TRUE(Item(2).bGetValueText(key, sizeof key, -1, &error));
  EXPECT_EQ(std::vector<uint8_t>(key, key + 6), Bytes("Bart\0\xEE", 6)) << "the key form over the key's size";
  EXPECT_FALSE(Item(1).bGetValueText(key, sizeof key, -1, &error)) << "a memo has no key form";
  // Elements: 0 and the dimension + 1 are refused, the memo's as well.
  for (uint32_t item : {0u, 1u}) {
    EXPECT_FALSE(Item(item).bGetValue(read, 0, &error));
    EXPECT_EQ(uint32_t(error.nCode), kErrElementIndex);
    EXPECT_FALSE(Item(item).bSetValue(read, 2, &error));
    EXPECT_EQ(uint32_t(error.nCode), kErrElementIndex);
  }
  // The error still holds the code of the last refusal from the loop, so this also proves that a
  // successful call resets it.
  ASSERT_TRUE(Item(0).bGetValue(read, -1, &error));
  EXPECT_FALSE(error.bIsError()) << "a success leaves no error behind";
}

TEST_F(SourceItemsTest, ACompositeKeyIsReadAsItsComponentsBytesAndNeverWritten) {
  CXError error;
  ASSERT_TRUE(Item(0).bSetValue(Integer(0x0201), -1, &error));
  ASSERT_TRUE(Item(2).bSetValue(AnsiText("Zo"), -1, &error));
  CTypedValue read;
  // The wrapper writes through to the value it is made on, which is why the result is looked for
  // in read afterwards.
  CLanguageValue into(read);
  ASSERT_TRUE(Item(4).bGetValueTo(into, -1, &error)) << error.nCode;
  EXPECT_EQ(read.nLowType(), kTypeBuffer);
  const void* content = nullptr;
  uint32_t size = 0;
  ASSERT_FALSE(IsFailure(read.nGetContentPtr(&content)) || IsFailure(read.nGetDataSize(&size)));
  const auto* bytes = static_cast<const uint8_t*>(content);
  // 0x0201 is stored with its low byte first as 01 02 00 00, and "Zo" is filled with zeros to 5
  // bytes. The parts follow each other with nothing between them, which makes 9 bytes.
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), Bytes("\x01\x02\0\0Zo\0\0\0", 9));
  EXPECT_FALSE(Item(4).bSetValue(Integer(1), -1, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrCompositeWrite);
  // The value now holds the key's own 9 bytes and is refused all the same: the refusal depends on
  // the item, not on the type or size of what is written.
  CLanguageValue from(read);
  EXPECT_FALSE(Item(4).bSetValueFrom(&from, -1, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrCompositeWrite);
}

TEST_F(SourceItemsTest, KeyBytesAreTheStoredValueItsSuccessorOrTheValuesOwnBytes) {
  // The successor is made on the bytes from the last one backwards, not on the number. 0x01ff is
  // stored as ff 01 00 00 and becomes ff 01 00 01, not the bytes of 0x0200. When all bytes are ff
  // there is nothing higher, and the key stays as it was.
  const struct {
    uint32_t item;
    CTypedValue value;
    uint32_t options;
    std::vector<uint8_t> key;
  } cases[] = {
      // A text of 4 characters keeps its terminator: 5 bytes.
      {2, AnsiText("ab"), 0, Bytes("ab\0\0\0", 5)},
      {2, AnsiText("ab"), kKeySuccessor, Bytes("ab\0\0\1", 5)},
      {2, AnsiText("abcdef"), 0, Bytes("abcd\0", 5)},
      {0, Integer(0x01ff), 0, Bytes("\xff\x01\0\0", 4)},
      {0, Integer(0x01ff), kKeySuccessor, Bytes("\xff\x01\0\1", 4)},
      {0, Integer(-1), kKeySuccessor, Bytes("\xff\xff\xff\xff", 4)},  // no successor: unchanged
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Item(c.item).BuildKeyValue(c.value, c.options), c.key) << c.item << " " << c.options;
  }
  // With raw bytes there is neither a conversion to the item's 8-bit text nor a filling to 5
  // bytes: two 16-bit characters give 4 bytes.
  const std::vector<uint8_t> raw = Item(2).BuildKeyValue(Text(u"ab"), kKeyRawBytes);
  EXPECT_EQ(raw, Bytes("a\0b\0", 4)) << "the text's own bytes, unconverted";
}

// A file that manages null values: an integer, a Unicode text of 4
// characters and a byte string of 6 bytes.
class NullableItemsTest : public NotesSourceTest {
 protected:
  void SetUp() override {
    EngineCoreTest::SetUp();
    Open({Column(u"Code", 5, 4), Column(u"Title", 39, 10), Column(u"Bytes", 28, 8)}, kOptionNullsManaged);
  }
  // Asks the record itself and not the item, so the tests of the null property don't rest on the
  // property they are testing.
  bool bHasValue(uint32_t n) const {
    return source_->pGetCurrentRecord()->bHasValue(*source_->pGetDescription()->pGetItem(n));
  }
};

CTypedValue WideText(const char16_t* text) {
  CTypedValue value;
  value.SetType(kTypeOwnWideText);
  // The content's size is in bytes, two for each character and none for the terminator: u"old"
  // gives 6.
  value.nSetContent(text, uint32_t(std::char_traits<char16_t>::length(text) * 2));
  return value;
}
CTypedValue Buffer(const char* bytes, uint32_t n) {
  CTypedValue value;
  value.SetType(kTypeBuffer);
  value.nSetContent(bytes, n);
  return value;
}

TEST_F(NullableItemsTest, ANullWrittenIsStoredAsTheEmptyValue) {
  // Two values that count as null: one has the null bit and no content set, the other has the
  // marker bit and the content 3. The 3 must be ignored, so both have to end up as 0 in the
  // integer item.
  CTypedValue null;
  null.SetType(kTypeInt32);
  null.SetMarkerBits(kTypeNullBit);
  CTypedValue marked = Integer(3);
  marked.SetMarkerBits(kTypeMarkerBit);
  for (bool byProvider : {false, true}) {
    for (const CTypedValue* written : {&null, &marked}) {
      CXError error;
      // Each of the four rounds puts 7 and "old" back first. Without that, a null write that does
      // nothing would pass on what the round before had left.
      ASSERT_TRUE(Item(0).bSetValue(Integer(7), -1, &error));
      ASSERT_TRUE(Item(1).bSetValue(WideText(u"old"), -1, &error));
      for (uint32_t n : {0u, 1u}) {
        // Each write gets a copy of its own, so a call that changes its argument can't spoil the
        // value for the next item or round.
        CTypedValue own(*written);
        CLanguageValue from(own);
        const bool done = byProvider ? Item(n).bSetValueFrom(&from, -1, &error) : Item(n).bSetValue(own, -1, &error);
        ASSERT_TRUE(done) << n << " " << error.nCode;
        EXPECT_TRUE(bHasValue(n)) << n << " " << byProvider << ": the item has the empty value, not null";
      }
      CTypedValue read;
      ASSERT_TRUE(Item(0).bGetValue(read, -1, &error));
      // The start values, -1 here and 1 for the size below, differ from the expected zeros, so a
      // getter that sets nothing is noticed.
      int32_t number = -1;
      ASSERT_FALSE(IsFailure(read.nGetInt32(&number)));
      EXPECT_EQ(number, 0);
      ASSERT_TRUE(Item(1).bGetValue(read, -1, &error));
      uint32_t size = 1;
      ASSERT_FALSE(IsFailure(read.nGetDataSize(&size)));
      EXPECT_EQ(size, 0u) << byProvider;
    }
  }
}

TEST_F(NullableItemsTest, AMemoryReferenceIsWrittenAsTheByteStringItStandsFor) {
  // Static storage keeps the address valid throughout, whether the value copies the bytes or only
  // points to them.
  static const char kBytes[] = "\x01\x02\x03";
  CTypedValue reference;
  reference.SetType(kTypeMemoryRef);
  reference.nSetContent(kBytes, 3);
  CXError error;
  ASSERT_TRUE(Item(2).bSetValue(reference, -1, &error)) << error.nCode;
  CTypedValue read;
  ASSERT_TRUE(Item(2).bGetValue(read, -1, &error));
  const void* content = nullptr;
  uint32_t size = 0;
  ASSERT_FALSE(IsFailure(read.nGetContentPtr(&content)) || IsFailure(read.nGetDataSize(&size)));
  const auto* bytes = static_cast<const uint8_t*>(content);
  // The item has room for 6 bytes, yet 3 come back: a byte string keeps the length it was written
  // with and is not read with its filling.
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), Bytes(kBytes, 3));
}

TEST_F(NullableItemsTest, AValueThatDoesNotConvertIsRefusedNamingTheFileAndTheItem) {
  CXError error;
  // An integer item has no conversion for a byte string, whatever its length, so the write fails
  // with a code of its own.
  ASSERT_FALSE(Item(0).bSetValue(Buffer("ab", 2), -1, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrValueNotConverted);
  ASSERT_TRUE(Item(1).bSetValue(WideText(u"ab"), -1, &error)) << "a value of the item's type is not converted";
}

// The answer of a property read as a number.
int32_t nNumberOf(const CTypedValue& value) {
  // Starts at -1, which no caller expects, so a failed read can't pass for an answer of 0 or 1.
  // The check is an EXPECT because GoogleTest's ASSERT macros can't be used in a function that
  // returns a value.
  int32_t number = -1;
  CTypedValue own(value);
  EXPECT_FALSE(IsFailure(own.nGetInt32(&number)));
  return number;
}
uint32_t nSizeOf(const CTypedValue& value) {
  // 99 is a size that no caller expects, for the same reason.
  uint32_t size = 99;
  CTypedValue own(value);
  EXPECT_FALSE(IsFailure(own.nGetDataSize(&size)));
  return size;
}

// Follows one item from a value to null and back. Null is set through the property; a null passed
// to bSetValue only stores the empty value, as the test above shows.
TEST_F(NullableItemsTest, TheNullStateIsReadAndWrittenThroughTheItemsProperties) {
  CXError error;
  CTypedValue answer;
  ASSERT_TRUE(Item(0).bSetValue(Integer(7), -1, &error));
  ASSERT_TRUE(Item(0).bGetProperty(kItemPropertyNullable, answer, -1, &error));
  EXPECT_EQ(nNumberOf(answer), 1);
  ASSERT_TRUE(Item(0).bGetProperty(kItemPropertyNull, answer, 1, &error));
  EXPECT_EQ(nNumberOf(answer), 0);
  CTypedValue yes;
  yes.SetBoolean(1);
  ASSERT_TRUE(Item(0).bSetProperty(kItemPropertyNull, yes, -1, &error)) << error.nCode;
  EXPECT_FALSE(bHasValue(0));
  ASSERT_TRUE(Item(0).bGetProperty(kItemPropertyNull, answer, -1, &error));
  EXPECT_EQ(nNumberOf(answer), 1);
  // Other types than booleans and integers ask for no null.
  ASSERT_TRUE(Item(0).bSetProperty(kItemPropertyNull, Text(u"1"), -1, &error));
  EXPECT_TRUE(bHasValue(0));
}

TEST_F(NullableItemsTest, APropertyCallIsCheckedLikeAValueCall) {
  const struct {
    int32_t property, element;
    bool write;
    uint32_t code;
  } rows[] = {
      {kItemPropertyNull, 0, false, kErrElementIndex},  {kItemPropertyNull, 2, false, kErrElementIndex},
      {kItemPropertyNull, 2, true, kErrElementIndex},   {50, -1, false, kErrPropertyNotApplicable},
      {kItemPropertyNullable, -1, true, kErrPropertyNotApplicable},
  };
  for (const auto& row : rows) {
    CXError error;
    // The value 1 would ask for null if the write on element 2 were let through, which is what the
    // last check of the test looks for.
    CTypedValue value = Integer(1);
    const bool done = row.write ? Item(0).bSetProperty(row.property, value, row.element, &error)
                                : Item(0).bGetProperty(row.property, value, row.element, &error);
    EXPECT_FALSE(done) << row.property << " " << row.element;
    EXPECT_EQ(uint32_t(error.nCode), row.code) << row.property << " " << row.element;
  }
  EXPECT_TRUE(bHasValue(0)) << "a refused write changes nothing";
}

TEST_F(NotesSourceTest, AnItemThatTakesNoNullRefusesToBeMadeNull) {
  fixture::AnalysisItem kept = Column(u"Kept", 5, 4);
  // The file manages nulls but this one item doesn't take them. The refusal has a different code,
  // 71043, from that of a file without nulls, 71039, so callers can tell the two cases apart.
  kept.attributes = kAttributeNotNullable;
  Open({kept}, kOptionNullsManaged);
  CXError error;
  CTypedValue answer;
  ASSERT_TRUE(Item(0).bGetProperty(kItemPropertyNullable, answer, -1, &error));
  EXPECT_EQ(nNumberOf(answer), 0);
  EXPECT_FALSE(Item(0).bSetProperty(kItemPropertyNull, Integer(1), -1, &error));
  EXPECT_EQ(error.nCode, 71043);
}

TEST_F(SourceItemsTest, AFileThatKeepsNoNullsAnswersNoNullAndRefusesOne) {
  CXError error;
  CTypedValue answer;
  ASSERT_TRUE(Item(0).bGetProperty(kItemPropertyNullable, answer, -1, &error));
  EXPECT_EQ(nNumberOf(answer), 0);
  EXPECT_FALSE(Item(0).bSetProperty(kItemPropertyNull, Integer(1), -1, &error));
  EXPECT_EQ(error.nCode, 71039);
  // A composite key's properties take an element per component.
  EXPECT_TRUE(Item(4).bGetProperty(kItemPropertyNull, answer, 2, &error));
  EXPECT_FALSE(Item(4).bGetProperty(kItemPropertyNull, answer, 3, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrElementIndex);
  // The content properties of object memos answer empty elsewhere.
  ASSERT_TRUE(Item(1).bGetProperty(kItemPropertyMemoSize, answer, -1, &error));
  EXPECT_EQ(nNumberOf(answer), 0);
  ASSERT_TRUE(Item(1).bGetProperty(kItemPropertyMemoContent, answer, -1, &error));
  EXPECT_EQ(answer.nLowType(), kTypeBuffer);
  EXPECT_EQ(nSizeOf(answer), 0u);
  ASSERT_TRUE(Item(1).bGetProperty(kItemPropertyMemoText, answer, -1, &error));
  EXPECT_EQ(nSizeOf(answer), 0u);
}

// The size and content come from the bytes written to the memo, while the text is the memo's file
// name and not its content.
TEST_F(NotesSourceTest, AnObjectMemoThatKeepsPartsAnswersItsSizeContentAndText) {
  fixture::AnalysisItem photo = Column(u"Photo", 18, 8);
  photo.attributes = kAttributeThumbnails;
  Open({photo});
  // The memo is written into the buffer of the current record, the same one the item's properties
  // read from.
  CRecordBuffer& record = *source_->pGetCurrentRecordBuffer();
  auto& memo = dynamic_cast<CSourceMemoItem&>(Item(0));
  const uint8_t image[] = {'i', 'm', 'g', '!'};
  ASSERT_TRUE(memo.WriteRaw(record, image, 4));
  memo.SetMemoName(record, u"photo.png");
  CXError error;
  CTypedValue answer;
  // Any element is taken: it names a part.
  ASSERT_TRUE(memo.bGetProperty(kItemPropertyMemoSize, answer, 5, &error)) << error.nCode;
  EXPECT_EQ(nNumberOf(answer), 4);
  ASSERT_TRUE(memo.bGetProperty(kItemPropertyMemoContent, answer, -1, &error));
  EXPECT_EQ(nSizeOf(answer), 4u);
  ASSERT_TRUE(memo.bGetProperty(kItemPropertyMemoText, answer, -1, &error));
  const char16_t* text = nullptr;
  ASSERT_FALSE(IsFailure(answer.nGetTextW(&text)));
  EXPECT_EQ(std::u16string(text), u"photo.png");
}

TEST_F(SourceItemsTest, AnItemHeldAfterItsDataSourceClosesRefusesEveryCall) {
  CSourceItem& item = Item(0);
  // Must come before the source is closed, because the source's own hold on the item ends there.
  // Without it the reference would be invalid in the calls below.
  item.AddHolder();
  context_->Core().CloseDataSource(source_);  // it leaves the core
  EXPECT_TRUE(item.bIsDetached());
  CXError error;
  CTypedValue read;
  EXPECT_FALSE(item.bGetValue(read, -1, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrItemNotInUse);
  EXPECT_FALSE(item.bSetValue(Integer(3), -1, &error));
  EXPECT_EQ(uint32_t(error.nCode), kErrItemNotInUse);
  // The key bytes are the return value and there is no error argument, so this call raises where
  // the two above return false.
  EXPECT_THROW(item.BuildKeyValue(Integer(3), 0), _CXErrorModule7);
  item.ReleaseHolder();  // the last reference: the item goes
}

// An empty text stands for the item named last, so it has to be tried before any name is given;
// after that it would find one.
TEST_F(SourceItemsTest, ItemsAreFoundByNameByNumberByRankAndAsTheDefaultKey) {
  EXPECT_EQ(uint32_t(Raised([&] { source_->pGetItemByNameOrNumber(u""); }).nCode), 71020u)
      << "no item named yet";
  const struct {
    const char16_t* text;
    int32_t item;  // -1: refused with 71036
  } rows[] = {
      {u"Name", 2}, {u"nAmE", 2}, {u"3", 2}, {u"1", 0}, {u"5", 4}, {u"6", -1}, {u"0", -1},
      {u"-1", -1},  {u"2x", -1},  {u"Nam", -1}, {u"99999999999", -1},
  };
  for (const auto& row : rows) {
    if (row.item < 0) {
      EXPECT_EQ(uint32_t(Raised([&] { source_->pGetItemByNameOrNumber(row.text); }).nCode), 71036u);
      continue;
    }
    EXPECT_EQ(&source_->pGetItemByNameOrNumber(row.text), &Item(uint32_t(row.item)));
    EXPECT_EQ(&source_->pGetItemByNameOrNumber(u""), &Item(uint32_t(row.item))) << "the item named last";
  }
  // The plain look-up ignores case as well, but answers null where the other one raises.
  EXPECT_EQ(source_->pFindItem(u"BODY"), &Item(1));
  EXPECT_EQ(source_->pFindItem(u"3"), nullptr) << "no number for the plain look-up";
  EXPECT_EQ(source_->pGetItemAt(4), &Item(4));
  EXPECT_EQ(source_->pGetItemAt(5), nullptr);
  ASSERT_EQ(source_->nGetKeyCount(), 3u);
  // Keys are numbered among themselves in the order of the items. Both memos are passed over, and
  // the composite key counts like the others.
  const uint32_t keys[] = {0, 2, 4};
  for (uint32_t n = 0; n < 3; ++n) EXPECT_EQ(source_->pGetKeyItemAt(n), &Item(keys[n]));
  EXPECT_EQ(source_->pGetKeyItemAt(3), nullptr);
  ASSERT_EQ(source_->nGetMemoItemCount(), 2u);
  EXPECT_EQ(source_->pGetMemoItemAt(0), &Item(1));
  EXPECT_EQ(source_->pGetMemoItemAt(1), &Item(3));
  EXPECT_EQ(source_->pGetMemoItemAt(2), nullptr);
  EXPECT_EQ(source_->pGetMemoItemDescription(0), Item(1).pGetDescription());
  EXPECT_EQ(source_->pGetMemoItemDescription(1), Item(3).pGetDescription());
  EXPECT_EQ(source_->pGetMemoItemDescription(2), nullptr);
  for (uint32_t n = 0; n < 3; ++n) EXPECT_NE(source_->pGetKeyCursorAt(n), nullptr) << n;
  EXPECT_EQ(source_->pGetKeyCursorAt(3), nullptr);
  EXPECT_FALSE(source_->bIsKeyPositionedAt(3));
  // The default key is the first key, Code, even though the last item named successfully above was
  // number 5.
  EXPECT_EQ(source_->pGetDefaultKeyItem(), &Item(0));
  EXPECT_EQ(std::u16string(source_->pszGetDefaultItemName()), u"Code");
  EXPECT_EQ(source_->pGetAutoIdItem(), nullptr);
}

}  // namespace

namespace {

std::u16string TextOf(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  // "?" marks a failed read. No test expects it, so a failure can't be taken for an empty text.
  if (copy.nGetTextW(&text) != kResultOk) return u"?";
  return text ? text : u"";
}

TEST_F(SourceItemsTest, ARecordAddedThroughTheSafeEntryKeepsItsMemosAndAConflictVersionLoadsThem) {
  CXError error;
  ASSERT_TRUE(Item(0).bSetValue(Integer(5), -1, &error)) << error.nCode;
  ASSERT_TRUE(Item(1).bSetValue(Text(u"a memo's text"), -1, &error)) << error.nCode;
  // The clone takes the memos along. The current record then forgets its own, so the text read
  // back at the end can only have come through the clone.
  CRecordBuffer* record = source_->pCloneRecordBufferSafe(kCloneMemos | kCloneNumbers | kCloneData, nullptr, &error);
  ASSERT_NE(record, nullptr);
  source_->pGetCurrentRecordBuffer()->ForgetMemos();
  ASSERT_TRUE(source_->bAddRecordFromSafe(*record, 0, &error)) << error.nCode;
  record->Release();
  const int64_t added = source_->wGetCurrentRecordNumber();

  ASSERT_TRUE(source_->bReadRecord(added, 0, 0, true));
  CTypedValue read;
  ASSERT_TRUE(Item(1).bGetValue(read, -1, &error)) << error.nCode;
  EXPECT_EQ(TextOf(read), u"a memo's text");

  // This clone is made without kCloneMemos and carries only the memo addresses. The conflict
  // version must therefore load the text from the memo file.
  CRecordBuffer* stored = source_->pGetReadImage()->pClone(kCloneNumbers | kCloneData);
  EXPECT_EQ(source_->SetConflictFileRecord(*stored), 2u) << "both memo items";
  stored->Release();
  CTypedValue version;
  ASSERT_TRUE(source_->bGetConflictItemValue(version, u"Body", -1, 2011));
  EXPECT_EQ(TextOf(version), u"a memo's text") << "loaded from the memo file";
  CTypedValue blob;
  // A number is put in first to show that the call replaces whatever the value held with a text.
  blob.SetInt32(3);
  ASSERT_TRUE(source_->bGetConflictItemValue(blob, u"Blob", -1, 2011));
  EXPECT_EQ(TextOf(blob), u"") << "a binary memo reads as the empty text";
}

}  // namespace

namespace {

// Notes: Code, a text memo Blob and a composite key of the code and the
// memo's first six bytes.
class MemoKeyPartTest : public NotesSourceTest {
 protected:
  void SetUp() override {
    EngineCoreTest::SetUp();
    fixture::AnalysisItem both;
    both.name = u"CodeBlob";
    both.size = 0;
    both.keyWord = 0x1000 | kKeyWithDuplicates;
    // 4 bytes of Code and 6 of the memo, 10 in all. Unlike a text item, the memo part has no
    // terminator within its 6 bytes.
    both.components = {{0, 4, 0}, {1, 6, 0}};
    Open({Column(u"Code", 5, 4), Column(u"Blob", 15, 8), both});
  }
};

// The key holds the memo's text, read from the memo file, not the memo
// address the record's slot holds.
TEST_F(MemoKeyPartTest, AMemoPartOfACompositeKeyIsReadAsTheMemosText) {
  CXError error;
  ASSERT_TRUE(Item(0).bSetValue(Integer(7), -1, &error)) << error.nCode;
  ASSERT_TRUE(Item(1).bSetValue(AnsiText("pearls and more"), -1, &error)) << error.nCode;
  ASSERT_TRUE(source_->bAddRecord(0));
  const int64_t added = source_->wGetCurrentRecordNumber();
  // The record is read back after being added, so the key has to be built from the stored memo and
  // not from the text still in memory.
  ASSERT_TRUE(source_->bReadRecord(added, 0, 0, true));

  CTypedValue read;
  CLanguageValue into(read);
  ASSERT_TRUE(Item(2).bGetValueTo(into, -1, &error)) << error.nCode;
  const void* content = nullptr;
  uint32_t size = 0;
  ASSERT_FALSE(IsFailure(read.nGetContentPtr(&content)) || IsFailure(read.nGetDataSize(&size)));
  const auto* bytes = static_cast<const uint8_t*>(content);
  // "pearls and more" is cut after 6 bytes, and nothing marks the cut.
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), Bytes("\x07\0\0\0pearls", 10));
  uint8_t key[10] = {};
  ASSERT_TRUE(Item(2).bGetValueText(key, sizeof key, -1, &error)) << error.nCode;
  EXPECT_EQ(std::vector<uint8_t>(key, key + 10), Bytes("\x07\0\0\0pearls", 10));
  // The value built from the language's parts is the same and finds the record.
  const std::vector<uint8_t> sought = source_->BuildKeyValueByName(u"CodeBlob", {Integer(7), AnsiText("pearls")});
  EXPECT_EQ(sought, Bytes("\x07\0\0\0pearls", 10));
  ASSERT_TRUE(source_->bReadRecord(added, 0, 0, true));
  source_->bSeekIgnoringFilter(u"CodeBlob", sought.data(), int32_t(sought.size()), kSearchForward);
  EXPECT_FALSE(source_->bIsOut());
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), added);
}

TEST_F(NotesSourceTest, ACopyBetweenObjectMemosTakesTheMemosTypeAndFileName) {
  // Three object memos; the last keeps the attributes of its memos.
  std::vector<fixture::AnalysisItem> items(3);
  const char16_t* names[] = {u"Photo", u"Copy", u"Kept"};
  for (size_t n = 0; n < items.size(); ++n) {
    items[n].name = names[n];
    items[n].type = 18;
    items[n].size = 8;
  }
  items[2].attributes = kAttributeAttachedFile;
  Open(items);
  CRecordBuffer& record = *source_->pGetCurrentRecordBuffer();
  auto& photo = dynamic_cast<CSourceMemoItem&>(Item(0));
  const uint8_t image[] = {'i', 'm', 'g'};
  ASSERT_TRUE(photo.WriteRaw(record, image, 3));
  IRecordMemo* memo = photo.pGetMemoObject(record, true);
  ASSERT_NE(memo, nullptr);
  SMemoDetails details;
  // The details are fetched, changed in three fields and set again, so that the others keep what
  // WriteRaw gave them.
  ASSERT_TRUE(memo->bGetDetails(&details));
  details.name = u"photo.png";
  details.typeCode = 5;
  details.attributeWord = 7;
  memo->SetDetails(details);
  const struct {
    uint32_t item;
    uint32_t attribute;
  } rows[] = {{1, 0}, {2, 7}};
  for (const auto& row : rows) {
    auto& copy = dynamic_cast<CSourceMemoItem&>(Item(row.item));
    // Source and target are the same record here; what separates the two memos is the slot of each
    // item.
    ASSERT_TRUE(copy.CopyFromItem(record, photo, record, 0));
    EXPECT_EQ(copy.nGetMemoSize(record), 3u);
    EXPECT_EQ(copy.pGetMemoFileName(record), u"photo.png") << row.item;
    EXPECT_EQ(copy.nGetMemoType(record), 5u) << row.item;
    EXPECT_EQ(copy.nGetMemoAttribute(record), row.attribute) << row.item;
  }
}

}  // namespace
