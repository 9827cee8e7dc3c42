// Access-path steps on class instances made through the installed step
// node factories: a member read and written on the instance value, a chain
// through a composed member, a path of two steps and the errors.
#include "vm/code/memberpaths/MemberStepNodes.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/code/memberpaths/StepNodes.h"

using namespace testclasses;

namespace {

// Holds a car with its engine as live instances, the car in a stack entry from which the paths
// start, and the car's type on which the steps are created.
class MemberStepNodes : public ::testing::Test {
 public:
  void SetUp() override {
    // The factories must be in place before a step node is created. TearDown sets them back to
    // null, so no other test depends on this one having run.
    InstallMemberStepNodes();
    engine = NewClass(u"Engine");
    AddVariable(engine, u"Power", 0);
    Finish(engine);
    car = NewClass(u"Car");
    CVariableEntry* motor = AddVariable(car, u"Motor", 0);
    motor->type.SetCode(37);
    motor->type.SetDescription(engine);
    motor->pAttributes = testattributes::MakeList({{kAttrComposition, u""}});
    AddVariable(car, u"Doors", CObjectSlot::kSize);
    Finish(car);
    outer = CInstance::pNew(car);
    inner = CInstance::pNew(engine);
    Slot().bAssignUnchecked(inner, &engine->MemberTable(), nullptr);
    // The entry takes a count on outer. TearDown has to clear it before the check for a count of
    // 1, which would otherwise include it.
    SetInstanceEntry(&start, outer, nullptr);
    carType = CValueType(37, 0);
    carType.SetDescription(car);
  }
  void TearDown() override {
    SetStepNodeFactory(EStepNode::kClassMember, nullptr);
    SetStepNodeFactory(EStepNode::kInstanceMember, nullptr);
    carType.Release();
    start.Clear(nullptr);
    Slot().bAssignUnchecked(nullptr, nullptr, nullptr);
    EXPECT_EQ(outer->nObjectCount(), 1) << "nothing holds the instance any more";
    CInstance::Release(outer, 0, nullptr, nullptr);
    CInstance::Release(inner, 0, nullptr, nullptr);
    Free({car, engine});
  }
  CObjectSlot Slot() { return CObjectSlot(outer->pDataBase() + car->nDataDisplacement()); }
  // Refers straight to the instance's bytes, so a test can set a value without the nodes and see
  // what a write really stored.
  int32_t& Doors() {
    return *reinterpret_cast<int32_t*>(outer->pDataBase() + car->nDataDisplacement() + CObjectSlot::kSize);
  }
  int32_t& Power() { return *reinterpret_cast<int32_t*>(inner->pDataBase() + engine->nDataDisplacement()); }

  CClassDescription* engine = nullptr;
  CClassDescription* car = nullptr;
  CInstance* outer = nullptr;
  CInstance* inner = nullptr;
  CStackEntry start;
  CValueType carType;
};

TEST_F(MemberStepNodes, StepOnAnInstanceReadsAndWritesItsMember) {
  struct {
    const char16_t* step;
    // Pointers to the two accessors let one loop serve a member of the car and one of the engine.
    // Both steps are created on the car's type; the node for Power finds its way through Motor
    // within a single step.
    int32_t& (MemberStepNodes::*member)();
  } cases[] = {{u"doors", &MemberStepNodes::Doors}, {u"Power", &MemberStepNodes::Power}};  // Power: via Motor
  for (const auto& c : cases) {
    CXError error;
    IPathNode* node = pCreateStepNode(carType, c.step, nullptr, &error);
    ASSERT_NE(node, nullptr) << error.nCode;
    EXPECT_EQ(node->nCapabilities(), kPathReadable | kPathWritable);
    (this->*c.member)() = 4;
    CStackEntry out;
    out.SetEmpty();
    // Index -1 means the member itself, and 1 is the result for success. Index 0 further down asks
    // for an element, which a number does not have, so that read gives 0 and an error.
    ASSERT_EQ(nReadPath(node, start, -1, &out, nullptr, &error), 1) << error.nCode;
    EXPECT_EQ(out.Get<int32_t>(), 4);
    out.Clear(nullptr);
    CStackEntry five;
    five.SetInt32(5);
    ASSERT_EQ(nWritePath(node, start, -1, five, nullptr, &error), 1) << error.nCode;
    EXPECT_EQ((this->*c.member)(), 5);
    EXPECT_EQ(nReadPath(node, start, 0, &out, nullptr, &error), 0) << "an element of a number";
    EXPECT_EQ(error.nCode, kErrOperationUnsupported);
    node->Release();
  }
}

TEST_F(MemberStepNodes, PathDescendsIntoTheMemberObject) {
  CXError error;
  // Motor is a step of its own here and Power the second one, unlike the single step that goes
  // through Motor unseen.
  IPathNode* root = pCreateStepNode(carType, u"Motor", nullptr, &error);
  ASSERT_NE(root, nullptr) << error.nCode;
  ASSERT_TRUE(bBuildPath(root, {u"Power"}, {}, nullptr, &error)) << error.nCode;
  Power() = 90;
  CStackEntry out;
  out.SetEmpty();
  ASSERT_EQ(nReadPath(root, start, -1, &out, nullptr, &error), 1) << error.nCode;
  EXPECT_EQ(out.Get<int32_t>(), 90);
  out.Clear(nullptr);
  // The second node is Power, a number, so there is no class in which a further step could be
  // found.
  EXPECT_FALSE(bBuildPath(root->m_pNext, {u"Nothing"}, {}, nullptr, &error));
  // The second node gets its own release, before the root's, because the root is needed to reach
  // it.
  root->m_pNext->Release();
  root->Release();
}

TEST_F(MemberStepNodes, MissingMembersAndObjectsAreErrors) {
  CXError error;
  EXPECT_EQ(pCreateStepNode(carType, u"Nothing", nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 2405);

  IPathNode* node = pCreateStepNode(carType, u"Doors", nullptr, &error);
  ASSERT_NE(node, nullptr);
  CStackEntry none;
  // The entry is of instance kind but has no object. The node could be created from the type
  // alone, so the failure shows up in the read.
  SetInstanceEntry(&none, nullptr, nullptr);
  CStackEntry out;
  out.SetEmpty();
  // A separate error object, since the one above already holds 2405 and would satisfy the check by
  // itself.
  CXError noObject;
  EXPECT_EQ(nReadPath(node, none, -1, &out, nullptr, &noObject), 0);
  EXPECT_NE(noObject.nCode, 0u);
  none.Clear(nullptr);
  node->Release();
}

}  // namespace
