/*
 * Checks property nodes, which stand for one property of a parent object and hold a reference to
 * it instead of a value of their own. Reads fetch the parent's value and take the part from it;
 * writes change the part and store the result back through the parent, so a month set on the date
 * part ends up in the date-time variable. The fixture supplies that variable with known bytes.
 * Result types come from a function installed for the whole program, which the test using it
 * removes again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/errors/CXError.h"
#include "vm/types/valuetypes/DateParts.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/variables/model/ValuePropertyNode.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// A date-time variable holding 15 March 2024, 10:20:30.
struct SDateTimeVariable {
  SDateTimeVariable() {
    p = pAllocVariable(CValueType(26, 0), storage, nullptr, 0);
    EXPECT_EQ(p->bInitVariable(0, nullptr, nullptr), 1);
    // 10:20:30 is 37,230 seconds, so nMs is 37,230,000 milliseconds since midnight.
    const uint32_t nMs = (10 * 3600 + 20 * 60 + 30) * 1000;
    // Day, month, the year as two bytes with the low one first (0x07E8 is 2024), then the
    // milliseconds as four bytes, low one first. They are written after bInitVariable, so that the
    // initialisation cannot overwrite them.
    const uint8_t bytes[8] = {15, 3, 0xE8, 0x07, uint8_t(nMs), uint8_t(nMs >> 8), uint8_t(nMs >> 16),
                              uint8_t(nMs >> 24)};
    std::memcpy(storage, bytes, sizeof bytes);
  }
  ~SDateTimeVariable() {
    p->FreeVariableStorage();
    p->Release();
  }
  // Reads through a new property reference on the variable itself, not through the node under
  // test, so it shows what really reached the storage.
  int32_t nPart(int32_t nProperty) {
    IVariable* pProperty = p->pGetProperty(nProperty, nullptr);
    CStackEntry out;
    out.SetEmpty();
    EXPECT_TRUE(pProperty->bGetPropriete(&out, nullptr, nullptr, 0));
    pProperty->Release();
    return out.Get<int32_t>();
  }
  alignas(8) uint8_t storage[16] = {};
  CVariable* p;
};

// Result types of the value layer's tables: the month part gives a text,
// property 99 a variant, everything else nothing known.
int32_t nResultTypeOf(int32_t nFamily, int32_t nProperty) noexcept {
  if (nFamily != kValuePropertyFamily) return -1;
  return nProperty == kPartMonth ? 121 : nProperty == 99 ? 122 : -1;
}

int32_t nRead(IVariable* p, CXError* pError = nullptr) {
  CStackEntry out;
  out.SetEmpty();
  EXPECT_TRUE(p->bGetPropriete(&out, nullptr, pError, 0));
  int32_t n = out.Get<int32_t>();
  out.Clear(nullptr);
  return n;
}

TEST(ValuePropertyNode, PropertyOfAPropertyReadsAndWritesThroughTheParent) {
  SDateTimeVariable dateTime;
  CXError error;
  IVariable* pDate = dateTime.p->pGetProperty(7, &error);  // the date part, as a date text
  ASSERT_NE(pDate, nullptr);
  IVariable* pMonth = pDate->pGetProperty(kPartMonth, &error);
  ASSERT_NE(pMonth, nullptr);
  EXPECT_EQ(pMonth->nGetKind(), kVariableKindPropertyNode);
  EXPECT_EQ(nRead(pMonth, &error), 3);

  CStackEntry seven;
  seven.SetInt32(7);
  // The 7 travels two levels: the month is changed in the date, and the date is then stored into
  // the date-time through its property 7.
  ASSERT_TRUE(pMonth->bSetPropriete(seven, nullptr, &error, 0)) << error.nCode;
  EXPECT_EQ(dateTime.nPart(kPartMonth), 7) << "the change reached the date-time";
  EXPECT_EQ(dateTime.nPart(kPartDay), 15);
  EXPECT_EQ(dateTime.nPart(kPartHour), 10) << "the time part is untouched";

  // Stepping and subtracting go back to the parent as well: 7 + 1 = 8, then 8 - 2 = 6.
  ASSERT_TRUE(pMonth->bIncrement(nullptr, &error));
  EXPECT_EQ(dateTime.nPart(kPartMonth), 8);
  CStackEntry two;
  two.SetInt32(2);
  ASSERT_TRUE(pMonth->bSubtractAssign(two, nullptr, &error));
  EXPECT_EQ(dateTime.nPart(kPartMonth), 6);

  // A node designates its property once; a further property nests a node.
  EXPECT_FALSE(pMonth->bBindProperty(2, &error));
  EXPECT_EQ(error.nCode, 1096);
  IVariable* pCopy = pMonth->pDuplicate();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(nRead(pCopy), 6);
  pCopy->Release();
  pMonth->Release();
  pDate->Release();
}

TEST(ValuePropertyNode, TypeCodeComesFromTheValuePropertyTable) {
  SDateTimeVariable dateTime;
  CXError error;
  IVariable* pDate = dateTime.p->pGetProperty(7, &error);
  IVariable* pMonth = pDate->pGetProperty(kPartMonth, &error);
  IVariable* pOther = pDate->pGetProperty(99, &error);
  ASSERT_NE(pMonth, nullptr);
  ASSERT_NE(pOther, nullptr);
  EXPECT_EQ(pMonth->nGetTypeCode(nullptr), 0) << "no tables installed";
  SetPropertyResultTypes(nResultTypeOf);
  // The code is asked for again on nodes made before the tables were installed, so it is looked up
  // at each call and not kept: 121 gives 16 and 122 gives 110.
  EXPECT_EQ(pMonth->nGetTypeCode(nullptr), 16);
  EXPECT_EQ(pOther->nGetTypeCode(nullptr), 110);
  SetPropertyResultTypes(nullptr);
  pOther->Release();
  pMonth->Release();
  pDate->Release();
}

TEST(ValuePropertyNode, FailuresOfThePropertyLeaveTheParentAlone) {
  SDateTimeVariable dateTime;
  CXError error;
  IVariable* pDate = dateTime.p->pGetProperty(7, &error);
  IVariable* pMonth = pDate->pGetProperty(kPartMonth, &error);
  CStackEntry thirteen;
  thirteen.SetInt32(13);
  // Month 13 is refused before anything is stored back, so the date-time keeps month 3.
  EXPECT_FALSE(pMonth->bSetPropriete(thirteen, nullptr, &error, 0));
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(dateTime.nPart(kPartMonth), 3);

  // A node is made even for a property the tables do not know; its type code is then 0.
  IVariable* pUnknown = pDate->pGetProperty(99, &error);
  ASSERT_NE(pUnknown, nullptr);
  EXPECT_EQ(pUnknown->nGetTypeCode(nullptr), 0) << "no entry in the property table";
  pUnknown->Release();
  pMonth->Release();
  pDate->Release();
}

}  // namespace

namespace {

TEST(ValuePropertyNode, NodeInTheCallersBlockEndsWithoutFreeingIt) {
  SDateTimeVariable dateTime;
  alignas(CValuePropertyNode) uint8_t block[sizeof(CValuePropertyNode)];
  CValuePropertyNode* pNode = CValuePropertyNode::pNewIn(block, dateTime.p, kPartDay);
  ASSERT_EQ(static_cast<void*>(pNode), static_cast<void*>(block));
  EXPECT_EQ(dateTime.p->nRefCount(), 2);
  EXPECT_EQ(nRead(pNode), 15);
  // False ends the node but leaves its memory alone. The block is a local array here, so passing
  // true would hand stack memory to delete.
  pNode->DeleteThis(false);
  EXPECT_EQ(dateTime.p->nRefCount(), 1) << "the parent's reference went with the node";
  // Without a parent no node is made, and the result is null even though the block is there.
  EXPECT_EQ(CValuePropertyNode::pNewIn(block, nullptr, kPartDay), nullptr);
}

}  // namespace
