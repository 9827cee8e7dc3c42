// Calls of the component's functions through the machine's own entry: the
// execution context chooses the syntax from the component's own tables,
// prepares the arguments and calls the handler, which hands its result and
// its errors back through the context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "tests/communication/component/LoadedCommunication.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/variables/model/ComponentVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The loaded library's tables handed to the machine's element table.
class CLoadedSource final : public IComponentElementSource {
 public:
  CLoadedSource(CComponentBase* library, InfoComposanteFn info) : m_library(library), m_info(info) {}
  bool bLoadComponentElementTables(int32_t component, uint32_t, void*, SComponentEntry* entry,
                                   CXError*) noexcept override {
    if (component != int32_t(kCommunication)) return false;
    entry->pLibrary = m_library;
    entry->nFunctionCount = uint32_t(m_info(34, 0));
    entry->pFunctions = reinterpret_cast<const SElementRecord*>(m_info(33, 0));
    entry->nVariableCount = uint32_t(m_info(26, 0));
    entry->pVariables = reinterpret_cast<const SElementRecord*>(m_info(25, 0));
    return true;
  }
  const char16_t* pszComponentName(int32_t) noexcept override { return u"kp200com"; }
  CComponentBase* pManagerLibraryObject(int32_t) noexcept override { return m_library; }
  int32_t nPlatformCode() noexcept override { return 0; }
  const char16_t* pszPlatformName() noexcept override { return u"Linux"; }

 private:
  CComponentBase* m_library;
  InfoComposanteFn m_info;
};

class Dispatch : public LoadedCommunication {
 protected:
  void SetUp() override {
    LoadedCommunication::SetUp();
    m_source = std::make_unique<CLoadedSource>(m_library, info);
    m_table = std::make_unique<CComponentElementTable>(*m_source, nullptr, 0);
    h.context.m_pElementTable = m_table.get();
  }
  void TearDown() override {
    h.context.m_pElementTable = nullptr;
    LoadedCommunication::TearDown();
  }
  // Calls an element with the arguments already pushed (the result slot
  // first); the syntax is chosen by the machine. Answers the call's result.
  bool bCall(uint32_t element, int32_t arguments) {
    h.context.m_clError.Reset();
    m_library->pGetError()->Reset();
    int32_t n = arguments;
    return h.context.SendElementCall(kCommunication, element, kSyntaxChoose, &n, 0) == 1;
  }
  int32_t nResult(int32_t arguments) {
    CStackEntry& slot = h.context.m_pStackTop[-arguments - 1];
    const int32_t value = slot.Get<int32_t>();
    h.context.PopN(uint32_t(arguments) + 1);
    return value;
  }

  CInterpreterHarness h;
  std::unique_ptr<CLoadedSource> m_source;
  std::unique_ptr<CComponentElementTable> m_table;
};

constexpr uint32_t kCheckAddress = 318, kGiveZero = 155, kNotOffered = 31;

TEST_F(Dispatch, TheFunctionFormWithTheDeclaredParametersAndDefaults) {
  struct SCase {
    const char16_t* address;
    int32_t mode;  // -1: omitted, the handler's default 0
    int32_t expected;
  } cases[] = {{u"ann@example.org", -1, 0}, {u"ann@@example.org", -1, 1}, {u"ann@[10.0.0.1]", -1, 1},
               {u"ann@[10.0.0.1]", 1, 0}};
  for (const SCase& c : cases) {
    h.context.bPushEmpty(nullptr);
    h.context.bPushString(c.address, nullptr);
    if (c.mode >= 0) h.context.bPushInt32(c.mode, nullptr);
    const int32_t n = c.mode >= 0 ? 2 : 1;
    ASSERT_TRUE(bCall(kCheckAddress, n)) << h.context.m_clError.nCode;
    EXPECT_EQ(nResult(n), c.expected) << Utf16ToUtf8(c.address);
  }
  // Both syntaxes of element 155 give 0.
  for (int32_t n = 1; n <= 2; ++n) {
    h.context.bPushEmpty(nullptr);
    for (int32_t i = 0; i < n; ++i) h.context.bPushInt32(9, nullptr);
    ASSERT_TRUE(bCall(kGiveZero, n));
    EXPECT_EQ(nResult(n), 0);
  }
}

// A caller that passes its own error object gets the component's failure
// (a non-fatal one, which a run without code going on would let pass).
TEST_F(Dispatch, AnOperationsErrorTravelsBackThroughTheContext) {
  h.context.bPushEmpty(nullptr);
  h.context.bPushString(u"ann@example.org", nullptr);
  h.context.bPushInt32(2, nullptr);
  h.context.m_clError.Reset();
  int32_t n = 2;
  CXError seen;
  EXPECT_EQ(h.context.CallElement(kCommunication, kCheckAddress, kSyntaxChoose, &n, 0, &seen), 0);
  EXPECT_EQ(nResult(2), 3) << "the result is delivered after a failure";
  EXPECT_EQ(seen.nCode, 101400) << "the component's error, by number";
  EXPECT_FALSE(m_library->pGetError()->bIsError()) << "the component's error object is left clear";
}

// A call that compiled code makes names its syntax: one this platform does
// not offer is refused by the machine. Chosen at run time, such a syntax
// is no candidate at all.
TEST_F(Dispatch, ASyntaxThisPlatformDoesNotOfferIsRefusedBeforeTheComponent) {
  struct SCase {
    uint32_t syntax;
    int32_t expected;
  } cases[] = {{0, int32_t(kErrFunctionNotOnPlatform)}, {kSyntaxChoose, int32_t(kErrNoOverloadFits)}};
  for (const SCase& c : cases) {
    h.context.bPushEmpty(nullptr);
    h.context.bPushInt32(1, nullptr);
    h.context.m_clError.Reset();
    m_library->pGetError()->Reset();
    int32_t n = 1;
    EXPECT_EQ(h.context.SendElementCall(kCommunication, kNotOffered, c.syntax, &n, 0), 0);
    EXPECT_EQ(h.context.m_clError.nCode, c.expected) << c.syntax;
    EXPECT_FALSE(m_library->pGetError()->bIsError()) << "no component code ran";
    h.context.PopN(2);
  }
}

// The built-in variables through the variable the machine makes for
// compiled code: the SMS record's defaults read, a written prefix kept.
TEST_F(Dispatch, BuiltInVariablesReadAndWrittenThroughTheMachine) {
  auto read = [&](uint16_t id) {
    CComponentVariable* variable = pAllocComponentVariable(int32_t(kCommunication), id, -1);
    CStackEntry value;
    value.SetEmpty();
    CXError error;
    EXPECT_TRUE(variable->bGetPropriete(&value, &h.context, &error, 0)) << id << " " << error.nCode;
    CTypedValue typed;
    value.bGetValueInto(&typed, 0, &h.context, &error);
    value.Clear(&h.context);
    variable->Release();
    const char16_t* text = nullptr;
    int32_t number = 0;
    if (typed.nGetTextW(&text) == 0 && text) return Utf16ToUtf8(text);
    return typed.nGetInt32(&number) == 0 ? std::to_string(number) : std::string("?");
  };
  EXPECT_EQ(read(50), "33") << "international prefix";
  EXPECT_EQ(read(75), "1") << "address type";
  EXPECT_EQ(read(49), "-1") << "message id";
  CComponentVariable* prefix = pAllocComponentVariable(int32_t(kCommunication), 50, -1);
  CStackEntry written;
  written.SetEmpty();
  CRefString text;
  text.nAssignWideZ(u"44");
  written.SetString(text);
  CXError error;
  EXPECT_TRUE(prefix->bSetPropriete(written, &h.context, &error, 0)) << error.nCode;
  written.Clear(&h.context);
  prefix->Release();
  EXPECT_EQ(read(50), "44");
  // A variable this platform does not have is refused by the machine.
  CComponentVariable* absent = pAllocComponentVariable(int32_t(kCommunication), 60, -1);
  CStackEntry value;
  value.SetEmpty();
  CXError refused;
  EXPECT_FALSE(absent->bGetPropriete(&value, &h.context, &refused, 0));
  EXPECT_EQ(refused.nCode, int32_t(kErrVariableNotOnPlatform));
  value.Clear(&h.context);
  absent->Release();
}

}  // namespace
