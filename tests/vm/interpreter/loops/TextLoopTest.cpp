#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loops/TextLoops.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::u16string WideOf(const CStackEntry& slot) {
  CRefString text;
  EXPECT_EQ(slot.nToRefString(&text, 0), 0);
  return text.pszGet() ? std::u16string(text.pszGet(), text.nWideLength()) : std::u16string();
}


// Local 0 collects every part followed by "|"; the operands are pushed
// first (text, separator, the top slot the loop takes off with them).
std::string Collect(const std::string& operands, const std::string& start, const std::string& next) {
  return "OP_PUSH_TEXT t:\"\" d:0\nOP_STORE_LOCAL 0\n" + operands + "\n" + start + R"(
  body:
    OP_PUSH_LOCAL_STRING 0
    OP_LOOP_ELEMENT 0
    OP_ADD_STR
    OP_PUSH_TEXT t:"|" d:0
    OP_ADD_STR
    OP_STORE_LOCAL 0
    )" + next + R"(
  exit:
    OP_PUSH_LOCAL_STRING 0
    OP_RETURN_VALUE)";
}

std::string Operands(const std::string& text, const std::string& separator, bool bAnsi = false) {
  const std::string push = bAnsi ? "OP_PUSH_ANSI_TEXT n:\"" : "OP_PUSH_TEXT t:\"";
  return push + text + "\" d:0\nOP_PUSH_TEXT t:\"" + separator + "\" d:0\nOP_PUSH_INT32 0";
}

class TextLoopTest : public CRaisedErrorsTest {
 protected:
  std::u16string Run(const std::string& text) {
    CInterpreterHarness h;
    h.AddLocal(kTypeString);
    h.Load(text, 600);
    if (HasFatalFailure()) return u"?";
    h.bRun();
    // Every loop has ended and its operands are off the stack.
    EXPECT_TRUE(h.code->m_savedLoops.empty());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    const std::u16string result = WideOf(h.result);
    h.result.Clear(&h.context);
    return result;
  }
};

const std::string kPartsForward = "OP_FOREACH_START b:2 w:1 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit";
const std::string kPartsBackward = "OP_FOREACH_START b:2 w:0 d:0 d:0 d:0 d:0 d:0 d:0 j:@exit";
// The characters one by one are walked by the loop-next kinds 25 and 26;
// the start kind 3 walks the places of the second text in the first.
const std::string kCharsForward = "OP_LOOP_NEXT b:25 j:@body\nOP_JUMP @exit";
const std::string kCharsBackward = "OP_LOOP_NEXT b:26 j:@body\nOP_JUMP @exit";
const std::string kPlacesForward = "OP_FOREACH_START b:3 w:1 d:0 d:0 d:0 d:0 j:@exit";
const std::string kPlacesBackward = "OP_FOREACH_START b:3 w:0 d:0 d:0 d:0 d:0 j:@exit";
const std::string kNext = "OP_FOREACH_NEXT 1 @body";

TEST_F(TextLoopTest, StartWalksThePartsOfAText) {
  struct SCase {
    const char* pszName;
    std::string operands;
    const std::string& start;
    std::u16string expected;
  };
  const SCase cases[] = {
      {"separated", Operands("a,b,,c", ","), kPartsForward, u"a|b||c|"},
      {"separated backward", Operands("a,b,,c", ","), kPartsBackward, u"c||b|a|"},
      {"long separator, trailing one", Operands("x--y--", "--"), kPartsForward, u"x|y||"},
      {"no separator in the text", Operands("abc", ";"), kPartsForward, u"abc|"},
      {"empty separator: the whole text", Operands("abc", ""), kPartsForward, u"abc|"},
      {"empty text: no part", Operands("", ","), kPartsForward, u""},
      {"8-bit text", Operands("d\xe9j\xe0,vu", ",", true), kPartsForward, u"d\u00e9j\u00e0|vu|"},
      {"characters", Operands("abc", ","), kCharsForward, u"a|b|c|"},
      {"characters backward", Operands("abc", ""), kCharsBackward, u"c|b|a|"},
      {"8-bit characters", Operands("\xe9t", "", true), kCharsForward, u"\u00e9|t|"},
      {"characters of an empty text", Operands("", ""), kCharsForward, u""},
      {"places", Operands("a,b,,c", ","), kPlacesForward, u"2|4|5|"},
      {"places backward", Operands("a,b,,c", ","), kPlacesBackward, u"5|4|2|"},
      {"places of a longer text", Operands("ab--c----", "--"), kPlacesForward, u"3|6|8|"},
      {"places in an 8-bit text", Operands("\xe9t\xe9t", "t", true), kPlacesForward, u"2|4|"},
      {"no place", Operands("abc", ";"), kPlacesForward, u""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(Run(Collect(c.operands, c.start, kNext)), c.expected);
  }
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(TextLoopTest, LoopNextKindsStartTextLoops) {
  // The start kind enters the body when a first part is ready, else it
  // falls through to the jump out; kind 23 makes the next passes.
  const auto startedBy = [](int nKind) {
    return "OP_LOOP_NEXT b:" + std::to_string(nKind) + " j:@body\nOP_JUMP @exit";
  };
  const std::string kLoopNext = "OP_LOOP_NEXT b:23 j:@body";
  EXPECT_EQ(Run(Collect(Operands("a;b", ";"), startedBy(21), kLoopNext)), u"a|b|");
  EXPECT_EQ(Run(Collect(Operands("a;b", ";"), startedBy(22), kLoopNext)), u"b|a|");
  EXPECT_EQ(Run(Collect(Operands("ab", ";"), startedBy(25), kLoopNext)), u"a|b|");
  EXPECT_EQ(Run(Collect(Operands("ab", ";"), startedBy(26), kLoopNext)), u"b|a|");
  EXPECT_EQ(Run(Collect(Operands("", ";"), startedBy(21), kLoopNext)), u"");
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(TextLoopTest, PositionIsThePartsNumber) {
  // result = result * 10 + position: the parts of "ab,c,de" are numbered
  // 1, 2, 3 (they start at 1, 4, 6).
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.Load("OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + Operands("ab,c,de", ",") + "\n" + kPartsForward + R"(
  body:
    OP_PUSH_LOCAL_INT32 0
    OP_PUSH_INT32 10
    OP_MUL_INT
    OP_LOOP_POSITION 0
    OP_ADD_INT
    OP_STORE_LOCAL 0
    OP_FOREACH_NEXT 1 @body
  exit:
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE)",
         600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 123);

}

TEST_F(TextLoopTest, EveryPartIsTakenWithoutAFilter) {
  // result = result * 10 + parts taken so far, forward and backward, the
  // body reading the part first (a walk that may step by itself).
  for (const std::string& start : {kPartsForward, kPartsBackward}) {
    SCOPED_TRACE(start);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.Load("OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + Operands("a,b,c", ",") + "\n" + start + R"(
  body:
    OP_LOOP_ELEMENT 0
    OP_POP
    OP_PUSH_LOCAL_INT32 0
    OP_PUSH_INT32 10
    OP_MUL_INT
    OP_LOOP_ACCEPTED 0
    OP_ADD_INT
    OP_STORE_LOCAL 0
    OP_FOREACH_NEXT 1 @body
  exit:
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE)",
           600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), 123);
  }
}

// The flags word of a text walk asks each element to push its count, its
// position and its value (the value on top), which the body stores into
// locals 1, 2 and 3 as compiled code does; local 0 collects
// "<part>@<position>#<count>|". Without the flags nothing is pushed.
TEST_F(TextLoopTest, FlagsWordPushesWhatTheBodyStores) {
  const auto run = [](const std::string& operands, int nFlags, int nKind) {
    const std::string start = "OP_FOREACH_START b:" + std::to_string(nKind) + " w:" + std::to_string(nFlags) +
                              (nKind == 2 ? " d:0 d:0 d:0 d:0 d:0 d:0" : " d:0 d:0 d:0 d:0") + " j:@exit";
    const std::string stores = nFlags & 0x70 ? "OP_STORE_LOCAL 1\nOP_STORE_LOCAL 2\nOP_STORE_LOCAL 3\n" : "";
    CInterpreterHarness h;
    for (int i = 0; i < 4; ++i) h.AddLocal(kTypeString);
    h.Load("OP_PUSH_TEXT t:\"\" d:0\nOP_STORE_LOCAL 0\n" + operands + "\n" + start + "\nbody:\n" + stores + R"(
    OP_PUSH_LOCAL_STRING 0
    OP_PUSH_LOCAL_STRING 1
    OP_ADD_STR
    OP_PUSH_TEXT t:"@" d:0
    OP_ADD_STR
    OP_PUSH_LOCAL_STRING 2
    OP_ADD_STR
    OP_PUSH_TEXT t:"#" d:0
    OP_ADD_STR
    OP_PUSH_LOCAL_STRING 3
    OP_ADD_STR
    OP_PUSH_TEXT t:"|" d:0
    OP_ADD_STR
    OP_STORE_LOCAL 0
    OP_FOREACH_NEXT 1 @body
  exit:
    OP_PUSH_LOCAL_STRING 0
    OP_RETURN_VALUE)",
           600);
    if (::testing::Test::HasFatalFailure()) return std::u16string(u"?");
    EXPECT_TRUE(h.bRun());
    EXPECT_TRUE(h.code->m_savedLoops.empty());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    const std::u16string result = WideOf(h.result);
    h.result.Clear(&h.context);
    return result;
  };
  const std::string empty = "\nOP_PUSH_EMPTY";
  const std::string ab = "OP_PUSH_TEXT t:\"ab;c;de\" d:0\nOP_PUSH_TEXT t:\";\" d:0" + empty;
  EXPECT_EQ(run(ab, 0x71, 2), u"ab@1#1|c@2#2|de@3#3|");
  EXPECT_EQ(run(ab, 0x70, 2), u"de@1#1|c@2#2|ab@3#3|");
  EXPECT_EQ(run(ab, 0x01, 2), u"@#|@#|@#|");
  EXPECT_EQ(run("OP_PUSH_TEXT t:\"xyxy\" d:0\nOP_PUSH_TEXT t:\"y\" d:0" + empty, 0x71, 3), u"2@2#1|4@4#2|");
  EXPECT_EQ(run("OP_PUSH_TEXT t:\"\" d:0\nOP_PUSH_TEXT t:\";\" d:0" + empty, 0x71, 2), u"");
  EXPECT_EQ(gRaised.nCount, 0);
}

// The loop variable (local 1) takes each part through a store; local 2
// keeps the part of the pass before, and local 0 collects what local 2
// held at each pass followed by "|". The result ends with the loop
// variable's value after the loop: the last part.
std::string KeepingLoop(const std::string& operands, const std::string& start) {
  return "OP_PUSH_TEXT t:\"\" d:0\nOP_STORE_LOCAL 0\n" + operands + "\n" + start + R"(
  body:
    OP_LOOP_ELEMENT 0
    OP_STORE_LOCAL 1
    OP_PUSH_LOCAL_STRING 0
    OP_PUSH_LOCAL 2
    OP_ADD_STR
    OP_PUSH_TEXT t:"|" d:0
    OP_ADD_STR
    OP_STORE_LOCAL 0
    OP_PUSH_LOCAL 1
    OP_STORE_LOCAL 2
    OP_FOREACH_NEXT 1 @body
  exit:
    OP_PUSH_LOCAL_STRING 0
    OP_PUSH_LOCAL 1
    OP_ADD_STR
    OP_RETURN_VALUE)";
}

// Runs a program over a text local 0, a loop variable and a keeper of the
// variable's type, and a local 3 of text; the loop variable's value after
// the run goes to *pLast.
std::u16string RunWithLocals(const std::string& text, uint16_t nVariable, std::u16string* pLast = nullptr) {
  CInterpreterHarness h;
  h.AddLocal(kTypeString);
  CVariable* pVariable = h.AddLocal(nVariable);
  h.AddLocal(nVariable);
  h.AddLocal(kTypeString);
  h.Load(text, 600);
  if (::testing::Test::HasFatalFailure()) return u"?";
  EXPECT_TRUE(h.bRun());
  EXPECT_TRUE(h.code->m_savedLoops.empty());
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  const std::u16string result = WideOf(h.result);
  h.result.Clear(&h.context);
  if (pLast) {
    CStackEntry value;
    value.SetEmpty();
    EXPECT_TRUE(pVariable->bGetPropriete(&value, &h.context, &h.context.m_clError, 0));
    *pLast = WideOf(value);
    value.Clear(&h.context);
  }
  return result;
}

TEST_F(TextLoopTest, LoopVariableTakesEachPartAndKeepsTheLast) {
  struct SCase {
    const char* pszName;
    std::string operands;
    const std::string& start;
    uint16_t nVariable;
    std::u16string expected;
  };
  const SCase cases[] = {
      {"text variable", Operands("a,b,,c", ","), kPartsForward, kTypeString, u"|a|b||c"},
      {"backward", Operands("a,b,,c", ","), kPartsBackward, kTypeString, u"|c||b|a"},
      {"long separator, empty parts", Operands("--x----yy--", "--"), kPartsForward, kTypeString, u"||x||yy|"},
      {"long parts", Operands("abcdefghijklmnopqrstuvwxyz0123456789;x", ";"), kPartsForward, kTypeString,
       u"|abcdefghijklmnopqrstuvwxyz0123456789|x"},
      {"one part", Operands("abc", ";"), kPartsForward, kTypeString, u"|abc"},
      {"empty text: no pass", Operands("", ","), kPartsForward, kTypeString, u""},
      {"8-bit text, 8-bit variable", Operands("d\xe9j\xe0,vu", ",", true), kPartsForward, kTypeAnsiString,
       u"|d\u00e9j\u00e0|vu"},
      {"8-bit text, text variable", Operands("d\xe9,vu", ",", true), kPartsForward, kTypeString, u"|d\u00e9|vu"},
      {"text, 8-bit variable", Operands("ab,cd", ","), kPartsForward, kTypeAnsiString, u"|ab|cd"},
      // The keeper, a variant too, reads 0 before its first value.
      {"variant variable", Operands("a,b", ","), kPartsForward, kTypeVariant, u"0|a|b"},
      {"characters", Operands("xyz", ""), kCharsForward, kTypeString, u"|x|y|z"},
      {"characters backward", Operands("xyz", ""), kCharsBackward, kTypeString, u"|z|y|x"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    std::u16string last;
    EXPECT_EQ(RunWithLocals(KeepingLoop(c.operands, c.start), c.nVariable, &last), c.expected);
    const size_t nBar = c.expected.rfind(u'|');
    EXPECT_EQ(last, nBar == std::u16string::npos ? u"" : c.expected.substr(nBar + 1));
  }
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(TextLoopTest, ControlFlowAndChangesInsideTheLoop) {
  // Local 0 collects "<local 1>|" at the end of each pass.
  const auto loop = [](const std::string& operands, const std::string& start, const std::string& body) {
    return "OP_PUSH_TEXT t:\"\" d:0\nOP_STORE_LOCAL 0\n" + operands + "\n" + start + R"(
  body:
    OP_LOOP_ELEMENT 0
    OP_STORE_LOCAL 1
    )" + body + R"(
    OP_PUSH_LOCAL_STRING 0
    OP_PUSH_LOCAL_STRING 1
    OP_ADD_STR
    OP_PUSH_TEXT t:"|" d:0
    OP_ADD_STR
    OP_STORE_LOCAL 0
  next:
    OP_FOREACH_NEXT 1 @body
  exit:
    OP_PUSH_LOCAL_STRING 0
    OP_PUSH_LOCAL_STRING 3
    OP_ADD_STR
    OP_RETURN_VALUE)";
  };
  // The walked text comes from local 3, which the body may change.
  const std::string fromLocal3 = "OP_PUSH_TEXT t:\"a;b;c\" d:0\nOP_STORE_LOCAL 3\nOP_PUSH_LOCAL_STRING 3\n"
                                 "OP_PUSH_TEXT t:\";\" d:0\nOP_PUSH_INT32 0";
  const std::string kStopAtB = R"(
    OP_PUSH_LOCAL_STRING 1
    OP_PUSH_TEXT t:"b" d:0
    OP_EQ_STR_JUMP_IF_FALSE @go_on
    OP_BREAK w:1 w:0 j:@exit
  go_on:)";
  const std::string kSkipEmpty = R"(
    OP_PUSH_LOCAL_STRING 1
    OP_PUSH_TEXT t:"" d:0
    OP_EQ_STR_JUMP_IF_FALSE @go_on
    OP_JUMP @next
  go_on:)";
  // The loop variable changed in the body: the next part replaces it whole.
  const std::string kChangeVariable = R"(
    OP_PUSH_LOCAL_STRING 1
    OP_PUSH_TEXT t:"!" d:0
    OP_ADD_STR
    OP_STORE_LOCAL 1)";
  const std::string kChangeText = R"(
    OP_PUSH_LOCAL_STRING 3
    OP_PUSH_TEXT t:";z" d:0
    OP_ADD_STR
    OP_STORE_LOCAL 3)";
  // An inner walk stores its parts into local 2 and the enclosing loop's
  // element into local 1 (the general path), then collects both.
  const std::string kInner = "OP_PUSH_TEXT t:\"1,2\" d:0\nOP_PUSH_TEXT t:\",\" d:0\nOP_PUSH_INT32 0\n"
                             "OP_FOREACH_START b:2 w:1 d:0 d:0 d:0 d:0 d:0 d:0 j:@inner_done\n"
                             "inner:\nOP_LOOP_ELEMENT 0\nOP_STORE_LOCAL 2\nOP_LOOP_ELEMENT 1\nOP_STORE_LOCAL 1\n"
                             "OP_PUSH_LOCAL_STRING 0\nOP_PUSH_LOCAL_STRING 1\nOP_ADD_STR\nOP_PUSH_LOCAL_STRING 2\n"
                             "OP_ADD_STR\nOP_PUSH_TEXT t:\" \" d:0\nOP_ADD_STR\nOP_STORE_LOCAL 0\n"
                             "OP_FOREACH_NEXT 1 @inner\ninner_done:";
  struct SCase {
    const char* pszName;
    std::string text;
    std::u16string expected;
  };
  const SCase cases[] = {
      {"break", loop(Operands("a;b;c", ";"), kPartsForward, kStopAtB), u"a|"},
      {"continue", loop(Operands(";a;;b;", ";"), kPartsForward, kSkipEmpty), u"a|b|"},
      {"loop variable changed", loop(Operands("a;b", ";"), kPartsForward, kChangeVariable), u"a!|b!|"},
      {"walked text changed", loop(fromLocal3, kPartsForward, kChangeText), u"a|b|c|a;b;c;z;z;z"},
      {"walked text changed, backward", loop(fromLocal3, kPartsBackward, kChangeText), u"c|b|a|a;b;c;z;z;z"},
      {"nested", loop(Operands("a;b", ";"), kPartsForward, kInner), u"a1 a2 a|b1 b2 b|"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(RunWithLocals(c.text, kTypeString), c.expected);
  }
  EXPECT_EQ(gRaised.nCount, 0);
}

// Which path each pass takes, counted by debug builds: the text walk's own
// next pass, the part written straight into a plain text local of the
// walk's width, a part read and dropped that is never made, and the
// increment and next pass of a body run by the walk itself. Any other loop
// variable takes the general store, and a loop variable standing for
// another variable (local 1's place holding local 2) writes that one.
TEST_F(TextLoopTest, TextWalksTakeTheirOwnPathsAndKeepTheirResults) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds count no path";
#else
  const std::string kStore = "OP_LOOP_ELEMENT 0\nOP_STORE_LOCAL 1";
  const std::string kDrop = "OP_LOOP_ELEMENT 0\nOP_POP";
  const std::string kStartKind21 = "OP_LOOP_NEXT b:21 j:@body\nOP_JUMP @exit";
  const std::string kNextKind23 = "OP_LOOP_NEXT b:23 j:@body";
  const std::string kNextForm2 = "OP_FOREACH_NEXT 2 @body";
  // One more step on local 0 that the extra decrement takes back.
  const std::string kStoreThenCount = kStore + "\nOP_DEC_LOCAL_INT32 0\nOP_INC_LOCAL_INT32 0";
  const std::string kJumpThenStore = "OP_JUMP @read\nread:\n" + kStore;
  // A jump far past the code, never taken when the walk ends there.
  const std::string kNextFarAway = "OP_FOREACH_NEXT 1 2147483647";
  struct SCase {
    const char* pszName;
    std::string operands;
    const std::string& start;
    const std::string& body;
    const std::string& next;
    uint16_t nVariable;
    bool bReference;
    uint32_t nParts, nStored, nDropped, nFused;
    std::u16string last;
  };
  const SCase cases[] = {
      {"stored", Operands("a;b;;c", ";"), kPartsForward, kStore, kNext, kTypeString, false, 4, 4, 0, 4, u"c"},
      {"stored backward", Operands("a;b;;c", ";"), kPartsBackward, kStore, kNext, kTypeString, false, 4, 4, 0, 4,
       u"a"},
      // Parts longer than the blocks the separator is looked for in, and
      // one a block long.
      {"long parts", Operands(std::string(40, 'a') + ";" + std::string(16, 'b') + ";;" + std::string(17, 'c'), ";"),
       kPartsForward, kStore, kNext, kTypeString, false, 4, 4, 0, 4, std::u16string(17, u'c')},
      // A separator at the last unit compared one by one, then a last part
      // as long as the units compared so.
      {"parts at the first block's edge", Operands(std::string(15, 'a') + ";" + std::string(16, 'b'), ";"),
       kPartsForward, kStore, kNext, kTypeString, false, 2, 2, 0, 2, std::u16string(16, u'b')},
      {"long separator", Operands("ab--c--", "--"), kPartsForward, kStore, kNext, kTypeString, false, 3, 3, 0, 3,
       u""},
      {"8-bit", Operands("d\xe9;j", ";", true), kPartsForward, kStore, kNext, kTypeAnsiString, false, 2, 2, 0, 2,
       u"j"},
      {"8-bit text, text variable", Operands("d\xe9;j", ";", true), kPartsForward, kStore, kNext, kTypeString, false, 2,
       0, 0, 0, u"j"},
      {"variant variable", Operands("a;b", ";"), kPartsForward, kStore, kNext, kTypeVariant, false, 2, 0, 0, 0, u"b"},
      {"a reference", Operands("a;b;c", ";"), kPartsForward, kStore, kNext, kTypeString, true, 3, 3, 0, 3, u"c"},
      {"dropped", Operands("a;b;;c", ";"), kPartsForward, kDrop, kNext, kTypeString, false, 4, 0, 4, 4, u""},
      {"dropped backward", Operands(";a;b", ";"), kPartsBackward, kDrop, kNext, kTypeString, false, 3, 0, 3, 3, u""},
      {"characters", Operands("xyz", ""), kCharsForward, kStore, kNext, kTypeString, false, 3, 3, 0, 3, u"z"},
      {"loop-next kinds", Operands("a;b", ";"), kStartKind21, kStore, kNextKind23, kTypeString, false, 2, 2, 0, 0,
       u"b"},
      {"empty text", Operands("", ";"), kPartsForward, kStore, kNext, kTypeString, false, 0, 0, 0, 0, u""},
      // Bodies almost of the fused shape take each instruction on its own.
      {"an instruction before the increment", Operands("a;b;;c", ";"), kPartsForward, kStoreThenCount, kNext,
       kTypeString, false, 4, 4, 0, 0, u"c"},
      {"the next pass back to another place", Operands("a;b;;c", ";"), kPartsForward, kJumpThenStore, kNext,
       kTypeString, false, 4, 4, 0, 0, u"c"},
      {"the next pass in its second form", Operands("a;b;;c", ";"), kPartsForward, kStore, kNextForm2, kTypeString,
       false, 4, 4, 0, 4, u"c"},
      {"the next pass jumping far away", Operands("abc", ";"), kPartsForward, kStore, kNextFarAway, kTypeString,
       false, 1, 1, 0, 0, u"abc"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    CVariable* pVariable = h.AddLocal(c.nVariable);
    CVariable* pOther = h.AddLocal(kTypeString);
    h.Load("OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + c.operands + "\n" + c.start + "\nbody:\n" + c.body +
               "\nOP_INC_LOCAL_INT32 0\n" + c.next + "\nexit:\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE",
           600);
    ASSERT_FALSE(HasFatalFailure());
    if (c.bReference) h.code->SetLocal(1, pOther);
    uint32_t anBefore[4];
    for (int i = 0; i < 4; ++i) anBefore[i] = nTextLoopPathCount(ETextLoopPath(i));
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), int32_t(c.nParts));
    // Every next pass, the one that ends the walk too.
    EXPECT_EQ(nTextLoopPathCount(ETextLoopPath::kNextPass) - anBefore[0], c.nParts);
    EXPECT_EQ(nTextLoopPathCount(ETextLoopPath::kStoredRead) - anBefore[1], c.nStored);
    EXPECT_EQ(nTextLoopPathCount(ETextLoopPath::kDroppedRead) - anBefore[2], c.nDropped);
    EXPECT_EQ(nTextLoopPathCount(ETextLoopPath::kFusedPass) - anBefore[3], c.nFused);
    EXPECT_TRUE(h.code->m_savedLoops.empty());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    for (CVariable* pLocal : {pVariable, pOther}) {
      CStackEntry value;
      value.SetEmpty();
      ASSERT_TRUE(pLocal->bGetPropriete(&value, &h.context, &h.context.m_clError, 0));
      const bool bHoldsLast = (pLocal == pOther) == c.bReference;
      EXPECT_EQ(WideOf(value), bHoldsLast ? c.last : u"");
      value.Clear(&h.context);
    }
  }
  EXPECT_EQ(gRaised.nCount, 0);
#endif
}

// An inner walk that runs its body on its own, inside a walk that does not:
// each inner end gives the enclosing loop back, which goes on from its
// next part. Local 0 counts the inner passes, local 1 takes the outer parts.
TEST_F(TextLoopTest, InnerWalkRunOnItsOwnGivesTheEnclosingLoopBack) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds count no path";
#else
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  CVariable* pOuterPart = h.AddLocal(kTypeString);
  h.Load("OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + Operands("a;b;c", ";") + "\n" + kPartsForward + "\nbody:\n" +
             Operands("1,2", ",") + R"(
    OP_FOREACH_START b:2 w:1 d:0 d:0 d:0 d:0 d:0 d:0 j:@inner_done
  inner:
    OP_LOOP_ELEMENT 0
    OP_POP
    OP_INC_LOCAL_INT32 0
    OP_FOREACH_NEXT 1 @inner
  inner_done:
    OP_LOOP_ELEMENT 0
    OP_STORE_LOCAL 1
    OP_FOREACH_NEXT 1 @body
  exit:
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE)",
         600);
  ASSERT_FALSE(HasFatalFailure());
  const uint32_t nFusedBefore = nTextLoopPathCount(ETextLoopPath::kFusedPass);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 6);
  EXPECT_EQ(nTextLoopPathCount(ETextLoopPath::kFusedPass) - nFusedBefore, 6u);
  CStackEntry value;
  value.SetEmpty();
  ASSERT_TRUE(pOuterPart->bGetPropriete(&value, &h.context, &h.context.m_clError, 0));
  EXPECT_EQ(WideOf(value), u"c");
  value.Clear(&h.context);
  EXPECT_TRUE(h.code->m_savedLoops.empty());
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(gRaised.nCount, 0);
#endif
}

// The text of the paused walk's part i (from 0): i in four hex digits.
std::string PausedWalkPart(int32_t i) {
  char part[8];
  std::snprintf(part, sizeof part, "%04x", unsigned(i) & 0xffff);
  return part;
}

std::atomic<int> gnPauses{0};
std::atomic<int> gnWrongPauses{0};

// A safe point that checks the walk it interrupts and lets it go on: on
// part k, k-1 passes are counted (local 0), part k-1 is stored (local 1),
// the loop counts k elements and stands on part number k.
bool bCheckPausedWalk(CExecContext* p) noexcept {
  const SLoopState& state = p->m_clLoopState;
  IIterator* pIterator = pLoopIterator(state);
  if (pIterator && state.nCounter >= 2) {
    const CRunningCode& code = *p->m_pCodeInstance;
    int32_t nPasses;
    std::memcpy(&nPasses, code.pLocal(0)->m_pStorage, sizeof nPasses);
    const auto* pStored = static_cast<const CRefString*>(code.pLocal(1)->m_pStorage);
    const std::string expected = PausedWalkPart(state.nCounter - 2);
    const std::u16string stored = pStored->pszGet() ? std::u16string(pStored->pszGet(), pStored->nWideLength()) : u"";
    const bool bRight = state.anWork1[0] == uint32_t(state.nCounter) && nPasses == state.nCounter - 1 &&
                        pIterator->nPositionOfCount(state.nCounter) == state.nCounter &&
                        stored == std::u16string(expected.begin(), expected.end());
    if (!bRight) ++gnWrongPauses;
  }
  ++gnPauses;
  p->m_bRun.store(true, std::memory_order_release);
  return true;
}

// Another thread clears the run flag of a walk that runs its body on its
// own, again and again: each time the walk leaves its loop where the
// general path would stand, and the safe point lets it go on from there.
TEST_F(TextLoopTest, WalkPausedByAnotherThreadGoesOnWhereItStood) {
  constexpr int32_t kParts = 1 << 16;
  std::string text;
  for (int32_t i = 0; i < kParts; ++i) text += PausedWalkPart(i) + (i + 1 < kParts ? ";" : "");
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.AddLocal(kTypeString);
  h.Load("OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + Operands(text, ";") + "\n" + kPartsForward +
             "\nbody:\nOP_LOOP_ELEMENT 0\nOP_STORE_LOCAL 1\nOP_INC_LOCAL_INT32 0\n" + kNext + "\nexit:\nOP_RETURN",
         600);
  ASSERT_FALSE(HasFatalFailure());
  const auto pfnSaved = InterpreterHooks().bThreadSafePoint;
  InterpreterHooks().bThreadSafePoint = bCheckPausedWalk;
  gnPauses = 0;
  gnWrongPauses = 0;
  std::atomic<bool> bDone{false};
  // The walk pauses at least once, at its start, however fast it runs.
  h.context.m_bRun.store(false, std::memory_order_release);
  std::thread runner([&] {
    h.Execute();
    bDone = true;
  });
  std::atomic_ref<const int32_t> passes(*reinterpret_cast<const int32_t*>(h.pLocalStorage(0)));
  for (int32_t nSeen = 0, i = 0; i < 50 && !bDone; ++i) {
    while (!bDone && passes.load(std::memory_order_relaxed) == nSeen) std::this_thread::yield();
    nSeen = passes.load(std::memory_order_relaxed);
    const int nBefore = gnPauses;
    h.context.m_bRun.store(false, std::memory_order_release);
    while (!bDone && gnPauses == nBefore) std::this_thread::yield();
  }
  runner.join();
  InterpreterHooks().bThreadSafePoint = pfnSaved;
  EXPECT_GT(gnPauses.load(), 0);
  EXPECT_EQ(gnWrongPauses.load(), 0);
  EXPECT_EQ(h.nLocalInt32(0), kParts);
  CStackEntry last;
  last.SetEmpty();
  ASSERT_TRUE(h.code->pLocal(1)->bGetPropriete(&last, &h.context, &h.context.m_clError, 0));
  EXPECT_EQ(WideOf(last), u"ffff");
  last.Clear(&h.context);
  EXPECT_TRUE(h.code->m_savedLoops.empty());
  EXPECT_EQ(gRaised.nCount, 0);
}

// A debugger that looks for a breakpoint before every instruction: it
// counts the looks at each position and finds none.
class CWatchingDebugger final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode& code, int32_t*) noexcept override {
    ++looks[code.nPosition()];
    return false;
  }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  std::map<uint32_t, int> looks;
};

// Under the debugger a body of the fused shape runs instruction by
// instruction: each of its four is looked at once a pass.
TEST_F(TextLoopTest, DebuggerSeesEveryInstructionOfTheBody) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds count no path";
#else
  CWatchingDebugger debugger;
  debugger.m_bActive = true;
  debugger.m_bBreakpointsInForce = true;
  sourcetest::CTestProject project(&debugger);
  SThreadRecord thread;
  CInterpreterHarness h;
  SProjectLink* pLink = pNewProjectLink(&project);
  TakeProjectLink(pLink);
  h.context.m_pProjectLink = pLink;
  h.context.m_pThread = &thread;
  h.AddLocal(kTypeInt32);
  h.AddLocal(kTypeString);
  h.Load("OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + Operands("a;b;;c", ";") + "\n" + kPartsForward +
             "\nbody:\nOP_LOOP_ELEMENT 0\nOP_STORE_LOCAL 1\nOP_INC_LOCAL_INT32 0\n" + kNext + "\nexit:\nOP_RETURN",
         600);
  ASSERT_FALSE(HasFatalFailure());
  const uint32_t nStoredBefore = nTextLoopPathCount(ETextLoopPath::kStoredRead);
  const uint32_t nFusedBefore = nTextLoopPathCount(ETextLoopPath::kFusedPass);
  h.Execute();
  EXPECT_EQ(h.nLocalInt32(0), 4);
  EXPECT_EQ(nTextLoopPathCount(ETextLoopPath::kStoredRead), nStoredBefore);
  EXPECT_EQ(nTextLoopPathCount(ETextLoopPath::kFusedPass), nFusedBefore);
  int nLookedAtEachPass = 0;
  for (const auto& [nPosition, nLooks] : debugger.looks) nLookedAtEachPass += nLooks == 4;
  EXPECT_EQ(nLookedAtEachPass, 4);
  EXPECT_TRUE(h.code->m_savedLoops.empty());
  EXPECT_EQ(gRaised.nCount, 0);
#endif
}

// A list of separators: the text splits at each, the longest first where
// two start at one place; the parts keep the text's width.
TEST(TextLoopFactoryTest, SeparatorListSplitsAtEveryListedSeparator) {
  CInterpreterHarness h;
  h.Load("OP_RETURN", 600);
  h.context.m_pCodeInstance = h.code.get();
  CRefString text;
  text.nAssignAnsi("a;b,c;;d", 8);
  h.context.m_pStackTop->SetString(text, kTypeAnsiString);
  ++h.context.m_pStackTop;
  CTypedValue list[4];
  list[0].SetString(u";");
  list[1].SetString(u"");
  list[2].SetString(u",");
  list[3].SetString(u";;");
  const CValueArray block{list, 4};
  h.context.m_pStackTop->SetRaw(kTypeValueArray, &block, sizeof block, 0);
  ++h.context.m_pStackTop;
  h.context.bPushInt32(0, nullptr);

  SIterationDescriptor descriptor;
  descriptor.anWords[0] = 1;
  IIterator* pIterator = pNewSeparatedTextIterator(&h.context, &descriptor);
  ASSERT_NE(pIterator, nullptr);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  std::u16string parts;
  ASSERT_EQ(nForEachBegin(&h.context, pIterator, &descriptor), 1);
  do {
    CStackEntry part;
    part.SetEmpty();
    ASSERT_TRUE(pLoopIterator(h.context.m_clLoopState)->bGetValue(&part, &h.context));
    EXPECT_EQ(part.nCode(), kTypeAnsiString);
    parts += WideOf(part) + u"|";
    part.Clear(&h.context);
  } while (nForEachNext(&h.context) == 2);
  EXPECT_EQ(parts, u"a|b|c|d|");
  h.context.m_pCodeInstance = nullptr;
}

// The parts of a text split by a list of separators, each followed by "|",
// through the iterator; every part is checked to stay as handed out while
// the walk goes on (the iterator reuses its string from part to part).
std::u16string SplitThrough(const std::u16string& text, bool bAnsi, const std::vector<std::u16string>& separators,
                            bool bForward = true) {
  CInterpreterHarness h;
  h.Load("OP_RETURN", 600);
  h.context.m_pCodeInstance = h.code.get();
  CRefString value;
  if (bAnsi) {
    const std::string bytes(text.begin(), text.end());
    value.nAssignAnsi(bytes.data(), int32_t(bytes.size()));
  } else {
    value.nAssignWide(text.data(), int32_t(text.size()));
  }
  h.context.m_pStackTop->SetString(value, bAnsi ? kTypeAnsiString : kTypeString);
  ++h.context.m_pStackTop;
  std::vector<CTypedValue> list(separators.size());
  for (size_t i = 0; i < separators.size(); ++i) list[i].SetString(separators[i].c_str());
  const CValueArray block{list.data(), uint32_t(list.size())};
  h.context.m_pStackTop->SetRaw(kTypeValueArray, &block, sizeof block, 0);
  ++h.context.m_pStackTop;
  h.context.bPushInt32(0, nullptr);
  SIterationDescriptor descriptor;
  descriptor.anWords[0] = bForward ? 1 : 0;
  IIterator* pIterator = pNewSeparatedTextIterator(&h.context, &descriptor);
  EXPECT_NE(pIterator, nullptr);
  std::u16string joined;
  if (pIterator && nForEachBegin(&h.context, pIterator, &descriptor) == 1) {
    // Every other part is kept while the next one is handed out; the rest
    // are let go first, so that the next one is assigned in place.
    CStackEntry kept;
    kept.SetEmpty();
    std::u16string keptText;
    for (int nPart = 0;; ++nPart) {
      CStackEntry part;
      part.SetEmpty();
      EXPECT_TRUE(pLoopIterator(h.context.m_clLoopState)->bGetValue(&part, &h.context));
      EXPECT_EQ(part.nCode(), bAnsi ? kTypeAnsiString : kTypeString);
      if (nPart % 2 == 1) {
        EXPECT_EQ(WideOf(kept), keptText);
        kept.Clear(&h.context);
        kept.SetEmpty();
      }
      const std::u16string partText = WideOf(part);
      joined += partText + u"|";
      if (nPart % 2 == 0) {
        keptText = partText;
        kept.Move(part);
      } else {
        part.Clear(&h.context);
      }
      if (nForEachNext(&h.context) != 2) break;
    }
    if (kept.nCode() != kTypeEmpty) {
      EXPECT_EQ(WideOf(kept), keptText);
    }
    kept.Clear(&h.context);
  }
  h.context.m_pCodeInstance = nullptr;
  return joined;
}

// The rule the loop follows, written the plain way: at each place the
// longest separator that starts there splits.
std::u16string SplitByRule(const std::u16string& text, const std::vector<std::u16string>& separators) {
  if (text.empty()) return u"";
  std::u16string joined;
  size_t nStart = 0;
  for (size_t i = 0; i < text.size();) {
    size_t nBest = 0;
    for (const std::u16string& s : separators)
      if (!s.empty() && s.size() > nBest && text.compare(i, s.size(), s) == 0) nBest = s.size();
    if (nBest == 0) {
      ++i;
      continue;
    }
    joined += text.substr(nStart, i - nStart) + u"|";
    i += nBest;
    nStart = i;
  }
  return joined + text.substr(nStart) + u"|";
}

TEST(TextLoopFactoryTest, PartsFollowTheNearestLongestSeparator) {
  struct SCase {
    const char* pszName;
    std::u16string text;
    std::vector<std::u16string> separators;
    std::u16string expected;
  };
  const SCase cases[] = {
      {"overlapping matches", u"aaa", {u"aa"}, u"|a|"},
      {"the longest where two start", u"abab", {u"a", u"ab"}, u"|||"},
      {"a longer one found first", u"x;;y;", {u";", u";;"}, u"x|y||"},
      {"separator longer than the text", u"ab", {u"abc"}, u"ab|"},
      {"the rest of a separator differs", u"a-ba-c", {u"-c"}, u"a-ba||"},
      {"several kinds", u"a-b_c--d", {u"--", u"-", u"_"}, u"a|b|c|d|"},
      {"long parts", std::u16string(20, u'x') + u";" + std::u16string(17, u'y'), {u";"},
       std::u16string(20, u'x') + u"|" + std::u16string(17, u'y') + u"|"},
      {"units sharing a byte with the separator", u"\u3b00\u013b;\u3b3b;", {u";"}, u"\u3b00\u013b|\u3b3b||"},
      {"an empty separator is left out", u"a,b", {u"", u","}, u"a|b|"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(SplitThrough(c.text, false, c.separators), c.expected);
    EXPECT_EQ(SplitByRule(c.text, c.separators), c.expected);
  }
}

// The parts of a joined split ("x|y|") in the other order.
std::u16string Reversed(const std::u16string& joined) {
  std::vector<std::u16string> parts;
  for (size_t nStart = 0, nBar; (nBar = joined.find(u'|', nStart)) != std::u16string::npos; nStart = nBar + 1)
    parts.push_back(joined.substr(nStart, nBar - nStart));
  std::u16string reversed;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) reversed += *it + u"|";
  return reversed;
}

// Every text of up to 8 units of 'a' and 'b', with separator lists that
// overlap, share first units or contain one another, or are all one unit
// long: the loop gives the parts of the plain rule, in both widths, and the
// backward walk gives them in the other order.
TEST(TextLoopFactoryTest, PartsMatchThePlainRuleOnEveryShortText) {
  const std::vector<std::vector<std::u16string>> lists = {
      {u"a"}, {u"ab"}, {u"aa"}, {u"a", u"ab"}, {u"ab", u"b"}, {u"aba"}, {u"ba", u"ab", u"bb"}, {u"b", u"a"}};
  ASSERT_EQ(Reversed(u"a||bc|"), u"bc||a|");
  int nChecked = 0;
  for (size_t nLength = 0; nLength <= 8; ++nLength)
    for (uint32_t bits = 0; bits < (1u << nLength); ++bits) {
      std::u16string text;
      for (size_t i = 0; i < nLength; ++i) text += (bits >> i) & 1 ? u'b' : u'a';
      for (const auto& separators : lists) {
        const std::u16string expected = SplitByRule(text, separators);
        for (bool bAnsi : {false, true}) {
          ASSERT_EQ(SplitThrough(text, bAnsi, separators), expected) << std::string(text.begin(), text.end());
          ASSERT_EQ(SplitThrough(text, bAnsi, separators, false), Reversed(expected))
              << std::string(text.begin(), text.end());
          ++nChecked;
        }
      }
    }
  EXPECT_EQ(nChecked, 511 * 8 * 2);
}

// Starts a walk of the text's parts split at ";" in the innermost loop
// state; the first part is ready.
void BeginSemicolonWalk(CInterpreterHarness* h, const char16_t* pszText) {
  CRefString text;
  text.nAssignWideZ(pszText);
  h->context.m_pStackTop->SetString(text, kTypeString);
  ++h->context.m_pStackTop;
  CRefString separator;
  separator.nAssignWideZ(u";");
  h->context.m_pStackTop->SetString(separator, kTypeString);
  ++h->context.m_pStackTop;
  h->context.bPushInt32(0, nullptr);
  SIterationDescriptor descriptor;
  descriptor.anWords[0] = 1;
  ASSERT_EQ(nForEachBegin(&h->context, pNewSeparatedTextIterator(&h->context, &descriptor), &descriptor), 1);
}

CStackEntry CurrentPart(CInterpreterHarness* h) {
  CStackEntry part;
  part.SetEmpty();
  EXPECT_TRUE(pLoopIterator(h->context.m_clLoopState)->bGetValue(&part, &h->context));
  return part;
}

// An inner walk inside an outer one, and a walk left before its end: the
// parts still held keep their text, the outer walk goes on where it was.
TEST(TextLoopFactoryTest, HeldPartsSurviveNestedAndEarlyEndedWalks) {
  CInterpreterHarness h;
  h.Load("OP_RETURN", 600);
  h.context.m_pCodeInstance = h.code.get();
  BeginSemicolonWalk(&h, u"outer one;outer two");
  CStackEntry outer = CurrentPart(&h);
  BeginSemicolonWalk(&h, u"x;y;z");
  CStackEntry inner = CurrentPart(&h);
  ASSERT_EQ(nForEachNext(&h.context), 2);
  CStackEntry innerSecond = CurrentPart(&h);
  h.context.bEndLoop(false);
  EXPECT_EQ(WideOf(inner), u"x");
  EXPECT_EQ(WideOf(innerSecond), u"y");
  EXPECT_EQ(WideOf(outer), u"outer one");
  ASSERT_EQ(nForEachNext(&h.context), 2);
  CStackEntry outerSecond = CurrentPart(&h);
  EXPECT_EQ(WideOf(outerSecond), u"outer two");
  EXPECT_EQ(WideOf(outer), u"outer one");
  EXPECT_EQ(nForEachNext(&h.context), 3);
  for (CStackEntry* p : {&outer, &inner, &innerSecond, &outerSecond}) p->Clear(&h.context);
  h.context.m_pCodeInstance = nullptr;
}

TEST(TextLoopFactoryTest, MissingOperandsAndAssignmentsFail) {
  CInterpreterHarness h;
  SIterationDescriptor descriptor;
  h.context.bPushInt32(0, nullptr);
  h.context.bPushInt32(0, nullptr);
  for (auto* pfnFactory : {pNewSeparatedTextIterator, pNewCharacterIterator}) {
    h.context.m_clError.Reset();
    EXPECT_EQ(pfnFactory(&h.context, &descriptor), nullptr);
    EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrNotIterable));
    EXPECT_EQ(h.context.nStackDepth(), 2u);
  }
  // A part of a text is a value: it cannot be assigned through the loop.
  h.context.bPushInt32(0, nullptr);
  IIterator* pIterator = pNewCharacterIterator(&h.context, &descriptor);
  ASSERT_NE(pIterator, nullptr);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  ASSERT_EQ(pIterator->nFirst(&h.context), kStepElement);
  CStackEntry value;
  value.SetInt32(1);
  EXPECT_FALSE(pIterator->bAssign(value, &h.context));
  EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrReadOnly));
  pIterator->Delete();
}

}  // namespace
