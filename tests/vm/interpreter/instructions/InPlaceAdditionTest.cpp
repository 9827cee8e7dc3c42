// "+=" in place on numeric variables: integers wrap by their width, reals
// take the number as a real, anything else is refused with 1163.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"

namespace {

// Adds a number to a local through a reference on the stack and checks the local's raw storage
// afterwards. AddCode builds the instruction text for both tests: one runs the accepted numeric
// types under all table versions, the other the refused combinations. Start values are written
// straight into the storage and read back from it, so the type code decides how many bytes count.
class InPlaceAdditionTest : public CRaisedErrorsTest {};

// The addend is pushed first and the reference lies on top of it. The instruction must consume
// both, and the 7 pushed after it only gives the code something to return.
std::string AddCode(const char* pszOpcode, int32_t nAddend) {
  return "OP_PUSH_INT32 " + std::to_string(nAddend) + "\nOP_REF_LOCAL 0\n" + pszOpcode + "\nOP_PUSH_INT32 7\nOP_RETURN_VALUE";
}

TEST_F(InPlaceAdditionTest, NumbersAreAddedInTheVariablesStorage) {
  // For the 1-byte integer 250 + 10 = 260, which wraps to 260 - 256 = 4. For the 32-bit integer
  // 0x7fffffff + 1 becomes the lowest negative value.
  struct SCase {
    const char* pszWhat;
    uint16_t nCode;
    const char* pszOpcode;
    int64_t nStart;  // integers
    double dStart;   // reals
    int32_t nAddend;
    int64_t nExpected;
    double dExpected;
  } const cases[] = {
      {"32-bit integer", 8, "OP_ADD_INT_TO_VARIABLE", 5, 0, 3, 8, 0},
      {"32-bit integer wraps", 8, "OP_ADD_INT_TO_VARIABLE", 0x7fffffff, 0, 1, int32_t(0x80000000u), 0},
      {"1-byte integer wraps", 6, "OP_ADD_INT_TO_VARIABLE", 250, 0, 10, 4, 0},
      {"8-byte integer takes a negative addend", 9, "OP_ADD_INT_TO_VARIABLE", 5, 0, -1, 4, 0},
      {"8-byte real from an integer addend", 12, "OP_ADD_INT_TO_VARIABLE", 0, 1.5, 2, 0, 3.5},
      {"8-byte real", 12, "OP_ADD_REAL_TO_VARIABLE", 0, 1.5, 2, 0, 3.5},
      {"4-byte real", 11, "OP_ADD_REAL_TO_VARIABLE", 0, 0.5, 1, 0, 1.5},
  };
  for (uint32_t nVersion : AllTableVersions()) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.pszWhat << ", version " << nVersion);
      gRaised = SRaised{};
      CInterpreterHarness h;
      CVariable* pLocal = h.AddLocal(c.nCode);
      const float fStart = float(c.dStart);
      if (c.nCode == 12) std::memcpy(pLocal->m_pStorage, &c.dStart, 8);
      else if (c.nCode == 11) std::memcpy(pLocal->m_pStorage, &fStart, 4);
      else std::memcpy(pLocal->m_pStorage, &c.nStart, 8);
      h.Load(AddCode(c.pszOpcode, c.nAddend), nVersion);
      ASSERT_TRUE(h.bRun());
      EXPECT_EQ(gRaised.nCount, 0);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
      if (c.nCode == 12) {
        EXPECT_EQ(h.dLocalReal(0), c.dExpected);
      } else if (c.nCode == 11) {
        float f;
        std::memcpy(&f, h.pLocalStorage(0), 4);
        EXPECT_EQ(f, float(c.dExpected));
      } else {
        // Starts at zero because fewer than 8 bytes may be copied into it; the 1-byte row then
        // compares as an unsigned value.
        int64_t n = 0;
        std::memcpy(&n, h.pLocalStorage(0), c.nCode == 9 ? 8 : c.nCode == 6 ? 1 : 4);
        // The 4 bytes copied for code 8 do not carry the sign into the upper half, so the cast
        // through int32_t restores it before the comparison.
        EXPECT_EQ(c.nCode == 8 ? int64_t(int32_t(n)) : n, c.nExpected);
      }
    }
  }
}

TEST_F(InPlaceAdditionTest, OtherVariablesAreRefused) {
  // The real form is refused on an integer although the integer form is accepted on a real, so the
  // rule depends on the instruction as well as on the variable.
  struct SCase {
    const char* pszWhat;
    uint16_t nCode;
    const char* pszOpcode;
  } const cases[] = {
      {"a real added to an integer", 8, "OP_ADD_REAL_TO_VARIABLE"},
      {"a text", 16, "OP_ADD_INT_TO_VARIABLE"},
      {"a boolean", 1, "OP_ADD_REAL_TO_VARIABLE"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddLocal(c.nCode);
    h.Load(AddCode(c.pszOpcode, 1), 600);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(1163));
  }
}

}  // namespace
