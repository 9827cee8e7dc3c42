/*
 * Checks how list parameters and stack values reach the text functions. One test reads a native
 * list block back into text arguments, and the others lay out a call by hand: the result entry
 * lowest, the arguments above it, and the call set as the library's current one while the handler
 * runs. Blocks, items and stack slots hold references to the texts, so each test gives them back
 * before it ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/builtins/text/TextCallFixture.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/tables/BuiltinTables.h"
#include "vm/builtins/text/TextArguments.h"
#include "vm/builtins/text/TextEditFamily.h"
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
  // Positions count from 1: "ab" does not occur in "xxc", "c" stands at 3, and the number is
  // passed over.
  EXPECT_EQ(TextPositionAny(Call(), Wide(u"xxc"), {items.data(), 3}, 1, 0), 3) << "a non-text item matches nothing";
  EXPECT_EQ(items[0].text.nRefCount(), 3) << "the slot, the block and the item share the text";
  // The items, the block and the slots each hold their own reference, so each of the three is
  // released separately.
  items.clear();
  FreeNativeArguments(block);
  for (CStackEntry& slot : slots) slot.Clear(&h.context);

  ASSERT_TRUE(bReadTextList(nullptr, &items));
  EXPECT_TRUE(items.empty());
  // An entry of zero bytes marks the end of a list, so this block ends before its first item.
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
  // The call uses four entries from here: the result, the text, the number and the place of the
  // list. The top must move past them before the handler runs, and goes back to base afterwards.
  CStackEntry* base = h.context.m_pStackTop;
  base[0].SetEmpty();
  base[1].SetString(Wide(u"a;b,c").text, kTextWide);
  base[2].SetInt32(3);
  base[3].SetEmpty();
  h.context.m_pStackTop = base + 4;
  // An argument is passed as the address of its value, so the list goes in as the address of the
  // block pointer, not as the block itself.
  void* arguments[8] = {base[1].pValue(), base[2].pValue(), &block};
  SBuiltinCall record{&h.context, 0, 28, 3, 3, 0, 0};
  // The previous call is kept and put back after the handler, so the library does not go on
  // pointing to a record that is local to this test.
  void* previous = elements.library->pSetContext(&record);
  TextField(&record, elements.library, arguments);
  elements.library->pSetContext(previous);
  // Either separator ends a field: "a;b,c" gives a, b and c, and field 3 is c.
  EXPECT_EQ(Read(base[0]), WideResult(u"c"));
  for (CStackEntry* slot = base; slot < base + 4; ++slot)
    if (slot->m_nOwns) slot->Clear(&h.context);
  h.context.m_pStackTop = base;
  FreeNativeArguments(block);
  for (CStackEntry& item : items) item.Clear(&h.context);
}

// A one-argument handler of the editing family given a buffer on the stack.
TEST_F(TextArgumentsTest, OneArgumentHandlersGivenABuffer) {
  struct SCase {
    uint16_t element;
    SResult expected;
  };
  // Complementing flips every bit of a byte: F0 becomes 0F and FE becomes 01. The type stays a
  // buffer, whereas reversing answers with a 16-bit text.
  const SCase cases[] = {
      {281, WideResult(u"")},                     // reversing: no text, the empty 16-bit text
      {31, AnsiResult("\x0F\x01", kTextBuffer)},  // complementing keeps the buffer
  };
  for (const SCase& c : cases) {
    BuiltinHandlerFn handler = nullptr;
    // Takes the handler of the element's first syntax row; later rows of the same element are
    // ignored once one is found.
    for (const SBuiltinSyntaxRow& row : TextEditFamily().syntaxes)
      if (row.element == c.element && !handler) handler = row.handler;
    ASSERT_NE(handler, nullptr) << c.element;
    CStackEntry* base = h.context.m_pStackTop;
    base[0].SetEmpty();
    base[1].SetString(Buffer("\xF0\xFE").text, kTextBuffer);
    h.context.m_pStackTop = base + 2;
    void* arguments[8] = {base[1].pValue()};
    SBuiltinCall record{&h.context, 0, c.element, 0, 1, 0, 0};
    void* previous = elements.library->pSetContext(&record);
    handler(&record, elements.library, arguments);
    elements.library->pSetContext(previous);
    EXPECT_EQ(Read(base[0]), c.expected) << c.element;
    for (CStackEntry* slot = base; slot < base + 2; ++slot)
      if (slot->m_nOwns) slot->Clear(&h.context);
    h.context.m_pStackTop = base;
  }
}

}  // namespace
