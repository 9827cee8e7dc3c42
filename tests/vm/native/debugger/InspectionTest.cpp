/*
 * Checks what evaluations, watch lists and variable listings report about a frame. The fixture
 * sets up a context with one integer local, Total, and a frame pointing at its code and context.
 * Tests write straight into that local's storage, or attach error records, an error text or an
 * object to the context, and compare the texts read back. What a test attaches by hand it also
 * detaches before it ends, because the frame and context only point at it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/native/debugger/DebugInspection.h"
#include "vm/types/classes/Instance.h"

namespace {

using namespace debuglink;

// Zero and values above 9987 both end at 9987, while 1 and 9986 are kept as asked.
TEST(DebugEvaluationTest, MaximumDefaultsOutsideItsRange) {
  struct SCase {
    uint32_t requested;
    uint32_t maximum;
  } const cases[] = {{0, 9987}, {1, 1}, {9986, 9986}, {9987, 9987}, {40000, 9987}};
  for (const SCase& c : cases) EXPECT_EQ(CDebugEvaluation(0, c.requested).maximum, c.maximum) << c.requested;
}

// Five bytes against a maximum of 3 leave 1, 2, 3 in raw, but fullLength still says 5, so the
// reader can tell how much was cut. A length equal to the maximum is not a cut.
TEST(DebugEvaluationTest, RawContentIsKeptOnlyWhenAskedAndCutToTheMaximum) {
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  CDebugEvaluation cut(kOptionRawContent, 3);
  cut.bReceiveContent(bytes, 5);
  EXPECT_EQ(cut.raw, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(cut.flags, kRawCut);
  EXPECT_EQ(cut.fullLength, 5u);
  CDebugEvaluation whole(kOptionRawContent, 5);
  whole.bReceiveContent(bytes, 5);
  EXPECT_EQ(whole.raw.size(), 5u);
  EXPECT_EQ(whole.flags, 0u);
  CDebugEvaluation none(0, 3);
  none.bReceiveContent(bytes, 5);
  EXPECT_TRUE(none.raw.empty());
}

class WatchListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.AddLocal(8)->m_name.nAssignWideZ(u"Total");
    h.Load("OP_RETURN", 600);
    // The frame borrows both pointers from the harness and is valid only as long as h is.
    frame = {h.code.get(), &h.context};
  }
  // Writes the four bytes of the local directly; the cast is needed because the harness hands out
  // its storage as const.
  void SetTotal(int32_t n) { std::memcpy(const_cast<uint8_t*>(h.pLocalStorage(0)), &n, 4); }
  SDebugExpression Expression(const char16_t* text, const char16_t* value) {
    SDebugExpression e;
    e.text = e.name = text;
    e.value = value;
    return e;
  }
  CInterpreterHarness h;
  SFrame frame;
};

// A watch compares its stored text with the freshly evaluated one. Total starts as 0 and matches;
// after 5 is written the check answers its index and stores 5, so the next check finds nothing.
// Missing, which names no local, stands earlier in the list and still never counts as changed.
TEST_F(WatchListTest, ChangeWatchAnswersTheEntryWhoseValueChanged) {
  CWatchList watches;
  const int32_t other = watches.nAdd(Expression(u"Missing", u""));
  const int32_t total = watches.nAdd(Expression(u"Total", u"0"));
  watches.SetChangeWatch(other, true);
  watches.SetChangeWatch(total, true);
  EXPECT_EQ(watches.nCheckChangeWatch(frame), -1) << "nothing changed";
  SetTotal(5);
  EXPECT_EQ(watches.nCheckChangeWatch(frame), total);
  EXPECT_EQ(watches.pAt(total)->value, u"5");
  EXPECT_EQ(watches.nCheckChangeWatch(frame), -1) << "the new text is kept";
}

// Indexes are handles that must stay valid, so a removed entry leaves a hole that still counts:
// pAt(0) is null, nCount() stays 2 and the next watch gets index 2. Removing the sole entry with a
// change watch also switches change watching off.
TEST_F(WatchListTest, DeletingAWatchLeavesTheOtherIndexes) {
  CWatchList watches;
  watches.nAdd(Expression(u"Total", u"0"));
  const int32_t second = watches.nAdd(Expression(u"Total", u"0"));
  watches.SetChangeWatch(0, true);
  watches.Remove(0);
  EXPECT_EQ(watches.pAt(0), nullptr);
  ASSERT_NE(watches.pAt(second), nullptr);
  EXPECT_EQ(watches.nCount(), 2);
  EXPECT_FALSE(watches.bChangeWatchActive());
  EXPECT_EQ(watches.nAdd(Expression(u"Total", u"0")), 2) << "a new watch takes a new index";
}

// Names match whatever their case but only in full: TOTAL finds Total, Tot does not, and a miss
// leaves the flags at 0.
TEST_F(WatchListTest, OnlyNamedLocalsOfTheFrameEvaluate) {
  CDebugEvaluation known(0, 0), unknown(0, 0);
  SetTotal(-12);
  EXPECT_TRUE(bEvaluateText(frame, u"TOTAL", &known));
  EXPECT_EQ(known.text, u"-12");
  EXPECT_EQ(known.flags & kEvaluated, kEvaluated);
  EXPECT_FALSE(bEvaluateText(frame, u"Tot", &unknown));
  EXPECT_EQ(unknown.flags, 0u);
  const std::vector<SDebugExpression> variables = VariablesOf(frame, 1, 0);
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0].value, u"-12");
  EXPECT_TRUE(VariablesOf(frame, 2, 0).empty()) << "only the local variables are listed";
}

// Flag 16 lists the error information: the action of the error-handling
// record in force in the frame's code (caption 10) and the message of the
// context's error (caption 12), each only when there is one; after the
// locals when flag 1 asks for them too.
TEST_F(WatchListTest, TheErrorInformationGivesTheHandlingInForceAndTheErrorText) {
  // The expected names come from the caption function itself, so the test does not depend on their
  // wording.
  const std::u16string handling = CDebugExpressionFromCaption(0, 10).name;
  const std::u16string value = CDebugExpressionFromCaption(0, 12).name;
  const std::u16string message = u"Total is not known";
  struct SCase {
    const char* what;
    bool record, error;
    uint32_t flags;
    std::vector<std::pair<std::u16string, std::u16string>> entries;
  } const cases[] = {
      {"nothing to tell", false, false, 16, {}},
      {"a handling in force", true, false, 16, {{handling, u"257"}}},
      {"an error", false, true, 16, {{value, message}}},
      {"both", true, true, 16, {{handling, u"257"}, {value, message}}},
      {"with the locals", true, true, 17, {{u"Total", u"0"}, {handling, u"257"}, {value, message}}},
      {"not asked", true, true, 1, {{u"Total", u"0"}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one harness, so a record or error left by the case before would appear in
    // this listing.
    SCodeHandling::FreeList(&h.code->m_handling.pErrorRecords);
    h.context.m_clError.Reset();
    if (c.record) {
      auto* record = new CHandlingRecord;
      // The listing shows the whole action word in decimal, window bit included, which is where
      // the expected 257 comes from.
      record->m_nAction = kActionGotoLabel | kActionShowWindowBit;
      SCodeHandling::Push(&h.code->m_handling.pErrorRecords, record);
    }
    if (c.error) h.context.m_clError.AssignText(&h.context.m_clError.pszMessage, message.c_str());
    const std::vector<SDebugExpression> variables = VariablesOf(frame, c.flags, 0);
    // Stops the case on a wrong count, since the loop below indexes both lists with the same i.
    ASSERT_EQ(variables.size(), c.entries.size());
    for (size_t i = 0; i < variables.size(); ++i) {
      EXPECT_EQ(variables[i].name, c.entries[i].first);
      EXPECT_EQ(variables[i].value, c.entries[i].second);
      EXPECT_EQ(variables[i].kind, variables[i].name == u"Total" ? 1 : 16);
    }
  }
  SCodeHandling::FreeList(&h.code->m_handling.pErrorRecords);
  h.context.m_clError.Reset();
}

// Flag 4 lists the members of the object the frame's code runs for, read
// there (fixed records of kind 4); statics and a frame without an object
// give none.
TEST_F(WatchListTest, TheMembersOfTheFramesObjectAreListed) {
  CClassDescription* car = testclasses::NewClass(u"Car");
  testclasses::AddVariable(car, u"Speed", 0);
  testclasses::AddVariable(car, u"Wheels", 4);
  // Made can also have offset 0 because statics are placed in the class's static block, not in the
  // object where Speed has that offset.
  testclasses::AddVariable(car, u"Made", 0, 2 | kMemberStatic);
  testclasses::Finish(car);
  CInstance* instance = CInstance::pNew(car);
  ASSERT_NE(instance, nullptr);
  // Member offsets count from the end of the class's base part, so the address is the data base
  // plus the class displacement plus the size of that part.
  uint8_t* members = instance->pDataBase() + car->nDataDisplacement() + car->m_nBasePartSize;
  const int32_t speed = 7, wheels = 4;
  std::memcpy(members, &speed, 4);
  std::memcpy(members + 4, &wheels, 4);
  h.context.m_pCodeInstance = h.code.get();
  EXPECT_TRUE(VariablesOf(frame, 4, 0).empty()) << "the frame runs for no object";
  MakeClassInstanceRecord(&h.context.m_SelfValue, instance);
  // The object is listed once the self value holds the instance and m_pSelfCode names the frame's
  // own code.
  h.context.m_pSelfCode = h.code.get();
  SetTotal(3);
  struct SCase {
    uint32_t flags;
    std::vector<std::u16string> names, values;
    std::vector<int32_t> kinds;
  } const cases[] = {
      {4, {u"Speed", u"Wheels"}, {u"7", u"4"}, {4, 4}},
      {5, {u"Total", u"Speed", u"Wheels"}, {u"3", u"7", u"4"}, {1, 4, 4}},
      {1, {u"Total"}, {u"3"}, {1}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.flags);
    const std::vector<SDebugExpression> variables = VariablesOf(frame, c.flags, 0);
    ASSERT_EQ(variables.size(), c.names.size());
    for (size_t i = 0; i < variables.size(); ++i) {
      EXPECT_EQ(variables[i].name, c.names[i]);
      EXPECT_EQ(variables[i].value, c.values[i]);
      EXPECT_EQ(variables[i].kind, c.kinds[i]);
      EXPECT_EQ(variables[i].flags & kEvaluated, kEvaluated);
      EXPECT_EQ(variables[i].fixed, c.kinds[i] == 4) << "members are not expressions of the frame";
    }
  }
  // The static member is listed, in its place, once the class has its
  // static block.
  car->m_pStaticData = static_cast<uint8_t*>(std::calloc(1, car->m_nStaticSize));
  ASSERT_NE(car->m_pStaticData, nullptr);
  const int32_t made = 2024;
  // Made has offset 0, so its value is the first four bytes of the block.
  std::memcpy(car->m_pStaticData, &made, 4);
  const std::vector<SDebugExpression> listed = VariablesOf(frame, 4, 0);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[1].name, u"Wheels");
  EXPECT_EQ(listed[2].name, u"Made");
  EXPECT_EQ(listed[2].value, u"2024");
  EXPECT_EQ(listed[2].kind, 4);
  // The block came from calloc in this test and is freed here; the pointer is cleared so that the
  // class description does not keep a dangling address when it is freed.
  std::free(car->m_pStaticData);
  car->m_pStaticData = nullptr;
  // The context lets go of the object first, then the instance is released, and the class it was
  // built from is freed last.
  h.context.m_SelfValue = SObjectHolder{};
  h.context.m_pSelfCode = nullptr;
  instance->Release();
  testclasses::Free({car});
}

// The members listed are those of the class part the frame's code sees
// the object through, its bases' after its own: a method of a base class
// sees that class's, read in that part.
TEST_F(WatchListTest, TheMembersListedAreThoseOfThePartTheFramesCodeSees) {
  CClassDescription* vehicle = testclasses::NewClass(u"Vehicle");
  testclasses::AddVariable(vehicle, u"Speed", 0);
  testclasses::Finish(vehicle);
  CClassDescription* car = testclasses::NewClass(u"Car", {vehicle});
  testclasses::AddVariable(car, u"Wheels", 0);
  testclasses::Finish(car);
  CInstance* instance = CInstance::pNew(car);
  ASSERT_NE(instance, nullptr);
  uint8_t* data = instance->pDataBase() + car->nDataDisplacement();
  const int32_t speed = 7, wheels = 4;
  // Speed lies inside the Vehicle part of the Car object, so its address adds the offset of that
  // base and then Vehicle's own base part. Wheels follows Car's base part directly.
  std::memcpy(data + car->m_bases[0].nOffset + vehicle->m_nBasePartSize, &speed, 4);
  std::memcpy(data + car->m_nBasePartSize, &wheels, 4);
  h.context.m_pCodeInstance = h.code.get();
  h.context.m_pSelfCode = h.code.get();
  // A null view acts like Car's own table and gives Wheels, then Speed. The Vehicle node hides
  // Wheels, as that class does not know it.
  struct SCase {
    CMemberTable* view;
    std::vector<std::u16string> names, values;
  } const cases[] = {
      {nullptr, {u"Wheels", u"Speed"}, {u"4", u"7"}},
      {&car->MemberTable(), {u"Wheels", u"Speed"}, {u"4", u"7"}},
      {car->MemberTable().pFindNode(vehicle), {u"Speed"}, {u"7"}},
  };
  // The loop variable must stay a reference: the trace below subtracts the array's start from its
  // address to get the case number.
  for (const SCase& c : cases) {
    SCOPED_TRACE(&c - cases);
    MakeClassInstanceRecord(&h.context.m_SelfValue, instance);
    // Set after the record is made, so that the view of this case is the one in force when the
    // members are listed.
    h.context.m_SelfValue.pClassView = c.view;
    const std::vector<SDebugExpression> variables = VariablesOf(frame, 4, 0);
    ASSERT_EQ(variables.size(), c.names.size());
    for (size_t i = 0; i < variables.size(); ++i) {
      EXPECT_EQ(variables[i].name, c.names[i]);
      EXPECT_EQ(variables[i].value, c.values[i]);
    }
  }
  h.context.m_SelfValue = SObjectHolder{};
  h.context.m_pSelfCode = nullptr;
  instance->Release();
  testclasses::Free({car, vehicle});
}

}  // namespace
