// Members of the current object reached by the offset and type written in
// the code, in every form of every table: read, written through the type,
// and refused without an object that has storage.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/Source/InterpreterHarness.h"
#include "tests/vm/Source/PointInstanceTest.h"
#include "tests/vm/Source/RaisedErrors.h"

namespace {

constexpr uint16_t kObjectReference = 111;

class MembersByOffsetTest : public CPointInstanceTest {
 protected:
  // Runs the code with the instance in local 0; the answer of the run.
  bool bRun(const std::string& code, uint32_t nVersion, int32_t* pnResult = nullptr) {
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(code, nVersion);
    const bool bDone = h.bRun();
    if (pnResult) *pnResult = h.result.Get<int32_t>();
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr) << "the access takes the current object";
    h.result.Clear(&h.context);
    return bDone;
  }
  // The offset of x in the base-table forms, which add the class part's
  // first offset (the data start) where the newer forms add the second.
  std::string BaseOffset() const { return std::to_string(point->nDataDisplacement()); }
};

const std::string kInt = " w:8 d:0";  // the member type: a 32-bit integer

TEST_F(MembersByOffsetTest, TheMemberIsReadInEveryForm) {
  struct SCase {
    uint32_t nVersion;
    std::string access;
  } const cases[] = {
      {100, "237 d:" + BaseOffset() + kInt},
      {300, "237 d:" + BaseOffset() + kInt},
      {100, "252 d:0 d:" + BaseOffset() + kInt},
      {300, "86 d:0 d:0 d:0 d:0" + kInt + " d:0"},
      {300, "93 b:1 d:0" + kInt + " d:0"},
      {600, "93 b:1 d:0" + kInt + " d:0"},
      {600, "93 b:2 d:0 d:4" + kInt + " d:0"},  // the first offset outside character mode 1
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.access);
    SetX(7);
    int32_t n = 0;
    EXPECT_TRUE(bRun("OP_LOCAL_TO_CURRENT_OBJECT 0\n" + c.access + "\nOP_RETURN_VALUE\n", c.nVersion, &n))
        << gRaised.nCode;
    EXPECT_EQ(n, 7);
  }
}

TEST_F(MembersByOffsetTest, TheTopSlotIsStoredThroughTheMembersType) {
  struct SCase {
    uint32_t nVersion;
    std::string access;
  } const cases[] = {
      {100, "238 d:" + BaseOffset() + kInt},
      {300, "253 d:0 d:" + BaseOffset() + kInt},
      {300, "87 d:0 d:0 d:0 d:0" + kInt + " d:0"},
      {600, "94 b:1 d:0" + kInt + " d:0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.access);
    SetX(7);
    int32_t n = 0;
    // A text converts to the member's integer type; the slot is popped.
    const std::string text = c.nVersion == 600 ? "OP_PUSH_TEXT t:\"40\" d:0\n" : "OP_PUSH_TEXT_ADDR t:\"40\"\n";
    EXPECT_TRUE(bRun(text + "OP_LOCAL_TO_CURRENT_OBJECT 0\n" + c.access + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n",
                     c.nVersion, &n))
        << gRaised.nCode;
    EXPECT_EQ(n, 1);
    EXPECT_EQ(nX(), 40);
  }
}

TEST_F(MembersByOffsetTest, WithoutAnObjectNothingIsReadOrWritten) {
  for (const std::string& access : {"237 d:0" + kInt, "93 b:1 d:0" + kInt + " d:0", "OP_PUSH_INT32 5\n238 d:0" + kInt,
                                    "OP_PUSH_INT32 5\n94 b:1 d:0" + kInt + " d:0"}) {
    SCOPED_TRACE(access);
    SetX(7);
    EXPECT_FALSE(bRun(access + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 300));
    EXPECT_EQ(gRaised.nCode, 2418);
    EXPECT_EQ(nX(), 7);
  }
}

}  // namespace
