// Step nodes: indexed members of arrays read and written through a path,
// the choice of node by the owner's type, component properties that are not
// there, and calls of members chosen by name.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/code/memberpaths/MemberStepNodes.h"
#include "vm/code/memberpaths/StepNodes.h"
#include "vm/types/values/BindOwnValueOperations.h"

namespace {

// A value type of arrays of 32-bit integers held by reference.
struct SArrayType {
  SArrayType() {
    auto* pDescription = new CArrayDescription;
    pDescription->SetElementType(CValueType(8, 0));
    type = CValueType(kVtDynamicArray, 0);
    type.SetDescription(pDescription);
    pDescription->Release();
  }
  ~SArrayType() { type.Release(); }
  CValueType type;
};

TEST(StepNodes, IndexedMemberOfAnArrayReadsAndWritesTheElement) {
  BindOwnValueOperations();
  SArrayType arrayType;
  CExecContext context;
  CXError error;
  CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
  const int32_t anSizes[] = {2, 3};
  ASSERT_TRUE(pArray->bInitDimensions(2, anSizes, kArrayWorkingCopy, nullptr, &context, &error));

  IPathNode* pNode = pCreateStepNode(arrayType.type, u"[2,3]", &context, &error);
  ASSERT_NE(pNode, nullptr);
  EXPECT_EQ(pNode->nCapabilities(), kPathReadable | kPathWritable);
  CStackEntry start;
  pArray->StoreInStackEntry(&start);
  CStackEntry source;
  source.SetInt32(42);
  ASSERT_EQ(nWritePath(pNode, start, -1, source, &context, &error), 1);
  CStackEntry read;
  ASSERT_TRUE(pArray->bGetElementValue(5, &read, &context, &error));  // (2, 3) is the last of six
  EXPECT_EQ(read.Get<int32_t>(), 42);
  CStackEntry out;
  out.SetEmpty();
  ASSERT_EQ(nReadPath(pNode, start, -1, &out, &context, &error), 1);
  EXPECT_EQ(out.Get<int32_t>(), 42);

  // A further "[...]" step re-aims the same node.
  IPathNode* pSame = pNode->pDescend(u"[1,1]", -1, &context, &error);
  EXPECT_EQ(pSame, pNode);
  pSame->Release();
  out.Clear(&context);
  out.SetEmpty();
  ASSERT_EQ(nReadPath(pNode, start, -1, &out, &context, &error), 1);
  EXPECT_EQ(out.Get<int32_t>(), 0);

  // Indices outside the array fail with the array's error.
  pSame = pNode->pDescend(u"[3,1]", -1, &context, &error);
  pSame->Release();
  EXPECT_EQ(nReadPath(pNode, start, -1, &out, &context, &error), 0);
  EXPECT_EQ(error.nCode, 2304u);

  // A value that holds no array.
  CStackEntry number;
  number.SetInt32(1);
  CXError refused;
  EXPECT_EQ(nReadPath(pNode, number, -1, &out, &context, &refused), 0);
  EXPECT_EQ(refused.nCode, kErrOperationUnsupported);

  pNode->Release();
  start.Clear(&context);
  pArray->Release(&context);
}

IPathNode* pNoNode(const CValueType&, const char16_t*, CExecContext*, CXError* pError) noexcept {
  if (pError) pError->nCode = 77;
  return nullptr;
}

TEST(StepNodes, NodeChoiceByOwnerType) {
  CXError error;
  // "[" on a type that has no indexed members.
  EXPECT_EQ(pCreateStepNode(CValueType(8, 0), u"[1]", nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, kErrOperationUnsupported);
  // Instance members belong to another part: refused while it has no factory installed.
  SetStepNodeFactory(EStepNode::kInstanceMember, nullptr);
  CXError noFactory;
  EXPECT_EQ(pCreateStepNode(CValueType(kVtStructure, 0), u"name", nullptr, &noFactory), nullptr);
  EXPECT_EQ(noFactory.nCode, kErrOperationUnsupported);
  SetStepNodeFactory(EStepNode::kInstanceMember, pNoNode);
  CXError viaFactory;
  EXPECT_EQ(pCreateStepNode(CValueType(kVtDynamicStructure, 0), u"name", nullptr, &viaFactory), nullptr);
  EXPECT_EQ(viaFactory.nCode, 77u);
  InstallMemberStepNodes();
}

TEST(StepNodes, ComponentPropertiesThatAreNotThere) {
  CXError error;
  EXPECT_EQ(pCreateComponentPropertyNode(nullptr, u"Missing", kVmPropertyTable, &error), nullptr);
  EXPECT_EQ(error.nCode, kErrUnknownComponentProperty);
  // Without a name the table's default entry is taken; with none, a node
  // that reaches nothing.
  IPathNode* pNode = pCreateComponentPropertyNode(nullptr, u"", kVmPropertyTable, nullptr);
  ASSERT_NE(pNode, nullptr);
  EXPECT_EQ(pNode->nCapabilities(), 0u);
  pNode->Release();
}

struct SMember final : INamedMember {
  const char16_t* pszName() noexcept override { return u"Clé"; }
  bool bCall(int32_t nIndex, CStackEntry* pOut, CExecContext*, CXError*) noexcept override {
    ++nCalls;
    pOut->SetInt32(100 + nIndex);
    return true;
  }
  int nCalls = 0;
};

TEST(StepNodes, MemberCalledByNameIgnoringCaseAndAccents) {
  BindOwnValueOperations();
  SMember member;
  CExecContext context;
  CStackEntry value;
  value.SetEmpty();
  EXPECT_FALSE(bCallMemberByName(member, u"Autre", 1, &value, &context, nullptr));
  EXPECT_EQ(member.nCalls, 0);
  ASSERT_TRUE(bCallMemberByName(member, u"CLE", 2, &value, &context, nullptr));
  EXPECT_EQ(value.nKind(), 8);
  EXPECT_EQ(value.Get<int32_t>(), 102);
  // A caller's value with a type receives the value converted to it.
  value.Clear(&context);
  value.SetRaw(12, "\0\0\0\0\0\0\0\0", 8, 0);
  ASSERT_TRUE(bCallMemberByName(member, u"clé", 3, &value, &context, nullptr));
  EXPECT_EQ(value.nKind(), 12);
  EXPECT_EQ(value.Get<double>(), 103.0);
}

}  // namespace
