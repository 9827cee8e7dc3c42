// The forms of constants by type code, against byte vectors written from
// the documented layouts.
#include <vector>

#include "common/values/CTypedValue.h"
#include "compiler/codegen/Constants.h"
#include "tests/compiler/codegen/GeneratorFixture.h"

namespace {

class ConstantsTest : public GeneratorFixture {
 protected:
  // Copies the code buffer out whole, so an expected vector is compared with all bytes emitted
  // since the buffer was last emptied.
  std::vector<uint8_t> Written() const { return {Code(), Code() + CodeLength()}; }
};

TEST_F(ConstantsTest, EachTypeHasItsForm) {
  CTypedValue integer, boolean, empty, real, nullInteger;
  integer.SetInt32(5);
  boolean.SetBoolean(1);
  empty.SetType(0);
  const double half = 0.5;
  real.SetType(12);
  real.nSetRaw(&half);
  // The 7 must not show in the output: the marker bit 0x0100 outranks the stored value, and the
  // bytes equal those for no value at all.
  nullInteger.SetInt32(7);
  nullInteger.SetMarkerBits(0x0100);
  uint8_t halfBytes[8];
  std::memcpy(halfBytes, &half, 8);
  struct Row {
    const CTypedValue* value;
    std::vector<uint8_t> bytes;
    const char* why;
  };
  // The long form is 15 bytes: 75, the type in two bytes with the low one first, then 1 and 0,
  // then a ten-byte field. The Null rows give 8, 1, that is type 8 with the bit 0x0100.
  const Row rows[] = {
      {nullptr, {75, 8, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "no value: the Null constant"},
      {&nullInteger, {75, 8, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "the Null flag"},
      {&integer, {163, 5, 0, 0, 0}, "a 32-bit integer"},
      {&boolean, {75, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "a boolean in the ten-byte field"},
      {&empty, {11}, "the empty value"},
      {&real,
       {75, 12, 0, 1, 0, halfBytes[0], halfBytes[1], halfBytes[2], halfBytes[3], halfBytes[4], halfBytes[5],
        halfBytes[6], halfBytes[7], 0, 0},
       "a real: eight bytes, then zeros up to ten"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // Emission appends, so without this a row would also see the bytes of the rows before it.
    buffers.code.Clear();
    EmitConstant(generator, row.value, nullptr);
    EXPECT_EQ(Written(), row.bytes);
  }
}

TEST_F(ConstantsTest, TextConstantsByTheTextMode) {
  EmitStringConstant(generator, u"", nullptr);
  EXPECT_EQ(Written(), (std::vector<uint8_t>{9, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(buffers.literals.nLength(), 0u) << "an empty text stores nothing";

  // Building a second generator over the same buffers empties them, so the nine bytes of the first
  // text are gone before the next comparison.
  CCodeGenerator ansi{{&environment, nullptr, nullptr, kGenerateWatch, kGeneratorAnsiTexts}, buffers};
  EmitStringConstant(ansi, u"", nullptr);
  EXPECT_EQ(Written(), (std::vector<uint8_t>{31, 0, 0, 0, 0, 0, 0, 0, 0}));
  // A character outside code page 1252 is written as the default character
  // and reported at the constant.
  CLeaf at{CSourceSpan{2, 2, 4, 6}, nullptr, 0, nullptr};
  buffers.code.Clear();
  EmitStringConstant(ansi, u"a\u4E00", &at);
  // The constant, then the raise of the message that follows it.
  ASSERT_EQ(CodeLength(), 9u + 10u);
  EXPECT_EQ(Code()[0], 31);
  EXPECT_EQ(Code()[9], kOpDeferredRaise);
  EXPECT_EQ(PoolWord(0), 0x10000003u) << "three bytes of 8-bit text";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffers.literals.pData() + 8)), "a?");
  ASSERT_EQ(messages.nHeldCount(), 1u);
  EXPECT_EQ(messages.pHeld(0)->nNumber(), kErrTextNotInCodePage);
}

TEST_F(ConstantsTest, AnAnsiTextInWideCode) {
  EmitAnsiStringConstant(generator, "abc");
  ASSERT_EQ(CodeLength(), 9u);
  EXPECT_EQ(Code()[0], 224);
  // The low part counts the ending zero: three characters and one make 4, just as the two
  // characters above made 3.
  EXPECT_EQ(PoolWord(0), 0x10000004u);
}

}  // namespace
