#include "compiler/codegen/TextOperands.h"

#include <string>

#include "compiler/codegen/LiteralPool.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "tests/compiler/codegen/GeneratorFixture.h"

namespace {

using TextOperandsTest = GeneratorFixture;

// A null text, and an empty one read as null, give two zero words and
// store nothing; an empty text otherwise is stored as its terminator.
TEST_F(TextOperandsTest, NullAndEmptyTexts) {
  struct Row {
    const char16_t* text;
    bool emptyAsNull;
    uint32_t poolBytes;
  };
  for (Row row : {Row{nullptr, false, 0}, Row{nullptr, true, 0}, Row{u"", true, 0}, Row{u"", false, 12}}) {
    buffers.code.Clear();
    buffers.literals.Clear();
    EmitStringOperand(generator, row.text, row.emptyAsNull);
    ASSERT_EQ(CodeLength(), 8u);
    EXPECT_EQ(CodeWord(0), 0u);
    EXPECT_EQ(CodeWord(4), 0u);
    EXPECT_EQ(buffers.literals.nLength(), row.poolBytes);
    if (row.poolBytes) {
      EXPECT_EQ(PoolWord(0), 2u | kLiteralWideText);
    }
  }
  EXPECT_FALSE(messages.HasError());
}

// Two operands of one text: the first links to nothing, the second to the
// first's code offset, and the pool entry to the second's.
TEST_F(TextOperandsTest, OperandsOfOneTextAreChained) {
  buffers.code.AppendByte(9);
  EmitStringOperand(generator, u"abc", false);
  buffers.code.AppendByte(9);
  EmitStringOperand(generator, u"abc", false);
  ASSERT_EQ(CodeLength(), 18u);
  EXPECT_EQ(CodeWord(1), 0u);
  EXPECT_EQ(CodeWord(10), 1u);
  EXPECT_EQ(PoolWord(0), 8u | kLiteralWideText);
  EXPECT_EQ(PoolWord(4), 10u);
  EXPECT_EQ(PoolText(0), u"abc");
}

// The longest text a literal holds is 32 766 code units (65 534 bytes with
// its terminator); one more is refused with message 81, at no position,
// and no operand is written (the message's own raise is).
TEST_F(TextOperandsTest, TheLiteralSizeLimit) {
  const std::u16string longest(32766, u'x');
  EmitStringOperand(generator, longest.c_str(), false);
  ASSERT_EQ(CodeLength(), 8u);
  EXPECT_EQ(PoolWord(0), 65534u | kLiteralWideText);
  EXPECT_FALSE(messages.HasError());

  buffers.code.Clear();
  buffers.literals.Clear();
  const std::u16string tooLong(32767, u'x');
  EmitStringOperand(generator, tooLong.c_str(), false);
  ASSERT_EQ(messages.nHeldCount(), 1u);
  ICompileMessage* message = messages.pHeld(0);
  EXPECT_EQ(message->nNumber(), kErrTextTooLongForLiteral);
  EXPECT_EQ(message->nPositionKind(), 0);
  ASSERT_EQ(CodeLength(), 10u);  // 7, 34 and the message text's operand
  EXPECT_EQ(Code()[0], kOpDeferredRaise);
  EXPECT_EQ(PoolText(0), message->pszText());
  EXPECT_EQ(std::u16string(messages.FirstErrorText()), message->pszText());  // no position appended
}

}  // namespace
