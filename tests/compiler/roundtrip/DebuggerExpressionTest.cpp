// Expressions the debugger evaluates in a stopped frame: a local's name is
// read directly, any other text is compiled by the run-time compiler and
// run in the frame's scope.
#include <cstring>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/builtins/codecalls/CodeCompilation.h"
#include "vm/native/debugger/DebugInspection.h"

namespace {

using namespace debuglink;

// Sets up a stopped frame by hand and evaluates debugger texts in it. The base fixture supplies
// the compiler link and the element table, the harness the context and running code, and the frame
// joins the two. Tests pass that frame either with a bare text, which fills an evaluation, or with
// a record that also holds its compiled module.
class DebuggerExpressionTest : public CompiledModuleFixture {
 protected:
  void SetUp() override {
    CompiledModuleFixture::SetUp();
    UseCompilerLink(m_link.get());
    h.AddLocal(8)->m_name.nAssignWideZ(u"n");
    const int32_t n = 41;
    h.Load("OP_RETURN", 600);
    // Slot 0 is the one local added above, so reading n must give 41.
    std::memcpy(const_cast<uint8_t*>(h.pLocalStorage(0)), &n, 4);
    h.context.m_pElementTable = pElements();
    h.context.m_pCodeInstance = h.code.get();
    frame = {h.code.get(), &h.context};
  }
  void TearDown() override {
    // The harness is a member and outlives this method, while the base class destroys the element
    // table and the link, so these pointers are cleared first.
    h.context.m_pCodeInstance = nullptr;
    h.context.m_pElementTable = nullptr;
    UseCompilerLink(nullptr);
    CompiledModuleFixture::TearDown();
  }
  CInterpreterHarness h;
  SFrame frame;
};

TEST_F(DebuggerExpressionTest, ATypedExpressionIsCompiledAndRunInTheFrame) {
  const struct {
    const char16_t* text;
    const char16_t* value;
    uint16_t type;
  } rows[] = {
      {u"n", u"41", 8},
      {u"1 + 2 * 3", u"7", 8},
      {u"\"a\" + TAB + \"b\"", u"a\tb", 16},
  };
  for (const auto& row : rows) {
    CDebugEvaluation evaluation(0, 0);
    EXPECT_TRUE(bEvaluateText(frame, row.text, &evaluation)) << Utf16ToUtf8(row.text);
    EXPECT_EQ(evaluation.text, row.value) << Utf16ToUtf8(row.text);
    // Only the low byte of the type code is compared; higher bits may be set.
    EXPECT_EQ(evaluation.typeCode & 0xff, row.type) << Utf16ToUtf8(row.text);
    EXPECT_EQ(evaluation.flags & kEvaluated, kEvaluated);
  }
}

TEST_F(DebuggerExpressionTest, AFunctionCallIsRunAndItsTextShown) {
  CDebugEvaluation evaluation(0, 0);
  ASSERT_TRUE(bEvaluateText(frame, u"VersionMachine()[[1]]", &evaluation));
  EXPECT_EQ(evaluation.typeCode & 0xff, 16);
  EXPECT_EQ(evaluation.text.size(), 1u) << "the first character of the machine's version";
}

TEST_F(DebuggerExpressionTest, AnInvalidExpressionIsNotEvaluated) {
  CDebugEvaluation evaluation(0, 0);
  EXPECT_FALSE(bEvaluateText(frame, u"n +* )", &evaluation));
  EXPECT_EQ(evaluation.flags, 0u);
  EXPECT_FALSE(h.context.m_clError.bIsError()) << "the stopped frame's error is left as it was";
}

TEST_F(DebuggerExpressionTest, ARecordKeepsItsCompiledCodeUntilItsTextChanges) {
  SDebugExpression record;
  record.text = u"6 * 7";
  ASSERT_TRUE(bEvaluateExpression(frame, &record));
  EXPECT_EQ(record.value, u"42");
  ASSERT_NE(record.compiled, nullptr);
  const CCodeModule* first = record.compiled.get();
  // With the text unchanged, the second evaluation must leave the same module in the record.
  ASSERT_TRUE(bEvaluateExpression(frame, &record));
  EXPECT_EQ(record.compiled.get(), first) << "compiled once";
}

}  // namespace
