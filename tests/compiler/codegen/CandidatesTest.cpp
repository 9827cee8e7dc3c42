// Instruction lists and candidate sets: which error a list or a set keeps,
// what a copy carries over, which reading is picked, how stashed and
// returned readings come back, and that every reference taken is given back.
#include <gtest/gtest.h>

#include <vector>

#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/messages/CompileMessage.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

// These words sit on either side of the usable limit: a set with a candidate stays usable with the
// first and not with the second. Both are positive as int32_t, so neither can pass for the -1 that
// means no error.
enum : int32_t { kCategoryWordNotice4 = 0x2000000, kCategoryWordNotice5 = 0x10000000 };

// A message held by the test (one reference) for as long as the test runs.
struct HeldMessage {
  // A new message starts with no reference, so the AddRef below brings it to 1. The counts
  // expected in the tests are therefore 1 plus whatever lists and sets hold.
  CCompileMessage* message = new CCompileMessage;
  HeldMessage(int32_t number, int32_t categoryWord = 0) {
    message->AddRef();
    message->SetNumber(number);
    message->SetCategoryWord(categoryWord, 0);
  }
  ~HeldMessage() { message->Release(); }
};

// Gives a list of one instruction together with the reference to it: the caller ends with Release,
// or puts the list in a set, which then owns it and releases it.
CInstrList* NewList(int32_t kind, const char16_t* name = u"A") {
  auto* list = new CInstrList(false, false, false);
  AppendInstruction(*list, kind, name, nullptr);
  return list;
}

TEST(InstrListTest, ConstructorSettingsGiveFlagBitsAndAnEmptyList) {
  CInstrList* list = new CInstrList(true, true, true);
  EXPECT_EQ(list->nFlags(), kListForWrite | kListSecond | kListThird);
  EXPECT_EQ(list->nCurrent(), -1);
  EXPECT_EQ(list->pCurrentEntry(), nullptr);
  EXPECT_EQ(nCurrentKind(*list), IK_NONE);
  list->Release();
}

TEST(InstrListTest, AListKeepsItsFirstErrorAndASetItsLast) {
  HeldMessage first(301), second(302);
  CInstrList* list = NewList(IK_IMPLICIT_NAME);
  // A null error does not count as the first one: the list is still free to take 301 next.
  list->SetError(nullptr);
  list->SetError(first.message);
  list->SetError(second.message);
  EXPECT_EQ(list->pError(), first.message);
  // One reference is the test's, one the list's. The refused 302 stays at 1 because the list takes
  // no reference to an error it does not keep.
  EXPECT_EQ(first.message->nRefCount(), 2);
  EXPECT_EQ(second.message->nRefCount(), 1);

  CCodeCandidates set;
  set.SetError(first.message);
  set.SetError(second.message);
  EXPECT_EQ(set.pError(), second.message);
  // The set took a reference to 301 and gave it back when 302 replaced it, so the 2 is again the
  // test plus the list.
  EXPECT_EQ(first.message->nRefCount(), 2);
  EXPECT_EQ(second.message->nRefCount(), 2);
  set.Destroy();
  list->Release();
  EXPECT_EQ(first.message->nRefCount(), 1);
  EXPECT_EQ(second.message->nRefCount(), 1);
}

TEST(InstrListTest, AppendCopyCopiesEntriesAndCarriesTheErrorUnlessItIsNotCopied) {
  struct Case {
    int32_t number;
    bool carried;
  } cases[] = {{301, true}, {kErrorNotCopied, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    HeldMessage error(c.number);
    CAny* constant = pNewValue(8);
    constant->nRefCount = 1;
    CInstrList* source = NewList(IK_CONSTANT, u"K");
    source->Entry(0).pCounted = constant;
    AppendInstruction(*source, IK_IMPLICIT_NAME, u"B", nullptr);
    const CNod chain{};
    // The pair lands on the instruction just appended, source entry 1, so it is looked for at
    // entry 2 of the copy.
    source->AddPair(7, &chain);
    source->SetCurrent(0);
    source->SetError(error.message);

    CInstrList* copy = NewList(IK_NULL_CONSTANT);
    copy->AppendCopy(*source);
    ASSERT_EQ(copy->nCount(), 3);
    EXPECT_EQ(copy->Entry(1).pszName, u"K");
    EXPECT_EQ(copy->Entry(2).pszName, u"B");
    ASSERT_EQ(copy->Entry(2).pIndexPairs.size(), 1u);
    EXPECT_EQ(copy->Entry(2).pIndexPairs[0], std::make_pair(&chain, 7u));
    // The current index is neither 1, where the source's current entry now sits, nor 2, the last
    // entry.
    EXPECT_EQ(copy->nCurrent(), 0);
    EXPECT_EQ(constant->nRefCount, 2);
    EXPECT_EQ(copy->pError(), c.carried ? error.message : nullptr);
    copy->Release();
    EXPECT_EQ(constant->nRefCount, 1);
    source->Release();
    EXPECT_EQ(error.message->nRefCount(), 1);
  }
}

TEST(InstrListTest, MoveOperandReleasesTheOldValueAndEmptiesTheSource) {
  CAny* kept = pNewValue(8);
  kept->nRefCount = 2;  // one reference held here besides the entry's
  CAny* moved = pNewValue(12);
  moved->nRefCount = 1;
  CInstrList* list = NewList(IK_CONSTANT, u"K");
  list->Entry(0).pCounted = kept;
  // Gives back the entry's reference to the old value, 2 to 1, then takes over the pointer and
  // sets the caller's variable to null, so that one reference cannot be released twice.
  MoveOperand(list->Entry(0).pCounted, moved);
  EXPECT_EQ(kept->nRefCount, 1);
  EXPECT_EQ(moved, nullptr);
  ASSERT_NE(list->Entry(0).pCounted, nullptr);
  EXPECT_EQ(list->Entry(0).pCounted->nRefCount, 1) << "the reference moved, none was added";
  MoveOperand(list->Entry(0).pCounted, list->Entry(0).pCounted);
  EXPECT_NE(list->Entry(0).pCounted, nullptr) << "a move onto itself keeps the value";
  list->Release();
  ReleaseValue(kept);
}

TEST(CodeCandidatesTest, UsableNeedsACandidateAndNoErrorOfLevelFiveOrMore) {
  struct Case {
    bool candidate;
    int32_t categoryWord;  // -1: no error
    bool usable;
  } cases[] = {
      {false, -1, false}, {true, -1, true}, {true, kCategoryWordNotice4, true},
      {true, kCategoryWordNotice5, false}, {false, kCategoryWordNotice4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.candidate << " " << c.categoryWord);
    HeldMessage error(301, c.categoryWord);
    CCodeCandidates set;
    if (c.candidate) set.Candidates().push_back(NewList(IK_IMPLICIT_NAME));
    if (c.categoryWord >= 0) set.SetError(error.message);
    EXPECT_EQ(set.bUsable(), c.usable);
  }
}

// Being free of error counts before kind: a clean element beats a value with a weak error, though
// a clean value beats a clean element that stands before it. The message weakPicked has the weak
// number, and only its category word makes it win.
TEST(CodeCandidatesTest, PickListChoosesTheFirstValueElseAnErrorThatIsNotWeakElseTheFirstElement) {
  HeldMessage weak(kErrorWeakReading), strong(301), weakPicked(kErrorWeakReading, kErrorPicked);
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, ICompileMessage*>> lists;  // kind, error
    size_t picked;
  } cases[] = {
      {"a value after an element", {{IK_ELEMENT_112, nullptr}, {IK_IMPLICIT_NAME, nullptr}}, 1},
      {"an element alone is clean", {{IK_IMPLICIT_NAME, weak.message}, {IK_ELEMENT_113, nullptr}}, 1},
      {"all weak errors: the first element",
       {{IK_IMPLICIT_NAME, weak.message}, {IK_ELEMENT_112, weak.message}, {IK_ELEMENT_113, weak.message}},
       1},
      {"all weak errors, no element: the first",
       {{IK_IMPLICIT_NAME, weak.message}, {IK_NULL_CONSTANT, weak.message}}, 0},
      {"an error that is not weak", {{IK_IMPLICIT_NAME, weak.message}, {IK_NULL_CONSTANT, strong.message}}, 1},
      {"a weak error asked to be picked",
       {{IK_IMPLICIT_NAME, weak.message}, {IK_NULL_CONSTANT, weakPicked.message}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCodeCandidates set;
    for (const auto& [kind, error] : c.lists) {
      CInstrList* list = NewList(kind);
      list->SetError(error);
      set.Candidates().push_back(list);
    }
    // Starts at -1 so that the 0 expected below proves that the call wrote it.
    int32_t ambiguous = -1;
    EXPECT_EQ(set.pPickList(0, &ambiguous), set.Candidates()[c.picked]);
    EXPECT_EQ(ambiguous, 0);
  }
  CCodeCandidates empty;
  EXPECT_EQ(empty.pPickList(0, nullptr), nullptr);
}

TEST(CodeCandidatesTest, PickListWithSelectionReportsTwoSelectedListsAsAmbiguous) {
  CCodeCandidates set;
  set.Candidates() = {NewList(IK_ELEMENT_112), NewList(IK_IMPLICIT_NAME), NewList(IK_NULL_CONSTANT)};
  int32_t ambiguous = 0;
  // Lists 1 and 2 are both selected; the element at 0 does not count. The first of the two is
  // returned all the same, and the ambiguity shows only in the out parameter.
  EXPECT_EQ(set.pPickList(kPickSelected, &ambiguous), set.Candidates()[1]);
  EXPECT_EQ(ambiguous, 1);
}

TEST(CodeCandidatesTest, RestoreCompactsThenTakesBackReturnedAndStashedReadings) {
  HeldMessage error(301);
  CCodeCandidates set;
  CInstrList* kept = NewList(IK_IMPLICIT_NAME, u"kept");
  CInstrList* element = NewList(IK_ELEMENT_112, u"element");
  CInstrList* plain = NewList(IK_NULL_CONSTANT, u"plain");
  set.Candidates() = {kept, element, plain};
  // Takes the three lists out but leaves their slots as null, so the two lists pushed next stand
  // at 3 and 4 until Restore closes the gaps.
  set.Stash();
  EXPECT_EQ(set.Candidates(), (std::vector<CInstrList*>{nullptr, nullptr, nullptr}));

  CInstrList* last = NewList(IK_IMPLICIT_NAME, u"last");
  last->SetFlags(last->nFlags() | kListKeepLast);
  CInstrList* middle = NewList(IK_IMPLICIT_NAME, u"middle");
  set.Candidates().push_back(last);
  set.Candidates().push_back(middle);
  CInstrList* first = NewList(IK_IMPLICIT_NAME, u"first");
  CInstrList* second = NewList(IK_IMPLICIT_NAME, u"second");
  CInstrList* failed = NewList(IK_IMPLICIT_NAME, u"failed");
  failed->SetError(error.message);
  set.Returned() = {first, failed, second};
  // Traced: null, null, null, last, middle closes up to middle, last. Then first goes in front,
  // failed to the end, second in front of first, and element from the stash behind failed.
  set.Restore();
  // Returned lists without error in front (in reverse order), with error
  // at the end; of the stash only the element comes back; kept and plain
  // are released (the leak check sees them go).
  EXPECT_EQ(set.Candidates(), (std::vector<CInstrList*>{second, first, middle, last, failed, element}));
  EXPECT_TRUE(set.Returned().empty());
}

TEST(CodeCandidatesTest, RestoreEndsWhenOnlyListsKeptLastRemain) {
  CCodeCandidates set;
  CInstrList* a = NewList(IK_IMPLICIT_NAME, u"a");
  CInstrList* b = NewList(IK_IMPLICIT_NAME, u"b");
  a->SetFlags(a->nFlags() | kListKeepLast);
  b->SetFlags(b->nFlags() | kListKeepLast);
  CInstrList* c = NewList(IK_IMPLICIT_NAME, u"c");
  set.Candidates() = {a, b, c};
  // With a and b both marked, moving marked lists back cannot go on until none is left. The
  // expected result exchanges a and c and leaves b in the middle.
  set.Restore();
  EXPECT_EQ(set.Candidates(), (std::vector<CInstrList*>{c, b, a}));
}

// A pass: admitted readings keep their slot, readings sent on come first
// (those with a diagnostic last), pending readings that end in an element
// stay, the others are dropped; the set's diagnostic goes once a reading
// is left.
TEST(CandidateSetTest, APassKeepsAdmittedSentOnAndElementReadings) {
  HeldMessage error(301), diagnostic(504);
  CCandidateSet set;
  CInstrList* admitted = set.NewCandidate();
  CInstrList* sent = set.NewCandidate();
  CInstrList* sentWithError = set.NewCandidate();
  CInstrList* element = set.NewCandidate();
  CInstrList* dropped = set.NewCandidate();
  AppendInstruction(*element, IK_ELEMENT_113, u"e", nullptr);
  sentWithError->SetError(error.message);
  set.SetDiagnostic(diagnostic.message);
  set.BeginPass();
  // Each pending reading keeps a null slot, so Admit and SendOn name readings by their old index:
  // 2 is sentWithError, 0 is admitted, 1 is sent.
  EXPECT_EQ(set.Candidates(), (std::vector<CInstrList*>(5, nullptr)));
  // Sent on first, yet it must end behind the admitted reading: its error decides its place, not
  // the order of the calls.
  set.SendOn(2);
  set.Admit(0);
  set.SendOn(1);
  set.EndPass();
  EXPECT_EQ(set.Candidates(), (std::vector<CInstrList*>{sent, admitted, sentWithError, element}));
  (void)dropped;  // released by the pass: the leak check sees it go
  EXPECT_EQ(diagnostic.message->nRefCount(), 2);
  // This call is not a mere query: with a reading left it clears the set's diagnostic and gives
  // back the reference, 2 to 1, so the count is read before and after it.
  EXPECT_TRUE(bPassHasOutcome(set));
  EXPECT_EQ(set.pError(), nullptr);
  EXPECT_EQ(diagnostic.message->nRefCount(), 1);

  // A pass that admits nothing keeps only the element reading.
  set.BeginPass();
  // Being admitted in the earlier pass earns nothing here: sent, admitted and sentWithError are
  // pending again and are released.
  set.EndPass();
  EXPECT_EQ(set.Candidates(), (std::vector<CInstrList*>{element}));

  // Nothing left: only a diagnostic makes an outcome.
  CCandidateSet empty;
  empty.BeginPass();
  empty.EndPass();
  EXPECT_FALSE(bPassHasOutcome(empty));
  empty.SetDiagnostic(diagnostic.message);
  EXPECT_TRUE(bPassHasOutcome(empty));
}

TEST(InstrEditsTest, AppendAndRewriteKeepTheCurrentInstructionUntypedAndMarkTheList) {
  CInstrList* list = new CInstrList(false, false, false);
  CInstrRecord& appended = AppendInstruction(*list, IK_MEMBER_BY_NAME, u"Name", nullptr);
  appended.ResultType.code = 8;
  EXPECT_EQ(list->nCurrent(), 0);
  EXPECT_TRUE(list->nFlags() & kListModified);
  EXPECT_EQ(nResultTypeCode(*list, 0, false), 8);
  // Replaces entry 0 in place and drops the code 8 set above, so the old instruction's type cannot
  // pass for the new one's.
  RewriteCurrentInstruction(*list, IK_IMPLICIT_NAME, u"Other", nullptr);
  EXPECT_EQ(list->Entry(0).pszName, u"Other");
  EXPECT_EQ(list->Entry(0).ResultType.code, kInstrUntyped);
  EXPECT_EQ(nResultTypeCode(*list, 0, false), kInstrUntyped);
  // Index 1 is past the only entry: the answer is the untyped code, not a read beyond the list.
  EXPECT_EQ(nResultTypeCode(*list, 1, false), kInstrUntyped);
  list->Release();
}

// The records in the table carry no type of their own, so the code comes from the kind alone. A
// constant differs: its code is that of the value it holds.
TEST(InstrEditsTest, ResultTypeCodesByKind) {
  struct Case {
    int32_t kind;
    uint16_t type;
  } cases[] = {{24, 47}, {217, 47}, {28, 49}, {30, 70}, {45, 48}, {36, 31}, {140, 31}, {92, 0},
               {194, 0}, {119, 8}, {124, 105}, {125, 106}, {143, 109}, {174, 135}, {176, 136},
               {207, 111}, {205, 34}, {209, 16421}, {IK_IMPLICIT_NAME, 50}, {IK_NULL_CONSTANT, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CInstrList* list = NewList(c.kind);
    EXPECT_EQ(nResultTypeCode(*list, 0, false), c.type);
    list->Release();
  }
  CAny* constant = pNewValue(uint16_t(12 | 0x100));
  constant->nRefCount = 1;
  CInstrList* list = NewList(IK_CONSTANT);
  list->Entry(0).pCounted = constant;
  EXPECT_EQ(nResultTypeCode(*list, 0, false), 12);  // bit 0x100 is not part of the code
  list->Release();
}

}  // namespace

namespace {

TEST(InstrEditsTest, TheValueCategoryOfAList) {
  struct Row {
    int32_t kind;
    bool alone;
    int32_t category;
  };
  const Row rows[] = {
      {24, true, 2},     // a lone data source
      {217, true, 2},
      {24, false, 0},    // after another instruction: its type, 47, counts
      {37, false, 1},    // kinds that stand for objects
      {69, true, 1},
      {36, true, 1},     // of the object type
      {IK_IMPLICIT_NAME, true, 1},  // of unknown type
      {92, true, 0},     // of no type
      {119, true, 0},    // an integer
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    CInstrList* list = new CInstrList(false, false, false);
    // Puts the kind under test at index 1. That alone turns 24 from category 2 into 0, while 37
    // has category 1 even in second place.
    if (!row.alone) AppendInstruction(*list, IK_IMPLICIT_NAME, u"before", nullptr);
    AppendInstruction(*list, row.kind, u"A", nullptr);
    EXPECT_EQ(nValueCategory(*list), row.category);
    list->Release();
  }
}

}  // namespace
