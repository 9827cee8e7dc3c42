/*
 * These tests first pin which kind of node a type code and step text select, then build a path
 * from names and read and write through it, and last check the functions that refuse an operation.
 * CNumberNode replaces real nodes with plain arithmetic, so a result shows which nodes took part.
 * The path test keeps one chain throughout: each stage relies on the links and error left by the
 * one before.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/memberpaths/AccessPaths.h"

namespace {

TEST(AccessPaths, StepNodeByOwnerType) {
  // The step text matters as much as the type: code 8 gives no node for "[1]" but a component
  // property for a name. Code 111 stays a class member even with a bracketed step, and adding
  // 0x0100 to 4130 does not change the choice.
  const struct {
    uint16_t nCode;
    const char16_t* pszStep;
    EStepNode node;
  } cases[] = {
      {4130, u"[1]", EStepNode::kIndexedMember}, {112, u"[2]", EStepNode::kIndexedMember},
      {0x0100 | 4130, u"[2]", EStepNode::kIndexedMember}, {111, u"[1]", EStepNode::kClassMember},
      {8, u"[1]", EStepNode::kNone},             {36, u"m", EStepNode::kInstanceMember},
      {4133, u"m", EStepNode::kInstanceMember},  {4168, u"m", EStepNode::kDynamicMember},
      {4207, u"m", EStepNode::kClassMember},     {8, u"m", EStepNode::kComponentProperty},
  };
  for (const auto& c : cases) EXPECT_EQ(StepNodeFor(c.nCode, c.pszStep), c.node) << c.nCode;
  // Word 4 holds the index plus one, so index 2 is stored as 3.
  const SIndexDescriptor index = IndexDescriptorFor(2);
  EXPECT_EQ(index.anWords[0], 1);
  EXPECT_EQ(index.anWords[4], 3);
}

// A node whose children are named by a map and whose value is a number
// that each step multiplies by its factor.
class CNumberNode final : public IPathNode {
 public:
  CNumberNode(int32_t nFactor, uint32_t nCapabilities) : m_nFactor(nFactor), m_nCapabilities(nCapabilities) {}
  // The nodes are locals of the test, so counting references must not end their lifetime.
  void AddRef() noexcept override {}
  void Release() noexcept override {}
  IPathNode* pDescend(const std::u16string& name, int32_t, CExecContext*, CXError* pError) noexcept override {
    auto it = m_children.find(name);
    if (it != m_children.end()) return it->second;
    pError->nCode = 99;
    return nullptr;
  }
  uint32_t nCapabilities() noexcept override { return m_nCapabilities; }
  bool bProduce(CStackEntry* pValue, CExecContext*, CXError*) noexcept override {
    pValue->SetInt32(pValue->Get<int32_t>() * m_nFactor);
    // A factor of 0 makes the node fail, which gives the test a step that breaks a read midway.
    return m_nFactor != 0;
  }
  bool bRead(CStackEntry* pValue, const SIndexDescriptor* pIndex, CStackEntry* pOut, CExecContext*,
             CXError*) noexcept override {
    pOut->SetInt32(pValue->Get<int32_t>() + (pIndex ? pIndex->anWords[4] * 1000 : 0));
    return true;
  }
  bool bWrite(CStackEntry*, const SIndexDescriptor*, const CStackEntry& source, CExecContext*,
              CXError*) noexcept override {
    m_nWritten = source.Get<int32_t>();
    return true;
  }
  std::map<std::u16string, IPathNode*> m_children;
  int32_t m_nFactor;
  uint32_t m_nCapabilities;
  int32_t m_nWritten = 0;
};

TEST(AccessPaths, BuildWalkReadAndWrite) {
  CNumberNode root(1, 0), a(2, 0), b(3, kPathReadable | kPathThirdCapability), zero(0, 0);
  root.m_path = u"obj";
  root.m_children[u"a"] = &a;
  a.m_children[u"b"] = &b;
  a.m_children[u"z"] = &zero;
  CXError error;
  ASSERT_TRUE(bBuildPath(&root, {u"a", u"b"}, {-1, -1}, nullptr, &error));
  EXPECT_EQ(b.m_path, u"obj.a.b");
  // Both root and a report 0, so these flags can only have come from b, the last node.
  EXPECT_EQ(root.m_nFlags, kPathReadable | kPathThirdCapability);
  CStackEntry start, out;
  start.SetInt32(5);
  ASSERT_TRUE(nReadPath(&root, start, -1, &out, nullptr, &error));
  // 5 * 1 * 2 * 3 = 30: b's own factor is included, so its bProduce runs before its bRead.
  EXPECT_EQ(out.Get<int32_t>(), 30);
  ASSERT_TRUE(nReadPath(&root, start, 1, &out, nullptr, &error));
  // Index 1 puts 2 in word 4, and bRead adds 2 * 1000 to the 30.
  EXPECT_EQ(out.Get<int32_t>(), 2030);
  CStackEntry source;
  source.SetInt32(77);
  ASSERT_TRUE(nWritePath(&root, start, -1, source, nullptr, &error));
  EXPECT_EQ(b.m_nWritten, 77);
  EXPECT_FALSE(bBuildPath(&root, {u"a", u"missing"}, {}, nullptr, &error));
  EXPECT_EQ(error.nCode, 99);
  // Relinks the chain by hand to end in zero, whose bProduce returns false.
  root.m_pNext = &a;
  a.m_pNext = &zero;
  zero.m_pNext = nullptr;
  EXPECT_FALSE(nReadPath(&root, start, -1, &out, nullptr, &error));
}

TEST(AccessPaths, UnsupportedOperationBodies) {
  CXError error;
  EXPECT_FALSE(bRefuseOperation(&error));
  EXPECT_EQ(error.nCode, kErrOperationUnsupported);
  EXPECT_FALSE(bRefuseRead(&error));
  EXPECT_EQ(error.nCode, kErrOperationUnsupportedRead);
  EXPECT_FALSE(bRefuseReadOfValue(&error));
  EXPECT_EQ(error.nCode, kErrOperationUnsupportedRead);
  // The error pointer is optional; the refusal is still reported by the return value.
  EXPECT_FALSE(bRefuseOperation(nullptr));
}

}  // namespace
