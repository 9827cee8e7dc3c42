// The exports the managed host calls on a frame: stack values by kind,
// conversions, dates and durations, real texts, arrays and error reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/Export.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/native/bridge/ManagedFrame.h"
#include "vm/native/bridge/ManagedValues.h"
#include "vm/variables/arrays/Array.h"

// The exports are declared by hand, so a signature changed at its definition has to be changed
// here as well. Apart from SetValeur_I4, each takes the frame handle first. Eight-byte integers,
// reals and decimals cross as texts, dates and durations as records of parts.
KP_EXPORT int32_t ConvertitPileDotNet(const void*, int32_t, uint16_t) noexcept;
KP_EXPORT int32_t PileDotNet_GetI4(const void*, int32_t) noexcept;
KP_EXPORT const char16_t* PileDotNet_GetI8(const void*, int32_t) noexcept;
KP_EXPORT const char16_t* PileDotNet_GetR8(const void*, int32_t) noexcept;
KP_EXPORT const char16_t* PileDotNet_GetSTR(const void*, int32_t) noexcept;
KP_EXPORT void PileDotNet_GetDATETIME(const void*, int32_t, SManagedDateTime*) noexcept;
KP_EXPORT void PileDotNet_GetDUREE(const void*, int32_t, SManagedDuration*) noexcept;
KP_EXPORT int32_t PileDotNet_SetI4(const void*, int32_t, int32_t) noexcept;
KP_EXPORT int32_t PileDotNet_SetI8(const void*, int32_t, const char16_t*) noexcept;
KP_EXPORT int32_t PileDotNet_SetR4(const void*, int32_t, const char16_t*) noexcept;
KP_EXPORT int32_t PileDotNet_SetSTR(const void*, int32_t, const char16_t*) noexcept;
KP_EXPORT int32_t PileDotNet_SetDUREE(const void*, int32_t, const SManagedDuration*) noexcept;
KP_EXPORT int32_t PileDotNet_SetDATETIME(const void*, int32_t, const SManagedDateTime*) noexcept;
KP_EXPORT uint32_t TabDotNet_GetInfo(const void*, const CArray*, int32_t*) noexcept;
KP_EXPORT int32_t TabDotNet_GetI4(const void*, const CArray*, uint32_t) noexcept;
KP_EXPORT int32_t TabDotNet_SetI4(const void*, CArray*, uint32_t, int32_t) noexcept;
KP_EXPORT void ErreurDotNet_AccesMembre(const void*, int32_t) noexcept;
KP_EXPORT void ErreurDotNet_InstancePasAlloue(const void*) noexcept;
// Needs no frame: it writes through the pointer given and returns that same pointer.
KP_EXPORT int32_t* SetValeur_I4(int32_t*, int32_t) noexcept;
KP_EXPORT const char16_t* PileDotNet_GetDECIMAL(const void*, int32_t) noexcept;
KP_EXPORT int32_t PileDotNet_SetDECIMAL(const void*, int32_t, const char16_t*) noexcept;
KP_EXPORT const char16_t* TabDotNet_GetDECIMAL(const void*, const CArray*, uint32_t) noexcept;
KP_EXPORT int32_t TabDotNet_SetDECIMAL(const void*, CArray*, uint32_t, const char16_t*) noexcept;

namespace {

using arraytest::CHeldArray;

class ManagedExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    // The slot under the arguments, then two arguments.
    (context.m_pStackTop++)->SetEmpty();
    (context.m_pStackTop++)->SetInt32(-5);
    CRefString text;
    text.nAssignWideZ(u"abc");
    context.m_pStackTop->SetString(text);
    ++context.m_pStackTop;
    // Bound after the pushes, because the two arguments are counted back from the top: slot 0 is
    // -5, slot 1 is "abc" and slot -1 is the empty entry under them.
    ASSERT_TRUE(frame.bBind(&context, 2));
    handle.pFrame = &frame;
  }
  // Pops whatever depth the test left, so a test may change slots without tidying up.
  void TearDown() override { context.PopN(context.nStackDepth()); }

  CExecContext context;
  CManagedFrame frame;
  SManagedFrameHandle handle{nullptr, 0};
};

TEST_F(ManagedExportsTest, StackValuesAreReadAndWrittenByKind) {
  // A frame of two arguments answers for slots -1, 0 and 1. Reading a string from a slot of
  // another kind, from a slot outside the frame or through a null handle gives null, not an error.
  EXPECT_EQ(PileDotNet_GetI4(&handle, 0), -5);
  EXPECT_EQ(std::u16string(PileDotNet_GetSTR(&handle, 1)), u"abc");
  EXPECT_EQ(PileDotNet_GetSTR(&handle, 0), nullptr) << "an integer slot holds no string";
  EXPECT_EQ(PileDotNet_GetSTR(&handle, 2), nullptr) << "one past the arguments";
  EXPECT_EQ(PileDotNet_GetSTR(nullptr, 1), nullptr);

  // The conversion changes the slot itself, so the next read finds an 8-byte integer, and asking
  // with type 0 afterwards still answers 9.
  ASSERT_EQ(ConvertitPileDotNet(&handle, 0, 9), 9) << "converted in place to an 8-byte integer";
  EXPECT_EQ(std::u16string(PileDotNet_GetI8(&handle, 0)), u"-5");
  EXPECT_EQ(ConvertitPileDotNet(&handle, 0, 0), 9) << "type 0 only answers the slot's type";

  // Slot -1 is where a result goes. It takes a string here and an integer further down, so its
  // kind follows the last write.
  ASSERT_EQ(PileDotNet_SetSTR(&handle, -1, u"result"), 1);
  EXPECT_EQ(std::u16string(PileDotNet_GetSTR(&handle, -1)), u"result");
  ASSERT_EQ(PileDotNet_SetI8(&handle, 1, u"-1234567890123"), 1) << "the string's slot is cleared first";
  EXPECT_EQ(std::u16string(PileDotNet_GetI8(&handle, 1)), u"-1234567890123");
  ASSERT_EQ(PileDotNet_SetI4(&handle, -1, 77), 1);
  EXPECT_EQ(PileDotNet_GetI4(&handle, -1), 77);
  ASSERT_EQ(PileDotNet_SetR4(&handle, 0, u"1.5"), 1);
  EXPECT_EQ(frame.pSlot(0)->nCode(), 11);
  // 1.5 has an exact binary form, so the float can be compared for equality.
  EXPECT_EQ(frame.pSlot(0)->Get<float>(), 1.5f);
  EXPECT_EQ(PileDotNet_SetI4(&handle, 3, 1), 0) << "no such slot";
}

// An argument that is a language object is not replaced on the stack. The frame works on a copy of
// its value, and a write through the frame also goes to the object.
TEST(ManagedLanguageObjects, AnObjectArgumentIsReadIntoACopyAndGivenTheValueBack) {
  CInterpreterHarness h;
  CVariable* pVariable = h.AddLocal(8);
  CStackEntry value{};
  value.SetInt32(31);
  ASSERT_TRUE(pVariable->bSetPropriete(value, &h.context, &h.context.m_clError, 0));
  (h.context.m_pStackTop++)->SetEmpty();
  IVariable* pObject = pVariable;
  (h.context.m_pStackTop++)->SetRaw(kSlotVariable, &pObject, sizeof pObject, 0);
  {
    // The inner block ends the frame before PopN removes the slots it is bound to.
    CManagedFrame frame;
    ASSERT_TRUE(frame.bBind(&h.context, 1));
    SManagedFrameHandle handle{&frame, 1};
    EXPECT_EQ(ConvertitPileDotNet(&handle, 0, 0), 8) << "the object's value in a copy";
    EXPECT_EQ(PileDotNet_GetI4(&handle, 0), 31);
    EXPECT_EQ(h.context.m_pStackTop[-1].nKind(), kSlotVariable) << "the stack keeps the object";
    // This has to reach both the copy and the variable; the local is read next to show that it
    // went from 31 to 64.
    ASSERT_EQ(PileDotNet_SetI4(&handle, 0, 64), 1);
    EXPECT_EQ(h.nLocalInt32(0), 64) << "the object takes the value back";
  }
  h.context.PopN(2);
}

TEST_F(ManagedExportsTest, DatesAndDurationsTravelAsRecords) {
  SManagedDuration oneDay{{1, 0, 0, 0, 5}};
  ASSERT_EQ(PileDotNet_SetDUREE(&handle, 0, &oneDay), 1);
  // The first part counts days and the last milliseconds: 1 * 86400000 + 5.
  EXPECT_EQ(frame.pSlot(0)->Get<int64_t>(), 86400005);
  SManagedDuration month{{30, 0, 0, 0, 0}};
  PileDotNet_SetDUREE(&handle, 0, &month);
  // 30 * 86400000 = 2592000000 is above the 32-bit maximum of 2147483647, so the sum has to be
  // made in 64 bits.
  EXPECT_EQ(frame.pSlot(0)->Get<int64_t>(), 2592000000LL);
  SManagedDuration back{};
  PileDotNet_GetDUREE(&handle, 0, &back);
  EXPECT_EQ(back.anParts[0], 30);
  // The value is minus one day, one hour, one minute, one second and one millisecond. Division
  // towards zero gives -1 for the days; rounding down would give -2.
  EXPECT_EQ(DurationRecord(-90061001).anParts[0], -1) << "signed division";
  EXPECT_EQ(DurationRecord(-90061001).anParts[4], -1);

  SManagedDateTime when{{2026, 12, 28, 13, 5, 7, 250}};
  ASSERT_EQ(PileDotNet_SetDATETIME(&handle, 1, &when), 1);
  SManagedDateTime read{};
  PileDotNet_GetDATETIME(&handle, 1, &read);
  // The seven parts all differ, so two of them exchanged on the way in or out would show.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(read.anParts[i], when.anParts[i]) << i;
  const uint8_t zeroDay[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  const SManagedDateTime first = DateTimeRecord(zeroDay);
  EXPECT_EQ(first.anParts[0], 1);
  EXPECT_EQ(first.anParts[1], 1);
  EXPECT_EQ(first.anParts[2], 1) << "a day of 0 reads as 1";
}

TEST_F(ManagedExportsTest, RealTextsAndTheirRange) {
  char16_t text[52] = {};
  FormatRealText(0.1, text);
  // The text is the shortest one that reads back as the same value, not the long decimal expansion
  // of the stored binary number.
  EXPECT_EQ(std::u16string(text), u"0.1");
  struct Case {
    const char16_t* text;
    bool bInRange;
  } cases[] = {{u"3.4028234663852886e38", true}, {u"-3.4028234663852886e38", true}, {u"3.5e38", false},
               {u"-1e39", false}, {u"0", true}};
  // The first two rows are the largest finite float with either sign, so the bounds themselves are
  // accepted. Beyond them the parse answers false and still stores an infinity.
  for (const Case& c : cases) {
    float f = 0;
    EXPECT_EQ(bParseFloatText(c.text, &f), c.bInRange) << std::string(c.text, c.text + 4);
    if (!c.bInRange) {
      EXPECT_TRUE(std::isinf(f));
    }
  }
}

TEST_F(ManagedExportsTest, ArraysAreDescribedAndWrittenInPlace) {
  CHeldArray table(8, {3, 4});
  int32_t info[6] = {};
  EXPECT_EQ(TabDotNet_GetInfo(&handle, table.get(), info), 12u);
  // In order: type 8, 4 bytes per element, 12 elements, 2 dimensions, then their sizes 3 and 4.
  EXPECT_EQ(std::vector<int32_t>(info, info + 6), (std::vector<int32_t>{8, 4, 12, 2, 3, 4}));
  // Elements are addressed by one flat index from 0, whatever the dimensions, so 3 * 4 elements
  // end at 11.
  EXPECT_EQ(TabDotNet_SetI4(&handle, table.get(), 11, 42), 1);
  EXPECT_EQ(TabDotNet_GetI4(&handle, table.get(), 11), 42) << "the last element";
  // The answer is 1 even though nothing is stored, so a caller cannot tell from it that the index
  // was out of range; the read below gives 0.
  EXPECT_EQ(TabDotNet_SetI4(&handle, table.get(), 12, 9), 1) << "one past: not written";
  EXPECT_EQ(TabDotNet_GetI4(&handle, table.get(), 12), 0);
}

TEST_F(ManagedExportsTest, NumericValuesTravelAsFixedPointTexts) {
  ASSERT_EQ(PileDotNet_SetDECIMAL(&handle, 1, u"-12.50"), 1);
  EXPECT_EQ(frame.pSlot(1)->nCode(), 13);
  // The text is formed anew from the number, so the trailing zero of "-12.50" is not kept.
  EXPECT_EQ(std::u16string(PileDotNet_GetDECIMAL(&handle, 1)), u"-12.5");
  CHeldArray numbers(13, {2});
  ASSERT_EQ(TabDotNet_SetDECIMAL(&handle, numbers.get(), 1, u"3.25"), 1);
  EXPECT_EQ(std::u16string(TabDotNet_GetDECIMAL(&handle, numbers.get(), 1)), u"3.25");
  // Outside the array the decimal read answers the text "0", unlike a string read outside the
  // frame, which answers null.
  EXPECT_EQ(std::u16string(TabDotNet_GetDECIMAL(&handle, numbers.get(), 2)), u"0") << "one past";
}

TEST_F(ManagedExportsTest, ErrorsGoToTheFramesContext) {
  ErreurDotNet_AccesMembre(&handle, 12);
  EXPECT_EQ(context.m_clError.nCode, 560013);
  // A null handle leads to no context, so the call has to return without reporting anywhere.
  ErreurDotNet_InstancePasAlloue(nullptr);
  ErreurDotNet_InstancePasAlloue(&handle);
  // The last report wins: it replaces the 560013 set by the first call.
  EXPECT_EQ(context.m_clError.nCode, 560001);
  int32_t word = 0;
  EXPECT_EQ(SetValeur_I4(&word, 7), &word);
  EXPECT_EQ(word, 7);
}

}  // namespace
