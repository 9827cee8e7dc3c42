// The window of a value: a class instance that stands for a window or a
// control gives the object of the window holding it, with one reference;
// the table operations reach it from an object and from an element name.
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/WindowsDouble.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/events/WindowsOfValues.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

using sourcetest::CWindowsDouble;

constexpr uint32_t kErrNotReadable = 1053;

// An object that gives a value (or refuses to) and counts its references.
class CValueObject final : public CVariableObject {
 public:
  // The kind is a plain filler; the tests here never check it.
  int32_t nGetKind() noexcept override { return 99; }
  void AddRef() noexcept override { ++nRefs; }
  // Only counts: reaching zero frees nothing, because these objects are fixture members or locals.
  // A surplus release therefore shows up as a wrong count in a test.
  int32_t Release() noexcept override { return --nRefs; }
  // On refusal *pOut stays as it was, and the code is written only when the caller passed an error
  // object.
  bool bGetTypedValue(CTypedValue* pOut, uint32_t, CExecContext*, CXError* pError) noexcept override {
    if (!bReadable) {
      if (pError) pError->nCode = int32_t(kErrNotReadable);
      return false;
    }
    *pOut = value;
    return true;
  }
  void DeleteThis(bool) noexcept override {}
  CTypedValue value;
  bool bReadable = true;
  // Starts at 1 for the test's own hold, so a window handed to a caller reads 2, and 1 again once
  // it is released.
  int nRefs = 1;
};

class WindowsOfValues : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pClass = testclasses::NewClass(u"Shape");
    testclasses::Finish(m_pClass);
    // Taken by reference to the pointer so that the loop fills the array itself, which TearDown
    // later releases.
    for (CInstance*& p : apInstances) {
      p = CInstance::pNew(m_pClass);
      ASSERT_NE(p, nullptr);
    }
    // Form (a window) holds Panel (a container of kind 5), which holds
    // Button; Label stands alone.
    windows[u"Form"].pObject = &formObject;
    windows[u"Panel"].nKind = 5;
    windows[u"Panel"].pParent = &windows[u"Form"];
    windows[u"Button"].nKind = 4;
    windows[u"Button"].pParent = &windows[u"Panel"];
    windows[u"Label"].nKind = 4;
    // Instances 0 to 2 reach an element by name, and apInstances[3] is deliberately left out of
    // the map. From instance 0 the way up is Button, Panel, Form, so the expected object is
    // formObject.
    windows.standsFor[apInstances[0]] = u"Button";
    windows.standsFor[apInstances[1]] = u"Form";
    windows.standsFor[apInstances[2]] = u"Label";
  }
  void TearDown() override {
    // The instances go before their class, since each was created from m_pClass.
    for (CInstance* p : apInstances) CInstance::Release(p, 0, nullptr, nullptr);
    testclasses::Free({m_pClass});
  }
  // Wraps an instance in a value the way the interpreter stores one. A failed store is reported,
  // but the test goes on with whatever the value then holds.
  CTypedValue ValueOf(CInstance* pInstance) {
    CTypedValue value;
    EXPECT_TRUE(bStoreInstanceInValue(pInstance, &value));
    return value;
  }

  CInterpreterHarness h;
  CWindowsDouble windows;
  CValueObject formObject;
  CClassDescription* m_pClass = nullptr;
  CInstance* apInstances[4] = {};  // the last stands for nothing
};

TEST_F(WindowsOfValues, AnInstanceGivesTheWindowThatHoldsItsElement) {
  struct SCase {
    const char* pszWhy;
    int nInstance;  // -1: an integer value
    bool bWindow;
    // Label still expects 1 with no window: its element was found and must be given back even
    // though the walk up ends with nothing. Only the rows that reach no element expect 0.
    int nElementReleases;  // the element the instance stands for, given back
  } const cases[] = {
      {"a control two levels down", 0, true, 1},
      {"the window itself", 1, true, 1},
      {"a control no window holds", 2, false, 1},
      {"an instance that stands for nothing", 3, false, 0},
      {"a value that is no instance", -1, false, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    CTypedValue value;
    if (c.nInstance < 0)
      value.SetInt32(7);
    else
      value = ValueOf(apInstances[c.nInstance]);
    // The counter adds up across calls, so it is cleared right before the one that is measured.
    windows.nElementReleases = 0;
    IVariable* pWindow = pWindowOfValue(&h.context, value);
    EXPECT_EQ(windows.nElementReleases, c.nElementReleases);
    EXPECT_EQ(pWindow, c.bWindow ? &formObject : nullptr);
    EXPECT_EQ(formObject.nRefs, c.bWindow ? 2 : 1) << "one reference for the caller";
    // Gives back the caller's reference, so that the next row starts from a count of 1 again.
    if (pWindow) pWindow->Release();
  }
}

// Takes away one service at a time while the value stays good, so a null answer can only come from
// the missing service. The element services are put back before the name services are removed.
TEST_F(WindowsOfValues, NoWindowLibraryNoWindow) {
  const CTypedValue value = ValueOf(apInstances[0]);
  InstallElementServices(nullptr);
  EXPECT_EQ(pWindowOfValue(&h.context, value), nullptr);
  InstallElementServices(&windows);
  InstallRunTimeNameServices(nullptr);
  EXPECT_EQ(pWindowOfValue(&h.context, value), nullptr);
  InstallRunTimeNameServices(&windows);
  EXPECT_EQ(formObject.nRefs, 1);
}

TEST_F(WindowsOfValues, TheWindowOfAnObjectComesFromTheValueItGives) {
  IExecContext& table = h.context;
  CValueObject object;
  // The object is not itself a window; its value holds the instance for Button, and the lookup
  // goes on from there to Form.
  object.value = ValueOf(apInstances[0]);
  CXError error;
  IVariable* pWindow = table.pWindowOfObjectInterface(&object, &error);
  EXPECT_EQ(pWindow, &formObject);
  EXPECT_FALSE(error.bIsError());
  if (pWindow) pWindow->Release();

  // The same error object was just found clean, so the code checked next must come from this
  // refusal.
  object.bReadable = false;
  EXPECT_EQ(table.pWindowOfObjectInterface(&object, &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrNotReadable));
  // With neither an object nor an error to write to, the answer is simply null.
  EXPECT_EQ(table.pWindowOfObjectInterface(nullptr, nullptr), nullptr);
  EXPECT_EQ(formObject.nRefs, 1);
  EXPECT_EQ(object.nRefs, 1);
}

TEST_F(WindowsOfValues, TheWindowOfAnElementNamedByTheCode) {
  IExecContext& table = h.context;
  CValueObject buttonObject;
  buttonObject.value = ValueOf(apInstances[0]);
  // Closes the chain for the name lookup: the name Button gives buttonObject, its value gives
  // instance 0, that stands for Button, and the parents lead to formObject.
  windows[u"Button"].pObject = &buttonObject;

  CXError error;
  IVariable* pWindow = table.pWindowOfObjectByName(u"Button", &error);
  EXPECT_EQ(pWindow, &formObject);
  if (pWindow) pWindow->Release();
  EXPECT_EQ(buttonObject.nRefs, 1) << "the element's object is given back";

  // Asked before the failing name, while the error is still clean; afterwards this check would see
  // the code 1059.
  EXPECT_EQ(table.pWindowOfObjectByName(u"Missing", &error), nullptr);
  EXPECT_FALSE(error.bIsError()) << "an unknown name is no error";

  windows.failingName = u"Broken";
  windows.nFailingError = 1059;
  EXPECT_EQ(table.pWindowOfObjectByName(u"Broken", &error), nullptr);
  EXPECT_EQ(error.nCode, 1059);
  EXPECT_EQ(formObject.nRefs, 1);
  h.context.m_clError.Reset();
}

}  // namespace
