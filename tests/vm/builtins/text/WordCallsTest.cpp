// The words of a text through element 288: stored into an array variable,
// or handed one by one to a procedure of the application.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/builtins/collections/ArrayTexts.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kWords = 288;
constexpr int kIntoArray = 0;
constexpr int kToProcedure = 1;
constexpr uint16_t kArrayLocalCode = 4130;

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0"; }

class WordCallsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    // Raises the user error numbered by its argument.
    const std::string raise = CallCode("OP_PUSH_LOCAL_INT32 0", 1, 12, 0);
    project.Add(sourcetest::Procedure(u"Raise", u"", 1, raise + "\nOP_PUSH_INT32 0\nOP_RETURN_VALUE", 1));
    // Raises it only for an argument above 2.
    project.Add(sourcetest::Procedure(u"RaiseAbove2", u"", 2,
                                      "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_GT_INT_JUMP_IF_FALSE @quiet\n" + raise +
                                          "\nquiet:\nOP_PUSH_INT32 0\nOP_RETURN_VALUE",
                                      1));
    project.Add(sourcetest::Procedure(u"Pair", u"", 3, "OP_PUSH_INT32 0\nOP_RETURN_VALUE", 2));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  void TearDown() override {
    h.context.m_pCodeStore = nullptr;
    h.context.m_pCodeHost = nullptr;
    CBuiltinCallTest::TearDown();
  }
  bool bWordsTo(const std::string& text, const std::string& procedure) {
    gRaised = SRaised{};
    return bRunReturning(CallCode(Text(text) + "\n" + Text(procedure), 2, kWords, kToProcedure));
  }

  sourcetest::CProcedureProject project;
};

TEST_F(WordCallsTest, TheWordsFillTheArrayOnePerElement) {
  const struct {
    const char* text;
    std::u16string words;  // joined by '|'
    int32_t nCount;
  } cases[] = {
      {"", u"", 0},
      {"two words here", u"two|words|here", 3},
      {" ,;. ", u"", 0},
      {"  hello, world  42 ", u"hello|world|42", 3},
      {"one", u"one", 1},
      {"x7 2024-12", u"x7|2024|12", 3},
  };
  // One array for all the cases: each call's words replace what it held.
  arraytest::CHeldArray list(16, {2});
  h.AddObjectLocal(kArrayLocalCode, list.get());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(bRunReturning(CallCode(Text(c.text) + "\nOP_REF_LOCAL 0", 2, kWords, kIntoArray))) << gRaised.nCode;
    std::u16string joined;
    CXError error;
    ASSERT_TRUE(ArrayToText(list.get(), u"", u"|", &joined, &h.context, &error));
    EXPECT_EQ(list->nSize(0), c.nCount);
    EXPECT_EQ(joined, c.words);
  }
}

TEST_F(WordCallsTest, TheProcedureGetsEachWordInOrder) {
  const struct {
    const char* text;
    const char* procedure;
    int32_t nRaised;  // the error of the call that ended the walk, 0: none
  } cases[] = {
      {"", "Raise", 0},
      {" ,;. ", "Raise", 0},
      {"7", "Raise", 7},
      {" 5, 9 ", "Raise", 5},
      {"1 2", "RaiseAbove2", 0},
      {"1;2 , 4 3 9", "RaiseAbove2", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.procedure);
    EXPECT_EQ(bWordsTo(c.text, c.procedure), c.nRaised == 0);
    EXPECT_EQ(gRaised.nCode, c.nRaised);
    // A failing call ends the walk: no later word reaches the procedure.
    EXPECT_EQ(gRaised.nCount, c.nRaised ? 1 : 0);
  }
}

TEST_F(WordCallsTest, AProcedureThatCannotTakeOneWordIsRefused) {
  EXPECT_FALSE(bWordsTo("a b", "Pair"));
  EXPECT_EQ(gRaised.nCode, 1003) << "two parameters declared, one argument given";
  EXPECT_EQ(gRaised.nCount, 1);
  EXPECT_FALSE(bWordsTo("", "Pair")) << "checked before any word";
  EXPECT_EQ(gRaised.nCode, 1003);
  EXPECT_FALSE(bWordsTo("a b", "Nowhere"));
  EXPECT_EQ(gRaised.nCode, 1066);
  EXPECT_FALSE(bWordsTo("", "Nowhere")) << "checked before any word";
}

}  // namespace
