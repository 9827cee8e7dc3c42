// The context finds the element of a name for built-in functions: the
// self-reference keywords (French and English, any case) designate the
// objects of the run; other names go to the run-time resolution.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/Source/InterpreterHarness.h"
#include "vm/Source/IExecContext.h"
#include "vm/Source/NameResolution.h"
#include "vm/Source/ReferenceServices.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/variables/model/Variable.h"

namespace {

constexpr uint32_t kWithKeywords = 0x80;

// Designates one variable for every kind and notes the kinds asked.
class CDesignatedDouble final : public IReferenceServices {
 public:
  CExecContext* pWindowContext(CExecContext*, void*) noexcept override { return nullptr; }
  bool bDesignatedInstance(CExecContext*, uint8_t nKind, CStackEntry* pOut) noexcept override {
    nAsked = nKind;
    SetVariableSlot(pOut, pVariable, kSlotVariableRef);
    return true;
  }
  bool bResolveIndirection(CExecContext*, CStackEntry*) noexcept override { return false; }
  int nVariableRefByName(CExecContext*, const char16_t*, CStackEntry*) noexcept override { return 1; }
  bool bPushElementRef(CExecContext*, const char16_t*, uint8_t) noexcept override { return false; }

  CVariable* pVariable = nullptr;
  int nAsked = -1;
};

struct SInstalled {
  explicit SInstalled(IReferenceServices* p) { InstallReferenceServices(p); }
  ~SInstalled() { InstallReferenceServices(nullptr); }
};

TEST(ElementsByNameTest, KeywordsDesignateTheObjectsOfTheRun) {
  CInterpreterHarness h;
  CDesignatedDouble services;
  services.pVariable = h.AddLocal(8);
  const SInstalled installed(&services);
  const struct {
    const char16_t* pszName;
    int nKind;
  } cases[] = {
      {u"MySelf", 0},        {u"myself", 0},          {u"MYSELF", 0},
      {u"MoiMême", 0},       {u"MOIMÊME", 0},         {u"MyWindow", 1},
      {u"MaFenêtre", 1},     {u"MonFichier", 7},      {u"MyRightSlidingWindow", 10},
      {u"MonElémentIHM", 11}, {u"myguielement", 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pszName, c.pszName + std::char_traits<char16_t>::length(c.pszName)));
    // The element held before is given back.
    services.pVariable->AddRef();
    IVariable* pElement = services.pVariable;
    services.nAsked = -1;
    ASSERT_TRUE(h.context.bFindElement(c.pszName, &pElement, kWithKeywords));
    EXPECT_EQ(services.nAsked, c.nKind);
    EXPECT_EQ(pElement, static_cast<IVariable*>(services.pVariable));
    pElement->Release();
  }
}

TEST(ElementsByNameTest, AnAbsentDesignatedObjectIsAnError) {
  CInterpreterHarness h;
  const struct {
    const char16_t* pszName;
    uint32_t nError;
  } cases[] = {
      {u"MySelf", kErrNoRunningElement},
      {u"MaFenêtre", kErrNoSelfInstance},
      {u"MyChildWindow", kErrNoSecondElement},
      {u"MyGUIElement", kErrNoOwnElement},
  };
  for (const auto& c : cases) {
    h.context.m_clError.Reset();
    IVariable* pElement = nullptr;
    EXPECT_FALSE(h.context.bFindElement(c.pszName, &pElement, kWithKeywords));
    EXPECT_EQ(pElement, nullptr);
    EXPECT_EQ(uint32_t(h.context.m_clError.nCode), c.nError);
  }
}

TEST(ElementsByNameTest, WithoutTheKeywordModeAKeywordIsAPlainName) {
  CInterpreterHarness h;
  CDesignatedDouble services;
  services.pVariable = h.AddLocal(8);
  const SInstalled installed(&services);
  IVariable* pElement = nullptr;
  EXPECT_TRUE(h.context.bFindElement(u"MySelf", &pElement, 0));
  EXPECT_EQ(services.nAsked, -1) << "no designated object is asked for";
  EXPECT_EQ(pElement, nullptr) << "nothing of that name in the run";
}

// Components ask for a variable by name through the operation table.
TEST(ElementsByNameTest, AVariableByNameThatNamesNothingIsAnError) {
  CInterpreterHarness h;
  IExecContext* pTable = &h.context;
  CXError error;
  EXPECT_EQ(pTable->piGetVariable(u"gNothing", true, &error), nullptr);
  EXPECT_EQ(error.nLevel, kLevelNone) << "the flag asks for nothing";
  EXPECT_EQ(pTable->piGetVariable(u"gNothing", false, &error), nullptr);
  EXPECT_EQ(uint32_t(error.nCode), uint32_t(kErrNameNotResolved));
  ASSERT_NE(error.pszDebug, nullptr);
  EXPECT_NE(std::u16string(error.pszDebug).find(u"CVM::piGetVariable()"), std::u16string::npos);
}

// An integer global gTotal of the context's default instance.
CVariable* pAddGlobal(CExecContext& context) {
  SCodeVariable declaration;
  declaration.pszName = u"gTotal";
  declaration.nTypeCode = 8;
  declaration.nStorageSize = 4;
  declaration.type = CValueType(8, 0);
  CXError error;
  CGlobalsOwner& globals = *context.m_pDefaultInstance;
  if (!globals.frame.bReserve(1) || !globals.frame.bBind(declaration, nullptr, &context, &error)) return nullptr;
  globals.nState = 2;
  return globals.frame.pFind(u"gTotal");
}

TEST(ElementsByNameTest, AnOrdinaryNameFindsTheVariableWithOneReference) {
  CInterpreterHarness h;
  CVariable* pGlobal = pAddGlobal(h.context);
  ASSERT_NE(pGlobal, nullptr);
  const int32_t nRefs = pGlobal->nRefCount();
  for (uint32_t nMode : {0u, kWithKeywords}) {
    IVariable* pElement = nullptr;
    ASSERT_TRUE(h.context.bFindElement(u"gTotal", &pElement, nMode));
    EXPECT_EQ(pElement, static_cast<IVariable*>(pGlobal));
    EXPECT_EQ(pGlobal->nRefCount(), nRefs + 1);
    if (pElement) pElement->Release();
  }
}

TEST(ElementsByNameTest, AVariableByNameIsFoundWithOneReference) {
  CInterpreterHarness h;
  CVariable* pGlobal = pAddGlobal(h.context);
  ASSERT_NE(pGlobal, nullptr);
  const int32_t nRefs = pGlobal->nRefCount();
  IExecContext* pTable = &h.context;
  CXError error;
  void* pFound = pTable->piGetVariable(u"GTOTAL", false, &error);
  EXPECT_EQ(pFound, static_cast<IVariable*>(pGlobal)) << error.nCode;
  EXPECT_EQ(error.nLevel, kLevelNone);
  EXPECT_EQ(pGlobal->nRefCount(), nRefs + 1) << "one reference for the caller, the lookup's own given back";
  if (pFound) static_cast<IVariable*>(pFound)->Release();
}

}  // namespace
