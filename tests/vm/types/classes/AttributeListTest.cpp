#include "vm/types/classes/AttributeList.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/types/instances/AttributeFixtures.h"

namespace {

TEST(AttributeList, FindsAttributesByKindAndTheirTexts) {
  std::unique_ptr<CAttributeList> list(
      testattributes::MakeList({{kAttrComposition, u""}, {kAttrMappedName, u"Nom"}, {kAttrMappedName, u"Later"}}));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->bHas(kAttrComposition));
  EXPECT_FALSE(list->bHas(kAttrAssociation));
  std::u16string text;
  ASSERT_TRUE(list->bText(kAttrMappedName, &text));
  EXPECT_EQ(text, u"Nom");  // the first of the kind
  ASSERT_TRUE(list->bText(kAttrComposition, &text));
  EXPECT_EQ(text, u"");
  EXPECT_FALSE(list->bText(kAttrFixed, &text));
  EXPECT_FALSE(bHasAttribute(nullptr, kAttrFixed));
}

// A record that announces more bytes than the list holds ends the walk
// instead of reading past the list.
TEST(AttributeList, RecordLongerThanTheListIsNotRead) {
  const uint8_t chunk[] = {14, 0, 0, 0, 1, 0, 0, 0, 14, 0, 0, 0, 0xFF, 0xFF, 0, 0, 'A', 0};
  CBinaryStream stream;
  stream.WriteBytes(chunk, sizeof chunk);
  stream.bSetPosition(0);
  CAttributeList* raw = nullptr;
  ASSERT_TRUE(CAttributeList::bRead(&raw, stream));
  std::unique_ptr<CAttributeList> list(raw);
  EXPECT_FALSE(list->bHas(kAttrMappedName));
}

}  // namespace
