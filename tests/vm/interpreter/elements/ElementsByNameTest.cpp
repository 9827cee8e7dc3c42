// The context finds the element of a name for built-in functions: the
// self-reference keywords (French and English, any case) designate the
// objects of the run; other names go to the run-time resolution.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/WindowsDouble.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/members/NameResolution.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using sourcetest::CWindowsDouble;

constexpr uint32_t kWithKeywords = 0x80;

// The element being run, the second run element and the context's own
// element stand for the keywords of kinds 0, 8 and 11; the parent field of
// kind 4 is the parent of the element being run.
TEST(ElementsByNameTest, KeywordsDesignateTheObjectsOfTheRun) {
  CInterpreterHarness h;
  CWindowsDouble windows;
  CWindowsDouble::SElement& run = windows[u"BTN_Run"];
  CWindowsDouble::SElement& own = windows[u"FEN_Own"];
  CWindowsDouble::SElement& group = windows[u"GRP_Group"];
  CVariable* pRun = h.AddLocal(8);
  CVariable* pOwn = h.AddLocal(8);
  CVariable* pGroup = h.AddLocal(8);
  run.pObject = pRun;
  own.pObject = pOwn;
  group.pObject = pGroup;
  run.nKind = 4;
  run.pParent = &group;
  CWindowsDouble::SElement& second = windows[u"FEN_Second"];
  CVariable* pSecond = h.AddLocal(8);
  second.pObject = pSecond;
  h.context.m_pCurrentElement = &run;
  h.context.m_pOwnerElement = &second;
  h.context.m_pWindowElement = &own;
  const struct {
    const char16_t* pszName;
    CVariable* pObject;
  } cases[] = {
      {u"MySelf", pRun},   {u"myself", pRun},   {u"MYSELF", pRun},        {u"MoiMême", pRun},      {u"MOIMÊME", pRun},
      {u"MonParent", pGroup}, {u"MyParent", pGroup}, {u"MonElémentIHM", pOwn}, {u"myguielement", pOwn},
      {u"MyChildWindow", pSecond}, {u"MaFenêtreFille", pSecond},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pszName, c.pszName + std::char_traits<char16_t>::length(c.pszName)));
    // The element held before is given back.
    pOwn->AddRef();
    IVariable* pElement = pOwn;
    const int32_t nRefs = c.pObject->nRefCount();
    ASSERT_TRUE(h.context.bFindElement(c.pszName, &pElement, kWithKeywords));
    EXPECT_EQ(pElement, static_cast<IVariable*>(c.pObject));
    EXPECT_EQ(c.pObject->nRefCount(), nRefs + (c.pObject == pOwn ? 0 : 1));
    pElement->Release();
  }
  for (CVariable* pObject : {pRun, pOwn, pGroup, pSecond}) EXPECT_EQ(pObject->nRefCount(), 1);
}

TEST(ElementsByNameTest, AnAbsentDesignatedObjectIsAnError) {
  CInterpreterHarness h;
  const struct {
    const char16_t* pszName;
    uint32_t nError;
  } cases[] = {
      {u"MySelf", kErrNoRunningElement},
      {u"MaFenêtre", kErrNoSelfInstance},
      {u"MyWindow", kErrNoSelfInstance},
      {u"MonFichier", kErrNoDatabaseContext},
      {u"MyChildWindow", kErrNoSecondElement},
      {u"MyRightSlidingWindow", kErrNoHostElement},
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
  CWindowsDouble windows;
  windows[u"BTN_Run"].pObject = h.AddLocal(8);
  h.context.m_pCurrentElement = &windows[u"BTN_Run"];
  IVariable* pElement = nullptr;
  EXPECT_TRUE(h.context.bFindElement(u"MySelf", &pElement, 0));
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

// Argument i as a variable: a text names it, a value object (kept by the
// slot without a count) is it; any other argument, a name that designates
// nothing and an argument number outside 1..n give none. Each variable
// given carries one reference for the caller.
TEST(ElementsByNameTest, AnArgumentGivesItsVariable) {
  CInterpreterHarness h;
  CVariable* pGlobal = pAddGlobal(h.context);
  ASSERT_NE(pGlobal, nullptr);
  IVariable* pAsObject = pGlobal;
  CXError error;
  ASSERT_TRUE(h.context.bPushString(u"gtotal", &error));
  (h.context.m_pStackTop++)->SetRaw(kSlotValueObject, &pAsObject, sizeof pAsObject, 0);
  ASSERT_TRUE(h.context.bPushInt32(7, &error));
  ASSERT_TRUE(h.context.bPushString(u"gNothing", &error));
  const uint32_t nDepth = h.context.nStackDepth();
  IExecContext* pTable = &h.context;
  struct {
    uint32_t i, n;
    bool bFound;
  } rows[] = {
      {1, 4, true}, {2, 4, true}, {3, 4, false}, {4, 4, false},
      {0, 4, false}, {5, 4, false}, {1, 5, false},  // outside the arguments, more than the stack holds
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.i << " of " << row.n);
    const int32_t nRefs = pGlobal->nRefCount();
    void* pFound = reinterpret_cast<void*>(1);
    EXPECT_EQ(pTable->bGetArgVariable(row.i, row.n, &pFound), row.bFound);
    EXPECT_EQ(pFound, row.bFound ? static_cast<void*>(pAsObject) : nullptr);
    EXPECT_EQ(pGlobal->nRefCount(), nRefs + (row.bFound ? 1 : 0));
    if (pFound) static_cast<IVariable*>(pFound)->Release();
    EXPECT_EQ(h.context.nStackDepth(), nDepth) << "the arguments stay as they are";
  }
  h.context.PopN(nDepth);
}

}  // namespace
