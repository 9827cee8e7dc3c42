#pragma once
// A component for the element-call tests: its library object, its table of
// language functions (each a handler of the test and its syntaxes) and the
// element source that hands them to the machine's element table, so that
// assembled code calls them by component number and element index.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace elementcalls {

constexpr int32_t kTestComponent = 9;

class CTestLibrary final : public CComponentBase {
 public:
  CTestLibrary() { TakeErrorObject(); }
  ~CTestLibrary() { ReleaseErrorObject(0); }
  void Destroy(uint32_t) noexcept override {}
};

// One syntax: its parameter descriptors (entry 0, the result, is not read)
// and flags (parameter count, bit 7 open list).
struct SSyntax {
  std::vector<uint32_t> signature;
  uint32_t flags;
  bool bHandler = true;
  // The handler of a method syntax (its method form), else 0: the test's
  // function is called.
  uintptr_t methodForm = 0;
};

// The handler every syntax of the test component runs: it calls the test's
// function of the element with the call record and the argument block.
using TestFunction = std::function<void(CElementCallRecord*, CComponentBase*, void**)>;

class CTestComponent : public IComponentElementSource {
 public:
  explicit CTestComponent(int32_t nComponent = kTestComponent) : m_nComponent(nComponent) {}
  // Adds element index n with its syntaxes; answers the index.
  uint32_t Add(std::vector<SSyntax> syntaxes, TestFunction function, uint32_t nFlags = 0) {
    const uint32_t nIndex = uint32_t(m_elements.size());
    auto element = std::make_unique<SElement>();
    element->syntaxes = std::move(syntaxes);
    element->function = std::move(function);
    for (const SSyntax& syntax : element->syntaxes) {
      SOverloadEntry entry{};
      entry.handler = !syntax.bHandler ? 0 : syntax.methodForm ? syntax.methodForm : reinterpret_cast<uintptr_t>(&Dispatch);
      entry.signature = reinterpret_cast<uintptr_t>(syntax.signature.data());
      entry.flags = syntax.flags;
      element->entries.push_back(entry);
    }
    SElementRecord record{};
    record.flags = nFlags;
    record.id = nIndex | uint32_t(m_nComponent) << 16 | uint32_t(element->entries.size()) << 24;
    record.word28 = reinterpret_cast<uintptr_t>(element->entries.data());
    m_records.push_back(record);
    m_elements.push_back(std::move(element));
    return nIndex;
  }

  bool bLoadComponentElementTables(int32_t nComponent, uint32_t, void*, SComponentEntry* pEntry,
                                   CXError* pError) noexcept override {
    if (nComponent != m_nComponent) {
      if (pError) pError->nLevel = kErrorLevelError, pError->nCode = 3005;
      return false;
    }
    pEntry->pLibrary = &library;
    pEntry->nFunctionCount = uint32_t(m_records.size());
    pEntry->pFunctions = m_records.data();
    return true;
  }
  const char16_t* pszComponentName(int32_t) noexcept override { return u"Test"; }
  CComponentBase* pManagerLibraryObject(int32_t) noexcept override { return &library; }
  int32_t nPlatformCode() noexcept override { return 0; }
  const char16_t* pszPlatformName() noexcept override { return u""; }

  CTestLibrary library;

 private:
  struct SElement {
    std::vector<SSyntax> syntaxes;
    std::vector<SOverloadEntry> entries;
    TestFunction function;
  };
  static void Dispatch(CElementCallRecord* pCall, CComponentBase* pInterface, void** ppArguments) {
    auto* pComponent = gCurrent;
    pComponent->m_elements[pCall->nElement]->function(pCall, pInterface, ppArguments);
  }

 public:
  static inline CTestComponent* gCurrent = nullptr;

 private:
  int32_t m_nComponent;
  std::vector<SElementRecord> m_records;
  std::vector<std::unique_ptr<SElement>> m_elements;
};

// The result slot of the running call (below its arguments).
inline CStackEntry& ResultSlot(CElementCallRecord* pCall) {
  return pCall->pContext->m_pStackTop[-int32_t(pCall->nArgCount) - 1];
}
inline int32_t Int32Argument(void** ppArguments, uint32_t i) {
  int32_t n;
  std::memcpy(&n, ppArguments[i], sizeof n);
  return n;
}

// A harness whose context reaches the test component (by default number
// kTestComponent) through the element table.
struct SElementCallHarness {
  explicit SElementCallHarness(int32_t nComponent = kTestComponent) : component(nComponent), table(component, nullptr, 0) {
    CTestComponent::gCurrent = &component;
    h.context.m_pElementTable = &table;
  }
  ~SElementCallHarness() {
    h.context.m_pElementTable = nullptr;
    CTestComponent::gCurrent = nullptr;
  }
  CTestComponent component;
  CComponentElementTable table;
  CInterpreterHarness h;
};

}  // namespace elementcalls
