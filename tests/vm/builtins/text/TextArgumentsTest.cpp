#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/builtins/text/TextCallFixture.h"
#include "vm/Source/StackEntry.h"
#include "vm/builtins/text/TextArguments.h"
#include "vm/builtins/text/TextSearch.h"
#include "vm/builtins/text/TextSearchFamily.h"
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

// The field handler given a list of separators, as the interpreter hands
// it over: the text slot, the number and the list block on the stack.
TEST_F(TextArgumentsTest, TheFieldHandlerCutsByAListBlock) {
  CStackEntry items[2] = {};
  items[0].SetString(Wide(u";").text, kTextWide);
  items[1].SetString(Wide(u",").text, kTextWide);
  CXError error;
  uint8_t* block = pBuildNativeArguments(&h.context, items, 2, 8, &error);
  ASSERT_NE(block, nullptr);
  CStackEntry* base = h.context.m_pStackTop;
  base[0].SetEmpty();
  base[1].SetString(Wide(u"a;b,c").text, kTextWide);
  base[2].SetInt32(3);
  base[3].SetEmpty();
  h.context.m_pStackTop = base + 4;
  void* arguments[8] = {base[1].pValue(), base[2].pValue(), &block};
  SBuiltinCall record{&h.context, 0, 28, 3, 3, 0, 0};
  void* previous = elements.library->pSetContext(&record);
  TextField(&record, elements.library, arguments);
  elements.library->pSetContext(previous);
  EXPECT_EQ(Read(base[0]), WideResult(u"c"));
  for (CStackEntry* slot = base; slot < base + 4; ++slot)
    if (slot->m_nOwns) slot->Clear(&h.context);
  h.context.m_pStackTop = base;
  FreeNativeArguments(block);
  for (CStackEntry& item : items) item.Clear(&h.context);
}

}  // namespace
