// What the operators do when the value system answers a warning (the value
// was produced: it is kept, and the warning goes to the project's listener
// instead of being raised), when arithmetic overflows, and when a string
// cannot grow; and the warning of a value left unused, reported once per
// position.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/strings/StringAllocator.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

using sourcetest::CTestProject;

class OperatorWarningsTest : public CRaisedErrorsTest {
 protected:
  // The harness's context runs for the project, whose listener hears the
  // warnings when it asks for them.
  void Attach(CInterpreterHarness& h) {
    m_link.pProject = &project;
    h.context.m_pProjectLink = &m_link;
  }
  static void Detach(CInterpreterHarness& h) { h.context.m_pProjectLink = nullptr; }

  CTestProject project;

 private:
  SProjectLink m_link;
};

TEST_F(OperatorWarningsTest, AWarnedResultIsKeptAndReportedNotRaised) {
  struct SCase {
    const char* pszCode;
    uint16_t nCode;  // of the result
  } const cases[] = {
      {"OP_PUSH_TYPED_CONST w:10 w:1 cy:1000000000000\nOP_PUSH_TYPED_CONST w:10 w:1 cy:1000000000000\nOP_MUL",
       kTypeCurrency},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    for (bool bListening : {false, true}) {
      CInterpreterHarness h;
      Attach(h);
      project.reports.clear();
      project.nListening = bListening ? uint32_t(kListenWarnings) : 0u;
      h.Load(std::string(c.pszCode) + "\nOP_RETURN_VALUE", 600);
      ASSERT_TRUE(h.bRun());
      EXPECT_EQ(h.result.nKind(), c.nCode) << "the value is not lost";
      EXPECT_EQ(gRaised.nCount, 0) << "a warning is not raised";
      EXPECT_FALSE(h.context.m_clError.bIsError()) << "nor left pending";
      EXPECT_EQ(project.reports.size(), bListening ? 1u : 0u);
      if (bListening) {
        EXPECT_EQ(project.reports[0].nCode, int32_t(kErrOutOfRangeWarning));
      }
      h.result.Clear(&h.context);
      Detach(h);
    }
  }
}

// Fails every block above a size, the way memory running out does.
class CBoundedAllocator final : public IStringAllocator {
 public:
  explicit CBoundedAllocator(IStringAllocator* pBase) : m_pBase(pBase) {}
  int32_t nLevel() noexcept override { return 2; }
  int32_t nAllocate(char** pp, uint32_t n) noexcept override { return nAllocateEx(pp, n, 0); }
  int32_t nReallocate(char** pp, uint32_t n) noexcept override { return nReallocateEx(pp, n, 0); }
  void Free(char* p) noexcept override { m_pBase->Free(p); }
  int32_t nAllocateEx(char** pp, uint32_t n, uint32_t f) noexcept override {
    return n > kLimit ? 100 : m_pBase->nAllocateEx(pp, n, f);
  }
  int32_t nReallocateEx(char** pp, uint32_t n, uint32_t f) noexcept override {
    return n > kLimit ? 100 : m_pBase->nReallocateEx(pp, n, f);
  }
  static constexpr uint32_t kLimit = 1000;

 private:
  IStringAllocator* m_pBase;
};

TEST_F(OperatorWarningsTest, AConcatenationThatCannotGrowIsRaised) {
  IStringAllocator* pBase = pBoundStringAllocator();
  CBoundedAllocator bounded(pBase);
  CInterpreterHarness h;
  // 800 bytes fit the first block; the 400 more need a bigger one.
  h.Load("OP_PUSH_TEXT t:\"" + std::string(400, 'a') + "\" d:0\nOP_PUSH_TEXT t:\"" + std::string(200, 'b') +
             "\" d:0\nOP_ADD_STR\nOP_RETURN_VALUE",
         600);
  BindStringAllocator(&bounded);
  const bool bRan = h.bRun();
  BindStringAllocator(pBase);
  EXPECT_FALSE(bRan);
  EXPECT_EQ(gRaised.nCode, int32_t(kErrNoMemory));
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(OperatorWarningsTest, ConcatenationBackIntoTheLocalGrowsItInPlace) {
  // s = s + "ab" three times; another holder of the text keeps its own.
  CInterpreterHarness h;
  h.AddLocal(kTypeString);
  h.AddLocal(kTypeString);
  h.Load(R"(
    OP_PUSH_TEXT t:"x" d:0
    OP_STORE_LOCAL 0
    OP_PUSH_LOCAL_STRING 0
    OP_STORE_LOCAL 1
    OP_PUSH_INT32 3
    OP_FOR_START b:1 b:1 b:1 j:@done
  pass:
    OP_PUSH_LOCAL_STRING 0
    OP_PUSH_TEXT t:"ab" d:0
    OP_ADD_STR
    OP_STORE_LOCAL 0
    OP_FOR_STEP_INT @pass
  done:
    OP_PUSH_LOCAL_STRING 0
    OP_RETURN_VALUE)", 600);
  ASSERT_TRUE(h.bRun());
  const auto& text = *static_cast<const CRefString*>(h.result.pValue());
  EXPECT_EQ(std::u16string(text.pszGet()), u"xababab");
  const auto& kept = *reinterpret_cast<const CRefString*>(h.pLocalStorage(1));
  EXPECT_EQ(std::u16string(kept.pszGet()), u"x");
  EXPECT_EQ(text.nRefCount(), 2) << "the local and the result";
  h.result.Clear(&h.context);
}

TEST_F(OperatorWarningsTest, AConcatenationEndsWithTheRightStringsEndMarker) {
  // The local holds "z" ending with the end marker; the text "ab" has none.
  struct SCase {
    const char* pszCode;
    const char16_t* pszResult;
    bool bMarked;
  } const cases[] = {
      {"OP_PUSH_TEXT t:\"ab\" d:0\nOP_PUSH_LOCAL_STRING 0", u"abz", true},
      {"OP_PUSH_LOCAL_STRING 0\nOP_PUSH_TEXT t:\"ab\" d:0", u"zab", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    CInterpreterHarness h;
    auto& local = *static_cast<CRefString*>(h.AddLocal(kTypeString)->m_pStorage);
    h.Load(std::string(c.pszCode) + "\nOP_ADD_STR\nOP_RETURN_VALUE", 600);
    ASSERT_EQ(local.nAssignWideZ(u"z"), 0);
    local.SetFlags(kRefStringEndsWithMarker);
    ASSERT_TRUE(h.bRun());
    const auto& text = *static_cast<const CRefString*>(h.result.pValue());
    EXPECT_EQ(std::u16string(text.pszGet()), c.pszResult);
    EXPECT_EQ((text.nFlags() & kRefStringEndsWithMarker) != 0, c.bMarked);
    EXPECT_TRUE(local.nFlags() & kRefStringEndsWithMarker) << "the local keeps its own";
    h.result.Clear(&h.context);
  }
}

TEST_F(OperatorWarningsTest, AnUnusedValueIsReportedOncePerPosition) {
  CInterpreterHarness h;
  Attach(h);
  h.Load(".line 4\nOP_PUSH_INT32 1\nOP_POP_UNUSED\nOP_PUSH_INT32 0\nOP_RETURN_VALUE", 600);
  project.nListening = 0;
  ASSERT_TRUE(h.bRun());
  EXPECT_TRUE(project.reports.empty()) << "no listener, no report";
  project.nListening = kListenWarnings;
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(h.bRun());
  const CTestProject::SReport expected{int32_t(kErrWarningUnusedValue), 0x10005, 4};
  EXPECT_EQ(project.reports, std::vector<CTestProject::SReport>{expected});
  EXPECT_EQ(gRaised.nCount, 0);
  EXPECT_FALSE(h.context.m_clError.bIsError());
  Detach(h);
}

}  // namespace
