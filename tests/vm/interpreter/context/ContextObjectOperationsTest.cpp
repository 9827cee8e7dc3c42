/*
 * Checks how a context turns a stack slot into an element and answers that element's value.
 * nCallObjectOperation() takes a slot counted from the top, finds a window by the text in it or
 * converts the value object in it, and leaves an element slot in its place. CTestServices supplies
 * the lookup and the conversion and counts references, so the tests can see that each converted
 * slot owns one. A fatal failure answers -1 with the error given to the caller; a non-fatal one
 * answers 0 and is kept in the context.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/conversions/ElementServices.h"

namespace {

// An element of the test application: counted, with the answer of its
// value operation; as the object of a value-object slot it converts to
// itself as an element, or fails with an error of the given level.
struct STestElement {
  std::u16string name;
  uintptr_t nValue = 0;
  int32_t nFailLevel = 0;  // 0: the object converts
  int32_t nRefs = 0;
};

STestElement* El(void* p) { return static_cast<STestElement*>(p); }

class CTestServices final : public IElementServices {
 public:
  void AddRef(void* p) noexcept override { ++El(p)->nRefs; }
  void Release(void* p) noexcept override { --El(p)->nRefs; }
  // Adds a reference for the caller along with the pointer; popping the element slot gives it
  // back.
  void* pFindFromWindow(CExecContext*, void*, std::u16string_view name) noexcept override {
    if (name != window.name) return nullptr;
    ++window.nRefs;
    return &window;
  }
  int32_t nObjectKind(void*) noexcept override { return 0; }
  bool bObjectValue(void*, uint16_t, CStackEntry*, CExecContext*, CXError*) noexcept override { return false; }
  bool bConvertObject(void* pObject, uint16_t nType, CStackEntry* pOut, CExecContext*,
                      CXError* pError) noexcept override {
    STestElement* pElement = El(pObject);
    // A failing conversion leaves the count and the slot untouched, so nothing needs undoing.
    if (pElement->nFailLevel) {
      pError->nCode = 77;
      pError->nLevel = pElement->nFailLevel;
      return false;
    }
    // Counted before it is stored: this is the reference the new element slot owns.
    ++pElement->nRefs;
    SetElementSlot(pOut, nType, pElement);
    return true;
  }
  uintptr_t nValueOperation(void* p) noexcept override { return El(p)->nValue; }
  STestElement window{u"WIN_A", 11};
};

class ContextObjectOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetElementServices(&services); }
  void TearDown() override {
    // The stack is emptied while the services are still set, because element slots give back their
    // references through them.
    h.context.PopN(h.context.nStackDepth());
    SetElementServices(nullptr);
  }
  // Writes the bare pointer into the slot without counting it; an object's count rises only when
  // it is converted.
  void PushObject(STestElement* p) {
    (h.context.m_pStackTop++)->SetRaw(kSlotValueObject, &p, sizeof p, 0);
  }
  CTestServices services;
  CInterpreterHarness h;
};

TEST_F(ContextObjectOperationsTest, TheDesignatedElementAnswersItsValueOperation) {
  STestElement object{u"object", 33};
  CExecContext& c = h.context;
  ASSERT_TRUE(c.bPushString(u"WIN_A", nullptr));
  PushObject(&object);
  ASSERT_TRUE(c.bPushInt32(5, nullptr));
  CXError error;
  // From the top, slot 1 is the integer, 2 the object and 3 the window name. The third case meets
  // a slot converted by the first and must not count again, so object.nRefs ends at 1 and not 2.
  struct SCase {
    uint32_t i;
    intptr_t nAnswer;
  } const cases[] = {{2, 33}, {3, 11}, {2, 33} /* already an element */};
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.i);
    EXPECT_EQ(c.nCallObjectOperation(k.i, &error), k.nAnswer);
    EXPECT_EQ(c.m_pStackTop[-int32_t(k.i)].nKind(), kSlotElement);
  }
  EXPECT_FALSE(error.bIsError());
  EXPECT_EQ(c.nStackDepth(), 3u);
  EXPECT_EQ(c.m_pStackTop[-1].Get<int32_t>(), 5) << "the other slots are left alone";
  EXPECT_EQ(services.window.nRefs, 1);
  EXPECT_EQ(object.nRefs, 1);
  c.PopN(3);
  EXPECT_EQ(services.window.nRefs, 0) << "each slot gives back the reference it holds";
  EXPECT_EQ(object.nRefs, 0);
}

TEST_F(ContextObjectOperationsTest, FailuresAnswerByTheirLevel) {
  // The last number is the failure level: 2 is not fatal, 3 is.
  STestElement warning{u"warning", 1, 2}, fatal{u"fatal", 1, 3};
  struct SCase {
    const char* pszName;
    STestElement* pObject;  // null: a text naming nothing
    // The stack holds one slot in every case, so 1 is the only valid index; 0 and 2 are refused
    // with 1001 before any conversion.
    uint32_t i;
    intptr_t nAnswer;
    int32_t nError;        // the caller's error afterwards
    uint32_t nFirstMessage;
    int32_t nLastNonFatal;  // the context's last non-fatal error
  } const cases[] = {
      {"no such window", nullptr, 1, -1, 1017, 1190, 0},
      {"fatal conversion", &fatal, 1, -1, 77, 1190, 0},
      {"non-fatal conversion", &warning, 1, 0, 0, 0, 77},
      {"no slot 0", &fatal, 0, -1, 1001, 0, 0},
      {"one below the bottom", &fatal, 2, -1, 1001, 0, 0},
  };
  CExecContext& c = h.context;
  h.Load("OP_RETURN", 600);
  h.block.elementName = u"PROC_Object";
  c.m_pCodeInstance = h.code.get();
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.pszName);
    c.m_clError2.Reset();
    // Set before each case, so that the clearing by a non-fatal failure can be seen.
    c.m_bErrorWarning = true;
    if (k.pObject)
      PushObject(k.pObject);
    else
      ASSERT_TRUE(c.bPushString(u"WIN_Nothing", nullptr));
    CXError error;
    EXPECT_EQ(c.nCallObjectOperation(k.i, &error), k.nAnswer);
    EXPECT_EQ(error.nCode, k.nError);
    if (k.nFirstMessage) {
      EXPECT_EQ(error.nMessageId(0), k.nFirstMessage);
    }
    if (k.nError) {
      EXPECT_EQ(error.nLevel, 3);
    }
    EXPECT_EQ(c.m_clError2.nCode, k.nLastNonFatal);
    EXPECT_EQ(c.m_bErrorWarning, k.nLastNonFatal == 0) << "cleared only by a non-fatal failure";
    if (k.nLastNonFatal) {
      EXPECT_GE(c.m_clError2.tabInfo.nCount(), 3u) << "the call context is recorded";
      ASSERT_NE(c.m_clError2.pszPosition, nullptr) << "and the running code's name";
      EXPECT_EQ(std::u16string(c.m_clError2.pszPosition), u"PROC_Object");
    }
    // A failed call does not pop the slot; that is left to the caller.
    EXPECT_EQ(c.nStackDepth(), 1u);
    c.PopN(1);
  }
  c.m_pCodeInstance = nullptr;
  EXPECT_EQ(c.nCallObjectOperation(1, nullptr), -1) << "an empty stack, no error object";
  EXPECT_EQ(warning.nRefs, 0);
  EXPECT_EQ(fatal.nRefs, 0);
  EXPECT_EQ(services.window.nRefs, 0);
}

}  // namespace
