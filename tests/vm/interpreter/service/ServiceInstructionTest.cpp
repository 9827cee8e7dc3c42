// The service instruction (opcode 7) in assembled code: computed jumps,
// the code's countdown, stopping, invalid and unknown operations, named
// values of the running code and calls that name their arguments.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/ThreeParameterRun.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/events/KeyHandlers.h"
#include "vm/interpreter/declarations/NamedValues.h"

namespace {

using sourcetest::CallText;
using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;
using sourcetest::CountAfter;
using sourcetest::Int;
using sourcetest::SThreeParameterRun;

using ServiceInstructionTest = CRaisedErrorsTest;

// A name and a key, each an 8-byte operand.
std::string NameKey(const std::string& name, uint32_t nKey) {
  // Each " d:" writes 4 bytes and the name's text operand is followed by one zero d, so name and
  // key fill 8 bytes each. The key varies only in its low half, and the d:0 after it is the high
  // half.
  return " t:\"" + name + "\" d:0 d:" + std::to_string(nKey) + " d:0";
}

// Three 6-byte targets after a table of three entries (12 bytes): each
// returns its number.
constexpr const char* kJumpTable =
    "OP_SERVICE b:50 d:2 d:12 d:18 d:%\n"
    "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n"
    "OP_PUSH_INT32 2\nOP_RETURN_VALUE\n"
    "OP_PUSH_INT32 3\nOP_RETURN_VALUE\n";

// The table operands are a count of 2, then the entries 12 and 18, then the default entry in place
// of '%'. Entries count bytes from the start of the table: 12 skips the three 4-byte entries to
// the first target, 18 lands on the second, and 24 as default would land on the third.
std::string JumpTable(int32_t nValue, int32_t nDefaultEntry) {
  std::string table = kJumpTable;
  // Replaces the single '%' of the template, so the template must hold exactly one, in the place
  // of the default entry.
  table.replace(table.find('%'), 1, std::to_string(nDefaultEntry));
  return Int(nValue) + table;
}

// Values select entries from 1 upward. With two entries, 1 jumps by 12 and returns 1, and 2 jumps
// by 18 and returns 2. Everything outside 1..2, here 0, 3 and -1, takes the default of 24 and
// returns 3, so both ends of the range and a negative value are covered.
TEST_F(ServiceInstructionTest, ComputedJumpTakesItsEntryOrTheDefault) {
  struct SCase {
    int32_t nValue;
    int32_t nResult;
  } const cases[] = {{1, 1}, {2, 2}, {0, 3}, {3, 3}, {-1, 3}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nValue);
    CInterpreterHarness h;
    h.Load(JumpTable(c.nValue, 24), 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// The value 5 lies past the two entries, so the default is taken. Its offset of 0 marks an entry
// without a target, and the jump raises 1148 instead of landing inside the table itself.
TEST_F(ServiceInstructionTest, ComputedJumpThroughAnEmptyEntryIsRaised) {
  CInterpreterHarness h;
  h.Load(JumpTable(5, 0), 600);
  h.bRun();
  EXPECT_EQ(gRaised.nCode, 1148);
}

// Operation 6 sets the countdown, 7 lowers it and jumps once it is zero. The local is raised to 1,
// 2 and 3 while the countdown goes 3, 2, 1, 0, so the third pass leaves with 3. The second start
// value of 50 stands inside the loop: if it took effect, each pass would set the countdown again
// and the loop would not end.
TEST_F(ServiceInstructionTest, CountdownJumpsWhenItReachesZeroAndDoesNotRestart) {
  // Counts the passes of a loop that the countdown of 3 leaves; a second
  // start value while it still runs changes nothing.
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.Load(Int(0) + "OP_STORE_LOCAL 0\nOP_SERVICE b:6 d:3\nagain:\nOP_SERVICE b:6 d:50\nOP_INC_LOCAL_INT32 0\n"
                  "OP_SERVICE b:7 j:@done\nOP_JUMP j:@again\ndone:\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n",
         600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 3);
}

// The push and the return behind the stop would leave 7 in the result if the run went on, so an
// untouched result shows that execution ended at the stop itself.
TEST_F(ServiceInstructionTest, StopEndsTheRunInTheStoppedState) {
  CInterpreterHarness h;
  h.Load("OP_SERVICE b:25\n" + Int(7) + "OP_RETURN_VALUE\n", 600);
  h.bRun();
  EXPECT_EQ(h.result.nCode(), 0);  // the value after the stop was never pushed
}

// The quiet sub-operations change nothing the code after them sees: 30 does
// nothing, 35 skips its 8 bytes, 27 pushes nothing, 61 makes room; 64 pushes
// a copy of the call's result.
TEST_F(ServiceInstructionTest, QuietOperationsAndTheResultsCopy) {
  struct SCase {
    std::string code;
    int32_t nResult;  // the value returned
  } const cases[] = {
      {"OP_SERVICE b:30\n" + Int(7), 7},
      {"OP_SERVICE b:35 d:1 d:2\n" + Int(7), 7},
      {Int(7) + "OP_SERVICE b:27\n", 7},
      {"OP_SERVICE b:61 d:100\n" + Int(7), 7},
      {Int(9) + "OP_SET_RESULT\nOP_SERVICE b:64\n", 9},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.code);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load(c.code + "OP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(gRaised.nCode, 0);
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// Without a switch value and with an empty result, 64 has nothing to copy:
// 1176, raised.
TEST_F(ServiceInstructionTest, NoValueToCopyIsRaised) {
  gRaised = SRaised{};
  CInterpreterHarness h;
  h.Load("OP_PUSH_EMPTY\nOP_SET_RESULT\nOP_SERVICE b:64\n" + Int(7) + "OP_RETURN_VALUE\n", 600);
  EXPECT_FALSE(h.bRun());
  EXPECT_EQ(gRaised.nCode, 1176);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ServiceInstructionTest, InvalidAndUnknownOperationsAreRaised) {
  struct SCase {
    const char* pszText;
    int32_t nCode;
    const char16_t* pszDetail;
  } const cases[] = {
      {"OP_SERVICE b:29\n", 1001, u""},
      {"OP_SERVICE b:34 t:\"no such path\" d:0\n", 1001, u"no such path"},
      {"OP_SERVICE b:34 d:4096 d:0\n", 1001, u""},
      {"OP_SERVICE b:94\n", 1050, u"45"},
      {"OP_SERVICE b:5 d:77\n", 1126, u"IS_ERREUR_ELEMENT_HORS_CONFIG_32"},
      {"OP_SERVICE b:17 d:77 d:0\n", 1126, u"IS_ERREUR_ELEMENT_HORS_CONFIG_64"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszText);
    // gRaised is global and outlives a case. Without this reset the count of 1 would fail from the
    // second row on, and a code left by an earlier row could pass for the current one.
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load(std::string(c.pszText) + "OP_RETURN\n", 600);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, c.nCode);
    EXPECT_NE(gRaised.details.find(c.pszDetail), std::u16string::npos) << std::string(gRaised.details.begin(), gRaised.details.end());
  }
}

// Stores 5 and then 9 under the same list, name and key, and reads the entry back. The read gives
// 9, and the list still has one entry: the second store replaced the value instead of adding an
// entry with the same name.
TEST_F(ServiceInstructionTest, NamedValuesAreStoredReadBackAndReplaced) {
  CInterpreterHarness h;
  h.Load(Int(5) + "OP_SERVICE b:90 d:1" + NameKey("Width", 11) + "\n" + Int(9) + "OP_SERVICE b:90 d:1" +
             NameKey("Width", 11) + "\nOP_SERVICE b:91 d:1" + NameKey("Width", 11) + "\nOP_RETURN_VALUE\n",
         600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 9);
  // Must be an assertion, because the next line dereferences the pointer and a failed expectation
  // would let the test go on to it.
  ASSERT_TRUE(h.code->m_pNamedValues);
  EXPECT_EQ(h.code->m_pNamedValues->pList(1)->Entries().size(), 1u);
}

// List 2 receives no store in this run, so the read finds no entry. Nothing may be left on the
// stack by the failed read, although a successful one would push a value.
TEST_F(ServiceInstructionTest, ReadingANameNeverStoredIsRaised) {
  CInterpreterHarness h;
  h.Load("OP_SERVICE b:91 d:2" + NameKey("Height", 12) + "\nOP_RETURN_VALUE\n", 600);
  h.bRun();
  EXPECT_EQ(gRaised.nCode, int32_t(kErrNoValueOfName));
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// Operation 92 pushes an object that refers to the entry, where 91 pushes the value. The result is
// therefore checked for its object code first, and the 4 is then fetched through the object's own
// getter.
TEST_F(ServiceInstructionTest, ANamedValueReferenceReadsItsEntry) {
  CInterpreterHarness h;
  h.Load(Int(4) + "OP_SERVICE b:90 d:3" + NameKey("Depth", 13) + "\nOP_SERVICE b:92 d:3" + NameKey("Depth", 13) +
             "\nOP_RETURN_VALUE\n",
         600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  // The cast to IVariable further down is unchecked, so the test has to stop here if the slot
  // holds anything but an object.
  ASSERT_EQ(h.result.nCode(), kSlotValueObject);
  CStackEntry value;
  CXError error;
  ASSERT_TRUE(static_cast<IVariable*>(h.result.pPointer())->bGetPropriete(&value, nullptr, &error, 0));
  EXPECT_EQ(value.Get<int32_t>(), 4);
  h.result.Clear(nullptr);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// The reference is made before its entry has a value, and the write through it creates one that
// the list itself can read. The inner block then destroys the lists, and the duplicate has to read
// 12 even after the original reference was released, so each reference keeps what it needs alive
// by its own count.
TEST(NamedValueRef, WritesItsEntryAndOutlivesTheCodeThatMadeIt) {
  IVariable* pRef = nullptr;
  {
    CNamedValueLists lists;
    pRef = pNewNamedValueRef(lists.pList(0), 5, u"Size");
    ASSERT_NE(pRef, nullptr);
    CStackEntry value;
    value.SetInt32(12);
    CXError error;
    EXPECT_TRUE(pRef->bSetPropriete(value, nullptr, &error, 0));
    CStackEntry read;
    ASSERT_TRUE(lists.pList(0)->bRead(5, u"Size", read, &error));
    EXPECT_EQ(read.Get<int32_t>(), 12);
  }
  // The list went with its code; the reference still reads it.
  IVariable* pCopy = pRef->pDuplicate();
  // The duplicate is taken before this release, since pRef may not be used after it. Each of the
  // two references is released once.
  pRef->Release();
  CStackEntry read;
  CXError error;
  ASSERT_TRUE(pCopy->bGetPropriete(&read, nullptr, &error, 0));
  EXPECT_EQ(read.Get<int32_t>(), 12);
  EXPECT_EQ(pCopy->nGetKind(), 38);
  pCopy->Release();
}

// Sum(v0, v1, v2) answers v0 + 10 * v1 + 100 * v2, an empty argument
// counting as 0.
SProcedureSpec Sum() {
  SProcedureSpec spec;
  spec.name = u"Sum";
  spec.nObjectLow = 4;
  spec.nDeclared = 3;
  spec.locals = {{8, 0}, {8, 0}, {8, 0}};
  spec.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_PUSH_INT32 10\nOP_MUL_INT\nOP_ADD_INT\n"
              "OP_PUSH_LOCAL_INT32 2\nOP_PUSH_INT32 100\nOP_MUL_INT\nOP_ADD_INT\nOP_RETURN_VALUE\n";
  return spec;
}

class NamedArgumentCallTest : public CRaisedErrorsTest {
 protected:
  // Builds and attaches the project before the main code is loaded and run, so that the call in it
  // can find the procedure. The arguments text is the part of the call that pushes or names the
  // arguments. The build is checked with an expectation because a gtest assertion returns without
  // a value and cannot stand in a function that returns bool.
  bool bRunMain(const std::string& arguments) {
    project.Add(Sum());
    EXPECT_TRUE(project.bBuild());
    project.Attach(h.context);
    h.Load(CallText(arguments, 1, 4) + "OP_RETURN_VALUE\n", 600);
    return h.bRun();
  }
  // Declared before the harness so that it is destroyed after it: the harness context has the
  // project attached.
  CProcedureProject project;
  CInterpreterHarness h;
};

// With 3 in the first place and 7 named v2, the result is 3 + 10 * 0 + 100 * 7 = 703. Had the 7
// simply taken the next free place, it would be 73.
TEST_F(NamedArgumentCallTest, NamedArgumentsTakeTheirParametersPlaces) {
  // One positional argument, then v2 by name: v1 stays empty.
  ASSERT_TRUE(bRunMain(Int(3) + "OP_SERVICE b:87 b:1 b:1\n" + Int(7) + "OP_SERVICE b:88 b:0" + NameKey("v2", 1) + "\n"))
      << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 703);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// The list receives v1 = 2 first and v0 = 6 second, the reverse of the parameter order. Matched by
// name this gives 6 + 10 * 2 = 26, with v2 counting as 0; matched by the order of storing it would
// give 62.
TEST_F(NamedArgumentCallTest, ArgumentsFromANamedValueList) {
  ASSERT_TRUE(bRunMain(Int(2) + "OP_SERVICE b:90 d:1" + NameKey("v1", 1) + "\n" + Int(6) + "OP_SERVICE b:90 d:1" +
                       NameKey("v0", 2) + "\n" + Int(0) + "OP_SERVICE b:89 d:1\nOP_POP\n"))
      << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 26);
}

// The procedure has no parameter called width, and v0 already holds the positional 3, so the two
// names fail for different reasons and must raise different codes. Both refusals have to clear the
// whole call frame, which the depth of 0 checks.
TEST_F(NamedArgumentCallTest, UnknownOrTwiceGivenNamesAreRefused) {
  struct SCase {
    const char* pszName;
    uint32_t nError;
  } const cases[] = {{"width", kErrNoValueOfName}, {"v0", kErrArgumentGivenTwice}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    gRaised = SRaised{};
    // Shadows the project of the fixture, as the next line does its harness, so that each case
    // builds and attaches its own pair instead of adding the procedure twice to one project.
    CProcedureProject project;
    CInterpreterHarness h;
    project.Add(Sum());
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    h.Load(CallText(Int(3) + "OP_SERVICE b:87 b:1 b:1\n" + Int(7) + "OP_SERVICE b:88 b:0" + NameKey(c.pszName, 1) +
                        "\n",
                    1, 4) +
               "OP_RETURN_VALUE\n",
           600);
    h.bRun();
    EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// Arguments given by name are compared with no overload: a procedure of
// one code takes them, one of several codes is refused, with or without
// the choice asked by the call.
TEST_F(NamedArgumentCallTest, ArgumentsByNameChooseNoOverload) {
  constexpr uint32_t kPrepareAndResult = 0x42;
  struct SCase {
    const char* pszWhat;
    bool bOverloaded;
    uint32_t nFlags;
    int32_t nResult;  // 0: refused
  } const cases[] = {
      {"one code", false, 2, 703},
      {"one code, choice asked", false, kPrepareAndResult, 703},
      {"two codes", true, 2, 0},
      {"two codes, choice asked", true, kPrepareAndResult, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CProcedureProject project;
    CInterpreterHarness h;
    project.Add(Sum());
    if (c.bOverloaded) {
      SProcedureSpec one = Sum();
      // Same name and same object number as the first procedure, but another code id, which makes
      // it a second code of one procedure.
      one.nCodeId = 0x00010002;
      one.nDeclared = 1;
      one.locals = {{8, 0}};
      one.text = "OP_PUSH_INT32 -1\nOP_RETURN_VALUE\n";
      project.Add(one);
    }
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    h.Load(CallText(Int(3) + "OP_SERVICE b:87 b:1 b:1\n" + Int(7) + "OP_SERVICE b:88 b:0" + NameKey("v2", 1) + "\n",
                    1, 4, 0x00010001, c.nFlags) +
               "OP_RETURN_VALUE\n",
           600);
    // A row expecting 0 must fail to run; 0 is free to mean refusal because the accepted rows give
    // 703.
    EXPECT_EQ(h.bRun(), c.nResult != 0) << gRaised.nCode;
    if (c.nResult) {
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    } else {
      EXPECT_EQ(gRaised.nCode, 1037);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace

namespace {

using ArgumentsByPositionTest = CRaisedErrorsTest;

// Positions count from 1, and the run has three parameters of which two were passed. Operations
// that push references also push their count plus the operand: from the second with w:10 gives 2 +
// 10 = 12, and the bytes 2 and 1 read as the word 0x0102, low byte first, give 3 + 258 = 261. A
// length past the end is cut, so nine from the second gives 2.
TEST_F(ArgumentsByPositionTest, ArgumentsAreReadCountedAndReferenced) {
  struct SCase {
    const char* pszWhat;
    std::string body;
    int32_t nResult;
  } const cases[] = {
      {"count of all", "OP_SERVICE b:42 w:23\nOP_RETURN_VALUE\n", 3},
      {"count passed", "OP_SERVICE b:42 w:26\nOP_RETURN_VALUE\n", 2},
      {"second value", Int(2) + "OP_SERVICE b:40\nOP_RETURN_VALUE\n", 5},
      {"first assigned", Int(9) + Int(1) + "OP_SERVICE b:49\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n", 9},
      {"all, plus 0x0102", "OP_SERVICE b:43 b:2 b:1\n" + CountAfter(3), 3 + 0x102},
      {"beyond declared", "OP_SERVICE b:48 b:0 b:0\n" + CountAfter(0), 0},
      {"from the second", Int(2) + "OP_SERVICE b:44 w:10\n" + CountAfter(2), 12},
      {"first one", Int(1) + "OP_SERVICE b:45 w:0\n" + CountAfter(1), 1},
      {"none counted", Int(2) + Int(0) + "OP_SERVICE b:46 w:4\n" + CountAfter(0), 4},
      {"cut at the count", Int(2) + Int(9) + "OP_SERVICE b:46 w:0\n" + CountAfter(2), 2},
      {"second to third", Int(2) + Int(3) + "OP_SERVICE b:47 w:0\n" + CountAfter(2), 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    auto run = std::make_unique<SThreeParameterRun>();
    ASSERT_TRUE(run->bRun(c.body)) << gRaised.nCode;
    EXPECT_EQ(run->h.result.Get<int32_t>(), c.nResult);
    EXPECT_EQ(run->h.context.nStackDepth(), 0u);
  }
}

// Position 0 and position 4 both lie outside 1..3. Starting a range at 0, asking for a negative
// count and ending a range before its start each have their own code. A negative count is thus an
// error, while one that is too large is only cut. The last row has a word that operation 42 does
// not know.
TEST_F(ArgumentsByPositionTest, IndexesAndRangesOutsideTheArgumentsAreRaised) {
  struct SCase {
    std::string body;
    int32_t nError;
  } const cases[] = {
      {Int(0) + "OP_SERVICE b:40\nOP_RETURN_VALUE\n", 1144},
      {Int(4) + "OP_SERVICE b:41\nOP_RETURN_VALUE\n", 1144},
      {Int(0) + "OP_SERVICE b:44 w:0\nOP_RETURN_VALUE\n", 1145},
      {Int(0) + "OP_SERVICE b:45 w:0\nOP_RETURN_VALUE\n", 1145},
      {Int(1) + Int(-1) + "OP_SERVICE b:46 w:0\nOP_RETURN_VALUE\n", 1146},
      {Int(3) + Int(2) + "OP_SERVICE b:47 w:0\nOP_RETURN_VALUE\n", 1147},
      {"OP_SERVICE b:42 w:24\nOP_RETURN_VALUE\n", 1050},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.body);
    gRaised = SRaised{};
    auto run = std::make_unique<SThreeParameterRun>();
    run->bRun(c.body);
    EXPECT_EQ(gRaised.nCode, c.nError);
  }
}

}  // namespace

namespace {

using SeparatorJoinTest = CRaisedErrorsTest;

std::string Wide(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Ansi(const std::string& text) { return "OP_PUSH_ANSI_TEXT n:\"" + text + "\" d:0\n"; }

// Copies each 16-bit unit into one char, which keeps only texts of plain ASCII intact, as those
// here are. A null buffer is returned as an empty string. The conversion is checked with an
// expectation because the function returns a value, which gtest assertions do not allow.
std::string TextOf(const CStackEntry& slot) {
  CRefString text;
  EXPECT_EQ(slot.nToRefString(&text, 0), 0);
  const char16_t* p = text.pszGet();
  return p ? std::string(p, p + text.nWideLength()) : std::string();
}

// Operation 22 joins left, separator and right, 21 puts the separator before the text and 23 after
// it. A separator already standing at the joint is kept and not repeated: "a," with "," and "b"
// gives "a,b", and so does "a" with ",b". The kind is 19 when all operands are ANSI texts, and one
// wide text among them makes the result wide, 16.
TEST_F(SeparatorJoinTest, SeparatorsAreNeverDoubled) {
  struct SCase {
    std::string operands;
    int nOperation;
    const char* pszResult;
    uint16_t nKind;
  } const cases[] = {
      {Wide("a") + Wide(",") + Wide("b"), 22, "a,b", 16},
      {Wide("a,") + Wide(",") + Wide("b"), 22, "a,b", 16},
      {Wide("") + Wide(",") + Wide("b"), 22, "b", 16},
      {Wide("a") + Wide(",") + Wide(",b"), 22, "a,b", 16},
      {Wide("a") + Wide(",") + Wide(""), 22, "a", 16},
      {Ansi("a") + Ansi("-") + Ansi("b"), 22, "a-b", 19},
      {Wide("a") + Ansi("-") + Ansi("b"), 22, "a-b", 16},
      {Wide(",") + Wide("b"), 21, ",b", 16},
      {Wide(",") + Wide(",b"), 21, ",b", 16},
      {Wide(",") + Wide(""), 21, "", 16},
      {Wide("") + Ansi("b"), 21, "b", 19},
      {Wide("a") + Wide(","), 23, "a,", 16},
      {Wide("a,") + Wide(","), 23, "a,", 16},
      {Wide("") + Wide(","), 23, "", 16},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.operands + std::to_string(c.nOperation));
    CInterpreterHarness h;
    h.Load(c.operands + "OP_SERVICE b:" + std::to_string(c.nOperation) + "\nOP_RETURN_VALUE\n", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), c.nKind);
    EXPECT_EQ(TextOf(h.result), c.pszResult);
    // The result holds a text of its own, which is given back here before the harness goes.
    h.result.Clear(nullptr);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// The separator and any text to add are pushed first, and the reference to the variable comes
// last, on top. The joined text is read back from the variable, not from the stack, which shows
// that the operation wrote through the reference: "a" becomes "a;b" by 20 and "a;" by 28.
TEST_F(SeparatorJoinTest, TheTextOfAVariableIsJoinedInPlace) {
  struct SCase {
    std::string operands;
    int nOperation;
    const char* pszResult;
  } const cases[] = {
      {Wide(";") + Wide("b"), 20, "a;b"},
      {Wide(";"), 28, "a;"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nOperation);
    CInterpreterHarness h;
    h.AddLocal(kTypeString);
    h.Load(Wide("a") + "OP_STORE_LOCAL 0\n" + c.operands + "OP_REF_LOCAL 0\nOP_SERVICE b:" +
               std::to_string(c.nOperation) + "\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE\n",
           600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(TextOf(h.result), c.pszResult);
    h.result.Clear(nullptr);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace

namespace {

using CountedLoopTest = CRaisedErrorsTest;

// The limit is included: 1 to 4 sums to 10, 10 down to 1 by -3 gives 10 + 7 + 4 + 1 = 22, and 1 to
// 6 by 2 gives 1 + 3 + 5 = 9. The test stands at the top of the loop, so it also runs before the
// first pass, which still sees the start value, and a start past the limit gives no pass at all.
// Limit and step are pushed again for each pass.
TEST_F(CountedLoopTest, CountedLoopsRunFromTheirStartToTheLimit) {
  struct SCase {
    const char* pszWhat;
    int32_t nStart;
    std::string pass;
    int32_t nSum;
  } const cases[] = {
      {"step 1", 1, Int(4) + "OP_SERVICE b:32 j:@exit\n", 10},
      {"start past the limit", 5, Int(4) + "OP_SERVICE b:32 j:@exit\n", 0},
      {"step -3", 10, Int(1) + Int(-3) + "OP_SERVICE b:33 j:@exit\n", 22},
      {"step 2", 1, Int(6) + Int(2) + "OP_SERVICE b:33 j:@exit\n", 9},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.Load(Int(0) + "OP_STORE_LOCAL 0\n" + Int(c.nStart) + "OP_SERVICE b:31 d:7 d:0\ntop:\n" + c.pass +
               "OP_PUSH_LOCAL_INT32 0\nOP_LOOP_COUNTER 0\nOP_ADD_INT\nOP_STORE_LOCAL 0\nOP_JUMP j:@top\n"
               "exit:\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n",
           600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nSum);
    // Operation 31 opens a loop whose state the code keeps; taking the exit has to remove it
    // again.
    EXPECT_TRUE(h.code->m_savedLoops.empty());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace

namespace {

using TypedValueListTest = CRaisedErrorsTest;

// The deeper slot, the integer, becomes element 0 and the top, the text, element 1. The elements
// are inspected before the result is cleared, since clearing gives up the list they belong to.
TEST_F(TypedValueListTest, TopSlotsBecomeAListOfTypedValuesInStackOrder) {
  CInterpreterHarness h;
  h.Load(Int(3) + Wide("x") + "OP_SERVICE b:4 d:2\nOP_RETURN_VALUE\n", 600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  ASSERT_EQ(h.result.nKind(), 83);
  const auto list = h.result.Get<CValueArray>();
  ASSERT_EQ(list.nCount, 2u);
  EXPECT_EQ(list.pElements[0].m_nType, kTypeInt32);
  EXPECT_EQ(list.pElements[1].m_nType, kTypeString);
  h.result.Clear(nullptr);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// The 4 on top stands where the object to assign to is expected, and the 3 below it is the value.
// Both slots have to be gone after the raise.
TEST_F(TypedValueListTest, AValueThatIsNoObjectCannotTakeAnAssignment) {
  CInterpreterHarness h;
  h.Load(Int(3) + Int(4) + "OP_SERVICE b:53\nOP_RETURN\n", 600);
  h.bRun();
  EXPECT_EQ(gRaised.nCode, 1149);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// Q(v, n) with a variant first parameter and an integer second, called
// with (3, 5): the body pushes 9 and the parameter's own object (41), has
// it take the 9 as a copy (52) or shared (53), and answers the parameter's
// value.
TEST_F(TypedValueListTest, AParameterObjectTakesTheAssignmentItsTypeAllows) {
  struct SCase {
    int nOperation;
    int nParameter;
    int32_t nResult;  // the parameter's value afterwards (0: refused)
  } const cases[] = {
      {52, 1, 9},
      {53, 1, 9},
      {52, 2, 0},
      {53, 2, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nOperation << " into parameter " << c.nParameter);
    gRaised = SRaised{};
    SProcedureSpec spec;
    spec.name = u"Q";
    spec.nObjectLow = 7;
    spec.nMandatory = 2;
    spec.nDeclared = 2;
    spec.locals = {{kTypeVariant, 0}, {8, 0}};
    const std::string parameter = Int(c.nParameter);
    spec.text = Int(9) + parameter + "OP_SERVICE b:41\nOP_SERVICE b:" + std::to_string(c.nOperation) + "\n" +
                parameter + "OP_SERVICE b:40\nOP_RETURN_VALUE\n";
    CProcedureProject project;
    project.Add(spec);
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    project.Attach(h.context);
    h.Load(CallText(Int(3) + Int(5), 2, 7) + "OP_RETURN_VALUE\n", 600);
    const bool bRan = h.bRun();
    if (c.nResult) {
      ASSERT_TRUE(bRan) << gRaised.nCode;
      EXPECT_EQ(gRaised.nCount, 0);
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    } else {
      EXPECT_EQ(gRaised.nCode, 1149) << "an integer takes no assignment as an object";
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace

namespace {

using AssertionGuardTest = CRaisedErrorsTest;

// Operation 14 runs the guarded code when assertions are on, and with the forced-only option just
// when the context forces them too. Operations 70 and 51 are opposites on the debug-code option:
// 70 jumps over the code when it is set, 51 when it is not. The last row runs with assertions off,
// so 51 does not depend on them.
TEST_F(AssertionGuardTest, GuardedCodeRunsOnlyWhenItsConditionsHold) {
  struct SCase {
    int nOperation;
    bool bAssertions;
    uint32_t nOptions;
    bool bForced;
    int32_t nResult;  // 1: the guarded code ran
  } const cases[] = {
      {14, true, 0, false, 1},
      {14, false, 0, false, 0},
      {14, true, kOptionForcedAssertionsOnly, false, 0},
      {14, true, kOptionForcedAssertionsOnly, true, 1},
      {70, true, 0, false, 1},
      {70, true, kOptionDebugCode, false, 0},
      {51, false, 0, false, 0},
      {51, false, kOptionDebugCode, false, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nOperation << " " << c.bAssertions << " " << c.nOptions << " " << c.bForced);
    // The unary plus turns the lambda into a plain function pointer; without it the two arms of
    // the conditional would have no common type. A null hook counts as assertions off. Both hooks
    // are written for each case, so no row inherits the settings of the one before.
    InterpreterHooks().bAssertionsOn = c.bAssertions ? +[]() noexcept { return true; } : nullptr;
    InterpreterHooks().nOptionWord = c.nOptions;
    CInterpreterHarness h;
    h.context.m_bForceAssertions = c.bForced;
    h.Load("OP_SERVICE b:" + std::to_string(c.nOperation) + " j:@skip\n" + Int(1) + "OP_RETURN_VALUE\nskip:\n" +
               Int(0) + "OP_RETURN_VALUE\n",
           600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
  }
}

}  // namespace

namespace {

using ServiceFlowTest = CRaisedErrorsTest;

// The operand is a distance back from its own end: 30 - 22 = 8, the increment of the local. Bytes
// 0 to 7 hold the push of 0 and its store, which must run only once. Adding or resizing an
// instruction between the loop's start and the jump requires a new distance. The loop ends when
// the local reaches 3.
TEST_F(ServiceFlowTest, ABackwardJumpReturnsToTheLoopsStart) {
  // top lies at byte 8; the backward jump's operand ends at byte 30.
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.Load(Int(0) + "OP_STORE_LOCAL 0\nOP_INC_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\n" + Int(3) +
             "OP_LT_INT_JUMP_IF_FALSE j:@done\nOP_SERVICE b:26 d:22\ndone:\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n",
         600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 3);
}

std::u16string gHandledKey;
int gnKeysHandled = 0;
// The hook is a plain function pointer with no test object to write to, hence the globals. The
// text is copied, so the check after the run does not depend on the slot it came from. The key
// must not be null, since it is assigned to a string.
void RecordKey(CExecContext*, void*, const SKeyHandler&, const char16_t* pszKey) noexcept {
  gHandledKey = pszKey;
  ++gnKeysHandled;
}
// Serves only as an address to register. RecordKey ignores the handler it is given and does not
// call it, which matters because the address is cast to another function type below.
void KeyCallback() {}

// Operations 0 and 1 must both hand the text on top to the handler a single time and take it off
// the stack. The globals are cleared for each operation, so the second one cannot pass on what the
// first recorded.
TEST_F(ServiceFlowTest, APendingKeyFromTheTopReachesTheKeyHandlerOnce) {
  for (int nOperation : {0, 1}) {
    SCOPED_TRACE(nOperation);
    gHandledKey.clear();
    gnKeysHandled = 0;
    InterpreterHooks().RunKeyHandler = RecordKey;
    CInterpreterHarness h;
    h.context.m_KeyHandler.pfnCallback = reinterpret_cast<decltype(h.context.m_KeyHandler.pfnCallback)>(&KeyCallback);
    h.Load(Wide("F2") + "OP_SERVICE b:" + std::to_string(nOperation) + "\nOP_RETURN\n", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(gnKeysHandled, 1);
    EXPECT_EQ(gHandledKey, u"F2");
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace

// A component's variable named by component and identifier: in a run
// without a table of component elements, reading, assigning and stepping
// it are raised (1081) and the stack keeps no slot of it.
TEST_F(ServiceInstructionTest, AComponentVariableWithoutElementTableIsRaised) {
  const char* const cases[] = {
      "OP_SERVICE b:200 b:99 w:3\nOP_DEREF\nOP_RETURN_VALUE\n",
      "OP_PUSH_INT32 4\nOP_SERVICE b:200 b:99 w:3\nOP_ASSIGN_REF\nOP_RETURN\n",
      "OP_SERVICE b:200 b:99 w:3\nOP_INC_REF\nOP_RETURN\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load(text, 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, 1081);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}
