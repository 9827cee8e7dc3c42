// Member paths through a component type, on the machine's own dictionary:
// the step node of such a path looks the machine's property table up in the
// dictionary the machine made, once its own elements are registered.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "vm/code/memberpaths/AccessPaths.h"
#include "vm/code/memberpaths/StepNodes.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

// A type code no instance, dynamic or class member node takes: a component's.
constexpr uint16_t kComponentTypeCode = 200;

TEST(ComponentMemberPaths, AStepWithoutANameTakesTheMachinesDefaultProperty) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  ASSERT_TRUE(vm.bCreateComponentManager(nullptr, nullptr, 0, 3));
  CXError error;
  IPathNode* pNode = pCreateStepNode(CValueType(kComponentTypeCode, 0), u"", nullptr, &error);
  ASSERT_NE(pNode, nullptr);
  EXPECT_EQ(nComponentPropertyIndex(pNode), kVmDefaultPropertyEntry);
  pNode->Release();
  // A name the machine's table does not hold is refused with its text.
  EXPECT_EQ(pCreateStepNode(CValueType(kComponentTypeCode, 0), u"NoSuchProperty", nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, kErrUnknownComponentProperty);
  CVM::Publish(nullptr);
}

}  // namespace
