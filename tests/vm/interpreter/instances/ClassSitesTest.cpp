// The class an instruction making an instance by name keeps for its site:
// found once while nothing changes, looked up again after a change of the
// class tables, of a class or of the types the code reads names with.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/valuetypes/EmptyTypeContext.h"
#include "vm/code/codemodules/AcceptedCode.h"
#include "vm/code/project/ClassTable.h"
#include "vm/interpreter/instances/ClassSites.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"

namespace {

constexpr uint16_t kClassInstanceSlot = 37;
constexpr uint32_t kVersion = 600;
const std::string kNewBare = "225 w:0x25 t:\"Bare\" d:0\n";

// Types that know one class, "Bare", and count their look-ups.
class CCountingTypes final : public testtypes::CEmptyTypeContext {
 public:
  IValueTypeDescription* pFindClass(const char16_t* n) noexcept override {
    ++nLookups;
    return std::u16string(n) == u"Bare" ? pBare : nullptr;
  }
  CClassDescription* pBare = nullptr;
  int nLookups = 0;
};

class ClassSitesTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    bare = NewClass();
    otherBare = NewClass();
    types.pBare = bare;
    other.pBare = otherBare;
    m_pSavedTypes = pDefaultTypeContext();
    SetDefaultTypeContext(&types);
  }
  void TearDown() override {
    SetDefaultTypeContext(m_pSavedTypes);
    h.result.Clear(&h.context);
    testclasses::Free({bare, otherBare});
    CRaisedErrorsTest::TearDown();
  }
  static CClassDescription* NewClass() {
    CClassDescription* d = testclasses::NewClass(u"Bare");
    testclasses::Finish(d);
    return d;
  }
  // Loads the code (less its last nCut bytes).
  void Load(const std::string& code, uint32_t nCut = 0) {
    h.Load(code + "OP_RETURN_VALUE\n", kVersion);
    if (!nCut) return;
    h.accepted = pAcceptCode(h.assembled.bytes.data(), h.assembled.nCodeSize - nCut);
    h.block.pCode = h.accepted.get();
    h.block.nSize = h.assembled.nCodeSize - nCut;
  }
  // Runs the loaded code from its start and answers the class of the
  // instance it returned, or null when it returned none.
  CClassDescription* pRunClass() {
    h.code->m_pIp = h.block.pCode;
    h.context.ResetState();
    h.bRun();
    CClassDescription* pClass = nullptr;
    if (h.result.nKind() == kClassInstanceSlot) pClass = h.result.Get<CInstance*>()->pDescription();
    h.result.Clear(&h.context);
    return pClass;
  }

 public:  // the rows' changes reach them
  CClassDescription* bare = nullptr;
  CClassDescription* otherBare = nullptr;
  CCountingTypes types;
  CCountingTypes other;  // the types of another code module
  CInterpreterHarness h;

 private:
  IValueTypeContext* m_pSavedTypes = nullptr;
};

TEST_F(ClassSitesTest, TheClassIsKeptUntilSomethingMayFindItOtherwise) {
  struct SCase {
    const char* pszWhat;
    void (*change)(ClassSitesTest&);
    int nLookupsAfter;  // in the types the second run reads names with
    bool bOtherTypes;
  } const cases[] = {
      {"nothing changed: kept", [](ClassSitesTest&) {}, 0, false},
      {"a class registered in a table",
       [](ClassSitesTest&) {
         CClassTable table;
         table.bRegister(u"Circle", nullptr);
       },
       1, false},
      {"a class table cleared", [](ClassSitesTest&) { CClassTable().Clear(); }, 1, false},
      {"a class made and freed", [](ClassSitesTest&) { testclasses::Free({NewClass()}); }, 1, false},
      {"another module's types",
       [](ClassSitesTest& t) { SetDefaultTypeContext(&t.other); }, 1, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    types.nLookups = other.nLookups = 0;
    SetDefaultTypeContext(&types);
    Load(kNewBare);
    ASSERT_EQ(pRunClass(), bare) << gRaised.nCode;
    EXPECT_EQ(types.nLookups, 1);
    types.nLookups = 0;
    c.change(*this);
    EXPECT_EQ(pRunClass(), c.bOtherTypes ? otherBare : bare);
    EXPECT_EQ((c.bOtherTypes ? other : types).nLookups, c.nLookupsAfter);
  }
}

TEST_F(ClassSitesTest, EachSiteKeepsItsOwnClassAndAFailedLookUpIsNotKept) {
  Load(kNewBare + "OP_POP\n" + kNewBare);
  ASSERT_EQ(pRunClass(), bare);
  EXPECT_EQ(types.nLookups, 2);
  ASSERT_EQ(pRunClass(), bare);
  EXPECT_EQ(types.nLookups, 2) << "both sites kept";
  Load("225 w:0x25 t:\"Circle\" d:0\n");
  for (int i = 0; i < 2; ++i) {
    gRaised = SRaised{};
    EXPECT_EQ(pRunClass(), nullptr);
    EXPECT_EQ(gRaised.nCode, 2411);
  }
  EXPECT_EQ(types.nLookups, 4);
}

// A name at the kept address that reads otherwise (code loaded again in
// its place) is looked up again; so is a name too long to copy.
TEST_F(ClassSitesTest, AKeptClassNeedsTheSameTextAtTheSite) {
  char16_t name[] = u"Bare";
  const uint32_t nNow = nClassesChanged();
  KeepClass(name, &types, nNow, bare);
  EXPECT_EQ(pKeptClass(name, &types), bare);
  EXPECT_EQ(pKeptClass(name, &other), nullptr) << "other types";
  name[3] = u'r';
  EXPECT_EQ(pKeptClass(name, &types), nullptr);
  name[3] = u'e';
  EXPECT_EQ(pKeptClass(name, &types), bare);
  nNoteClassesChanged();
  EXPECT_EQ(pKeptClass(name, &types), nullptr);
  const std::u16string longName(200, u'x');
  KeepClass(longName.c_str(), &types, nClassesChanged(), bare);
  EXPECT_EQ(pKeptClass(longName.c_str(), &types), nullptr);
}

// The class kept for a name operand not yet read from the code answers
// only when the kept name and its zero lie inside the code's texts there,
// and read the same.
TEST_F(ClassSitesTest, AKeptClassAtAnOperandNeedsItsNameInsideTheCodesTexts) {
  char16_t texts[] = u"xBare";
  const char16_t* pszName = texts + 1;
  KeepClass(pszName, &types, nClassesChanged(), bare);
  struct SCase {
    const char* pszWhat;
    uint32_t nRangeUnits;
    char16_t cLast;
    CClassDescription* pExpected;
  } const cases[] = {
      {"the name and its zero inside", 6, u'e', bare},
      {"its zero outside", 5, u'e', nullptr},
      {"the name outside", 1, u'e', nullptr},
      {"another text at the site", 6, u'r', nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    texts[4] = c.cLast;
    SCodeBlock block;
    block.texts[0] = {reinterpret_cast<const uint8_t*>(texts), c.nRangeUnits * uint32_t(sizeof(char16_t))};
    EXPECT_EQ(pKeptClassAtOperand(block, pszName, &types), c.pExpected);
    EXPECT_EQ(pKeptClassAtOperand(block, pszName, &other), nullptr) << "other types";
  }
}

// Damaged code behind a kept class: the instruction's operands are read
// and checked as before and no instance is pushed.
TEST_F(ClassSitesTest, ShortCodeAtAKeptSiteMakesNoInstance) {
  Load(kNewBare);
  ASSERT_EQ(pRunClass(), bare);
  struct SCase {
    const char* pszWhat;
    uint32_t nCut;
  } const cases[] = {{"one byte short", 2}, {"one field short", 5}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    Load(kNewBare, c.nCut);
    EXPECT_EQ(pRunClass(), nullptr);
    EXPECT_GE(gRaised.nCount, 1);
    EXPECT_EQ(bare->m_nLiveInstances.load(), 0);
  }
}

}  // namespace
