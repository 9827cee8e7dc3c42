// The archive operations' calls into the program, made on a real execution
// context whose project holds the procedures: binding by name, the error
// procedure of a bulk extraction and the filter of a folder added.
#include <gtest/gtest.h>

#include "archives/callbacks/LanguageCallbacks.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/context/IExecContext.h"

namespace {

using namespace archives;
using sourcetest::kInt32Local;
using sourcetest::kTextLocal;
using sourcetest::Procedure;
using sourcetest::ProcedureOf;

// Each test starts with a freshly built project attached to the execution context. Bind looks a
// procedure up in that context and ties the binding to m_error, so a failure inside a called
// procedure shows up there after the call returns. The tests read m_error and the context's stack
// depth to see what a call left behind.
class LanguageCallbacksTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    // OnError(code, name): code + 1. Refuse(code, name): a word. Twelve:
    // the text "12".
    // KeepNone(path): 0. TwoWanted(a, b): a filter that cannot be entered
    // with one argument.
    project.Add(ProcedureOf(u"OnError", 1, {kInt32Local, kTextLocal}, 2,
                            "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE"));
    project.Add(ProcedureOf(u"Refuse", 2, {kInt32Local, kTextLocal}, 2,
                            "OP_PUSH_TEXT t:\"later\" d:0\nOP_RETURN_VALUE"));
    project.Add(ProcedureOf(u"Twelve", 6, {kInt32Local, kTextLocal}, 2,
                            "OP_PUSH_TEXT t:\"12\" d:0\nOP_RETURN_VALUE"));
    project.Add(ProcedureOf(u"KeepNone", 3, {kTextLocal}, 1, "OP_PUSH_INT32 0\nOP_RETURN_VALUE"));
    project.Add(ProcedureOf(u"KeepAll", 4, {kTextLocal}, 1, "OP_PUSH_INT32 1\nOP_RETURN_VALUE"));
    // Declared with two parameters and a body that touches neither, so its answer is 1 whenever it
    // can be entered at all. One procedure thus serves for both a call that succeeds and one that
    // fails.
    project.Add(Procedure(u"TwoWanted", u"", 5, "OP_PUSH_INT32 1\nOP_RETURN_VALUE", 2));
    // The procedures must be added before the build and the project built before it is attached. A
    // failed build ends SetUp here, so the context is not given a half-made project.
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  IExecContext* Context() { return &h.context; }
  ProcedureBinding Bind(const char16_t* name) {
    // A failed lookup is reported but does not stop the test, because a function that returns a
    // value cannot use ASSERT. The caller then gets the record as bBindProcedure left it.
    ProcedureBinding binding;
    EXPECT_TRUE(bBindProcedure(Context(), name, &m_error, &binding)) << Utf16(name);
    return binding;
  }
  // Narrows each UTF-16 unit to one char, which is enough for the ASCII procedure names printed in
  // failure messages and wrong for other text.
  static std::string Utf16(const char16_t* text) { return std::string(text, text + std::char_traits<char16_t>::length(text)); }

  CInterpreterHarness h;
  sourcetest::CProcedureProject project;
  // Bindings keep the address of this object, not a copy, so it has to live as long as the
  // bindings made with it.
  CXError m_error;
};

TEST_F(LanguageCallbacksTest, ABindingNeedsANameTheContextFinds) {
  // The same record goes through all four failing calls, so a single check afterwards shows that
  // none of them wrote to it.
  ProcedureBinding binding;
  EXPECT_FALSE(bBindProcedure(Context(), u"", &m_error, &binding));
  EXPECT_FALSE(bBindProcedure(Context(), nullptr, &m_error, &binding));
  EXPECT_FALSE(bBindProcedure(Context(), u"Nowhere", &m_error, &binding));
  EXPECT_FALSE(bBindProcedure(nullptr, u"OnError", &m_error, &binding));
  EXPECT_EQ(binding.procedure, nullptr) << "a failed binding leaves the record as it was";
  EXPECT_EQ(m_error.nCode, 0) << "a missing procedure is no error of the call";
  binding = Bind(u"OnError");
  EXPECT_EQ(binding.context, Context());
  EXPECT_EQ(binding.error, &m_error);
  EXPECT_NE(binding.procedure, nullptr);
}

TEST_F(LanguageCallbacksTest, TheErrorProcedureAnswersWhatTheProgramReturns) {
  const ProcedureBinding onError = Bind(u"OnError");
  EXPECT_EQ(nCallErrorProcedure(onError, 41, u"a.txt"), 42);
  EXPECT_EQ(nCallErrorProcedure(onError, -1, nullptr), 0) << "no entry name is an empty text";
  // Both the arguments and the returned value must be off the stack once a call is over; anything
  // left would shift the entries of the next one.
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(nCallErrorProcedure(Bind(u"Refuse"), 41, u"a.txt"), kErrorProcedureStop)
      << "a text that is no number stops";
  EXPECT_EQ(nCallErrorProcedure(Bind(u"Twelve"), 41, u"a.txt"), 12) << "a text that is a number counts";
  // An empty record has neither context nor procedure. The call must notice this before it uses
  // either, and answers with the stop code.
  EXPECT_EQ(nCallErrorProcedure(ProcedureBinding{}, 41, u"a.txt"), kErrorProcedureStop);
  const ErrorProcedure procedure = ErrorProcedureOf(onError);
  ASSERT_TRUE(procedure);
  EXPECT_EQ(procedure(6, u"b.txt"), 7);
  EXPECT_FALSE(ErrorProcedureOf(ProcedureBinding{})) << "no procedure: the objects' empty one";
}

TEST_F(LanguageCallbacksTest, AFailedErrorProcedureStopsWithItsErrorInTheCallsObject) {
  ProcedureBinding broken = Bind(u"TwoWanted");
  // Called with (code, name) it runs; its answer 1 goes on.
  EXPECT_EQ(nCallErrorProcedure(broken, 3, u"x"), 1);
  // Shows the error object is still clear after the two-argument call, so the code found below can
  // come only from the filter call.
  EXPECT_EQ(m_error.nCode, 0);
  // The filter calls it with one argument: it cannot be entered.
  EXPECT_FALSE(bCallFilterProcedure(Context(), &m_error, broken.procedure, u"/d/a.txt"));
  EXPECT_NE(m_error.nCode, 0) << "the failure is left in the call's error object";
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(LanguageCallbacksTest, TheFilterKeepsWhatTheProgramAccepts) {
  struct Case {
    const char16_t* procedure;
    bool kept;
  } const cases[] = {{u"KeepAll", true}, {u"KeepNone", false}};
  for (const Case& c : cases)
    EXPECT_EQ(bCallFilterProcedure(Context(), &m_error, Bind(c.procedure).procedure, u"/d/a.txt"), c.kept)
        << Utf16(c.procedure);
  EXPECT_TRUE(bCallFilterProcedure(Context(), &m_error, nullptr, u"/d/a.txt")) << "no filter keeps every file";
  EXPECT_EQ(m_error.nCode, 0);
}

TEST_F(LanguageCallbacksTest, ACallOutsideAWindowHasNoProgressWindow) {
  EXPECT_EQ(nProgressWindowOf(Context()), 0u);
  EXPECT_EQ(nProgressWindowOf(nullptr), 0u);
}

}  // namespace
