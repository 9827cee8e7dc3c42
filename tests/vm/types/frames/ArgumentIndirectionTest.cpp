// Arguments that designate a caller's slot: a parameter passed by reference
// gives its final value back to the slot when the frame goes, one passed by
// value leaves it alone, and an indirection to nothing is refused.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/frames/ArgumentIndirection.h"
#include "vm/types/frames/FrameAllocator.h"
#include "vm/types/frames/ProcFrame.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

const CValueType kInt32(8, 0);
const CValueType kText(16, 0);

SParameterDescriptor Parameter(const char16_t* pszName, const CValueType& type, uint32_t nFlags) {
  return SParameterDescriptor{pszName, pszName, 1, type.nCode(), type.nStorageSize(), type, nFlags, 0, nullptr};
}

void SetText(CStackEntry* pSlot, const char16_t* pszText) {
  CRefString text;
  text.nAssignWideZ(pszText);
  pSlot->SetString(text);
}

std::u16string TextOf(const CStackEntry& slot) {
  CRefString text;
  if (slot.nKind() != 16 || slot.nToRefString(&text, 0) != 0 || !text.pszGet()) return u"?";
  return text.pszGet();
}

class ArgumentIndirectionTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(frame.bAllocate(3, 96, nullptr, 0, 0, allocator, &error)); }
  void TearDown() override { frame.Release(allocator); }

  // Binds local j through an indirection to the caller's slot and gives it
  // the new value.
  void BindAndChange(const SParameterDescriptor& parameter, uint32_t j, CStackEntry* pCaller,
                     const CStackEntry& changed) {
    CStackEntry indirection;
    indirection.SetIndirection(pCaller);
    ASSERT_TRUE(frame.bBindParameter(parameter, j, &indirection, nullptr, 0, &error)) << error.nCode;
    ASSERT_NE(frame.pLocal(j), nullptr);
    ASSERT_TRUE(frame.pLocal(j)->bSetPropriete(changed, nullptr, &error, 0));
  }

  CFrameAllocator allocator;
  CProcFrame frame;
  CXError error;
};

TEST_F(ArgumentIndirectionTest, ByReferenceLocalsGiveTheirFinalValueBackWhenTheFrameGoes) {
  CRefString before;
  before.nAssignWideZ(u"before");
  CStackEntry number, byValue, text, changedText, eleven, twentyOne;
  number.SetInt32(10);
  byValue.SetInt32(20);
  text.SetString(before);
  SetText(&changedText, u"after");
  eleven.SetInt32(11);
  twentyOne.SetInt32(21);
  BindAndChange(Parameter(u"n", kInt32, kParamByReference), 0, &number, eleven);
  BindAndChange(Parameter(u"v", kInt32, 0), 1, &byValue, twentyOne);
  BindAndChange(Parameter(u"t", kText, kParamByReference), 2, &text, changedText);
  // The callee works on copies while the call runs.
  EXPECT_EQ(number.Get<int32_t>(), 10);
  EXPECT_EQ(TextOf(text), u"before");
  frame.Release(allocator);
  EXPECT_EQ(number.Get<int32_t>(), 11);
  EXPECT_EQ(byValue.Get<int32_t>(), 20);
  EXPECT_EQ(TextOf(text), u"after");
  EXPECT_EQ(before.nRefCount(), 1) << "the slot's old text is given back";
  text.Clear(nullptr);
  changedText.Clear(nullptr);
}

TEST_F(ArgumentIndirectionTest, AnIndirectionToNothingIsRefused) {
  CStackEntry indirection;
  indirection.SetIndirection(nullptr);
  for (uint32_t nFlags : {0u, uint32_t(kParamByReference)}) {
    CXError refused;
    EXPECT_FALSE(frame.bBindParameter(Parameter(u"n", kInt32, nFlags), 0, &indirection, nullptr, 0, &refused));
    EXPECT_EQ(refused.nCode, int32_t(kErrIndirectionToNothing));
    EXPECT_EQ(frame.pLocal(0), nullptr);
  }
}

}  // namespace
