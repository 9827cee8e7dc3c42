// Access-path steps on automation objects: late-bound members read and
// written through the bridge by name, a path descending into a member's
// value, the handle given back after each access, and the errors.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/memberaccess/LateBoundMembers.h"
#include "vm/code/memberpaths/MemberStepNodes.h"
#include "vm/code/memberpaths/StepNodes.h"
#include "vm/types/classes/AutomationHandles.h"

namespace {

// Objects are numbered handles, counted as the bridge hands them out; each
// member holds an integer or, for names starting with "sub", the handle of
// another object.
class CFakeBridge final : public IAutomationMembers, public IAutomationHandles {
 public:
  // The name matches exactly, case included, under the pair of handle number and name. A null name
  // counts as the empty one, the key of the default member. A miss leaves pOut untouched and
  // reports 9999, a code the tests can recognise as coming from this bridge.
  bool bGetMember(void* pHandle, const char16_t* pszName, CStackEntry* pOut, CExecContext*,
                  CXError* pError) noexcept override {
    auto it = members.find({Id(pHandle), pszName ? pszName : u""});
    if (it == members.end()) {
      if (pError) pError->nCode = 9999;
      return false;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test: "subPanel"
    // passes, "Width" does not.
    if (it->first.second.rfind(u"sub", 0) == 0) {
      // The stored integer is the other object's number: 2 becomes handle 2, and live rises by one
      // until that handle is released.
      void* pSub = pDuplicate(reinterpret_cast<void*>(uintptr_t(it->second)));  // the entry owns a handle
      pOut->SetRaw(kVtAutomation, &pSub, sizeof pSub, 1);
    } else {
      pOut->SetInt32(it->second);
    }
    return true;
  }
  // Creates the member when it is absent, so a write here cannot fail. The value is read as a
  // 32-bit integer without conversion, so the entry must already hold one.
  bool bSetMember(void* pHandle, const char16_t* pszName, const CStackEntry& value, CExecContext*,
                  CXError*) noexcept override {
    members[{Id(pHandle), pszName ? pszName : u""}] = value.Get<int32_t>();
    return true;
  }
  // No indexed members.
  bool bGetIndexed(void*, const CStackEntry*, uint32_t, CStackEntry*, CExecContext*, CXError*) noexcept override {
    return false;
  }
  bool bSetIndexed(void*, const CStackEntry*, uint32_t, const CStackEntry&, CExecContext*, CXError*) noexcept override {
    return false;
  }
  // The handle comes back unchanged and only the total moves, so a leak shows in live without
  // telling which object it belongs to.
  void* pDuplicate(void* pHandle) noexcept override {
    ++live;
    return pHandle;
  }
  void ReleaseHandle(void*) noexcept override { --live; }

  static uintptr_t Id(void* p) { return reinterpret_cast<uintptr_t>(p); }
  std::map<std::pair<uintptr_t, std::u16string>, int32_t> members;
  // Duplicates minus releases over all handles; below zero would mean a handle released too often.
  int live = 0;
};

// Puts one fake bridge behind both the member and the handle interface, and keeps the previous
// ones to restore them after each test.
class DynamicMemberSteps : public ::testing::Test {
 public:
  void SetUp() override {
    InstallMemberStepNodes();
    pSavedMembers = pAutomationMembers();
    SetAutomationMembers(&bridge);
    pSavedHandles = pAutomationHandles();
    SetAutomationHandles(&bridge);
    void* pHandle = reinterpret_cast<void*>(uintptr_t(1));
    // Handle 1 is stored without pDuplicate, so it is not part of the live count.
    object.SetRaw(kVtAutomation, &pHandle, sizeof pHandle, 0);
  }
  void TearDown() override {
    // The test body's local entries are already destroyed here, so whatever they owned should have
    // been released by now.
    EXPECT_EQ(bridge.live, 0) << "every duplicated handle given back";
    SetAutomationMembers(pSavedMembers);
    SetAutomationHandles(pSavedHandles);
    SetStepNodeFactory(EStepNode::kClassMember, nullptr);
    SetStepNodeFactory(EStepNode::kInstanceMember, nullptr);
    SetStepNodeFactory(EStepNode::kDynamicMember, nullptr);
  }

  CFakeBridge bridge;
  IAutomationMembers* pSavedMembers = nullptr;
  IAutomationHandles* pSavedHandles = nullptr;
  CStackEntry object;
};

TEST_F(DynamicMemberSteps, MembersOfAutomationObjectsGoThroughTheBridgeByName) {
  bridge.members[{1, u"Width"}] = 40;
  bridge.members[{1, u""}] = 7;  // the default member
  // Only the type code of the entry changes between rounds; the handle bytes written in SetUp
  // stay, so both codes address object 1.
  for (uint16_t nCode : {uint16_t(kVtAutomation), uint16_t(kVtAutomationVariant)}) {
    object.m_type.SetCode(nCode);
    struct Case {
      const char16_t* step;
      int32_t value;
    } cases[] = {{u"Width", 40}, {u"", 7}};
    for (const Case& c : cases) {
      CXError error;
      IPathNode* pNode = pCreateStepNode(CValueType(nCode, 0), c.step, nullptr, &error);
      ASSERT_NE(pNode, nullptr) << error.nCode;
      CStackEntry out;
      out.SetEmpty();
      ASSERT_EQ(nReadPath(pNode, object, -1, &out, nullptr, &error), 1) << error.nCode;
      EXPECT_EQ(out.Get<int32_t>(), c.value) << nCode;
      pNode->Release();
    }
  }
  IPathNode* pNode = pCreateStepNode(CValueType(kVtAutomation, 0), u"Width", nullptr, nullptr);
  ASSERT_NE(pNode, nullptr);
  CStackEntry value;
  value.SetInt32(55);
  CXError error;
  // The write ends in bSetMember, which replaces the 40 stored under {1, "Width"} with 55.
  ASSERT_EQ(nWritePath(pNode, object, -1, value, nullptr, &error), 1) << error.nCode;
  EXPECT_EQ((bridge.members[{1, u"Width"}]), 55);
  pNode->Release();
}

// The first step reads {1, "subPanel"} and gets handle 2, the second reads {2, "Height"} and gets
// 12. The intermediate handle must be released along the way, which TearDown checks through live.
TEST_F(DynamicMemberSteps, PathDescendsIntoTheMemberObjectLateBound) {
  bridge.members[{1, u"subPanel"}] = 2;
  bridge.members[{2, u"Height"}] = 12;
  CXError error;
  IPathNode* pRoot = pCreateStepNode(CValueType(kVtAutomation, 0), u"subPanel", nullptr, &error);
  ASSERT_NE(pRoot, nullptr);
  ASSERT_TRUE(bBuildPath(pRoot, {u"Height"}, {}, nullptr, &error)) << error.nCode;
  CStackEntry out;
  out.SetEmpty();
  ASSERT_EQ(nReadPath(pRoot, object, -1, &out, nullptr, &error), 1) << error.nCode;
  EXPECT_EQ(out.Get<int32_t>(), 12);
  // A member the object does not have is the bridge's error.
  CXError missing;
  // Creating the step does not look the name up; the missing member shows only when the path is
  // read.
  IPathNode* pNode = pCreateStepNode(CValueType(kVtAutomation, 0), u"Nothing", nullptr, nullptr);
  EXPECT_EQ(nReadPath(pNode, object, -1, &out, nullptr, &missing), 0);
  EXPECT_EQ(missing.nCode, 9999);
  pNode->Release();
  // The second step is released first because its pointer is read from the root, which may be gone
  // after its own release.
  pRoot->m_pNext->Release();
  pRoot->Release();
}

TEST_F(DynamicMemberSteps, WithoutTheBridgeMembersAreNotAvailable) {
  // Only the member interface is removed. The step can still be created, and the read then fails
  // with 2418 instead of reaching the fake.
  SetAutomationMembers(nullptr);
  IPathNode* pNode = pCreateStepNode(CValueType(kVtAutomation, 0), u"Width", nullptr, nullptr);
  ASSERT_NE(pNode, nullptr);
  CStackEntry out;
  out.SetEmpty();
  CXError error;
  EXPECT_EQ(nReadPath(pNode, object, -1, &out, nullptr, &error), 0);
  EXPECT_EQ(error.nCode, 2418);
  pNode->Release();
}

}  // namespace
