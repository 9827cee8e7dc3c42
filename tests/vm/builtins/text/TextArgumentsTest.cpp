#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/builtins/text/TextCallFixture.h"
#include "vm/Source/StackEntry.h"
#include "vm/builtins/text/TextArguments.h"
#include "vm/builtins/text/TextSearch.h"
#include "vm/code/conversions/ParameterConversions.h"

namespace {

using namespace textcalls;

class TextArgumentsTest : public CTextCallTest {};

// A list block as the interpreter builds it for a list parameter.
TEST_F(TextArgumentsTest, AListBlockGivesItsTextsWithTheirTypes) {
  CStackEntry slots[3] = {};
  slots[0].SetString(Wide(u"ab").text, kTextWide);
  slots[1].SetString(Ansi("c").text, kTextAnsi);
  slots[2].SetInt32(7);
  CXError error;
  uint8_t* block = pBuildNativeArguments(&h.context, slots, 3, 8, &error);
  ASSERT_NE(block, nullptr);
  std::vector<STextArg> items;
  ASSERT_TRUE(bReadTextList(block, &items));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].nType, kTextWide);
  EXPECT_EQ(std::u16string(items[0].text.pszGet()), u"ab");
  EXPECT_EQ(items[1].nType, kTextAnsi);
  EXPECT_EQ(std::string(items[1].text.pszGetA()), "c");
  EXPECT_FALSE(items[2].bIsString());
  EXPECT_EQ(TextPositionAny(Call(), Wide(u"xxc"), {items.data(), 3}, 1, 0), 3) << "a non-text item matches nothing";
  EXPECT_EQ(items[0].text.nRefCount(), 3) << "the slot, the block and the item share the text";
  items.clear();
  FreeNativeArguments(block);
  for (CStackEntry& slot : slots) slot.Clear(&h.context);

  ASSERT_TRUE(bReadTextList(nullptr, &items));
  EXPECT_TRUE(items.empty());
  const uint8_t ended[kListEntrySize] = {};
  ASSERT_TRUE(bReadTextList(ended, &items));
  EXPECT_TRUE(items.empty()) << "a list with no entry before its end is empty";
}

}  // namespace
