// The sorted lookup over a data file of the database engine: the records
// of the file "Note" (items "Size" and "Title") read once through the
// application's database context, sorted, searched and read back.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/component/ValueOperationBinding.h"
#include "common/errors/CXError.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/lookup/SortedLookup.h"
#include "controls/objectmodel/application/Application.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/lists/ApplicationDataFile.h"

namespace {

using namespace testkinds;

// One record to store. Its index in the list given to Add is the reading number the tests expect
// after the "#".
struct Row {
  int32_t size;
  const char16_t* title;
};

// Runs each test against a freshly started data file. A test adds its rows first and builds the
// lookup afterwards, because the build is what reads the records.
class SortedLookupTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    data_.Start(0);
  }
  void TearDown() override {
    // The reverse of SetUp: the data file stops while the base fixture it was started on is still
    // up.
    data_.Stop();
    KindsTest::TearDown();
  }
  // Returns void because the ASSERT macros leave the function with a plain return.
  void Add(const std::vector<Row>& rows) {
    CContextListSource* source = CContextListSource::pNew(file_.context);
    ASSERT_NE(source, nullptr);
    for (const Row& row : rows) {
      CTypedValue size, title;
      size.SetInt32(row.size);
      title.SetString(row.title);
      // Each row keeps the same order: the record is reset, both items are written into it, and
      // only then is it added.
      ASSERT_TRUE(source->bResetRecord(u"Note"));
      ASSERT_TRUE(source->bWriteItem(u"Note", u"Size", size));
      ASSERT_TRUE(source->bWriteItem(u"Note", u"Title", title));
      ASSERT_TRUE(source->bAddRecord(u"Note"));
    }
    source->Release();
  }
  // The entries as "size/title#reading".
  static std::vector<std::u16string> Order(const CSortedLookup& lookup) {
    // A lookup built without a second item leaves nothing between the slash and the "#", as in
    // "10/#1".
    std::vector<std::u16string> order;
    for (const auto& entry : lookup.Entries())
      order.push_back(enginefile::TextOf(entry->First) + u"/" + enginefile::TextOf(entry->Second) + u"#" +
                      enginefile::Number(entry->nReading));
    return order;
  }
  std::u16string FoundTitle(CSortedLookup& lookup) {
    CTypedValue title;
    CXError error;
    // Needs a successful bFind before it, since the entry read is the one found last. The title
    // comes from the record, so it can be read even when Title was no part of the build.
    EXPECT_TRUE(lookup.bReadFound(&title, u"Title", &error));
    return enginefile::TextOf(title);
  }

  enginefile::ApplicationDataFile data_;
  // Refers into data_, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  enginefile::EngineDataFile& file_ = data_.file;
};

TEST_F(SortedLookupTest, EntriesAreOrderedByBothItemsThenByReadingOrder) {
  // The readings 0 to 3 are 5/b, 3/a, 5/a and 5/a. Size puts reading 1 first, Title puts both 5/a
  // before 5/b, and the tie between readings 2 and 3 is settled by the lower number.
  Add({{5, u"b"}, {3, u"a"}, {5, u"a"}, {5, u"a"}});
  CSortedLookup lookup(nullptr);
  CXError error;
  ASSERT_TRUE(lookup.bBuild(u"Note", u"Size", u"Title", &error));
  EXPECT_EQ(Order(lookup), (std::vector<std::u16string>{u"3/a#1", u"5/a#2", u"5/a#3", u"5/b#0"}))
      << "identical entries keep their reading order";
  struct Search {
    int32_t size;
    bool found;
    int32_t index;
  } const searches[] = {{5, true, 1}, {3, true, 0}, {4, false, -1}, {7, false, -1}, {2, false, -1}};
  // The three 5s stand at 1, 2 and 3, and the search must give the first of them. A miss gives -1
  // whether the value lies between the entries (4), above them (7) or below them (2).
  for (const Search& search : searches) {
    lookup.SearchValue.SetInt32(search.size);
    EXPECT_EQ(lookup.bFind(), search.found) << search.size;
    EXPECT_EQ(lookup.nFoundIndex, search.index) << search.size;
  }
  lookup.SearchValue.SetInt32(5);
  ASSERT_TRUE(lookup.bFind());
  EXPECT_EQ(FoundTitle(lookup), u"a") << "5/a, the first of the three 5s";
  lookup.SearchValue.SetString(u"5");
  ASSERT_TRUE(lookup.bFind()) << "a text search value is converted to the item's type";
  EXPECT_EQ(lookup.nFoundIndex, 1);
  lookup.SearchValue = CTypedValue();
  EXPECT_TRUE(lookup.bFind()) << "an empty search value finds the first entry";
  EXPECT_EQ(lookup.nFoundIndex, 0);
  // With the empty search value still set, the last of the four entries matches. The indexes on
  // either side of the range, -1 and 4, are answered with false.
  EXPECT_TRUE(lookup.bEntryMatches(3));
  EXPECT_FALSE(lookup.bEntryMatches(-1));
  EXPECT_FALSE(lookup.bEntryMatches(4));
}

TEST_F(SortedLookupTest, WithoutASecondItemEqualFirstValuesKeepTheirReadingOrder) {
  Add({{20, u"x"}, {10, u"y"}, {20, u"z"}});
  CSortedLookup lookup(nullptr);
  CXError error;
  ASSERT_TRUE(lookup.bBuild(u"Note", u"Size", u"", &error));
  // Both 20s tie on the only sorted item, so reading 0 stays ahead of reading 2 and the search
  // below finds the record titled "x".
  EXPECT_EQ(Order(lookup), (std::vector<std::u16string>{u"10/#1", u"20/#0", u"20/#2"}));
  lookup.SearchValue.SetInt32(20);
  ASSERT_TRUE(lookup.bFind());
  EXPECT_EQ(FoundTitle(lookup), u"x");
}

TEST_F(SortedLookupTest, ComparisonsTheMachineCannotMakeNeverCountAsEqual) {
  Add({{5, u"b"}, {3, u"a"}, {5, u"a"}});
  // Done before the build, so that sorting, searching and matching all run without the machine's
  // comparisons.
  BindCalcFromVm(nullptr, 2, 1);
  CSortedLookup lookup(nullptr);
  CXError error;
  ASSERT_TRUE(lookup.bBuild(u"Note", u"Size", u"Title", &error));
  EXPECT_EQ(Order(lookup), (std::vector<std::u16string>{u"3/a#1", u"5/a#2", u"5/b#0"}))
      << "ordered by their texts, each entry in one place";
  lookup.SearchValue.SetInt32(5);
  EXPECT_TRUE(lookup.bFind());
  // The search still lands on the first 5, at index 1, although bEntryMatches then denies that
  // this same entry is equal.
  EXPECT_EQ(lookup.nFoundIndex, 1);
  EXPECT_FALSE(lookup.bEntryMatches(1)) << "no equality without the machine";
}

TEST_F(SortedLookupTest, AnEmptyFileFindsNothingAndAMissingFileOrItemIsRefused) {
  CSortedLookup lookup(nullptr);
  CXError error;
  // A file without records is no error: the build succeeds with no entries, and only the search
  // and the read after it fail.
  ASSERT_TRUE(lookup.bBuild(u"Note", u"Size", u"Title", &error));
  EXPECT_TRUE(lookup.Entries().empty());
  EXPECT_FALSE(lookup.bFind());
  EXPECT_EQ(lookup.nFoundIndex, -1);
  CTypedValue out;
  EXPECT_FALSE(lookup.bReadFound(&out, u"Title", &error));
  CXError missing;
  EXPECT_FALSE(lookup.bBuild(u"Missing", u"Size", u"", &missing));
  EXPECT_EQ(missing.nCode, 5842);
  EXPECT_TRUE(missing.bIsError());
  ASSERT_NE(missing.pszMessage, nullptr);
  const std::u16string message = missing.pszMessage;
  // Searching backwards from position 0 can match only at the start, which makes this a test of
  // the message's beginning.
  EXPECT_EQ(message.rfind(u"\"Missing\" cannot be found.", 0), 0u) << "the name leads the message";
  EXPECT_GT(message.size(), std::u16string(u"\"Missing\" cannot be found.").size()) << "the context's error follows";
  for (const char16_t* second : {u"", u"Weight"}) {
    CXError emptyItem;
    // The absent item takes each place in turn: with an empty second item "Weight" is the first,
    // and with "Weight" as the second the first is the valid "Size".
    const char16_t* first = *second ? u"Size" : u"Weight";
    EXPECT_FALSE(lookup.bBuild(u"Note", first, second, &emptyItem)) << "refused before any record is read";
    EXPECT_EQ(emptyItem.nCode, 5842);
    ASSERT_NE(emptyItem.pszMessage, nullptr);
    EXPECT_EQ(std::u16string(emptyItem.pszMessage).rfind(u"\"Weight\" cannot be found.", 0), 0u);
  }
  // From here the file holds a record, so the absent item is met with something to read. Only the
  // error state is checked this time, not the code.
  Add({{1, u"a"}});
  CXError itemError;
  EXPECT_FALSE(lookup.bBuild(u"Note", u"Weight", u"", &itemError));
  EXPECT_TRUE(itemError.bIsError()) << "the context's error is copied";
}

}  // namespace
