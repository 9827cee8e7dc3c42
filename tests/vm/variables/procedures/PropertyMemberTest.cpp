// Members of a property's value (Prop.Member) read through the getter and
// written back through the setter.
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/vm/variables/procedures/ProcedureCallsDouble.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/variables/procedures/PropertyMember.h"
#include "vm/variables/procedures/PropertyVariable.h"
#include "vm/variables/model/MemberDescriptor.h"

namespace {

// Answers the same two records whatever the identifiers are; the getter's and the setter's differ
// only by address.
struct SIndexDouble : IPropertyProcedureIndex {
  SProcedureRef getter, setter;
  SProcedureRef* pFindProcedure(const uint32_t*, uint32_t nKind) noexcept override {
    return nKind == kPropertyGetter ? &getter : &setter;
  }
};

// The getter pushes the property's current value; the setter stores the
// value it is given.
struct SValueCalls : IPropertyCalls {
  // The value is made empty before the double is installed, so a getter call has something valid
  // to duplicate.
  SValueCalls() {
    current.SetEmpty();
    SetPropertyCalls(this);
  }
  ~SValueCalls() {
    SetPropertyCalls(nullptr);
    current.Clear(nullptr);
  }
  CStackEntry current;
  int nGets = 0, nSets = 0;
  bool bCallProperty(SProcedureRef*, CInstance*, uint32_t nArguments, uint32_t, const char16_t*,
                     CExecContext* pContext, CXError*) noexcept override {
    // A call with one argument is a write and one without is a read.
    if (nArguments == 1) {
      ++nSets;
      current.Clear(pContext);
      // The argument is duplicated before the pop, since popping gives up the stack's entry, and
      // the old value is cleared first so that it is not overwritten while still held.
      current.Duplicate(pContext->m_pStackTop[-1]);
      pContext->Pop();
      return true;
    }
    ++nGets;
    // The stack top points at the next free slot: the value is written there and the top moved
    // past it.
    pContext->m_pStackTop->Duplicate(current);
    ++pContext->m_pStackTop;
    return true;
  }
};

// A member descriptor naming a property number for storage kinds 0 to 2.
struct SDescriptor {
  // Each storage kind takes two bytes, low byte first, so property 20 is stored as 20, 0 three
  // times over.
  explicit SDescriptor(uint16_t nProperty, const char16_t* pszName = u"Membre") {
    for (int i = 0; i < 3; ++i) {
      table[2 * i] = uint8_t(nProperty);
      table[2 * i + 1] = uint8_t(nProperty >> 8);
    }
    // Points into this object's own table, so a copy of the struct would still refer to the first
    // one.
    descriptor = {pszName, table, 3};
  }
  uint8_t table[6];
  SMemberDescriptor descriptor;
};

class PropertyMemberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    property.pszName = u"Echeance";
  }
  // The descriptor ends with this function while the member lives on, so the member may not depend
  // on it later.
  IVariable* pMemberOf(uint16_t nType, uint16_t nProperty) {
    property.type = CValueType(nType, 0);
    variable = CElementPropertyVariable::pCreate(property, &index);
    SDescriptor descriptor(nProperty);
    return variable->pGetMemberByDescriptor(&descriptor.descriptor, &context, &error);
  }
  void TearDown() override {
    if (variable) {
      // The fixture's reference must be the last, which exposes a member that was not released or
      // a reference kept after a refusal.
      EXPECT_EQ(variable->Release(), 0);
    }
  }
  CProcedureCallsDouble procedures;
  SValueCalls calls;
  SIndexDouble index;
  SPropertyDescriptor property;
  CElementPropertyVariable* variable = nullptr;
  CExecContext context;
  CXError error;
};

// The answer follows the value held at the moment of the read: 8 for the integer 42, then 16 once
// the getter delivers text. Two reads make two getter calls, so creating the member reads nothing.
TEST_F(PropertyMemberTest, VariantPropertyMemberReadsTheHeldValueThroughTheGetter) {
  calls.current.SetInt32(42);
  IVariable* pMember = pMemberOf(31, 20);  // the held value's code
  ASSERT_NE(pMember, nullptr) << error.nCode;
  EXPECT_EQ(pMember->nGetKind(), 31);
  EXPECT_EQ(variable->nRefCount(), 2);  // the member holds the property
  CStackEntry out{};
  out.SetEmpty();
  ASSERT_TRUE(pMember->bGetPropriete(&out, &context, &error, 0));
  EXPECT_EQ(out.Get<int32_t>(), 8);
  // The property is read again on every access: it may have changed.
  CRefString text;
  text.nAssignWideZ(u"abc");
  calls.current.Clear(nullptr);
  calls.current.SetString(text);
  ASSERT_TRUE(pMember->bGetPropriete(&out, &context, &error, 0));
  EXPECT_EQ(out.Get<int32_t>(), 16);
  EXPECT_EQ(calls.nGets, 2);
  EXPECT_EQ(context.nStackDepth(), 0u);
  EXPECT_EQ(pMember->Release(), 0);
  EXPECT_EQ(variable->nRefCount(), 1);
}

// Setting the day takes a full round trip: the getter delivers 20240115, the day is replaced to
// give 20240128, and the setter receives the whole date, each called once.
TEST_F(PropertyMemberTest, WritingAMemberWritesThePropertyBackThroughTheSetter) {
  const char16_t date[10] = u"20240115";
  calls.current.SetRaw(24, date, sizeof date, 0);
  IVariable* pMember = pMemberOf(24, 2);  // the day of a date
  ASSERT_NE(pMember, nullptr) << error.nCode;
  CStackEntry day{};
  day.SetInt32(28);
  ASSERT_TRUE(pMember->bSetPropriete(day, &context, &error, 0)) << error.nCode;
  EXPECT_EQ(calls.nGets, 1);
  EXPECT_EQ(calls.nSets, 1);
  ASSERT_EQ(calls.current.nKind(), 24);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(calls.current.pValue()), 8), u"20240128");

  // A refused member write leaves the property alone.
  day.Clear(&context);
  // No month has a day 40, so the change fails on the value that was read and the setter is not
  // called again.
  day.SetInt32(40);
  EXPECT_FALSE(pMember->bSetPropriete(day, &context, &error, 0));
  EXPECT_EQ(calls.nSets, 1);
  EXPECT_EQ(context.nStackDepth(), 0u);
  day.Clear(&context);
  pMember->Release();
}

// An integer property with a descriptor that has neither name nor table is refused before the
// getter is called, and the refusal takes no reference on the property.
TEST_F(PropertyMemberTest, AMemberTheValueTypeDoesNotHaveIsRefused) {
  SMemberDescriptor unnamed{nullptr, nullptr, 0};
  property.type = CValueType(8, 0);
  variable = CElementPropertyVariable::pCreate(property, &index);
  EXPECT_EQ(variable->pGetMemberByDescriptor(&unnamed, &context, &error), nullptr);
  EXPECT_NE(error.nCode, 0);
  EXPECT_EQ(variable->nRefCount(), 1);
  EXPECT_EQ(calls.nGets, 0);
}

}  // namespace
