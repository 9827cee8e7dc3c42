// Lists of item names given as one text, and the copy of one record's
// values into another by item names.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/records/ItemLists.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"

namespace {

using Names = std::vector<std::u16string>;

// One row of a test file's layout. The fields are passed in this order to the CItemDescription
// constructor; keyWord is 0 for a plain item or kKeyComposite for a composite key.
struct SItem {
  const char16_t* name;
  uint32_t type, size, dimension;
  uint16_t keyWord;
};

// Builds a file description from rows, keeping their order as the item order. The caller owns the
// result and must release it.
CFileDescription* pDescription(const char16_t* name, std::initializer_list<SItem> items, uint32_t options = 0) {
  auto* description = new CFileDescription;
  description->SetName(name);
  description->SetOptions(options);
  for (const SItem& row : items) {
    auto* item = new CItemDescription(row.name, row.type, row.size, row.dimension, row.keyWord);
    description->AddItem(item);
    // Gives up only this function's reference. The description goes on handing the item out
    // through pFindItem, so it holds one of its own.
    item->Release();
  }
  description->FinishLayout();
  return description;
}

// The code of the engine error the call raises, 0 when none.
int32_t nRaised(const std::function<void()>& call) {
  // Only engine errors become a code. Another exception type passes through and fails the test
  // that made the call.
  try {
    call();
  } catch (const _CXErrorModule7& error) {
    return error.Error().nCode;
  }
  return 0;
}

// Whether the refusal the call raises names the place of its check, as
// "IEKVND=<module>.<line>".
bool bNamesPlace(const std::function<void()>& call, const char16_t* place) {
  try {
    call();
  } catch (const _CXErrorModule7& error) {
    const char16_t* debug = error.Error().pszDebug;
    // The trailing \r closes the number, so that place 15.1 does not also match a text that holds
    // 15.10. An error without a debug text counts as not naming the place.
    return debug && std::u16string(debug).find(std::u16string(u"IEKVND=") + place + u"\r") != std::u16string::npos;
  }
  return false;
}

// Gives each test a fresh three-item description to check names against. Key is composite, which
// lets the tests tell stored items from the rest.
class ItemLists : public ::testing::Test {
 protected:
  void SetUp() override {
    contact_ = pDescription(u"Contact", {{u"Name", 2, 10, 1, 0}, {u"Age", 5, 4, 1, 0}, {u"Key", 2, 14, 1, kKeyComposite}});
  }
  void TearDown() override { contact_->Release(); }
  CFileDescription* contact_ = nullptr;
};

TEST_F(ItemLists, TokensAreSplitTrimmedAndUnquoted) {
  const struct {
    const char16_t* text;
    Names names;
  } cases[] = {
      {u"Name, Age", {u"Name", u"Age"}},
      {u"  Name\t,Age  ", {u"Name", u"Age"}},
      {u"Name\r\nAge", {u"Name", u"Age"}},
      {u"'Town, old'", {u"Town, old"}},        // a quoted comma is part of the name
      {u"'it''s', b", {u"it's", u"b"}},        // a doubled quote stands for one
      {u" 'a' ,b", {u"a", u"b"}},
      {u"Name", {u"Name"}},
  };
  for (const auto& c : cases) {
    // The iterator range narrows each UTF-16 unit to a char for the trace, which is enough because
    // the texts here are plain ASCII.
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    // With a null description the names are only split, not looked up, so names that no file has
    // are accepted.
    EXPECT_EQ(ParseItemList(c.text, nullptr, 0), c.names);
  }
}

TEST_F(ItemLists, AllItemsAndRefusedLists) {
  EXPECT_EQ(ParseItemList(u"*", contact_, 0), (Names{u"Name", u"Age", u"Key"}));
  // kListStoredItemsOnly drops the composite Key from the expansion. The next check shows that an
  // empty text expands in the same way as a star.
  EXPECT_EQ(ParseItemList(u" * ", contact_, kListStoredItemsOnly), (Names{u"Name", u"Age"}));
  EXPECT_EQ(ParseItemList(u"", contact_, kListStoredItemsOnly), (Names{u"Name", u"Age"}));
  EXPECT_EQ(ParseItemList(u"'*'", nullptr, 0), (Names{u"*"})) << "a quoted star is a name";
  const struct {
    const char16_t* text;
    int32_t error;
    const char16_t* place;  // the reader's place of the check
  } cases[] = {
      {u"*, Name", kErrAllWithNames, u"15.7"},
      {u"' Name'", kErrItemNameBlank, u"15.8"},  // a quoted name keeps its blanks
      {u"Name,,Age", kErrItemNameBlank, u"15.8"},
      {u"Name,", kErrItemNameBlank, u"15.8"},
      {u"Na'me", kErrItemListSyntax, u"15.1"},   // a quote inside a name
      {u"'Name", kErrItemListSyntax, u"15.5"},   // never closed
      {u"'Name' x", kErrItemListSyntax, u"15.3"},
      {u"Nom", kErrItemNotInFile, u"15.10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    // Every text is parsed twice, once for the error code and once for the place, because each
    // helper uses up the exception it catches.
    EXPECT_EQ(nRaised([&] { ParseItemList(c.text, contact_, 0); }), c.error);
    EXPECT_TRUE(bNamesPlace([&] { ParseItemList(c.text, contact_, 0); }, c.place));
  }
  // The same trailing comma is reported from 15.8 when a description is given and from 15.9 when
  // none is.
  EXPECT_TRUE(bNamesPlace([] { ParseItemList(u"Name,", nullptr, 0); }, u"15.9")) << "a list no file checks";
  try {
    ParseItemList(u"ab'c", nullptr, 0);
    FAIL();
  } catch (const _CXErrorModule7& error) {
    ASSERT_NE(error.Error().pszMessage, nullptr);
    // The position in the message counts from 1: in ab'c the stray quote is the third character.
    EXPECT_NE(std::u16string(error.Error().pszMessage).find(u"character 3: ab'c"), std::u16string::npos);
  }
}

// Two files that overlap only in part, with one record each. People is the source and is filled
// here; Archive is the destination and starts out empty, so a value found there later came from a
// copy or from the test itself.
class RecordCopy : public ItemLists {
 protected:
  void SetUp() override {
    ItemLists::SetUp();
    // Differs from People on purpose: Name holds 4 bytes against 10, Marks 3 elements against 5,
    // and Years has no namesake in the source.
    archive_ = pDescription(u"Archive", {{u"Name", 2, 4, 1, 0}, {u"Years", 5, 4, 1, 0}, {u"Code", 24, 8, 1, 0},
                                         {u"Marks", 3, 2, 3, 0}});
    people_ = pDescription(u"People", {{u"Name", 2, 10, 1, 0}, {u"Age", 5, 4, 1, 0}, {u"Code", 24, 8, 1, 0},
                                       {u"Marks", 3, 2, 5, 0}, {u"Key", 2, 14, 1, kKeyComposite}});
    from_ = CRecordBuffer::pCreate(*people_);
    to_ = CRecordBuffer::pCreate(*archive_);
    // The views are bound before any value is written. Later writes to the buffers are seen
    // through them, so the tests need not bind again.
    source_.Bind(*people_, *from_);
    destination_.Bind(*archive_, *to_);
    // 11 bytes go into a 10-byte item, so the source value itself is already longer than its
    // place.
    Put(*from_, *people_, u"Name", "Bartholomew", 11);
    const int32_t age = 40;
    const int64_t code = 77;
    Put(*from_, *people_, u"Age", &age, 4);
    Put(*from_, *people_, u"Code", &code, 8);
    for (int16_t i = 0; i < 5; ++i) Put(*from_, *people_, u"Marks", &i, 2, uint32_t(i));
  }
  // Records go before the descriptions they were created from, and the base class releases
  // contact_ last.
  void TearDown() override {
    from_->Release();
    to_->Release();
    archive_->Release();
    people_->Release();
    ItemLists::TearDown();
  }
  // Writes raw bytes into one element of a named item. The name must exist in the description, as
  // the lookup result is dereferenced directly.
  static void Put(CRecordBuffer& record, const CFileDescription& d, const char16_t* item, const void* bytes,
                  uint32_t length, uint32_t element = 0) {
    record.WriteRawValue(*d.pFindItem(item), static_cast<const uint8_t*>(bytes), length, element);
  }
  std::string Text(const char16_t* item) const {
    const CItemDescription& described = *archive_->pFindItem(item);
    const char* place = reinterpret_cast<const char*>(to_->pGetItemValue(described, 0));
    // A text that fills its item has no terminator: "Bart" takes all 4 bytes of Name. The length
    // is therefore limited to the element size.
    return std::string(place, strnlen(place, described.nElementSize()));
  }
  int64_t Number(const char16_t* item, uint32_t element = 0) const {
    const CItemDescription& described = *archive_->pFindItem(item);
    int64_t n = 0;
    // Copies 2, 4 or 8 bytes into the low end of a zeroed 64-bit number, which relies on
    // little-endian order. Only 2-byte values get their sign back, so 4-byte items should hold
    // non-negative test values.
    std::memcpy(&n, to_->pGetItemValue(described, element), described.nElementSize());
    return described.nElementSize() == 2 ? int16_t(n) : n;
  }
  void Copy(const char16_t* to, const char16_t* from, uint32_t options) {
    // A null list and an empty one are different requests, so null is passed on as a null pointer
    // and not as an empty string.
    const std::u16string toList = to ? to : u"", fromList = from ? from : u"";
    CopyRecordItems(destination_, source_, to ? &toList : nullptr, from ? &fromList : nullptr, options, u"Archive",
                    u"People");
  }

  CFileDescription *archive_ = nullptr, *people_ = nullptr;
  CRecordBuffer *from_ = nullptr, *to_ = nullptr;
  CRecordView source_, destination_;
};

TEST_F(RecordCopy, WithoutListsTheSharedNamesAreCopied) {
  Copy(nullptr, nullptr, 0);
  EXPECT_EQ(Text(u"Name"), "Bart") << "cut to the destination's size";
  EXPECT_EQ(Number(u"Code"), 0) << "automatic identifiers only with 0x800";
  EXPECT_EQ(Number(u"Years"), 0) << "not an item of the source";
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Number(u"Marks", i), int64_t(i)) << "5 elements into 3";
  Copy(nullptr, nullptr, kCopyAutoIds);
  EXPECT_EQ(Number(u"Code"), 77);
}

TEST_F(RecordCopy, ListsPairNamesInOrder) {
  // Pairing goes by position and not by name: Years takes the 40 held in Age, and Name takes Name.
  Copy(u"Years, Name", u"Age, Name", 0);
  EXPECT_EQ(Number(u"Years"), 40);
  EXPECT_EQ(Text(u"Name"), "Bart");
  const int32_t five = 5;
  // A value the source does not have, so that an untouched Years can be told from one that was
  // overwritten or cleared.
  Put(*to_, *archive_, u"Years", &five, 4);
  Copy(u"Years, Name", nullptr, 0);
  EXPECT_EQ(Number(u"Years"), 5) << "one list: only the names both have";
  // Years has no partner in People, yet it drops from 5 to 0: the reset reaches items that the
  // copy itself skips.
  Copy(u"*", nullptr, kCopyResetFirst);
  EXPECT_EQ(Number(u"Years"), 0) << "reset before the copy";
  EXPECT_EQ(Text(u"Name"), "Bart");
}

// A null crosses only when both files manage nulls; in the other two cases the destination item
// ends up with a value.
TEST(RecordCopyNulls, ANullItemStaysNullWhereBothFilesKeepNulls) {
  const struct {
    uint32_t sourceOptions, destinationOptions;
    bool null;
  } cases[] = {
      {kOptionNullsManaged, kOptionNullsManaged, true},
      {kOptionNullsManaged, 0, false},  // copied as its empty value
      {0, kOptionNullsManaged, false},  // a file without nulls has none to copy
  };
  for (const auto& c : cases) {
    CFileDescription* people = pDescription(u"People", {{u"Name", 2, 10, 1, 0}}, c.sourceOptions);
    CFileDescription* archive = pDescription(u"Archive", {{u"Name", 2, 4, 1, 0}}, c.destinationOptions);
    CRecordBuffer* from = CRecordBuffer::pCreate(*people);
    CRecordBuffer* to = CRecordBuffer::pCreate(*archive);
    CRecordView source, destination;
    source.Bind(*people, *from);
    destination.Bind(*archive, *to);
    const CItemDescription& name = *archive->pFindItem(u"Name");
    // The destination starts with a value, so a null found after the copy can only have come from
    // the copy.
    to->WriteRawValue(name, reinterpret_cast<const uint8_t*>("old"), 3, 0);
    from->SetItemNull(*people->pFindItem(u"Name"), false, -1);
    CopyRecordItems(destination, source, nullptr, nullptr, 0, u"Archive", u"People");
    EXPECT_EQ(!to->bHasValue(name), c.null) << c.sourceOptions << " " << c.destinationOptions;
    from->Release();
    to->Release();
    archive->Release();
    people->Release();
  }
}

// Each refused call must leave the destination as it was, which means the lists are checked in
// full before the first write.
TEST_F(RecordCopy, RefusedCopiesChangeNothing) {
  const int32_t five = 5;
  Put(*to_, *archive_, u"Years", &five, 4);
  const struct {
    const char16_t* to;
    const char16_t* from;
    uint32_t options;
    int32_t error;
    const char16_t* place;  // the copy's or the reader's place of the check
  } cases[] = {
      {u"Name, Years", u"Name", 0, kErrListLengths, u"142.4"},
      {u"Name", u"Name, Age", 0, kErrListLengths, u"142.4"},
      {u"Nom", nullptr, 0, kErrItemDisabled, u"142.1"},
      {u"Name", u"Nom", 0, kErrItemDisabled, u"142.1"},
      {u"Code", nullptr, 0, kErrAutoIdListed, u"142.2"},
      {u"Name", u"Key", 0, kErrCompositeWrite, u"142.3"},
      {u"Years", nullptr, kCopyResetFirst, kErrNoCommonItem, u"142.5"},
      {u"Na'me", nullptr, 0, kErrItemListSyntax, u"15.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.to, c.to + std::char_traits<char16_t>::length(c.to)));
    EXPECT_EQ(nRaised([&] { Copy(c.to, c.from, c.options); }), c.error);
    EXPECT_TRUE(bNamesPlace([&] { Copy(c.to, c.from, c.options); }, c.place));
    // This matters most for the row with kCopyResetFirst: the missing common item has to be
    // noticed before the reset, or Years would read 0 instead of 5.
    EXPECT_EQ(Number(u"Years"), 5);
    EXPECT_EQ(Text(u"Name"), "");
  }
  // The same item that was refused with 142.2 is accepted once kCopyAutoIds is given, and its
  // value arrives.
  EXPECT_EQ(nRaised([&] { Copy(u"Code", u"Code", kCopyAutoIds); }), 0) << "listed with 0x800";
  EXPECT_EQ(Number(u"Code"), 77);
}

}  // namespace
