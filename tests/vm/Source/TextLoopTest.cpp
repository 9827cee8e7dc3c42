#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/Source/InterpreterHarness.h"
#include "tests/vm/Source/RaisedErrors.h"
#include "vm/Source/ForEachIterator.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/Source/TextLoops.h"
#include "vm/variables/model/VariableErrors.h"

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
const std::string kCharsForward = "OP_FOREACH_START b:3 w:1 d:0 d:0 d:0 d:0 j:@exit";
const std::string kCharsBackward = "OP_FOREACH_START b:3 w:0 d:0 d:0 d:0 d:0 j:@exit";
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

TEST_F(TextLoopTest, PositionIsWhereThePartStarts) {
  // result = result * 10 + position: parts of "ab,c,de" start at 1, 4, 6.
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
  EXPECT_EQ(h.result.Get<int32_t>(), 146);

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
std::u16string SplitThrough(const std::u16string& text, bool bAnsi, const std::vector<std::u16string>& separators) {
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
  descriptor.anWords[0] = 1;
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

// Every text of up to 8 units of 'a' and 'b', with separator lists that
// overlap, share first units or contain one another: the loop gives the
// parts of the plain rule, in both widths.
TEST(TextLoopFactoryTest, PartsMatchThePlainRuleOnEveryShortText) {
  const std::vector<std::vector<std::u16string>> lists = {
      {u"a"}, {u"ab"}, {u"aa"}, {u"a", u"ab"}, {u"ab", u"b"}, {u"aba"}, {u"ba", u"ab", u"bb"}};
  int nChecked = 0;
  for (size_t nLength = 0; nLength <= 8; ++nLength)
    for (uint32_t bits = 0; bits < (1u << nLength); ++bits) {
      std::u16string text;
      for (size_t i = 0; i < nLength; ++i) text += (bits >> i) & 1 ? u'b' : u'a';
      for (const auto& separators : lists) {
        const std::u16string expected = SplitByRule(text, separators);
        for (bool bAnsi : {false, true}) {
          ASSERT_EQ(SplitThrough(text, bAnsi, separators), expected) << std::string(text.begin(), text.end());
          ++nChecked;
        }
      }
    }
  EXPECT_EQ(nChecked, 511 * 7 * 2);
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
