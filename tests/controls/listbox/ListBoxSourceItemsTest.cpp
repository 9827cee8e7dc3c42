// The items a fill from a file takes: the file's first item when the list
// names no displayed item, and no browse item for a file whose kind has
// no key order.
#include "tests/controls/listbox/ListBoxFixture.h"
#include "tests/controls/listcontent/TestListSource.h"

namespace {

class ListBoxSourceItems : public listboxtest::ListBoxTest {
 protected:
  listtest::CTestListSource source_{5};
};

TEST_F(ListBoxSourceItems, AFillTakesTheFirstItemAndDropsTheKeyOfAFileWithoutKeyOrder) {
  const struct {
    int32_t kind;
    const char16_t* browseAfter;
  } kinds[] = {{u'7', u""}, {u';', u""}, {u'8', u"Name"}, {0, u"Name"}};
  for (const auto& c : kinds) {
    list_->displayedItem.clear();
    list_->browseItem = u"Name";
    source_.properties.clear();
    if (c.kind) source_.properties[12].SetInt32(c.kind);
    ASSERT_TRUE(list_->FillFromSource(u"CLIENT", 3, 0, &source_)) << c.kind;
    EXPECT_EQ(list_->displayedItem, u"Name") << c.kind;
    EXPECT_EQ(list_->browseItem, c.browseAfter) << c.kind;
    EXPECT_EQ(list_->nGetRowCount(), 3) << c.kind;
  }
  list_->displayedItem = u"Code";
  source_.firstItem.clear();
  ASSERT_TRUE(list_->FillFromSource(u"CLIENT", 1, 0, &source_));
  EXPECT_EQ(list_->displayedItem, u"Code") << "a displayed item named stays";
  list_->Content().EndBrowse();
  EXPECT_TRUE(source_.positions.empty());
}

}  // namespace
