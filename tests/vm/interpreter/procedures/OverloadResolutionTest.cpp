/*
 * Checks how a call's arguments are scored against declared parameters and how the scores pick one
 * overload. A score of 0 refuses and 2 is an exact fit; the other scores stand for conversions or,
 * at 9, for a derived class that also reports its distance. Single scores are tested first, on
 * bare type codes and on hand-made stack slots, then the choice among several candidates with the
 * arguments pushed straight onto a harness context. Class and array parameters follow, where the
 * object behind the slot decides as well as its code. Slots made here hold plain pointers, so the
 * objects behind them must outlive the comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/elements/ElementTypeTables.h"
#include "vm/interpreter/procedures/OverloadResolution.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// Makes a slot with the given type code over eight zero bytes. For a code whose payload is a
// pointer, such as kSlotValueObject, that is a slot with a null object.
CStackEntry SlotOfCode(uint16_t nCode) {
  CStackEntry slot{};
  slot.SetRaw(nCode, "\0\0\0\0\0\0\0\0", 8, 0);
  return slot;
}

// The bit 0x8000 in the declared code switches from the strict cell to the loose one. Loose does
// not include strict: a declared 8 refuses a 16 and takes it with 4 once the bit is set, while a
// declared 30 takes a 16 exactly and refuses it with the bit.
TEST(OverloadResolutionTest, SimpleParametersFollowTheStrictAndLooseTables) {
  struct SCase {
    uint32_t nDeclared;
    uint16_t nArgument;
    int nResult;
  };
  const SCase cases[] = {
      {8, 8, 2},            // the same code
      {12, 11, 2},          // a 4-byte real is exact for a real
      {8, 11, 4},           // and converted for an integer
      {8, 14, 7},           // the wide integer is not counted
      {9, 2, 5},            // a family conversion
      {8, 16, 0},           // a string for a strict integer
      {8 | 0x8000, 16, 4},  // and for one accepting conversions
      {30, 16, 2},          // the strict cell of row 16, column 30
      {30 | 0x8000, 16, 0}, // and its loose cell
      {18, 134, 2},         // 134 counts as row 20
      {16, 128, 2},         // 128 counts as row 24
      {31, 12, 5},          // any value
      {8, 0, 0},            // an empty argument
      {8, 21, 0},           // rows 21 to 23 refuse
      {8, 35, 0},           // no row above 31
      {4, 8, 0},            // a declared code without a column
      {29, 29, 2},
      {28, 30, 0},
      {28 | 0x8000, 30, 4},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nDeclared << " <- " << c.nArgument);
    EXPECT_EQ(nMatchSimpleParameter(c.nDeclared, SlotOfCode(c.nArgument)), c.nResult);
  }
}

// A value object is compared through the value it stands for; the slot and
// the object's references stay as they were.
TEST(OverloadResolutionTest, AValueObjectIsComparedThroughItsValue) {
  alignas(8) uint8_t abStorage[8] = {};
  const int32_t nValue = 9;
  std::memcpy(abStorage, &nValue, sizeof nValue);
  CVariable* pVariable = pAllocVariable(CValueType(kTypeInt32, 0), abStorage, nullptr, 0);
  CStackEntry slot{};
  // The slot gets the bytes of the pointer and no reference of its own, so the count is still 1
  // below and the single Release at the end is the matching one.
  slot.SetRaw(kSlotValueObject, &pVariable, sizeof pVariable, 0);
  EXPECT_EQ(nMatchSimpleParameter(8, slot), 2) << "an integer for an integer";
  // A value object slot without its object is refused, although the same null pointer under the
  // class code 37 fits a class parameter.
  EXPECT_EQ(nMatchSimpleParameter(8, SlotOfCode(kSlotValueObject)), 0) << "no object";
  EXPECT_EQ(slot.nCode(), kSlotValueObject);
  EXPECT_EQ(pVariable->nRefCount(), 1);
  pVariable->Release();
}

// Only two codes go in here, no slot, so nothing behind a pointer can influence the answer. The
// relation has a direction: a 26 fits a declared 8 with 4, but an 8 does not fit a declared 26.
// The bit 0x8000 can also worsen a score, as 24 for a declared 128 goes from 2 to 4, and it does
// not open everything: 16 stays refused for 19.
TEST(OverloadResolutionTest, ProcedureParametersFollowTheCompatibilityRules) {
  struct SCase {
    uint32_t nDeclared;
    uint16_t nArgument;
    int nResult;
  };
  const SCase cases[] = {
      {8, 8, 2},      {8, 50, 8},     {8, 111, 4},  {8, 26, 4},     {9, 26, 0},      {8, 12, 5},
      {8, 64, 5},     {8, 16, 0},     {8 | 0x8000, 16, 4},          {15, 110, 5},    {15, 31, 4},
      {16, 128, 2},   {16, 30, 4},    {16, 28, 5},  {24, 16, 2},    {24, 26, 0},     {19, 128, 2},
      {19, 16, 0},    {19 | 0x8000, 16, 0},         {19 | 0x8000, 8, 4},             {19, 35, 4},
      {128, 24, 2},   {128 | 0x8000, 24, 4},        {129 | 0x8000, 25, 4},           {129, 24, 0},
      {26, 26, 2},    {26, 8, 0},     {28, 35, 4},  {30, 110, 4},   {31, 4130, 4},   {73, 31, 4},
      {31, 140, 0},   {31, 31, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nDeclared << " <- " << c.nArgument);
    EXPECT_EQ(nArgumentCompatibility(c.nDeclared, c.nArgument), c.nResult);
  }
}

// For a descriptor whose low byte is 0x84, the high half is an index: 0x00050084 takes entry 5 and
// becomes 0x88, while index 0x40 gives 0. Flags such as 0x4000 and 0x0100 come through the
// translation unchanged, so 0x00020164 turns into 0x00020170 with only its low byte replaced.
TEST(OverloadResolutionTest, DescriptorsTranslateThroughTheElementTables) {
  struct SCase {
    uint32_t nDescriptor;
    uint32_t nTranslated;
  };
  const SCase cases[] = {
      {8, 8},
      {21, 0},
      {38 | 0x4000, 122 | 0x4000},
      {40, 15},
      {45, 43},
      {0x00050084, 0x88},               // the indirect table
      {0x00020084 | 0x0100, 0x00020084 | 0x0100},  // its entry with the descriptor's flags
      {0x00400084, 0},                  // an index past the indirect table
      {0x0003007c, 0x0003007c},         // the high half kept
      {0x00020064 | 0x0100, 0x00020070 | 0x0100},  // a read-only array as an array
      {200, 200},                       // past the table
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.nDescriptor);
    EXPECT_EQ(nTranslateDescriptor(c.nDescriptor), c.nTranslated);
  }
  EXPECT_EQ(nParameterKindCode(73, 0), 31);
  // For 132 the second argument selects the answer, 6 giving 45 and 12 giving 160; 13 already
  // gives 0.
  EXPECT_EQ(nParameterKindCode(132, 6), 45);
  EXPECT_EQ(nParameterKindCode(132, 12), 160);
  EXPECT_EQ(nParameterKindCode(132, 13), 0);
  EXPECT_EQ(nParameterKindCode(99, 0), 77);
}

// The callee's status lies in m_clError3 and the caller's error is a separate object. A failing
// level is copied there and raised to kLevelFatal, so level 2 arrives as fatal; a stop or end
// request is not copied as an error but acts on the context or on the program, and the call still
// goes on.
TEST(OverloadResolutionTest, CalleeStatusKeepsStopAndEndRequests) {
  struct SCase {
    const char* pszWhy;
    int32_t nLevel;
    bool bGoOn;
    bool bCopied;
    int32_t nState;
    bool bEnded;
  };
  const SCase cases[] = {
      {"no error", 1, true, false, kStateRunning, false},
      {"a non-fatal error fails as fatal", 2, false, true, kStateRunning, false},
      {"a fatal error fails", 3, false, true, kStateRunning, false},
      {"a warning is reported and the call goes on", 0x10002, true, false, kStateRunning, false},
      {"a retry level is dropped", 0x40000001, true, false, kStateRunning, false},
      {"a stop request stops the context", 0x40000003, true, false, kStateIsolatedStop, false},
      {"an end of the application ends it", 0x40000004, true, false, kStateRunning, true},
      {"an end with restart ends it too", 0x40000008, true, false, kStateRunning, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    // A new context for each case, since a stop request changes m_nState and would show in the
    // cases after it.
    CInterpreterHarness h;
    // The end of the program is kept outside the context, so a new harness does not clear it.
    // Without this reset the end requested by one case would still be seen by the next, and
    // without the one after the loop by later tests.
    ResetProgramEnd();
    h.context.m_clError3.nLevel = c.nLevel;
    // An arbitrary mark: finding 77 in the caller's error shows that the status was copied.
    h.context.m_clError3.nCode = 77;
    CXError caller;
    EXPECT_EQ(nCheckCalleeStatus(&h.context, &caller), c.bGoOn);
    EXPECT_EQ(caller.nCode == 77, c.bCopied);
    if (c.bCopied) EXPECT_EQ(caller.nLevel, kLevelFatal);
    EXPECT_EQ(h.context.m_nState.load(), c.nState);
    EXPECT_EQ(bProgramEnded(), c.bEnded);
    // A consumed status must not stay behind, or the next check on this context would find it
    // again. The level 1 case is left out of this check.
    if (c.nLevel != 1) EXPECT_EQ(h.context.m_clError3.nLevel, kLevelNone) << "the status is reset";
  }
  ResetProgramEnd();
}

TEST(OverloadResolutionTest, TheTextSinkPushesAnOwnedString) {
  CInterpreterHarness h;
  CStackTextSink sink(&h.context);
  EXPECT_EQ(sink.PushText(u"abc"), 1);
  ASSERT_EQ(h.context.nStackDepth(), 1u);
  // m_pStackTop points one past the last entry, so the pushed string is at index -1.
  EXPECT_EQ(h.context.m_pStackTop[-1].nKind(), 16);
  EXPECT_NE(h.context.m_pStackTop[-1].m_nOwns, 0);
  h.context.Pop();
}

// Procedure overloads given as their parameter descriptions.
class CCandidates final : public IProcedureCandidates {
 public:
  explicit CCandidates(std::vector<std::vector<SProcedureParameter>> list) : m_list(std::move(list)) {}
  uint32_t nCount() noexcept override { return uint32_t(m_list.size()); }
  // The description points into m_list and is valid as long as this object lives and the list is
  // not changed. The mandatory count equals the parameter count, so these candidates have no
  // optional parameters and an argument too few or too many rules one out.
  int nLoad(uint32_t i, SProcedureDescription* pOut) noexcept override {
    // The marks may be fewer than the candidates; one without a mark is readable, so tests that
    // leave the vector empty get them all loaded.
    if (i < unreadable.size() && unreadable[i]) return kCandidateUnreadable;
    pOut->pParameters = m_list[i].data();
    pOut->nParameterCount = uint32_t(m_list[i].size());
    pOut->nMandatory = uint32_t(m_list[i].size());
    return kCandidateLoaded;
  }
  // The address of the candidate's own parameter list serves as its identity, which lets a test
  // compare the chosen pointer with the expected index.
  void* pElement(uint32_t i) noexcept override { return &m_list[i]; }
  const char16_t* pszName() noexcept override { return u"Calcule"; }
  std::vector<bool> unreadable;

 private:
  std::vector<std::vector<SProcedureParameter>> m_list;
};

// The code is given twice, in the type and beside it, and the flags are 0, so an array parameter
// made this way would not ask for its element type.
SProcedureParameter Parameter(uint16_t nCode) { return {CValueType(nCode, 0), nCode, 0}; }

// A tie keeps the earlier candidate: with {9} and {10} for an 8, index 0 is chosen, so a later one
// must be strictly better to replace it. When nothing fits, the answer is null and the error is
// left in the context's m_clError.
TEST(OverloadResolutionTest, ProceduresChooseTheCandidateWithFewestConversions) {
  struct SCase {
    const char* pszWhy;
    std::vector<std::vector<uint16_t>> candidates;
    std::vector<uint16_t> arguments;
    int nChosen;  // -1: error 1037
  };
  const SCase cases[] = {
      {"the exact candidate wins at once", {{12}, {8}}, {8}, 1},
      {"a family conversion beats a conversion", {{16}, {9}}, {8}, 1},
      {"the earlier wins a tie", {{9}, {10}}, {8}, 0},
      {"too many arguments fit nothing", {{8}, {12}}, {8, 8}, -1},
      {"a string fits no number", {{8}, {12}}, {16}, -1},
      {"the count decides", {{8}, {8, 8}}, {8, 8}, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    CInterpreterHarness h;
    std::vector<std::vector<SProcedureParameter>> list;
    for (const auto& codes : c.candidates) {
      list.emplace_back();
      for (uint16_t nCode : codes) list.back().push_back(Parameter(nCode));
    }
    // The candidates keep a copy of the list, so the expected addresses must come from
    // candidates.pElement and not from the local list.
    CCandidates candidates(list);
    for (uint16_t nCode : c.arguments) {
      *h.context.m_pStackTop = SlotOfCode(nCode);
      // Arguments are pushed in order, leaving the last one on top; the same number is popped at
      // the end of the case.
      ++h.context.m_pStackTop;
    }
    void* pChosen = ChooseProcedureOverload(&h.context, candidates, uint32_t(c.arguments.size()));
    if (c.nChosen < 0) {
      EXPECT_EQ(pChosen, nullptr);
      EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrNoOverloadFits));
    } else {
      EXPECT_EQ(pChosen, candidates.pElement(uint32_t(c.nChosen)));
    }
    h.context.PopN(uint32_t(c.arguments.size()));
  }
}

// A caller's slot given through an indirection (a call from any thread)
// is compared as the slot itself.
TEST(OverloadResolutionTest, AnIndirectionIsComparedThroughTheSlotItDesignates) {
  // The two codes must lead to different candidates, 8 to index 1 and 16 to index 0, so an answer
  // that ignored the designated slot would fail one of them.
  for (const auto& [nCode, nChosen] : {std::pair<uint16_t, uint32_t>{8, 1}, {16, 0}}) {
    SCOPED_TRACE(nCode);
    CInterpreterHarness h;
    std::vector<std::vector<SProcedureParameter>> list = {{Parameter(16)}, {Parameter(8)}};
    CCandidates candidates(list);
    CStackEntry designated = SlotOfCode(nCode);
    // The stack entry only refers to the local slot, which therefore has to live until the PopN
    // below.
    h.context.m_pStackTop++->SetIndirection(&designated);
    EXPECT_EQ(ChooseProcedureOverload(&h.context, candidates, 1), candidates.pElement(nChosen));
    h.context.PopN(1);
  }
}

// The first candidate would be the exact fit for an 8, so getting the second proves the skip. The
// error is recorded even though a candidate is returned: a non-null answer does not mean that
// m_clError is empty.
TEST(OverloadResolutionTest, AnUnreadableCandidateIsReportedAndSkipped) {
  CInterpreterHarness h;
  CCandidates candidates({{Parameter(8)}, {Parameter(9)}});
  candidates.unreadable = {true, false};
  *h.context.m_pStackTop++ = SlotOfCode(8);
  EXPECT_EQ(ChooseProcedureOverload(&h.context, candidates, 1), candidates.pElement(1));
  EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrDescriptionUnreadable));
  h.context.PopN(1);
}

// A value object holding a class instance or a dynamic array, as a
// variable of those types does.
class CHoldingObject final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 99; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return nCode; }
  // Answers the configured case and hands out pInstance whatever that case is, so a test can pair
  // a case with an instance that the matcher ought to ignore.
  int32_t nGetObjectState(void** ppObject, CExecContext*) noexcept override {
    *ppObject = pInstance;
    return nCase;
  }
  void* pGetArrayObject() noexcept override { return pArray; }
  // Does nothing because the tests create this object as a local variable, which must not be
  // deleted.
  void DeleteThis(bool) noexcept override {}
  uint16_t nCode = 37;
  int32_t nCase = 0;
  CInstance* pInstance = nullptr;
  void* pArray = nullptr;
};

// Takes the IVariable pointer itself, so a CHoldingObject is converted before its address is
// stored as raw bytes. No reference is taken; the object has to outlive the slot.
CStackEntry ValueObjectSlot(IVariable* pValue) {
  CStackEntry slot{};
  slot.SetRaw(kSlotValueObject, &pValue, sizeof pValue, 0);
  return slot;
}

// A class parameter takes an instance of its class exactly, one of a
// derived class with the number of derivations between them, and refuses
// an instance of another class; a procedure given overloads for a base and
// a derived class takes the nearer one.
class ClassParameterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The descriptions are finished in one pass, bases before derived classes, before the second
    // pass creates instances from them.
    for (CClassDescription* d : {base, derived, further, other}) testclasses::Finish(d);
    for (CClassDescription* d : {base, derived, further, other}) instances.push_back(CInstance::pNew(d));
  }
  void TearDown() override {
    // Instances go before the class descriptions they were created from, and the descriptions are
    // then freed with derived classes ahead of their bases.
    for (CInstance* p : instances) CInstance::Release(p, 0, nullptr, nullptr);
    testclasses::Free({further, derived, base, other});
  }
  // A null class leaves the type without a description, which makes a parameter that names no
  // class. The caller releases the type when done with it.
  static SProcedureParameter ClassParameter(CClassDescription* pClass) {
    SProcedureParameter parameter{CValueType(37, 0), 37, 0};
    if (pClass) parameter.type.SetDescription(pClass);
    return parameter;
  }
  static CStackEntry InstanceSlot(CInstance* pInstance) {
    CStackEntry slot{};
    slot.SetRaw(37, &pInstance, sizeof pInstance, 0);
    return slot;
  }

  // Members are initialised in the order of their declaration, so a base must stay above the class
  // that names it. The chain puts Further two derivations from Base and leaves Other unrelated.
  CClassDescription* base = testclasses::NewClass(u"Base");
  CClassDescription* derived = testclasses::NewClass(u"Derived", {base});
  CClassDescription* further = testclasses::NewClass(u"Further", {derived});
  CClassDescription* other = testclasses::NewClass(u"Other");
  std::vector<CInstance*> instances;  // one of each class, in that order
};

// Score 9 covers any number of derivations, and the distance tells them apart: 1 for Derived and 2
// for Further against Base. A parameter naming no class takes an instance at distance 65536, which
// ranks it behind the real bases tested here. A null instance fits exactly, with distance 0.
TEST_F(ClassParameterTest, AnInstanceFitsItsClassAndItsBasesByTheirDistance) {
  struct SCase {
    const char* pszWhy;
    CClassDescription* pDeclared;
    int nInstance;  // -1: no instance
    int nResult;
    uint32_t nDistance;
  } const cases[] = {
      {"its own class", base, 0, 2, 0},
      {"one derivation", base, 1, 9, 1},
      {"two derivations", base, 2, 9, 2},
      {"a base is no derived class", derived, 0, 0, 0},
      {"another class", base, 3, 0, 0},
      {"no object fits every class", base, -1, 2, 0},
      {"a parameter naming no class", nullptr, 1, 9, 65536},
  };
  CInterpreterHarness h;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    SProcedureParameter parameter = ClassParameter(c.pDeclared);
    const CStackEntry argument = InstanceSlot(c.nInstance < 0 ? nullptr : instances[size_t(c.nInstance)]);
    // Starts at 7, a value no case expects, to show that the distance is written even when the
    // argument is refused.
    uint32_t nDistance = 7;
    EXPECT_EQ(h.context.nMatchProcedureParameter(parameter, argument, &nDistance), c.nResult);
    EXPECT_EQ(nDistance, c.nDistance);
    parameter.type.Release();
  }
  const CStackEntry text = SlotOfCode(16);
  SProcedureParameter parameter = ClassParameter(base);
  uint32_t nDistance = 0;
  EXPECT_EQ(h.context.nMatchProcedureParameter(parameter, text, &nDistance), 0) << "a value that is no object";
  parameter.type.Release();
}

// The state answered by the object decides before its instance does. State 5 carries an instance
// of Other, which would be refused if it were looked at, yet fits with 2; state 4 carries one of
// Base, which would be exact, yet is refused. Only state 3 leads to a comparison of classes, and
// there a null instance is refused, unlike a null pointer directly in a class slot.
TEST_F(ClassParameterTest, AValueObjectStandsForTheInstanceItHolds) {
  struct SCase {
    const char* pszWhy;
    int32_t nCase;  // what the object answers for its instance
    int nInstance;  // -1: none
    int nResult;
    uint32_t nDistance;
  } const cases[] = {
      {"its own class", 3, 0, 2, 0},
      {"a derived class", 3, 2, 9, 2},
      {"another class", 3, 3, 0, 0},
      {"a live instance it does not give", 3, -1, 0, 0},
      {"no instance", 2, -1, 2, 0},
      {"a destroyed instance", 5, 3, 2, 0},
      {"a placeholder", 4, 0, 0, 0},
      {"it holds no class instance", 0, -1, 0, 0},
      {"it fits any class", 1, -1, 2, 0},
  };
  CInterpreterHarness h;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    CHoldingObject value;
    value.nCase = c.nCase;
    value.pInstance = c.nInstance < 0 ? nullptr : instances[size_t(c.nInstance)];
    SProcedureParameter parameter = ClassParameter(base);
    uint32_t nDistance = 7;
    EXPECT_EQ(h.context.nMatchProcedureParameter(parameter, ValueObjectSlot(&value), &nDistance), c.nResult);
    EXPECT_EQ(nDistance, c.nResult == 9 ? c.nDistance : 0u);
    parameter.type.Release();
  }
}

// For an instance of Further both Base and Derived score 9, so the distances 2 and 1 have to
// decide. Base stands first in the list on purpose: if the distance were ignored, the tie would go
// to index 0. An instance of Other then fits only the third overload.
TEST_F(ClassParameterTest, TheOverloadOfTheNearerBaseIsChosen) {
  std::vector<std::vector<SProcedureParameter>> list = {{ClassParameter(base)}, {ClassParameter(derived)},
                                                        {ClassParameter(other)}};
  CCandidates candidates(list);
  CInterpreterHarness h;
  *h.context.m_pStackTop++ = InstanceSlot(instances[2]);
  EXPECT_EQ(ChooseProcedureOverload(&h.context, candidates, 1), candidates.pElement(1));
  h.context.PopN(1);
  *h.context.m_pStackTop++ = InstanceSlot(instances[3]);
  EXPECT_EQ(ChooseProcedureOverload(&h.context, candidates, 1), candidates.pElement(2));
  h.context.PopN(1);
  // The types are released once, through the local list, and not again through the copy that the
  // candidates hold.
  for (auto& candidate : list) candidate[0].type.Release();
}

// A dynamic array parameter takes an array of as many dimensions, and of
// its element type when it asks for that.
TEST(OverloadResolutionTest, AnArrayParameterComparesTheDimensionsAndWhenAskedTheElementType) {
  struct SCase {
    const char* pszWhy;
    std::vector<int32_t> declared;  // dimensions of the parameter's integers
    uint32_t nFlags;
    uint16_t nElement;              // the argument's element code
    std::vector<int32_t> given;
    int nResult;
  } const cases[] = {
      {"one dimension each", {-1}, 0, 8, {3}, 2},
      {"two declared, one given", {-1, -1}, 0, 8, {3}, 0},
      {"one declared, two given", {-1}, 0, 8, {2, 2}, 0},
      {"another element type not asked", {-1}, 0, 16, {3}, 2},
      {"another element type asked", {-1}, kParameterMatchesElementType, 16, {3}, 0},
      {"the same element type asked", {-1}, kParameterMatchesElementType, 8, {3}, 2},
  };
  CInterpreterHarness h;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    // The array type is made without dimensions, and bSetDimensions then gives it the declared
    // number. A declared -1 accepts a given size of 2 or 3, so the cases differ by the number of
    // dimensions and not by their sizes.
    SProcedureParameter parameter{composite::ArrayType(4130, std::initializer_list<int32_t>{}), 4130, c.nFlags};
    static_cast<CArrayDescription*>(parameter.type.pDescription())
        ->bSetDimensions(uint32_t(c.declared.size()), c.declared.data(), nullptr);
    // Owns the array for this pass of the loop; the argument slot below only carries its pointer.
    arraytest::CHeldArray array(c.nElement, c.given);
    CStackEntry argument{};
    CArray* pArray = array.get();
    argument.SetRaw(4130, &pArray, sizeof pArray, 0);
    uint32_t nDistance = 0;
    EXPECT_EQ(h.context.nMatchProcedureParameter(parameter, argument, &nDistance), c.nResult);
    parameter.type.Release();
  }
}

// The type code of the value object comes first: with code 8 it is refused although it holds a
// fitting array. With code 4130 and no array there are no dimensions to contradict the parameter,
// and it fits exactly.
TEST(OverloadResolutionTest, AValueObjectOfADynamicArrayIsComparedByItsArray) {
  struct SCase {
    const char* pszWhy;
    uint16_t nCode;              // the value object's type
    std::vector<int32_t> given;  // empty: it holds no array
    int nResult;
  } const cases[] = {
      {"the declared dimensions", 4130, {3}, 2},
      {"other dimensions", 4130, {2, 2}, 0},
      {"an array not dimensioned yet", 4130, {}, 2},
      {"a value of another type", 8, {3}, 0},
  };
  CInterpreterHarness h;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    // The element type is asked for, but the held arrays have the code 8 throughout, so a refusal
    // here comes from the dimensions or from the value's own type.
    SProcedureParameter parameter{composite::ArrayType(4130, std::initializer_list<int32_t>{}), 4130,
                                  kParameterMatchesElementType};
    const int32_t nAny = -1;
    static_cast<CArrayDescription*>(parameter.type.pDescription())->bSetDimensions(1, &nAny, nullptr);
    // An array is built even for the case that holds none, with one dimension of 1 in place of the
    // empty list; pArray stays null there, so the matcher does not see it.
    arraytest::CHeldArray array(8, c.given.empty() ? std::vector<int32_t>{1} : c.given);
    CHoldingObject value;
    value.nCode = c.nCode;
    value.pArray = c.given.empty() ? nullptr : array.get();
    uint32_t nDistance = 0;
    EXPECT_EQ(h.context.nMatchProcedureParameter(parameter, ValueObjectSlot(&value), &nDistance), c.nResult);
    parameter.type.Release();
  }
}

}  // namespace
