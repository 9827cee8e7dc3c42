// Damaged code: a local instruction whose index names no local (past the
// last one, or a place never filled) is refused with error 1001 by the
// inline form and the handler alike, never read or written; the last local
// itself is taken as usual.
#include <gtest/gtest.h>

#include <string>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"

namespace {

constexpr uint16_t kCurrency = 10;
constexpr uint16_t kReal = 12;

// One local form: the code around it ("#" stands for the index) and the
// type of the code's two locals.
struct SForm {
  const char* pszCode;
  uint16_t nType;
};

const SForm kForms[] = {
    {"OP_PUSH_LOCAL #\nOP_POP", kTypeInt32},
    {"OP_PUSH_LOCAL_INT32 #\nOP_POP", kTypeInt32},
    {"OP_PUSH_LOCAL_REAL8 #\nOP_POP", kReal},
    {"OP_PUSH_LOCAL_CURRENCY #\nOP_POP", kCurrency},
    {"OP_PUSH_LOCAL_STRING #\nOP_POP", kTypeString},
    {"OP_PUSH_INT32 4\nOP_STORE_LOCAL #", kTypeInt32},
    {"OP_PUSH_LOCAL_REAL8 0\nOP_PUSH_LOCAL_REAL8 0\nOP_ADD_REAL\nOP_STORE_LOCAL #", kReal},
    {"OP_COPY_LOCAL 0 #", kTypeInt32},
    {"OP_COPY_LOCAL # 0", kTypeInt32},
    {"OP_INC_LOCAL #", kTypeInt32},
    {"OP_DEC_LOCAL #", kTypeInt32},
    {"OP_INC_LOCAL_INT32 #", kTypeInt32},
    {"OP_DEC_LOCAL_INT32 #", kTypeInt32},
    {"OP_INC_LOCAL_REAL8 #", kReal},
    {"OP_DEC_LOCAL_REAL8 #", kReal},
    {"OP_INC_LOCAL_CURRENCY #", kCurrency},
    {"OP_DEC_LOCAL_CURRENCY #", kCurrency},
    {"OP_REF_LOCAL #\nOP_POP", kTypeInt32},
};

std::string WithIndex(std::string code, uint32_t i) {
  for (size_t n = code.find('#'); n != std::string::npos; n = code.find('#')) code.replace(n, 1, std::to_string(i));
  return code + "\nOP_PUSH_INT32 9\nOP_RETURN_VALUE";
}

class MissingLocalsTest : public CRaisedErrorsTest {
 protected:
  // Runs the form on local i of a code with two locals; bEmptyLast leaves
  // the last place unfilled.
  void Run(CInterpreterHarness& h, const SForm& form, uint32_t i, bool bEmptyLast) {
    h.AddLocal(form.nType);
    h.AddLocal(form.nType);
    h.Load(WithIndex(form.pszCode, i), 600);
    if (bEmptyLast) h.code->SetLocal(1, nullptr);
    gRaised = SRaised{};
    h.bRun();
  }
};

TEST_F(MissingLocalsTest, TheLastLocalIsTaken) {
  for (const SForm& form : kForms) {
    SCOPED_TRACE(form.pszCode);
    CInterpreterHarness h;
    Run(h, form, 1, false);
    EXPECT_EQ(gRaised.nCount, 0);
    EXPECT_EQ(h.result.Get<int32_t>(), 9);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(MissingLocalsTest, AnIndexPastTheTableOrAPlaceNeverFilledIsRefused) {
  const struct {
    const char* pszName;
    uint32_t nIndex;
    bool bEmptyLast;
  } cases[] = {
      {"one past the last local", 2, false},
      {"far past the table", 0xffff, false},
      {"a place never filled", 1, true},
  };
  for (const auto& c : cases) {
    for (const SForm& form : kForms) {
      SCOPED_TRACE(std::string(c.pszName) + ": " + form.pszCode);
      CInterpreterHarness h;
      Run(h, form, c.nIndex, c.bEmptyLast);
      EXPECT_EQ(gRaised.nCount, 1);
      EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
    }
  }
}

// The local handed to the member instructions as their object.
TEST_F(MissingLocalsTest, TheCurrentObjectOfAMissingLocalIsRefused) {
  const SForm form{"OP_LOCAL_TO_CURRENT_OBJECT #", kTypeInt32};
  for (uint32_t i : {2u, 0xffffu}) {
    SCOPED_TRACE(i);
    CInterpreterHarness h;
    Run(h, form, i, false);
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
  }
}

}  // namespace
