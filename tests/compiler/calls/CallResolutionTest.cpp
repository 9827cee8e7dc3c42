// The choice among the overloads of a language function: the fewest
// conversions, then the fewest weak ones, a tie making the call ambiguous;
// and how an argument fits the parameter codes that are not types.
#include <gtest/gtest.h>

#include <vector>

#include "compiler/calls/ArgumentHints.h"
#include "compiler/calls/CallResolution.h"
#include "compiler/calls/TypeCompatibility.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/InstrList.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

// Overloads by their parameter codes, each with the result code 8.
struct COverloadTable {
  explicit COverloadTable(const std::vector<std::vector<uint32_t>>& signatures) {
    for (const auto& parameters : signatures) {
      // Makes a vector of one element equal to 8, the result code; the parameter codes follow it.
      // A signature {39} is thus stored as {8, 39}.
      codes.emplace_back(1, 8u);
      codes.back().insert(codes.back().end(), parameters.begin(), parameters.end());
    }
    // The entries keep raw addresses into `codes`, so they are built once all signatures are
    // complete. Changing an inner vector later could reallocate it and leave its entry dangling.
    for (size_t k = 0; k < signatures.size(); ++k) {
      SOverloadEntry entry{};
      entry.handler = 1;
      entry.signature = reinterpret_cast<uintptr_t>(codes[k].data());
      // The number of parameters, without the leading result code: {8, 39} gives 1.
      entry.flags = uint32_t(signatures[k].size());
      entries.push_back(entry);
    }
  }
  std::vector<std::vector<uint32_t>> codes;
  std::vector<SOverloadEntry> entries;
};

// A resolver over such a table that keeps the result codes the choice sets.
class CTestResolver final : private COverloadTable, public CCallResolver {
 public:
  // The table is the first base so that it is built before CCallResolver, which receives
  // `entries.data()`. With the bases swapped, the pointer would be read from a vector not yet
  // constructed.
  explicit CTestResolver(const std::vector<std::vector<uint32_t>>& signatures)
      : COverloadTable(signatures), CCallResolver(0, uint32_t(signatures.size()), entries.data(), false) {}

  void NoteArgumentType(uint32_t, uint16_t) noexcept override {}
  void SetResultType(uint32_t code) noexcept override { results.push_back(code); }
  void EndChoice() noexcept override { ended = true; }
  void Commit(const CNod*, uint32_t) noexcept override {}
  void Fail(const CNod*) noexcept override {}

  // Codes in the order they were set, since an ambiguous choice sets more than one.
  std::vector<uint32_t> results;
  bool ended = false;
};

// The overloads of an element of the component, for what they give
// before any choice.
class CComponentResolver final : private COverloadTable, public CCallResolver {
 public:
  // The order of the bases matters here too: the table must exist before its entries are handed to
  // CCallResolver.
  CComponentResolver(uint32_t component, const std::vector<std::vector<uint32_t>>& signatures)
      : COverloadTable(signatures), CCallResolver(component, uint32_t(signatures.size()), entries.data(), false) {}

  void NoteArgumentType(uint32_t, uint16_t) noexcept override {}
  void SetResultType(uint32_t) noexcept override {}
  void EndChoice() noexcept override {}
  void Commit(const CNod*, uint32_t) noexcept override {}
  void Fail(const CNod*) noexcept override {}
};

TEST(CallResolutionTest, TheChoiceTakesTheFewestConversionsThenTheFewestWeakOnes) {
  struct Row {
    const char* why;
    // Each score is written as alive, conversions, weak conversions. In the first row {true, 0, 3}
    // beats {true, 1, 0}: one real conversion weighs more than three weak ones.
    std::vector<COverloadScore> scores;
    uint32_t values;
    bool taken;
    uint32_t chosen;
    // The overload kept as the best even when none is chosen: a tie leaves `chosen` at kNoOverload
    // and `best` at 0, the first of the tied ones.
    uint32_t best;
  };
  // In the last row overload 0 has the better score, but it has one parameter for 0 values, so
  // overload 1 is taken.
  const Row rows[] = {
      {"fewer conversions", {{true, 1, 0}, {true, 0, 3}}, 1, true, 1, 1},
      {"same conversions, fewer weak ones", {{true, 0, 1}, {true, 0, 0}}, 1, true, 1, 1},
      {"a tie in both: ambiguous", {{true, 0, 1}, {true, 0, 1}}, 1, true, kNoOverload, 0},
      {"eliminated ones do not count", {{false, 0, 0}, {true, 2, 2}}, 1, true, 1, 1},
      {"nothing alive", {{false, 0, 0}, {false, 0, 0}}, 1, false, kNoOverload, 0},
      {"more parameters than values", {{true, 0, 0}, {true, 1, 0}}, 0, true, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // Overload 0 has one parameter, overload 1 none.
    CTestResolver resolver({{8}, {}});
    std::vector<COverloadScore> scores = row.scores;
    EXPECT_EQ(bChooseOverload(resolver, scores, row.values), row.taken);
    EXPECT_EQ(resolver.m_chosen, row.chosen);
    EXPECT_EQ(resolver.m_best, row.best);
    // The end of the choice is signalled on each outcome, including the one where no overload is
    // alive.
    EXPECT_TRUE(resolver.ended);
  }
}

// The first live overload with a parameter in the column whose code gives
// a hint sets it; the component decides some of them.
TEST(CallResolutionTest, TheFirstLiveOverloadWhoseParameterGivesAHintSetsIt) {
  struct Row {
    const char* why;
    std::vector<std::vector<uint32_t>> signatures;
    // `{}` is a default score, which counts as alive; a dead overload has to be written out with
    // false.
    std::vector<COverloadScore> scores;
    uint32_t component;
    int32_t kind;
    int32_t detail;
  };
  const Row rows[] = {
      {"a file name", {{39}}, {{}}, 0, 2, 2},
      {"a file name of the database component", {{39}}, {{}}, 54, 7, 2},
      {"a control of the controls component", {{41}}, {{}}, 31, 4, 4},
      {"a control elsewhere", {{41}}, {{}}, 0, 2, 2},
      {"a detail that stays", {{43}}, {{}}, 0, 2, 5},
      {"an extended code", {{9u << 16 | 132}}, {{}}, 0, 1, 6},
      {"a dead overload gives none", {{59}, {85}}, {{false, 0, 0}, {}}, 0, 5, 7},
      {"a code without hint is passed over", {{8}, {114}}, {{}, {}}, 0, 8, 0},
      {"no parameter in the column", {{}, {8}}, {{}, {}}, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    CComponentResolver resolver(row.component, row.signatures);
    CArgumentHint hint;
    // The hint starts at 3/5 so that leftovers are visible: code 43 changes the kind and keeps the
    // detail 5, while a column that yields no hint resets both to 0.
    hint.kind = 3;
    hint.detail = 5;
    SetArgumentHint(hint, resolver, 0, row.scores, 0, nullptr);
    EXPECT_EQ(hint.kind, row.kind);
    EXPECT_EQ(hint.detail, row.detail);
  }
}

// After a hint of kind 1 (49) or 7 with detail 2 (101), the hint follows
// the previous argument: its readings and the name it gave.
TEST(CallResolutionTest, SomeHintsFollowThePreviousArgument) {
  // The list is reference counted and created by hand. It must stay alive through the loop,
  // because the rows and the hints refer to it by pointer, and it is released at the end.
  CInstrList* previous = new CInstrList(false, false, false);
  AppendInstruction(*previous, IK_IMPLICIT_NAME, u"Client", nullptr);
  struct Row {
    uint32_t code;
    // `kindBefore` and `detailBefore` load the hint as the previous argument left it. For code 49
    // after kind 1, `previousKind` then decides: 77 gives detail 5, 45 gives 1, and 60 leaves the
    // 3 alone and does not follow.
    int32_t kindBefore, detailBefore, previousKind;
    const CInstrList* list;
    int32_t detail;
    bool follows;
  } rows[] = {
      {49, 1, 3, 77, previous, 5, true},   {49, 1, 3, 45, previous, 1, true},
      {49, 1, 3, 60, previous, 3, false},  {49, 2, 3, 77, previous, 3, false},
      {101, 7, 2, 0, previous, 9, true},   {101, 7, 2, 0, nullptr, 0, false},
      {101, 7, 3, 0, previous, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.code << " after " << row.kindBefore << "/" << row.detailBefore);
    // The code under test is the second parameter, so the hint is asked for column 1; column 0
    // holds the previous argument.
    CComponentResolver resolver(0, {{8, row.code}});
    CArgumentHint hint;
    hint.kind = row.kindBefore;
    hint.detail = row.detailBefore;
    SetArgumentHint(hint, resolver, 1, {{}}, row.previousKind, row.list);
    EXPECT_EQ(hint.detail, row.detail);
    // Following sets the list and the name together. Code 101 after 7/2 does not follow when the
    // list is null, and its detail falls to 0.
    EXPECT_EQ(hint.list, row.follows ? previous : nullptr);
    EXPECT_EQ(hint.name, row.follows ? u"Client" : u"");
  }
  previous->Release();
}

TEST(CallResolutionTest, AnAmbiguousChoiceAsksForTheUndeterminedResultAfterTheFirst) {
  // Equal signatures with equal default scores force a tie. The first overload's result code 8 is
  // set before 50, the undetermined one, so the last code set is the one that marks the ambiguity.
  CTestResolver resolver({{8}, {8}});
  std::vector<COverloadScore> scores(2);
  ASSERT_TRUE(bChooseOverload(resolver, scores, 1));
  EXPECT_EQ(resolver.results, (std::vector<uint32_t>{8, 50}));
}

TEST(CallResolutionTest, ArgumentsFitTheParameterCodesThatAreNoTypes) {
  struct Row {
    uint32_t parameter;
    uint16_t type;
    // The argument's kind can decide where its type does not: parameter 124 refuses type 8 with
    // kind 0 and takes it exactly with kind 35.
    int32_t kind;
    int32_t fit;
  };
  // The fit has a direction: type 111 is exact for parameter 111 but does not fit parameter 49 at
  // all.
  const Row rows[] = {
      {111, 31, 0, kFitConversion},  {111, 50, 0, kFitConversion}, {111, 111, 0, kFitExact},
      {111, 8, 0, kFitNone},         {133, 4207, 0, kFitExact},    {146, 8, 0, kFitConversion},
      {124, 8, 35, kFitExact},       {124, 138, 0, kFitExact},     {124, 16, 0, kFitWeakConversion},
      {124, 110, 0, kFitWeakConversion}, {124, 31, 0, kFitConversion}, {124, 306, 0, kFitConversion},
      {124, 8, 0, kFitNone},         {49, 111, 0, kFitNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.parameter << " " << row.type << " " << row.kind);
    EXPECT_EQ(nArgumentMatch(0, row.parameter, row.type, row.kind, false, 0), row.fit);
  }
}

// A parameter of the tagged wide text takes an 8-bit text exactly when
// every target keeps its texts in 8 bits, and not at all otherwise.
TEST(CallResolutionTest, TaggedTextParametersFollowTheTargetsSupport) {
  // Only the last argument differs between the three calls. The value 1 gives an exact fit, while
  // 0 and 2 both give none, so testing it for nonzero would be wrong.
  EXPECT_EQ(nArgumentMatch(0, 79, 19, 0, true, 1), kFitExact);
  EXPECT_EQ(nArgumentMatch(0, 79, 19, 0, true, 0), kFitNone);
  EXPECT_EQ(nArgumentMatch(0, 79, 19, 0, true, 2), kFitNone);
}

TEST(CallResolutionTest, ResultCodesMapToTheirValueTypes) {
  struct Row {
    uint32_t code;
    // Changes the result only for some codes: 121 gives 16 or 19, and 122 gives 110 or 18.
    bool eightBit;
    uint16_t type;
  };
  // An extended code has 132 in its low 16 bits and a second number above them, which selects the
  // type: 1 gives 132, 6 gives 45. With 0 there, as in plain 132, the result is type 0.
  const Row rows[] = {
      {8, false, 8},   {16, false, 16},  {0, false, 0},    {32, false, 50},  {73, false, 31},
      {121, false, 16}, {121, true, 19}, {122, false, 110}, {122, true, 18}, {104, false, 9},
      {132 | 1u << 16, false, 132}, {132 | 6u << 16, false, 45}, {132 | 12u << 16, false, 31},
      {132 | 16u << 16, false, 30}, {132, false, 0},  {147, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.code << " " << row.eightBit);
    EXPECT_EQ(nResultTypeOfCode(row.code, row.eightBit), row.type);
  }
}

}  // namespace
