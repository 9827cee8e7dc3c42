// The instructions that push a translated text of the running code's
// element or of an element of the project scope, in every table that binds
// them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/project/ProjectTextLookup.h"
#include "vm/types/values/ValueErrorReports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr int32_t kNoSuchText = 2504;

// Element (3, 4) of the project scope is "Form1"; no other is known.
class CScopeHost final : public IContextTableHost {
 public:
  bool bElementRecord(const SProjectLink*, uint32_t a, uint32_t b, SScopeElementInfo* pOut) noexcept override {
    if (a != 3 || b != 4) return false;
    *pOut = {u"Form1", 0, 0};
    return true;
  }
};

// Text 5 of "Order" and "Form1"; "Bare" has no table; "Partial" fails with
// an error the run goes on after, a part of a text left behind; other
// texts are missing. The block asked of is kept: the running code's for
// its own element, none for one the scope names by numbers.
std::vector<std::pair<std::u16string, uint32_t>> gAsked;
const SCodeBlock* gpAskedOf = nullptr;
bool bLookUp(const SCodeBlock* pCode, const std::u16string& element, uint32_t nNumber, std::u16string& text,
             CXError* pError) {
  gAsked.emplace_back(element, nNumber);
  gpAskedOf = pCode;
  if (element == u"Bare") return true;
  if (element == u"Partial") {
    text = u"Comm";
    SetVmError(pError, kNoSuchText, nNumber, element.c_str());
    pError->nLevel = kLevelNonFatal;
    return false;
  }
  if (nNumber == 5) {
    text = element == u"Order" ? u"Commande" : u"Fenêtre";
    return true;
  }
  SetVmError(pError, kNoSuchText, nNumber, element.c_str());
  return false;
}

class TranslatedTextInstructionsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    gAsked.clear();
    m_pfnSaved = SetElementTextLookup(bLookUp);
    InstallContextTableHost(&m_host);
  }
  void TearDown() override {
    InstallContextTableHost(nullptr);
    SetElementTextLookup(m_pfnSaved);
    CRaisedErrorsTest::TearDown();
  }

 private:
  CScopeHost m_host;
  ElementTextLookup m_pfnSaved = nullptr;
};

struct SCase {
  const char* pszWhat;
  uint32_t nVersion;
  const char* pszElement;  // of the running code
  const char* pszCode;
  const char16_t* pszText;  // pushed; null: the run stops
  int32_t nRaised;
  std::vector<std::pair<std::u16string, uint32_t>> asked;
};

TEST_F(TranslatedTextInstructionsTest, PushesTheTextOrRaises) {
  const SCase cases[] = {
      {"code text, base", 100, "Order", "OP_PUSH_CODE_TEXT d:5", u"Commande", 0, {{u"Order", 5}}},
      {"element text, base", 100, "Order", "OP_PUSH_ELEMENT_TEXT d:3 d:4 d:5", u"Fenêtre", 0, {{u"Form1", 5}}},
      {"60/0 in the base table", 100, "Order", "60 b:0 d:5", u"Commande", 0, {{u"Order", 5}}},
      {"60/0 in the version-7 table", 300, "Order", "60 b:0 d:5", u"Commande", 0, {{u"Order", 5}}},
      {"60/1 in the version-8 table", 600, "Order", "60 b:1 d:3 d:4 d:5", u"Fenêtre", 0, {{u"Form1", 5}}},
      {"an element without a table", 600, "Bare", "60 b:0 d:5", u"", 0, {{u"Bare", 5}}},
      {"code of no element", 100, "", "OP_PUSH_CODE_TEXT d:5", u"", 0, {}},
      {"a missing text", 100, "Order", "OP_PUSH_CODE_TEXT d:9", nullptr, kNoSuchText, {{u"Order", 9}}},
      {"an unknown element", 600, "Order", "60 b:1 d:3 d:5 d:5", nullptr, int32_t(kErrUnknownElement), {}},
      {"another sub-operation", 600, "Order", "60 b:2 d:5", nullptr, int32_t(kErrCodeTooRecent), {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    gAsked.clear();
    gpAskedOf = nullptr;
    CInterpreterHarness h;
    h.context.m_pProjectLink = pNewProjectLink(nullptr);
    TakeProjectLink(h.context.m_pProjectLink);
    h.Load(std::string(c.pszCode) + "\nOP_RETURN_VALUE", c.nVersion);
    const std::string element = c.pszElement;
    h.block.elementName.assign(element.begin(), element.end());
    h.bRun();
    EXPECT_EQ(gRaised.nCode, c.nRaised);
    EXPECT_EQ(gAsked, c.asked);
    if (!c.asked.empty()) {
      const bool bOwnElement = c.asked[0].first == h.block.elementName;
      EXPECT_EQ(gpAskedOf, bOwnElement ? &h.block : nullptr) << "the project the element is looked up in";
    }
    if (c.pszText) {
      ASSERT_EQ(h.result.nKind(), 16);
      EXPECT_EQ(std::u16string(static_cast<const CRefString*>(h.result.pValue())->pszGet()), c.pszText);
    } else {
      EXPECT_NE(h.result.nKind(), 16);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

// A failure the run goes on after is kept, and each form pushes the empty
// text in place of what the lookup left.
TEST_F(TranslatedTextInstructionsTest, ARunThatGoesOnAfterAFailurePushesTheEmptyText) {
  for (const char* pszCode : {"OP_PUSH_CODE_TEXT d:5", "60 b:0 d:5"}) {
    SCOPED_TRACE(pszCode);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load(std::string(pszCode) + "\nOP_RETURN_VALUE", 100);
    h.block.elementName = u"Partial";
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(gRaised.nCount, 0) << "not fatal";
    EXPECT_EQ(h.context.m_clError2.nCode, kNoSuchText) << "kept for the program";
    ASSERT_EQ(h.result.nKind(), 16);
    EXPECT_EQ(std::u16string(static_cast<const CRefString*>(h.result.pValue())->pszGet()), u"");
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

// Without a running project's lookup no element has a table.
TEST_F(TranslatedTextInstructionsTest, WithoutALookupTheTextIsEmpty) {
  SetElementTextLookup(nullptr);
  CInterpreterHarness h;
  h.Load("OP_PUSH_CODE_TEXT d:5\nOP_RETURN_VALUE", 100);
  h.block.elementName = u"Order";
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(gRaised.nCount, 0);
  ASSERT_EQ(h.result.nKind(), 16);
  EXPECT_EQ(std::u16string(static_cast<const CRefString*>(h.result.pValue())->pszGet()), u"");
  h.result.Clear(&h.context);
}

}  // namespace
