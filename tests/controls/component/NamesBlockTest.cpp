// The sealed names block opened the way the machine opens it: framing
// markers and length, the deciphered element count, and a property's names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/component/NamesBlock.h"
#include "controls/objectmodel/properties/PropertyTable.h"

namespace {

uint32_t LoadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

TEST(NamesBlock, OpensToEveryElementWithThePropertyNames) {
  std::span<const uint8_t> sealed = ControlsNamesBlock();
  ASSERT_GT(sealed.size(), 20u);
  EXPECT_EQ(std::memcmp(sealed.data(), "KPNAMES\x01", 8), 0);
  EXPECT_EQ(std::memcmp(sealed.data() + sealed.size() - 8, "KPNAMEND", 8), 0);
  uint32_t length = LoadU32(sealed.data() + 8);
  ASSERT_EQ(length, sealed.size() - 20);
  CBinaryStream opened;
  ASSERT_TRUE(opened.Init(0, 0, 0, 0, nullptr));
  ASSERT_TRUE(opened.WriteBytes(sealed.data() + 12, length));
  opened.MarkEnciphered();
  uint32_t size = opened.nRewind();
  ASSERT_GT(size, 4u);
  const uint8_t* block = opened.pData();
  ASSERT_EQ(LoadU32(block), kNamedElementCount);
  // Element 1495 is property 0: its first item is column 0 ("Nom").
  uint32_t data = 4 + 4 * kNamedElementCount;
  const uint8_t* item = block + data + LoadU32(block + 4 * kFirstPropertyNameNumber);
  EXPECT_EQ(item[0], 1);  // column + 1
  std::u16string name;
  for (const uint8_t* p = item + 4; p[0] | p[1]; p += 2) name.push_back(char16_t(p[0] | p[1] << 8));
  EXPECT_EQ(name, u"Nom");
  // A function element without a name (element 14: function 13) has an
  // empty list.
  EXPECT_EQ(block[data + LoadU32(block + 4 * 14)], 0);
}

}  // namespace
