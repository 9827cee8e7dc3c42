// Arguments read from a parameter buffer: cell sizes, the type each code
// is pushed as, the frame around them (result slot, count) and buffers
// shorter than their description.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/native/parameters/StructureArguments.h"

namespace {

class StructureArgumentsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override { context.PopN(context.nStackDepth()); }

  template <class T>
  void Put(size_t nOffset, T value) {
    // Grows the buffer just to the end of the value, so data.size() is exactly the size given to
    // the push. Skipped bytes are zero: a 16-bit value at 0 and a 64-bit one at 4 make 12 bytes,
    // with bytes 2 and 3 zero.
    if (data.size() < nOffset + sizeof value) data.resize(nOffset + sizeof value);
    // Copied bytewise because an offset such as 4 need not suit the alignment of an 8-byte type.
    std::memcpy(data.data() + nOffset, &value, sizeof value);
  }
  int32_t nPush(const std::vector<uint16_t>& codes) {
    return PushStructureMembers(&context, {codes.data(), uint32_t(codes.size()), data.data(), data.size()});
  }
  // Slot i of the n pushed parameters (0 the result slot).
  const CStackEntry& Slot(uint32_t i, uint32_t n) const { return context.m_pStackTop[-int32_t(n + 2 - i)]; }

  CExecContext context;
  std::vector<uint8_t> data;
};

// A 16-bit member fills a whole 4-byte cell, and the 64-bit one follows directly without being
// aligned to 8. The value -5000000000 does not fit in 32 bits, so both of its words have to be
// read.
TEST_F(StructureArgumentsTest, A64BitIntegerAfterA16BitOneIsReadFromByte4) {
  Put<uint16_t>(0, 0xBEEF);
  Put<int64_t>(4, -5000000000LL);
  ASSERT_EQ(nPush({3, 9}), 2);
  ASSERT_EQ(context.nStackDepth(), 4u);
  EXPECT_EQ(Slot(0, 2).nKind(), 0);
  EXPECT_EQ(Slot(1, 2).nKind(), 4);
  EXPECT_EQ(Slot(1, 2).Get<uint32_t>(), 0xBEEFu);
  EXPECT_EQ(Slot(2, 2).nKind(), 9);
  EXPECT_EQ(Slot(2, 2).Get<int64_t>(), -5000000000LL);
  EXPECT_EQ(context.m_pStackTop[-1].nKind(), 8);
  EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 2);
}

// Narrow codes ignore the upper bits of their cell and are widened. Code 2 turns 0x1FF into 0xFF;
// code 6 extends the sign, so 0xFF becomes 0xFFFFFFFF. Code 1 is reduced to 0 or 1, so 7 gives 1.
TEST_F(StructureArgumentsTest, EachCodeIsPushedAsItsType) {
  struct SCase {
    uint16_t nCode;
    uint32_t nCell;    // the 32-bit cell
    uint16_t nPushed;  // the type of the slot
    uint32_t nValue;   // its first 32 bits
  } const cases[] = {
      {1, 7, 1, 1},
      {1, 0, 1, 0},
      {2, 0x1FF, 4, 0xFF},
      {3, 0x1FFFF, 4, 0xFFFF},
      {4, 0xFFFFFFFF, 4, 0xFFFFFFFF},
      {6, 0xFF, 8, 0xFFFFFFFF},
      {7, 0x8000, 8, 0xFFFF8000},
      {11, 0x3FC00000, 11, 0x3FC00000},
      {14, 0x12345678, 14, 0x12345678},
      {17, 0x41, 17, 0x41},
      {81, 0x263A, 81, 0x263A},
      {40, 0xFFFFFFFE, 8, 0xFFFFFFFE},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nCode);
    data.clear();
    Put<uint32_t>(0, c.nCell);
    ASSERT_EQ(nPush({c.nCode}), 1);
    EXPECT_EQ(Slot(1, 1).nKind(), c.nPushed);
    // For types 17 and 81 only the low one or two bytes are compared; the remaining bits of the
    // slot are not part of the expectation.
    const uint32_t nMask = c.nPushed == 17 ? 0xFF : c.nPushed == 81 ? 0xFFFF : 0xFFFFFFFF;
    EXPECT_EQ(Slot(1, 1).Get<uint32_t>() & nMask, c.nValue);
    context.PopN(context.nStackDepth());
  }
}

TEST_F(StructureArgumentsTest, EightByteCodesTakeTwoWords) {
  Put<double>(0, 2.5);
  // The low word is zero, so a read of only 32 bits would give 0. The 42 at byte 16 is found only
  // if both members before it advance by 8.
  Put<uint64_t>(8, 0x100000000ULL);
  Put<int32_t>(16, 42);
  ASSERT_EQ(nPush({12, 5, 8}), 3);
  EXPECT_EQ(Slot(1, 3).nKind(), 12);
  EXPECT_EQ(Slot(1, 3).Get<double>(), 2.5);
  EXPECT_EQ(Slot(2, 3).nKind(), 5);
  EXPECT_EQ(Slot(2, 3).Get<uint64_t>(), 0x100000000ULL);
  EXPECT_EQ(Slot(3, 3).Get<int32_t>(), 42);
}

TEST_F(StructureArgumentsTest, TextsArePushedAsCopies) {
  std::u16string wide = u"Nantes";
  std::string ansi = "Brest";
  Put<const char16_t*>(0, wide.c_str());
  // The second pointer goes at byte 4, which relies on pointers being four bytes wide.
  Put<const char*>(4, ansi.c_str());
  ASSERT_EQ(nPush({16, 19}), 2);
  // The sources are changed after the push, so slots that merely pointed at them would now read
  // "Xantes" and "Xrest".
  wide[0] = u'X';
  ansi[0] = 'X';
  CRefString text;
  EXPECT_EQ(Slot(1, 2).nKind(), 16);
  ASSERT_EQ(Slot(1, 2).nToRefString(&text, 0), 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"Nantes");
  EXPECT_EQ(Slot(2, 2).nKind(), 19);
  ASSERT_EQ(Slot(2, 2).nToRefString(&text, 0), 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"Brest");
}

TEST_F(StructureArgumentsTest, NoParametersPushTheFrameAlone) {
  ASSERT_EQ(nPush({}), 0);
  ASSERT_EQ(context.nStackDepth(), 2u);
  EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 0);
}

// The cells need 4, 12, 8 and 8 bytes in turn, and each buffer is shorter. On failure not even the
// result slot is left, so the caller has nothing to pop.
TEST_F(StructureArgumentsTest, ABufferShorterThanItsDescriptionPushesNothing) {
  struct SCase {
    std::vector<uint16_t> codes;
    size_t nSize;
  } const cases[] = {
      {{8}, 3},        // one byte short of a word
      {{8, 9}, 11},    // one byte short of the 64-bit cell
      {{12}, 4},       // a real of 8 bytes in one word
      {{8, 8}, 4},     // one cell short
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nSize);
    data.assign(c.nSize, 0);
    EXPECT_EQ(nPush(c.codes), kPushBufferShort);
    EXPECT_EQ(context.nStackDepth(), 0u);
  }
  // Exactly 4 + 8 bytes is enough, which fixes the limit from the other side.
  data.assign(12, 0);
  EXPECT_EQ(nPush({8, 9}), 2);
}

}  // namespace
