// The windows and controls a context finds by name and the objects the
// language designates by keyword, over the window library's services.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/WindowsDouble.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/elements/ElementLookups.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/members/NameResolution.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using sourcetest::CWindowsDouble;

class ElementLookupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.pObject = pWindowObject;
    window.pContext = &windowContext;
    button.pObject = pButtonObject;
    button.nKind = 4;
    button.pParent = &window;
    windowContext.m_clDefaultInstance.nState = 2;
  }
  void TearDown() override {
    EXPECT_EQ(pWindowObject->nRefCount(), 1) << "a reference was kept or lost";
    EXPECT_EQ(pButtonObject->nRefCount(), 1) << "a reference was kept or lost";
    EXPECT_EQ(windowContext.m_nRefCount.load(), 1);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  CVariable* pInt(int32_t nValue) {
    CVariable* pVariable = h.AddLocal(kTypeInt32);
    CStackEntry value{};
    value.SetInt32(nValue);
    CXError error;
    EXPECT_TRUE(pVariable->bSetPropriete(value, nullptr, &error, 0));
    return pVariable;
  }

  CInterpreterHarness h;
  CExecContext windowContext;
  CWindowsDouble windows;
  CWindowsDouble::SElement& window = windows[u"FEN_Main"];
  CWindowsDouble::SElement& button = windows[u"FEN_Main.BTN_OK"];
  CVariable* pWindowObject = pInt(11);
  CVariable* pButtonObject = pInt(12);
};

TEST_F(ElementLookupsTest, AnElementByNameIsPushedAsAValueObject) {
  for (uint8_t nMode : {1, 2}) {
    ASSERT_TRUE(h.context.bPushElementRef(u"FEN_Main.BTN_OK", nMode));
    const CStackEntry& top = h.context.m_pStackTop[-1];
    EXPECT_EQ(top.nCode(), kSlotValueObject);
    EXPECT_EQ(top.pPointer(), static_cast<void*>(pButtonObject));
    EXPECT_EQ(pButtonObject->nRefCount(), 2);
    h.context.Pop();
  }
  // Mode 3: the window that holds the context's window element.
  h.context.m_pWindowElement = &button;
  ASSERT_TRUE(h.context.bPushElementRef(u"", 3));
  EXPECT_EQ(h.context.m_pStackTop[-1].pPointer(), static_cast<void*>(pWindowObject));
  h.context.Pop();
}

TEST_F(ElementLookupsTest, AnElementNotFoundIsAnError) {
  int nIteration = 0;
  const struct {
    const char* pszWhat;
    const char16_t* pszName;
    uint8_t nMode;
    void* pIteration;
    bool bWindowElement;
    int32_t nError;
  } cases[] = {
      {"no such element", u"FEN_Other", 2, nullptr, true, int32_t(kErrNoVariableOfName)},
      {"inside a component call", u"FEN_Other", 2, &nIteration, true, int32_t(kErrNameInComponentCall)},
      {"the empty name", u"", 1, nullptr, true, int32_t(kErrNoVariableOfName)},
      {"no window element", u"", 3, nullptr, false, int32_t(kErrNoVariableOfName)},
      {"the lookup fails", u"broken", 1, nullptr, true, int32_t(kErrNoWindowContext)},
  };
  windows.failingName = u"broken";
  windows.nFailingError = kErrNoWindowContext;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    h.context.m_clError.Reset();
    h.context.m_pIteration = c.pIteration;
    h.context.m_pWindowElement = c.bWindowElement ? &window : nullptr;
    EXPECT_FALSE(h.context.bPushElementRef(c.pszName, c.nMode));
    EXPECT_EQ(h.context.m_clError.nCode, c.nError);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  h.context.m_pIteration = nullptr;
}

TEST_F(ElementLookupsTest, FindObjectByNameIgnoresTrailingBlanksAndGivesTheWindowForNoName) {
  IVariable* pObject = nullptr;
  EXPECT_EQ(nFindObjectByName(&h.context, &pObject, u"FEN_Main   ", false), kNameLookupFound);
  EXPECT_EQ(pObject, static_cast<IVariable*>(pWindowObject));
  pObject->Release();
  EXPECT_EQ(windows.lookups.back(), u"FEN_Main");
  EXPECT_EQ(nFindObjectByName(&h.context, &pObject, u"", true), kNameLookupAbsent) << "no window element";
  h.context.m_pWindowElement = &button;
  EXPECT_EQ(nFindObjectByName(&h.context, &pObject, u" ", false), kNameLookupAbsent);
  EXPECT_EQ(nFindObjectByName(&h.context, &pObject, u" ", true), kNameLookupFound);
  EXPECT_EQ(pObject, static_cast<IVariable*>(pButtonObject));
  pObject->Release();
}

TEST_F(ElementLookupsTest, TheCodeInstanceOfAnElementIsItsContextsGlobals) {
  void* pInstance = &window;
  EXPECT_EQ(h.context.nCodeInstanceOfElement(&pInstance, u"FEN_Main", 0), 0);
  EXPECT_EQ(pInstance, static_cast<void*>(&windowContext.m_clDefaultInstance));
  EXPECT_EQ(h.context.nCodeInstanceOfElement(&pInstance, u"FEN_Main.BTN_OK", 0), 2) << "no context of its own";
  EXPECT_EQ(pInstance, nullptr);
  windowContext.m_clDefaultInstance.nState = 0;
  EXPECT_EQ(h.context.nCodeInstanceOfElement(&pInstance, u"FEN_Main", 0), 2) << "globals not made yet";
  EXPECT_EQ(h.context.nCodeInstanceOfElement(&pInstance, u"FEN_None", 0), 1);
  EXPECT_EQ(pInstance, nullptr);
}

// A context that only the lookup's answer holds goes when it is given
// back: its globals are asked before.
TEST_F(ElementLookupsTest, TheCodeInstanceIsAskedBeforeTheContextIsGivenBack) {
  CWindowsDouble::SElement& made = windows[u"FEN_Made"];
  made.pObject = pWindowObject;
  made.pContext = new CExecContext;
  made.bHandsOverContext = true;
  void* pInstance = &made;
  EXPECT_EQ(h.context.nCodeInstanceOfElement(&pInstance, u"FEN_Made", 0), 2) << "its globals are not made";
  EXPECT_EQ(pInstance, nullptr);
}

TEST_F(ElementLookupsTest, ElementsByNameForComponents) {
  IExecContext* pTable = &h.context;
  void* pFound = pTable->pElementByName(u"FEN_Main");
  EXPECT_EQ(pFound, static_cast<void*>(static_cast<IVariable*>(pWindowObject)));
  if (pFound) static_cast<IVariable*>(pFound)->Release();
  EXPECT_EQ(pTable->pElementByName(u"FEN_None"), nullptr);

  // The element's operation writes its value into the typed value given.
  CTypedValue value;
  CXError error;
  EXPECT_EQ(pTable->nElementOperation(u"FEN_Main.BTN_OK", 0, reinterpret_cast<uintptr_t>(&value), &error), 1);
  int32_t nValue = 0;
  ASSERT_EQ(value.nGetInt32(&nValue), 0);
  EXPECT_EQ(nValue, 12);
  EXPECT_EQ(pTable->nElementOperation(u"FEN_None", 0, reinterpret_cast<uintptr_t>(&value), &error), 0);
  EXPECT_EQ(error.nCode, int32_t(kErrNameNotResolved)) << "the error goes to the error object given";
}

// Every designated kind the context holds nothing for answers its error.
TEST_F(ElementLookupsTest, DesignatedKindsWithoutTheirObjectAnswerTheirErrors) {
  const uint32_t kErrors[] = {
      kErrNoRunningElement, kErrNoSelfInstance,    kErrNoCurrentObject, kErrNoDatabaseContext, kErrNoParentField,
      kErrNoDesignatedObject, kErrNoHostOfInstance, kErrNoDatabaseContext, kErrNoSecondElement, kErrNoHostElement,
      kErrNoHostElement,    kErrNoOwnElement,       kErrInvalidInstruction,
  };
  for (uint8_t nKind = 0; nKind < std::size(kErrors); ++nKind) {
    SCOPED_TRACE(int(nKind));
    h.context.m_clError.Reset();
    CStackEntry slot{};
    slot.SetEmpty();
    EXPECT_EQ(h.context.pGetDesignatedInstance(nKind, &slot), nullptr);
    EXPECT_EQ(uint32_t(h.context.m_clError.nCode), kErrors[nKind]);
    EXPECT_EQ(slot.nCode(), kTypeEmpty);
  }
}

// Kind 1 is the nearest object's element, kind 6 the element hosting it;
// every instance and element asked for is given back.
TEST_F(ElementLookupsTest, TheNearestObjectAndItsHost) {
  const struct {
    const char* pszWhat;
    uint8_t nKind;
    bool bSelf;
    bool bHost;
    IVariable* pExpected;
    uint32_t nError;
  } cases[] = {
      {"the nearest object", 1, true, false, pButtonObject, 0},
      {"no nearest object", 1, false, false, nullptr, kErrNoSelfInstance},
      {"its host", 6, true, true, pWindowObject, 0},
      {"a nearest object without a host", 6, true, false, nullptr, kErrNoHostOfInstance},
      {"no nearest object for its host", 6, false, true, nullptr, kErrNoHostOfInstance},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    h.context.m_clError.Reset();
    windows.pSelf = c.bSelf ? &button : nullptr;
    button.pHost = c.bHost ? &window : nullptr;
    windows.nElementsGiven = windows.nElementReleases = 0;
    CStackEntry slot{};
    slot.SetEmpty();
    EXPECT_EQ(h.context.pGetDesignatedInstance(c.nKind, &slot), c.pExpected ? &slot : nullptr);
    EXPECT_EQ(uint32_t(h.context.m_clError.nCode), c.nError);
    EXPECT_EQ(windows.nInstancesHeld, 0);
    EXPECT_EQ(windows.nElementReleases, windows.nElementsGiven);
    if (!c.pExpected) {
      EXPECT_EQ(slot.nCode(), kTypeEmpty);
      continue;
    }
    EXPECT_EQ(slot.nCode(), kSlotValueObject);
    EXPECT_EQ(slot.pPointer(), static_cast<void*>(c.pExpected));
    slot.Clear(&h.context);
  }
  windows.pSelf = nullptr;
}

// Kinds 9 and 10 are the elements the object hosting the context gives by
// its first and second element query; every element asked for is given
// back.
TEST_F(ElementLookupsTest, TheElementsOfTheHostObjectsTwoQueries) {
  const struct {
    const char* pszWhat;
    uint8_t nKind;
    bool bFirst;
    bool bSecond;
    IVariable* pExpected;
  } cases[] = {
      {"the first query", 9, true, true, pWindowObject},
      {"the second query", 10, true, true, pButtonObject},
      {"no first element", 9, false, true, nullptr},
      {"no second element", 10, true, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    h.context.m_clError.Reset();
    windows.apHostQueries[0] = c.bFirst ? &window : nullptr;
    windows.apHostQueries[1] = c.bSecond ? &button : nullptr;
    windows.nElementsGiven = windows.nElementReleases = 0;
    CStackEntry slot{};
    slot.SetEmpty();
    EXPECT_EQ(h.context.pGetDesignatedInstance(c.nKind, &slot), c.pExpected ? &slot : nullptr);
    EXPECT_EQ(uint32_t(h.context.m_clError.nCode), c.pExpected ? 0u : kErrNoHostElement);
    EXPECT_EQ(windows.nElementReleases, windows.nElementsGiven);
    EXPECT_EQ(slot.pPointer(), c.pExpected ? static_cast<void*>(c.pExpected) : nullptr);
    if (c.pExpected) slot.Clear(&h.context);
  }
  windows.apHostQueries[0] = windows.apHostQueries[1] = nullptr;
}

TEST_F(ElementLookupsTest, TheParentFieldOfTheElementBeingRun) {
  const struct {
    const char* pszWhat;
    uint32_t nKind;
    bool bParent;
    IVariable* pExpected;
  } cases[] = {
      {"a control gives its parent", 4, true, pWindowObject},
      {"a field of kind 40 is its own", 40, true, pButtonObject},
      {"a field of kind 43 is its own", 43, false, pButtonObject},
      {"a control without a parent", 4, false, nullptr},
  };
  h.context.m_pCurrentElement = &button;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    h.context.m_clError.Reset();
    button.nKind = c.nKind;
    button.pParent = c.bParent ? &window : nullptr;
    CStackEntry slot{};
    slot.SetEmpty();
    EXPECT_EQ(h.context.pGetDesignatedInstance(4, &slot), c.pExpected ? &slot : nullptr);
    if (!c.pExpected) {
      EXPECT_EQ(uint32_t(h.context.m_clError.nCode), kErrNoParentField);
      ASSERT_NE(h.context.m_clError.pszDebug, nullptr);
      EXPECT_NE(std::u16string(h.context.m_clError.pszDebug).find(u"Champ : 4"), std::u16string::npos);
      continue;
    }
    EXPECT_EQ(slot.nCode(), kSlotValueObject);
    EXPECT_EQ(slot.pPointer(), static_cast<void*>(c.pExpected));
    slot.Clear(&h.context);
  }
}

// The current object's class instance, the second run element and the
// element the context is attached to, each with one reference.
TEST_F(ElementLookupsTest, TheCurrentObjectAndTheElementsOfTheContext) {
  CClassDescription* pClass = testclasses::NewClass(u"Point");
  testclasses::Finish(pClass);
  CInstance* pInstance = CInstance::pNew(pClass);
  ASSERT_NE(pInstance, nullptr);
  const int32_t nCount = pInstance->nObjectCount();
  h.context.m_CurrentObject = SObjectHolder{kHolderClassInstance, pInstance, nullptr, nullptr};
  CStackEntry slot{};
  slot.SetEmpty();
  ASSERT_EQ(h.context.pGetDesignatedInstance(2, &slot), &slot);
  EXPECT_EQ(slot.nCode(), kSlotInstanceReference);
  EXPECT_EQ(slot.pPointer(), static_cast<void*>(pInstance));
  EXPECT_EQ(pInstance->nObjectCount(), nCount + 1);
  slot.Clear(&h.context);
  EXPECT_EQ(pInstance->nObjectCount(), nCount);
  EXPECT_EQ(h.context.m_CurrentObject.pObject, pInstance) << "the current object stays";
  h.context.m_CurrentObject = SObjectHolder{};
  h.context.m_bHalted = true;
  CInstance::Release(pInstance, 0, nullptr, &h.context);
  testclasses::Free({pClass});

  h.context.m_pOwnerElement = &window;
  h.context.m_pWindowElement = &button;
  for (auto [nKind, pExpected] : {std::pair{uint8_t(8), pWindowObject}, std::pair{uint8_t(11), pButtonObject}}) {
    SCOPED_TRACE(int(nKind));
    slot.SetEmpty();
    ASSERT_EQ(h.context.pGetDesignatedInstance(nKind, &slot), &slot);
    EXPECT_EQ(slot.nCode(), kSlotValueObject);
    EXPECT_EQ(slot.pPointer(), static_cast<void*>(pExpected));
    slot.Clear(&h.context);
  }
}

}  // namespace
