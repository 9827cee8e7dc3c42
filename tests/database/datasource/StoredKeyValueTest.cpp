// Search values in an item's stored form: the one-character texts and
// byte strings that stand for the smallest and largest values of a scalar
// item, and the values that are converted as they stand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "common/datetime/DateTime.h"
#include "common/values/CTypedValue.h"
#include "database/datasource/StoredKeyValue.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"

namespace {

class StoredKeyValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    description_ = new CFileDescription();
    description_->SetName(u"Orders");
    for (auto [name, type, size] :
         {std::tuple{u"Code", 5, 4}, std::tuple{u"Name", 2, 10}, std::tuple{u"At", 34, 8}}) {
      auto* item = new CItemDescription(name, type, size, 1, kKeyWithDuplicates);
      description_->AddItem(item);
      // The description holds its own reference once the item is added, so the one from new is
      // given up here.
      item->Release();
    }
    // Comes after the last AddItem, since the layout is worked out over all the items.
    description_->FinishLayout();
  }
  void TearDown() override { description_->Release(); }
  std::vector<uint8_t> Stored(uint32_t item, const CTypedValue& value) {
    return StoredValue(*description_, *description_->pGetItem(item), value);
  }
  static CTypedValue Text(const char16_t* text, uint32_t characters) {
    CTypedValue value;
    value.SetString(u"");
    // The length is given in bytes and not found by a terminator. Only so can u"\0" be a text of
    // one character, which is the marker for the smallest value.
    value.nSetTextW(text, characters * 2);
    return value;
  }
  static CTypedValue Number(int32_t n) {
    CTypedValue value;
    value.SetInt32(n);
    return value;
  }
  CFileDescription* description_ = nullptr;
};

TEST_F(StoredKeyValueTest, OneCharacterBoundsGiveTheExtremesOfANumericItem) {
  const int32_t highest = std::numeric_limits<int32_t>::max(), lowest = std::numeric_limits<int32_t>::min();
  // Both sides go through the same conversion, so the test compares stored bytes without fixing
  // their layout. The single byte FF works like the character FFFF. Two such characters are an
  // ordinary text, which doesn't convert to a number and raises.
  EXPECT_EQ(Stored(0, Text(u"\uFFFF", 1)), Stored(0, Number(highest)));
  EXPECT_EQ(Stored(0, Text(u"\0", 1)), Stored(0, Number(lowest)));
  CTypedValue byte;
  byte.SetAnsiText("\xFF");
  EXPECT_EQ(Stored(0, byte), Stored(0, Number(highest)));
  EXPECT_ANY_THROW(Stored(0, Text(u"\uFFFF\uFFFF", 2))) << "two characters are no bound";
}

TEST_F(StoredKeyValueTest, TextItemsAndOpenBoundsTakeTheValueAsItStands) {
  const CTypedValue high = Text(u"\uFFFF", 1);
  const CTypedValue searched = ConvertSearchValue(*description_->pGetItem(1), high, false);
  EXPECT_EQ(searched.nLowType(), kTypeString);
  // The last argument marks an open bound. With it the marker stays a text even for the integer
  // item; without it the same marker becomes the largest integer.
  const CTypedValue open = ConvertSearchValue(*description_->pGetItem(0), high, true);
  EXPECT_EQ(open.nLowType(), kTypeString);
  const CTypedValue bound = ConvertSearchValue(*description_->pGetItem(0), high, false);
  int32_t n = 0;
  ASSERT_FALSE(IsFailure(bound.nGetInt32(&n)));
  EXPECT_EQ(n, std::numeric_limits<int32_t>::max());
}

// The largest text marker stands for the last moment a date and time
// item can hold; the other texts are converted as they stand.
TEST_F(StoredKeyValueTest, TheLargestMarkerOfADateAndTimeItemIsItsLastMoment) {
  CTypedValue last;
  last.SetType(kTypeDateTime);
  // 86399999 is the last millisecond of a day: 24 x 3600 x 1000 = 86400000, less one.
  const SDateTime moment{{31, 12, 9999}, 86399999};
  // The type is set first, so the value already has the room for a date and time that the copy
  // fills.
  std::memcpy(last.pData(), &moment, sizeof(moment));
  EXPECT_EQ(Stored(2, Text(u"\uFFFF", 1)), Stored(2, last));
  CTypedValue byte;
  byte.SetAnsiText("\xFF");
  EXPECT_EQ(Stored(2, byte), Stored(2, last));
  const CTypedValue open = ConvertSearchValue(*description_->pGetItem(2), Text(u"\uFFFF", 1), true);
  EXPECT_EQ(open.nLowType(), kTypeString) << "an open bound is taken as it stands";
}

}  // namespace
