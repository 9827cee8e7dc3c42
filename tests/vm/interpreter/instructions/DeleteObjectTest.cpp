// The explicit deletion of an object: what a variable holds is destroyed at
// once; a value that holds no object is refused with 1041.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"

namespace {

class DeleteObjectTest : public CRaisedErrorsTest {};

TEST_F(DeleteObjectTest, TheInstanceAVariableHoldsIsDestroyedAtOnce) {
  composite::SClass order(u"Order", 1);
  // Through a reference to the variable; and first as a value read from it
  // (the variable then keeps the destroyed instance until it is deleted).
  const char* const codes[] = {"OP_REF_LOCAL 0\nOP_DELETE_OBJECT\n",
                               "OP_PUSH_LOCAL 0\nOP_DELETE_OBJECT\nOP_REF_LOCAL 0\nOP_DELETE_OBJECT\n"};
  for (const char* pszCode : codes) {
    SCOPED_TRACE(pszCode);
    CInterpreterHarness h;
    CInstance* pInstance = CInstance::pCreate(order.p, nullptr, u"o", nullptr);
    ASSERT_EQ(order.p->m_nLiveInstances.load(), 1);
    CVariable* pLocal = h.AddObjectLocal(4133, pInstance);  // the local holds the creation counts
    h.Load(std::string(pszCode) + "OP_PUSH_INT32 7\nOP_RETURN_VALUE", 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(gRaised.nCount, 0);
    EXPECT_EQ(h.result.Get<int32_t>(), 7);
    EXPECT_EQ(order.p->m_nLiveInstances.load(), 0) << "destroyed by the instruction";
    EXPECT_EQ(CObjectSlot(pLocal->m_pStorage).pInstance(), nullptr) << "the variable is emptied";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(DeleteObjectTest, AValueWithoutAnObjectIsRefused) {
  for (const char* pszCode : {"OP_PUSH_INT32 1\nOP_DELETE_OBJECT", "OP_REF_LOCAL 0\nOP_DELETE_OBJECT"}) {
    SCOPED_TRACE(pszCode);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddLocal(8);
    h.Load(std::string(pszCode) + "\nOP_PUSH_INT32 9\nOP_RETURN_VALUE", 600);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(1041));
  }
}

}  // namespace
