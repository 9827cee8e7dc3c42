// LIST[n]: the language object of one row of a list box, read and written
// through the machine's property access.
#include <gtest/gtest.h>

#include <memory>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/listbox/ListRowObject.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace {

using ListRowObjects = listboxtest::ListBoxTest;

struct Released {
  void operator()(ILanguageObject* object) const { object->nReleaseReference(); }
};
using RowPointer = std::unique_ptr<ILanguageObject, Released>;

int32_t Read(ILanguageObject* row, uint32_t id) {
  CTypedValue out;
  EXPECT_TRUE(bGetProperty(row, id, &out, nullptr)) << id;
  int32_t n = 0;
  EXPECT_EQ(out.nGetInt32(&n), 0) << id;
  return n;
}

void Write(ILanguageObject* row, uint32_t id, int32_t v) {
  CTypedValue value;
  value.SetInt32(v);
  EXPECT_TRUE(bSetProperty(row, id, &value, nullptr)) << id;
}

TEST_F(ListRowObjects, NumbersFromOneToTheRowCountGiveRowsAndTheOthersTheListsError) {
  CXError empty;
  EXPECT_EQ(list_->pGetElement(1, &empty), nullptr);
  EXPECT_EQ(empty.nCode, int32_t(kErrEmptyList)) << "an empty list";
  Rows({u"pear", u"apple", u"plum"});
  for (const int32_t number : {0, 1, 3, 4, -1, INT32_MAX, INT32_MIN}) {
    const bool inside = number >= 1 && number <= 3;
    CXError error;
    RowPointer row(list_->pGetElement(number, &error));
    EXPECT_EQ(row != nullptr, inside) << number;
    EXPECT_EQ(error.nCode, inside ? 0 : int32_t(kErrNoSuchElement)) << number;
  }
  RowPointer row(list_->pGetElement(3, nullptr));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->nGetControlType(), CListRowObject::kControlType);
  EXPECT_EQ(std::u16string(row->pszGetName()), std::u16string(list_->pszGetName()) + u"[3]");
  CTypedValue value;
  ASSERT_TRUE(bGetProperty(row.get(), 1, &value, nullptr));
  EXPECT_EQ(listboxtest::Text(value), u"plum");
}

// States 4 and 5 set the row's flags (4 also locks it against selection);
// any other state clears both and keeps the row's selection.
TEST_F(ListRowObjects, TheStateSetsTheRowsFlagsAndKeepsItsSelection) {
  Rows({u"pear", u"apple"});
  Open();
  RowPointer row(list_->pGetElement(1, nullptr));
  ASSERT_NE(row, nullptr);
  Write(row.get(), 122, 1);
  ASSERT_TRUE(list_->bIsRowSelected(0));
  struct Case {
    int32_t written, read;
    bool greyed;
  } cases[] = {{4, 4, true}, {5, 5, false}, {1, 0, false}, {0, 0, false}};
  for (const Case& c : cases) {
    Write(row.get(), 22, c.written);
    EXPECT_EQ(Read(row.get(), 22), c.read) << c.written;
    EXPECT_EQ(Read(row.get(), 211) != 0, c.greyed) << c.written;
    EXPECT_TRUE(list_->bIsRowSelected(0)) << c.written;
  }
  Write(row.get(), 211, 1);
  EXPECT_EQ(Read(row.get(), 22), CListBox::kGreyedRowState);
  Write(row.get(), 122, 0);
  Write(row.get(), 122, 1);
  EXPECT_FALSE(list_->bIsRowSelected(0)) << "a greyed row cannot be selected";
}

TEST_F(ListRowObjects, SelectionFollowsTheListsMode) {
  Rows({u"pear", u"apple", u"plum"});
  Open();
  RowPointer first(list_->pGetElement(1, nullptr)), third(list_->pGetElement(3, nullptr));
  Write(first.get(), 122, 1);
  Write(third.get(), 122, 1);
  EXPECT_EQ(Read(first.get(), 122), 0) << "a single selection moves";
  EXPECT_EQ(Read(third.get(), 122), 1);
  list_->multipleSelection = 1;
  Write(first.get(), 122, 1);
  EXPECT_EQ(list_->SelectedRows(), (std::vector<int32_t>{2, 0}));
  Write(third.get(), 122, 0);
  EXPECT_EQ(list_->SelectedRows(), std::vector<int32_t>{0});
}

}  // namespace
