/*
 * Checks the texts and numbers that a context gives for debug information kinds, which are asked
 * for by a kind and an optional parameter. Kind 0x1000000 takes the number of a hidden kind from
 * its parameter, so several tests set the parameter first and then read the result value. The
 * tests cover the cut at the buffer's end, running code, a context without code, and the version
 * level. The version level is state shared by the process, so its test puts the old value back.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/debugging/DebugInfoText.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/state/VmServices.h"

namespace {

// Returns a copy, so the value can be reused for the next query. A null text becomes the empty
// one, as a string cannot be built from null.
std::u16string TextOf(CTypedValue& value) {
  const char16_t* psz = nullptr;
  EXPECT_EQ(value.nGetTextW(&psz), 0);
  return psz ? psz : u"";
}

TEST(DebugInfoTest, TextsStayInsideTheirBuffer) {
  // The lengths lie around the limit: 254 and 255 stay whole, 256 and 257 are both cut to 255.
  for (size_t nLength : {254u, 255u, 256u, 257u}) {
    SCOPED_TRACE(nLength);
    const std::u16string text(nLength, u'x');
    EXPECT_EQ(CutToDebugInfoBuffer(text).size(), std::min<size_t>(nLength, 255));
  }
}

TEST(DebugInfoTest, ThreadTextIsCutAtTheBufferEnd) {
  // "%08X\t<name>\t%08X\t%08X" is 27 characters plus the name.
  for (size_t nName : {227u, 228u, 229u, 230u}) {
    SCOPED_TRACE(nName);
    CInterpreterHarness h;
    SThreadRecord thread;
    thread.m_name.assign(nName, u'n');
    h.context.m_pThread = &thread;
    CTypedValue result;
    CTypedValue parameter;
    // Number 103 selects the thread's text.
    parameter.SetInt32(103);
    EXPECT_EQ(h.context.bDebugInfo(0x1000000, &result, &parameter), 1);
    const std::u16string text = TextOf(result);
    // A name of 228 gives 228 + 27 = 255, which just fits. With 229 the text would be 256 long and
    // loses its last character.
    EXPECT_EQ(text.size(), std::min<size_t>(nName + 27, 255));
    // Eight digits and a tab come first, so the name starts at index 9.
    EXPECT_EQ(text.substr(9, 5), u"nnnnn");
  }
}

TEST(DebugInfoTest, KindsOfTheRunningCode) {
  CInterpreterHarness h;
  h.Load(".name Proc\n.code Init\n.line 12\nOP_NOP\nOP_RETURN\n", 600);
  h.context.m_pCodeInstance = h.code.get();
  h.code->SetPosition(1);
  CTypedValue result;
  EXPECT_EQ(h.context.bDebugInfo(1, &result, nullptr), 1);
  EXPECT_EQ(TextOf(result), u"Proc");
  EXPECT_EQ(h.context.bDebugInfo(2, &result, nullptr), 1);
  EXPECT_EQ(TextOf(result), u"Init");
  EXPECT_EQ(h.context.bDebugInfo(3, &result, nullptr), 1);
  int32_t nLine = 0;
  EXPECT_EQ(result.nGetInt32(&nLine), 0);
  EXPECT_EQ(nLine, 12);
  CTypedValue parameter;
  parameter.SetInt32(3);  // no third caller: the empty text
  EXPECT_EQ(h.context.bDebugInfo(1, &result, &parameter), 1);
  EXPECT_EQ(TextOf(result), u"");
  // The code belongs to the harness, so the context lets go of it before both are destroyed.
  h.context.m_pCodeInstance = nullptr;
}

TEST(DebugInfoTest, KindsWithoutCode) {
  CInterpreterHarness h;
  CTypedValue result;
  EXPECT_EQ(h.context.bDebugInfo(4, &result, nullptr), 1);
  EXPECT_EQ(TextOf(result), u"");
  CTypedValue parameter;
  parameter.SetInt32(150);
  EXPECT_EQ(h.context.bDebugInfo(5, &result, &parameter), 1);
  EXPECT_EQ(TextOf(result), u"");
  // This kind is refused with 0, while the ones above answer 1 with an empty text.
  EXPECT_EQ(h.context.bDebugInfo(4097, &result, nullptr), 0);
  EXPECT_EQ(TextOf(result), u"");
}

// Hidden kinds 8, 9 and 108 answer false; 201 the database context's
// address (0 without one); unknown ones the empty text.
TEST(DebugInfoTest, HiddenKindsOfFixedAnswersAndTheDatabaseContext) {
  CInterpreterHarness h;
  for (int32_t n : {8, 9, 108}) {
    SCOPED_TRACE(n);
    CTypedValue result, parameter;
    parameter.SetInt32(n);
    EXPECT_EQ(h.context.bDebugInfo(0x1000000, &result, &parameter), 1);
    // Starts at -1, so the 0 must have come from the result.
    int32_t b = -1;
    EXPECT_EQ(result.nGetInt32(&b), 0);
    EXPECT_EQ(b, 0);
  }
  CTypedValue result, parameter;
  parameter.SetInt32(201);
  EXPECT_EQ(h.context.bDebugInfo(0x1000000, &result, &parameter), 1);
  EXPECT_EQ(TextOf(result), u"00000000");
  int nDatabase = 0;
  // A plain integer stands in for the database context, because just its address is printed. The
  // pointer is removed again before the harness goes away.
  h.context.m_pDatabaseContext = reinterpret_cast<IDatabaseContext*>(&nDatabase);
  EXPECT_EQ(h.context.bDebugInfo(0x1000000, &result, &parameter), 1);
  EXPECT_EQ(TextOf(result), DebugInfoText(u"%08X", unsigned(uintptr_t(&nDatabase))));
  h.context.m_pDatabaseContext = nullptr;
  parameter.SetInt32(199);
  EXPECT_EQ(h.context.bDebugInfo(0x1000000, &result, &parameter), 1);
  EXPECT_EQ(TextOf(result), u"");
}

// Kind 0x1000003: the version level the launcher raised, or whether it
// reaches the number given.
TEST(DebugInfoTest, TheVersionLevelAndWhetherItReachesANumber) {
  CInterpreterHarness h;
  const uintptr_t nSaved = nGetVmService(kVmServiceVersion);
  SetVmService(kVmServiceVersion, 21);
  struct {
    int32_t n;
    int32_t nAnswer;
  } rows[] = {{0, 21}, {20, 1}, {21, 1}, {22, 0}, {-1, 1}};
  // The number 0 asks for the level itself, 21. Other numbers ask whether the level is at least
  // that high, so 21 still gives 1, 22 gives 0 and -1 gives 1.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.n);
    CTypedValue result, parameter;
    parameter.SetInt32(row.n);
    EXPECT_EQ(h.context.bDebugInfo(0x1000003, &result, &parameter), 1);
    int32_t nAnswer = -5;
    EXPECT_EQ(result.nGetInt32(&nAnswer), 0);
    EXPECT_EQ(nAnswer, row.nAnswer);
  }
  SetVmService(kVmServiceVersion, nSaved);
}

}  // namespace
