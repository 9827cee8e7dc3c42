// The value lists a field's data binding keeps: read once from the data
// file "Note" through the application's database context, shared by equal
// requests, and searched entry by entry.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/component/ValueOperationBinding.h"
#include "common/errors/CXError.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/lookup/ValueListCache.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/binding/FieldBinding.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/lists/ApplicationDataFile.h"

namespace {

using namespace testkinds;

// Gives every test the same four records, 5/b, 3/a, 5/a and 8/c, and one binding whose cache is
// under test. Sorted by Size and then Title they stand as 3/a, 5/a, 5/b, 8/c, the order the
// expected lists follow.
class ValueListCacheTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    data_.Start(0);
    CContextListSource* source = CContextListSource::pNew(file_.context);
    ASSERT_NE(source, nullptr);
    const struct {
      int32_t size;
      const char16_t* title;
    } rows[] = {{5, u"b"}, {3, u"a"}, {5, u"a"}, {8, u"c"}};
    for (const auto& row : rows) {
      CTypedValue size, title;
      size.SetInt32(row.size);
      title.SetString(row.title);
      ASSERT_TRUE(source->bResetRecord(u"Note"));
      ASSERT_TRUE(source->bWriteItem(u"Note", u"Size", size));
      ASSERT_TRUE(source->bWriteItem(u"Note", u"Title", title));
      ASSERT_TRUE(source->bAddRecord(u"Note"));
    }
    source->Release();
  }
  void TearDown() override {
    binding_ = CFieldBinding{};  // its lists hold the context's sources
    data_.Stop();
    KindsTest::TearDown();
  }
  // The displayed values the open list gives, in turn.
  static std::vector<std::u16string> Titles(CValueListCache* cache) {
    // Uses the open list up: it calls pNext until null, so each further reading in the tests
    // starts with a new bOpen.
    std::vector<std::u16string> titles;
    while (const CSortedLookup::Entry* entry = cache->pNext()) titles.push_back(enginefile::TextOf(entry->Second));
    return titles;
  }

  enginefile::ApplicationDataFile data_;
  enginefile::EngineDataFile& file_ = data_.file;
  CFieldBinding binding_;
};

TEST_F(ValueListCacheTest, EqualRequestsShareOneListAndEachSearchGivesItsMatchesInTurn) {
  CValueListCache* cache = binding_.pValueLists(nullptr);
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(binding_.pValueLists(nullptr), cache) << "one cache per binding";
  CXError error;
  CTypedValue five;
  five.SetInt32(5);
  // The search for 5 starts at 5/a, goes on to 5/b and ends before 8/c, which gives "a" and then
  // "b" although "b" was stored first.
  ASSERT_TRUE(cache->bOpen(u"Note", u"Size", five, u"Title", &error));
  EXPECT_EQ(Titles(cache), (std::vector<std::u16string>{u"a", u"b"})) << "the matches, then null";

  CTypedValue three;
  // The value is a text while Size holds numbers, and it still finds the entry 3/a.
  three.SetString(u"3");
  ASSERT_TRUE(cache->bOpen(u"NOTE", u"size", three, u"Title", &error));
  EXPECT_EQ(cache->nListCount(), 1u) << "the same texts, case aside, share the list";
  EXPECT_EQ(Titles(cache), (std::vector<std::u16string>{u"a"})) << "the value of this opening is searched";

  CTypedValue missing;
  missing.SetInt32(4);
  // Opening succeeds although no record has the size 4. A value without matches shows only in the
  // first pNext, which gives null.
  ASSERT_TRUE(cache->bOpen(u"Note", u"Size", missing, u"Title", &error));
  EXPECT_EQ(cache->pNext(), nullptr);

  // Size is both the searched and the displayed item here, so the titles read back are the sizes
  // themselves, in sorted order and with the double 5 kept.
  ASSERT_TRUE(cache->bOpen(u"Note", u"Size", CTypedValue(), u"Size", &error));
  EXPECT_EQ(cache->nListCount(), 2u) << "another displayed item loads a second list";
  EXPECT_EQ(Titles(cache), (std::vector<std::u16string>{u"3", u"5", u"5", u"8"}))
      << "an empty value gives every entry from the first";
}

TEST_F(ValueListCacheTest, AListThatCannotBeReadIsNotKept) {
  CValueListCache* cache = binding_.pValueLists(nullptr);
  CXError error;
  // The failed opening must leave no trace: no list is counted, and pNext gives null instead of
  // entries.
  EXPECT_FALSE(cache->bOpen(u"Absent", u"Size", CTypedValue(), u"Title", &error));
  EXPECT_EQ(cache->nListCount(), 0u);
  EXPECT_EQ(cache->pNext(), nullptr) << "nothing is open";
}

}  // namespace
