/*
 * Runs assembled code that calls the language's functions for raising, reading and handling
 * errors, and checks what they leave behind. CallCode builds each call and bRunReturning runs it;
 * a fatal error ends the run and shows in gRaised, while a value returned lands in h.result. Last
 * errors are read from the context, exceptions from its thread record, and handling records are
 * linked to the code that made the call. A call leaves one result on the stack, so code with
 * several calls pops it in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"

#include "tests/vm/interpreter/support/RefusingDatabase.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/builtins/errors/ErrorFunctions.h"

namespace {

using namespace builtincalls;

// Element numbers within component 0, as CallCode writes them into the call.
constexpr uint32_t kRaiseFatal = 12, kRaiseNonFatal = 138, kErrorInfo = 10, kAssertions = 134, kExceptionInfo = 11,
                   kPropagate = 227, kErrorHandling = 126, kExceptionHandling = 127,
                   kDropErrorHandling = 128, kDropExceptionHandling = 129;

// Serves for every integer argument: error codes, item numbers, indexes and actions.
std::string Code(int32_t code) { return "OP_PUSH_INT32 " + std::to_string(code); }
std::string CodeAndMessage(int32_t code, const char* message) {
  return Code(code) + "\nOP_PUSH_TEXT t:\"" + message + "\" d:0";
}

class ErrorFunctionsTest : public CBuiltinCallTest {
 protected:
  void TearDown() override {
    // The switch is not part of the harness and would carry over into the next test, which may
    // count on it being off.
    SetAssertionsOn(false);
    CBuiltinCallTest::TearDown();
  }
};

TEST_F(ErrorFunctionsTest, AFatalUserErrorStopsTheCodeWithItsCode) {
  struct SCase {
    int32_t code;
    int32_t raised;
  };
  // Codes from 1 to 1000 are raised as given; 0, 1001 and -5 lie outside and raise 1097 in their
  // place.
  const SCase cases[] = {{1, 1}, {42, 42}, {1000, 1000}, {0, 1097}, {1001, 1097}, {-5, 1097}};
  for (const SCase& c : cases) {
    // The record of raised errors outlives a run, so each case starts from a fresh one to see its
    // own single error.
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(CallCode(Code(c.code), 1, kRaiseFatal, 0))) << c.code;
    EXPECT_EQ(gRaised.nCode, c.raised) << c.code;
    EXPECT_EQ(gRaised.nCount, 1);
  }
}

TEST_F(ErrorFunctionsTest, ANonFatalErrorLetsTheCodeGoOnAndCanBeRead) {
  // The error's code, its detail after the first line, its full text, then
  // an index past its nested errors.
  const std::string raise = CallCode(CodeAndMessage(77, "first"), 2, kRaiseNonFatal, 1) + "\nOP_POP\n";
  ASSERT_TRUE(bRunReturning(raise + CallCode("", 0, kErrorInfo, 0))) << gRaised.nCode;
  EXPECT_EQ(ResultText(), u"first");  // no item named: the message
  ASSERT_TRUE(bRunReturning(raise + CallCode(Code(0), 1, kErrorInfo, 1)));
  EXPECT_EQ(h.result.nKind(), 8);
  EXPECT_EQ(h.result.Get<int32_t>(), 77);
  ASSERT_TRUE(bRunReturning(raise + CallCode(Code(3), 1, kErrorInfo, 1)));
  EXPECT_EQ(ResultText(), u"");  // a message of one line has no detail
  ASSERT_TRUE(bRunReturning(raise + CallCode(Code(19), 1, kErrorInfo, 1)));
  EXPECT_NE(ResultText().find(u"first"), std::u16string::npos);
  // The second argument picks the nested error. For -1 there is none, and the answer is an empty
  // text, although item 0 is otherwise an integer.
  ASSERT_TRUE(bRunReturning(raise + CallCode(Code(0) + "\n" + Code(-1), 2, kErrorInfo, 2)));
  EXPECT_EQ(h.result.nKind(), 16);
  EXPECT_EQ(ResultText(), u"");
  ASSERT_TRUE(bRunReturning(raise + CallCode(Code(0) + "\n" + Code(1), 2, kErrorInfo, 2)));
  EXPECT_EQ(h.result.Get<int32_t>(), 77);  // index 1 without nested errors: the error itself
}

TEST_F(ErrorFunctionsTest, ANonFatalCodeOutOfRangeIsRefused) {
  for (int32_t code : {0, 1001}) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(CallCode(Code(code), 1, kRaiseNonFatal, 0))) << code;
    // The non-fatal form has the same range of 1 to 1000 but its own refusal, 1128 where the fatal
    // one raises 1097.
    EXPECT_EQ(gRaised.nCode, 1128);
  }
}

TEST_F(ErrorFunctionsTest, AFatalUserErrorWithoutMessageHasAnEmptyText) {
  // Takes the place of the recording hook to keep the message as well. A null message is kept as
  // an empty text, so the test accepts either.
  InterpreterHooks().NotifyFatalError = [](CXError* error, bool) noexcept {
    gRaised.nCode = error->nCode;
    gRaised.details = error->pszMessage ? error->pszMessage : u"";
  };
  EXPECT_FALSE(bRunReturning(CallCode(Code(5), 1, kRaiseFatal, 0)));
  EXPECT_EQ(gRaised.nCode, 5);
  EXPECT_EQ(gRaised.details, u"");
}

TEST_F(ErrorFunctionsTest, TheExceptionBeingHandledCanBeRead) {
  SThreadRecord thread;
  thread.m_clException.nCode = 55;
  // Two lines, so that item 3 has something to answer: what follows the line break, "where".
  thread.m_clException.AssignText(&thread.m_clException.pszMessage, u"boom\r\nwhere");
  h.context.m_pThread = &thread;
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kExceptionInfo, 0)));
  EXPECT_EQ(ResultText(), u"boom\r\nwhere");
  ASSERT_TRUE(bRunReturning(CallCode(Code(0), 1, kExceptionInfo, 1)));
  EXPECT_EQ(h.result.Get<int32_t>(), 55);
  // Index 0 picks the exception itself, not a nested one.
  ASSERT_TRUE(bRunReturning(CallCode(Code(3) + "\n" + Code(0), 2, kExceptionInfo, 2)));
  EXPECT_EQ(ResultText(), u"where");
  ASSERT_TRUE(bRunReturning(CallCode(Code(0) + "\n" + Code(2), 2, kExceptionInfo, 2)));
  EXPECT_EQ(ResultText(), u"");  // no second nested error
  // With no thread record there is no exception to read, and item 0 then answers an empty text
  // instead of a code.
  h.context.m_pThread = nullptr;
  ASSERT_TRUE(bRunReturning(CallCode(Code(0), 1, kExceptionInfo, 1)));
  EXPECT_EQ(ResultText(), u"");
}

// A database context that completes the message of the errors it is given.
class CCompletingDatabase final : public sourcetest::CRefusingDatabase {
 public:
  void CompleteError(CXError* error) noexcept override { error->AssignText(&error->pszMessage, u"completed"); }
};

TEST_F(ErrorFunctionsTest, ADatabaseErrorIsCompletedBeforeItIsRead) {
  struct SCase {
    int32_t code;
    const char16_t* message;
  };
  // Codes from 70000 to 79999 go through CompleteError, which replaces the message; the neighbours
  // 69999 and 80000 keep their own.
  const SCase cases[] = {{69999, u"own"}, {70000, u"completed"}, {79999, u"completed"}, {80000, u"own"}};
  CCompletingDatabase database;
  h.context.m_pDatabaseContext = &database;
  for (const SCase& c : cases) {
    h.context.m_clError2.Reset();
    // Written straight into the last error, the one kErrorInfo reads, so that no raising function
    // checks the code first: 70000 is beyond the 1000 they accept.
    h.context.m_clError2.nCode = c.code;
    h.context.m_clError2.AssignText(&h.context.m_clError2.pszMessage, u"own");
    ASSERT_TRUE(bRunReturning(CallCode("", 0, kErrorInfo, 0)));
    EXPECT_EQ(ResultText(), c.message) << c.code;
  }
  // The database is local to this test, so the context must let go of it before the test returns.
  h.context.m_pDatabaseContext = nullptr;
}

TEST_F(ErrorFunctionsTest, APropagatedCodeOutOfRangeIsRefused) {
  struct SCase {
    int32_t code;
    bool accepted;
  };
  const SCase cases[] = {{0, false}, {1, true}, {1000, true}, {1001, false}};
  for (const SCase& c : cases) {
    gRaised = SRaised{};
    EXPECT_EQ(bRunReturning(CallCode(CodeAndMessage(c.code, "passed on"), 2, kPropagate, 1)), c.accepted) << c.code;
    // An accepted code raises nothing during the run, while 0 and 1001 raise 1175.
    EXPECT_EQ(gRaised.nCode, c.accepted ? 0 : 1175) << c.code;
    EXPECT_EQ(h.context.m_clError2.nCode, 0) << c.code;  // never the last error
  }
}

TEST_F(ErrorFunctionsTest, HandlingRecordsGoAtTheHeadOfTheCallingCodesLists) {
  struct SCase {
    uint32_t element;
    int32_t action;
    uint32_t stored;
  };
  // Error handling stores some actions under another number: 519 becomes 0x80000002, while 33
  // stays 33. Exception handling stores the same 519 unchanged, so the translation depends on the
  // element and not on the action alone.
  const SCase cases[] = {
      {kErrorHandling, 519, 0x80000002u}, {kErrorHandling, 600, 0x80000053u}, {kErrorHandling, 795, 0x80000116u},
      {kErrorHandling, 33, 33},           {kExceptionHandling, 519, 519},     {kExceptionHandling, 790, 790},
  };
  for (const SCase& c : cases) {
    // Two records: the second one made is the one in force.
    ASSERT_TRUE(bRunReturning(CallCode(Code(7), 1, c.element, 0) + "\nOP_POP\n" +
                              CallCode(Code(c.action), 1, c.element, 0)))
        << c.action;
    const SCodeHandling& handling = h.code->m_handling;
    const CHandlingRecord* head =
        c.element == kErrorHandling ? handling.pErrorRecords : handling.pExceptionRecords;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_nAction, c.stored) << c.action;
    // The record with action 7 was made first, so it has to follow the new head rather than be
    // replaced by it.
    ASSERT_NE(head->m_pNext, nullptr);
    EXPECT_EQ(head->m_pNext->m_nAction, 7u);
    EXPECT_EQ(c.element == kErrorHandling ? handling.pExceptionRecords : handling.pErrorRecords, nullptr);
    // This code has no context-wide handling, so making a record must not turn it into the error
    // holder.
    EXPECT_EQ(h.context.m_pSavedInstance, nullptr);
  }
}

uint32_t nRecordCount(const CHandlingRecord* head) {
  uint32_t count = 0;
  for (; head; head = head->m_pNext) ++count;
  return count;
}

// Error records can be dropped until none is left: 2 pushed and 3 drops leave 0. The oldest
// exception record stays: 3 pushed and 4 drops leave 1. Dropping from an empty list succeeds and
// changes nothing.
TEST_F(ErrorFunctionsTest, DroppingTakesTheNewestRecordAndKeepsTheLastExceptionRecord) {
  struct SCase {
    uint32_t add, drop, pushed, drops, left;
  };
  const SCase cases[] = {
      {kErrorHandling, kDropErrorHandling, 2, 1, 1},          {kErrorHandling, kDropErrorHandling, 2, 3, 0},
      {kExceptionHandling, kDropExceptionHandling, 3, 1, 2},  {kExceptionHandling, kDropExceptionHandling, 3, 4, 1},
      {kErrorHandling, kDropErrorHandling, 0, 1, 0},          {kExceptionHandling, kDropExceptionHandling, 0, 1, 0},
  };
  for (const SCase& c : cases) {
    std::string code;
    // The action is also the number of the push, so the head tells which record is left: after 3
    // pushes and 1 drop it has action 2.
    for (uint32_t i = 1; i <= c.pushed; ++i) code += CallCode(Code(int32_t(i)), 1, c.add, 0) + "\nOP_POP\n";
    for (uint32_t i = 0; i < c.drops; ++i) code += CallCode("", 0, c.drop, 0) + "\nOP_POP\n";
    // The results of the calls are all popped, so a 0 is pushed for the closing return to take.
    ASSERT_TRUE(bRunReturning(code + "OP_PUSH_INT32 0")) << c.add << " " << c.drops;
    const SCodeHandling& handling = h.code->m_handling;  // a new code for each run
    const bool errors = c.add == kErrorHandling;
    const CHandlingRecord* head = errors ? handling.pErrorRecords : handling.pExceptionRecords;
    EXPECT_EQ(nRecordCount(head), c.left) << c.add << " " << c.drops;
    // The oldest records stay: the newest left is the one pushed as number `left`.
    if (c.left) EXPECT_EQ(head->m_nAction, c.left) << c.add << " " << c.drops;
    EXPECT_EQ(nRecordCount(errors ? handling.pExceptionRecords : handling.pErrorRecords), 0u);
  }
}

TEST_F(ErrorFunctionsTest, ACodeWithContextWideHandlingBecomesTheErrorHolder) {
  // Has to be set before bRunReturning, which loads the code and runs it at once.
  h.block.nElementType = kContextWideHandling;
  ASSERT_TRUE(bRunReturning(CallCode(Code(519), 1, kErrorHandling, 0)));
  EXPECT_EQ(h.context.m_pSavedInstance, h.code.get());
  // The context holds a count on the code it saved. The test gives that count back and clears the
  // pointer, so that it is not released a second time.
  h.context.m_pSavedInstance->Release();
  h.context.m_pSavedInstance = nullptr;
}

TEST_F(ErrorFunctionsTest, AHandlingRecordKeepsTheValueItWasGiven) {
  struct SCase {
    uint32_t element;
    int32_t action;
    const char* value;  // the byte code that pushes it
    uint16_t type;
    const char16_t* text;
  };
  const SCase cases[] = {
      {kErrorHandling, 791, "OP_PUSH_INT32 42", kTypeInt32, u"42"},
      {kErrorHandling, 791, "OP_PUSH_TEXT t:\"left\" d:0", kTypeString, u"left"},
      {kErrorHandling, 795, "OP_PUSH_TEXT t:\"\" d:0", kTypeString, u""},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(bRunReturning(CallCode(Code(c.action) + "\n" + c.value, 2, c.element, 1) + "\nOP_POP\nOP_PUSH_INT32 0"))
        << c.value << " " << gRaised.nCode;
    const SCodeHandling& handling = h.code->m_handling;
    const CHandlingRecord* head = c.element == kErrorHandling ? handling.pErrorRecords : handling.pExceptionRecords;
    ASSERT_NE(head, nullptr) << c.value;
    EXPECT_EQ(head->m_Value.nType(), c.type) << c.value;
    // Converted as a separate value, because the record's own must keep the type just checked.
    CTypedValue text(head->m_Value);
    const char16_t* psz = nullptr;
    // Brings the integer 42 to the text "42", so that one comparison serves every case.
    ASSERT_EQ(text.nConvert(16, 0, nullptr), 0) << c.value;
    ASSERT_EQ(text.nGetTextW(&psz), 0) << c.value;
    EXPECT_EQ(std::u16string(psz ? psz : u""), c.text) << c.value;
  }
}

// Both ways of passing the local, by value and by reference, must leave its content in the record.
// Unlike the test above, this one asks for the text without converting first, so the record itself
// has to hold text.
TEST_F(ErrorFunctionsTest, AVariableGivenAsTheValueIsReadForItsValue) {
  CVariable* local = h.AddLocal(kTypeString);
  CRefString kept;
  ASSERT_EQ(kept.nAssignWide(u"kept", 4), 0);
  CStackEntry text;
  text.SetString(kept, kTypeString);
  ASSERT_TRUE(local->bSetPropriete(text, &h.context, &h.context.m_clError, 0));
  // Gives up the entry's hold on the text; the variable has its own value by now.
  text.Clear(&h.context);
  for (const char* push : {"OP_PUSH_LOCAL 0", "OP_REF_LOCAL 0"}) {
    ASSERT_TRUE(bRunReturning(CallCode(Code(791) + "\n" + push, 2, kErrorHandling, 1) + "\nOP_POP\nOP_PUSH_INT32 0"))
        << push << " " << gRaised.nCode;
    const CHandlingRecord* head = h.code->m_handling.pErrorRecords;
    ASSERT_NE(head, nullptr) << push;
    CTypedValue value(head->m_Value);
    const char16_t* psz = nullptr;
    ASSERT_EQ(value.nGetTextW(&psz), 0) << push;
    EXPECT_EQ(std::u16string(psz ? psz : u""), u"kept") << push;
  }
}

TEST_F(ErrorFunctionsTest, ARefusedHandlingRecordIsNotLinked) {
  // A handler procedure that does not exist.
  EXPECT_FALSE(bRunReturning(CallCode(Code(1030) + "\nOP_PUSH_TEXT t:\"Nowhere\" d:0", 2, kErrorHandling, 1)));
  EXPECT_NE(gRaised.nCode, 0);
  EXPECT_EQ(gRaised.nCode, 1027) << "the name reaches the procedure lookup";
  // A record left in the list after the refusal would direct later errors to a procedure that does
  // not exist.
  EXPECT_EQ(h.code->m_handling.pErrorRecords, nullptr);
}

TEST_F(ErrorFunctionsTest, TheAssertionSwitchAnswersItsValueBefore) {
  // Without an argument the switch is read and not changed.
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kAssertions, 0)));
  EXPECT_EQ(h.result.Get<int32_t>(), 0);
  // Turns the switch on yet answers 0, the value it replaces; the next call, which turns it off,
  // answers 1.
  ASSERT_TRUE(bRunReturning(CallCode(Code(1), 1, kAssertions, 1)));
  EXPECT_EQ(h.result.Get<int32_t>(), 0);
  EXPECT_TRUE(bAssertionsOn());
  ASSERT_TRUE(bRunReturning(CallCode(Code(0), 1, kAssertions, 1)));
  EXPECT_EQ(h.result.Get<int32_t>(), 1);
  EXPECT_FALSE(bAssertionsOn());
}

}  // namespace

namespace {

TEST(AssertionSwitchHook, TheInterpretersGuardsReadTheLanguagesSwitch) {
  ASSERT_NE(InterpreterHooks().bAssertionsOn, nullptr);  // installed at library start
  SetAssertionsOn(true);
  EXPECT_TRUE(InterpreterHooks().bAssertionsOn());
  // Also leaves the switch off for other tests, since no fixture does it here.
  SetAssertionsOn(false);
  EXPECT_FALSE(InterpreterHooks().bAssertionsOn());
}

}  // namespace
