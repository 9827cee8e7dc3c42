// Views (copies, properties, elements) of a frame's locals kept after the
// frame has ended: they read and write storage of their own, and what they
// hold is freed with the last of them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/frames/FrameAllocator.h"
#include "vm/types/frames/ProcFrame.h"
#include "vm/types/valuetypes/DateParts.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

using composite::ArrayType;

constexpr uint32_t kRoom = 32;  // bytes of frame storage per local

SParameterDescriptor Local(const char16_t* pszName, const CValueType& type, uint32_t nSlot) {
  return SParameterDescriptor{pszName, pszName, 1, type.nCode(), type.nStorageSize(), type, 0, nSlot * kRoom, nullptr};
}

int32_t ReadInt(IVariable* pVariable) {
  CStackEntry entry;
  entry.SetEmpty();
  EXPECT_TRUE(pVariable->bGetPropriete(&entry, nullptr, nullptr, 0));
  return entry.Get<int32_t>();
}

void WriteInt(IVariable* pVariable, int32_t n) {
  CStackEntry entry;
  entry.SetInt32(n);
  EXPECT_TRUE(pVariable->bSetPropriete(entry, nullptr, nullptr, 0));
}

std::u16string ReadText(IVariable* pVariable) {
  CStackEntry entry;
  entry.SetEmpty();
  EXPECT_TRUE(pVariable->bGetPropriete(&entry, nullptr, nullptr, 0));
  CRefString read;
  EXPECT_EQ(entry.nToRefString(&read, 0), 0);
  std::u16string text = read.pszGet() ? read.pszGet() : u"";
  entry.Clear(nullptr);
  return text;
}

void WriteText(IVariable* pVariable, const char16_t* psz) {
  CStackEntry entry;
  CRefString text;
  text.nAssignWideZ(psz);
  entry.SetString(text);
  EXPECT_TRUE(pVariable->bSetPropriete(entry, nullptr, nullptr, 0));
  entry.Clear(nullptr);
}

IVariable* pCopy(CVariable* pLocal) { return pLocal->pDuplicate(); }

// The second member (b) of a structure.
IVariable* pMemberB(CVariable* pLocal) { return pLocal->pFindMember(u"b", nullptr, nullptr); }

IVariable* pSecondElement(CVariable* pLocal) {
  CStackEntry index;
  index.SetInt32(2);
  return pLocal->pGetSubElement(index, nullptr, nullptr);
}

// A copy of a copy, the first copy let go at once: the second still shows
// the local.
IVariable* pCopyOfACopy(CVariable* pLocal) {
  IVariable* pFirst = pLocal->pDuplicate();
  IVariable* pSecond = pFirst ? pFirst->pDuplicate() : nullptr;
  if (pFirst) pFirst->Release();
  return pSecond;
}

int32_t ReadLocal(CVariable* pLocal) { return ReadInt(pLocal); }
int32_t ReadSecondItem(CVariable* pLocal) {
  return LoadStorage<int32_t>(static_cast<uint8_t*>(pLocal->m_pStorage) + 4);
}

class FrameLocalViews : public testing::Test {
 protected:
  // A frame of one local of the type, prepared as the code gets it.
  CVariable* pBind(const CValueType& type) {
    EXPECT_TRUE(frame.bAllocate(1, kRoom, nullptr, 0, 0, allocator, &error));
    EXPECT_TRUE(frame.bBindParameter(Local(u"n", type, 0), 0, nullptr, nullptr, 0, &error));
    return frame.pGetCheckedLocal(0, &error);
  }
  void TearDown() override { frame.Release(allocator); }

  CFrameAllocator allocator;
  CProcFrame frame;
  CXError error;
};

// While the frame lives a view shows the local; after it, storage of its
// own, set up afresh, which it reads and writes.
TEST_F(FrameLocalViews, AViewKeptAfterItsFrameHasStorageOfItsOwn) {
  CValueType array = ArrayType(34, {3});
  composite::SClass point(u"Point", 2);
  point.p->MemberTable().Build(point.p, 0, point.p->nDataDisplacement(), nullptr);
  CValueType structure = point.Type(36);
  struct {
    const char* what;
    CValueType type;
    IVariable* (*take)(CVariable*);
    int32_t (*readLocal)(CVariable*);
  } cases[] = {
      {"a copy of a number", CValueType(8, 0), &pCopy, &ReadLocal},
      {"a copy of a copy", CValueType(8, 0), &pCopyOfACopy, &ReadLocal},
      {"an element of a fixed array", array, &pSecondElement, &ReadSecondItem},
      {"a member of a structure", structure, &pMemberB, &ReadSecondItem},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    CVariable* pLocal = pBind(c.type);
    ASSERT_NE(pLocal, nullptr) << error.nCode;
    IVariable* pView = c.take(pLocal);
    ASSERT_NE(pView, nullptr);
    WriteInt(pView, 7);
    EXPECT_EQ(c.readLocal(pLocal), 7) << "the view writes the local";
    frame.Release(allocator);
    EXPECT_EQ(ReadInt(pView), 0) << "set up afresh";
    WriteInt(pView, 9);
    EXPECT_EQ(ReadInt(pView), 9);
    EXPECT_EQ(pView->Release(), 0);
  }
  array.Release();
  structure.Release();
}

// Views moved at the frame's end keep their places in the local's value:
// an element and the copy it was taken from still share it, and a view
// taken afterwards of a moved one outlives it.
TEST_F(FrameLocalViews, MovedViewsKeepTheirPlacesInTheValue) {
  CValueType array = ArrayType(34, {3});
  CVariable* pLocal = pBind(array);
  ASSERT_NE(pLocal, nullptr) << error.nCode;
  auto* pArrayCopy = static_cast<CVariable*>(pLocal->pDuplicate());
  ASSERT_NE(pArrayCopy, nullptr);
  IVariable* pSecond = pSecondElement(pArrayCopy);
  ASSERT_NE(pSecond, nullptr);
  frame.Release(allocator);
  WriteInt(pSecond, 9);
  IVariable* pElements[3] = {};
  for (int32_t i = 0; i < 3; ++i) {
    CStackEntry index;
    index.SetInt32(i + 1);
    pElements[i] = pArrayCopy->pGetSubElement(index, nullptr, &error);
    ASSERT_NE(pElements[i], nullptr) << error.nCode;
    EXPECT_EQ(ReadInt(pElements[i]), i == 1 ? 9 : 0) << "element " << i + 1;
  }
  auto* pLater = static_cast<CVariable*>(pArrayCopy->pDuplicate());
  ASSERT_NE(pLater, nullptr);
  for (IVariable* pElement : pElements) EXPECT_EQ(pElement->Release(), 0);
  EXPECT_EQ(pSecond->Release(), 0);
  EXPECT_EQ(pArrayCopy->Release(), 0);
  IVariable* pLaterSecond = pSecondElement(pLater);
  ASSERT_NE(pLaterSecond, nullptr);
  EXPECT_EQ(pLater->Release(), 0);
  EXPECT_EQ(ReadInt(pLaterSecond), 9);
  EXPECT_EQ(pLaterSecond->Release(), 0);
  array.Release();
}

// A copy of a dynamic array local kept after the frame holds an array
// made afresh as declared: its three elements, each 0, freed with the copy.
TEST_F(FrameLocalViews, ACopyOfADynamicArrayLocalHoldsAnArrayMadeAfresh) {
  CValueType type = ArrayType(4130, {3});
  CVariable* pLocal = pBind(type);
  ASSERT_NE(pLocal, nullptr) << error.nCode;
  IVariable* pView = pLocal->pDuplicate();
  ASSERT_NE(pView, nullptr);
  CStackEntry index, value, read;
  index.SetInt32(3);
  value.SetInt32(7);
  read.SetEmpty();
  ASSERT_TRUE(pView->bSetMember(value, index, nullptr, &error)) << error.nCode;
  frame.Release(allocator);
  ASSERT_TRUE(pView->bGetMember(&read, index, nullptr, &error)) << error.nCode;
  EXPECT_EQ(read.Get<int32_t>(), 0);
  value.SetInt32(9);
  ASSERT_TRUE(pView->bSetMember(value, index, nullptr, &error)) << error.nCode;
  ASSERT_TRUE(pView->bGetMember(&read, index, nullptr, &error));
  EXPECT_EQ(read.Get<int32_t>(), 9);
  index.SetInt32(4);
  EXPECT_FALSE(pView->bGetMember(&read, index, nullptr, &error)) << "three elements, as declared";
  EXPECT_EQ(pView->Release(), 0);
  type.Release();
}

// A property of a date local: the day of a date set up afresh.
TEST_F(FrameLocalViews, APropertyOfALocalKeptAfterItsFrame) {
  const CValueType date(26, 0);
  CVariable* pLocal = pBind(date);
  ASSERT_NE(pLocal, nullptr) << error.nCode;
  const uint8_t fifteenthOfMarch2024[4] = {15, 3, 0xE8, 0x07};
  std::memcpy(pLocal->m_pStorage, fifteenthOfMarch2024, sizeof fifteenthOfMarch2024);
  IVariable* pDay = pLocal->pGetProperty(kPartDay, &error);
  ASSERT_NE(pDay, nullptr) << error.nCode;
  EXPECT_EQ(ReadInt(pDay), 15);
  // What a date variable set up afresh answers.
  uint8_t fresh[kRoom] = {};
  CVariable* pFresh = pAllocVariable(date, fresh, nullptr, 0);
  ASSERT_EQ(pFresh->bInitVariable(0, nullptr, nullptr), 1);
  IVariable* pFreshDay = pFresh->pGetProperty(kPartDay, nullptr);
  ASSERT_NE(pFreshDay, nullptr);
  const int32_t nFreshDay = ReadInt(pFreshDay);
  pFreshDay->Release();
  pFresh->FreeVariableStorage();
  pFresh->Release();
  frame.Release(allocator);
  EXPECT_EQ(ReadInt(pDay), nFreshDay);
  EXPECT_EQ(pDay->Release(), 0);
}

// A text the local held is freed at the frame's end; one written through
// the view afterwards is freed with the view (the leak check sees both).
TEST_F(FrameLocalViews, ATextWrittenThroughAViewAfterItsFrameGoesWithIt) {
  CVariable* pLocal = pBind(CValueType(16, 0));
  ASSERT_NE(pLocal, nullptr) << error.nCode;
  IVariable* pView = pLocal->pDuplicate();
  ASSERT_NE(pView, nullptr);
  WriteText(pLocal, u"the local's text, long enough to be allocated");
  EXPECT_EQ(ReadText(pView), u"the local's text, long enough to be allocated");
  frame.Release(allocator);
  EXPECT_EQ(ReadText(pView), u"");
  WriteText(pView, u"the view's own text, long enough to be allocated");
  EXPECT_EQ(ReadText(pView), u"the view's own text, long enough to be allocated");
  EXPECT_EQ(pView->Release(), 0);
}

// The variables of a scope inside the procedure go with the scope.
TEST_F(FrameLocalViews, AViewOfAScopeVariableKeptAfterTheScope) {
  ASSERT_TRUE(frame.bAllocate(1, kRoom, nullptr, 0, 0, allocator, &error));
  SFrameScope* pScope = frame.pOpenScope(1, kRoom);
  ASSERT_NE(pScope, nullptr);
  ASSERT_TRUE(frame.AddScopeVariable(pScope, Local(u"i", CValueType(8, 0), 0), &error));
  CVariable* pVariable = pScope->ppVariables[0];
  IVariable* pView = pVariable->pDuplicate();
  ASSERT_NE(pView, nullptr);
  WriteInt(pVariable, 5);
  EXPECT_EQ(ReadInt(pView), 5);
  frame.CloseScope();
  EXPECT_EQ(ReadInt(pView), 0);
  EXPECT_EQ(pView->Release(), 0);
}

// Views let go while the frame lives leave nothing behind; the local is
// freed at the end as any other.
TEST_F(FrameLocalViews, ViewsLetGoBeforeTheEndLeaveTheLocalAsItWas) {
  CVariable* pLocal = pBind(CValueType(8, 0));
  ASSERT_NE(pLocal, nullptr) << error.nCode;
  for (int i = 0; i < 3; ++i) {
    IVariable* pView = pLocal->pDuplicate();
    ASSERT_NE(pView, nullptr);
    WriteInt(pView, i);
    EXPECT_EQ(pView->Release(), 0);
  }
  EXPECT_EQ(ReadInt(pLocal), 2);
  EXPECT_EQ(pLocal->nRefCount(), 1) << "the views kept no count on the local";
}

}  // namespace
