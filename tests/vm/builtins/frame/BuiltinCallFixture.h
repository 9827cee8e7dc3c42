#pragma once
// Runs assembled code that calls the machine's own language functions by
// component 0 and element number: the element table of the context reaches
// the machine's function records through its InfoComposante, with a
// library object of the machine.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/startup/components/VmExports.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace builtincalls {

class CMachineElements final : public IComponentElementSource {
 public:
  CMachineElements() : library(pNewVMLibraryObject()) {}
  ~CMachineElements() {
    if (library) library->Destroy(1);
  }
  bool bLoadComponentElementTables(int32_t nComponent, uint32_t, void*, SComponentEntry* pEntry,
                                   CXError* pError) noexcept override {
    if (nComponent != 0 || !library) {
      if (pError) pError->nLevel = kErrorLevelError, pError->nCode = 3005;
      return false;
    }
    pEntry->pLibrary = library;
    pEntry->nFunctionCount = uint32_t(InfoComposante(kInfoFunctionCount, 0));
    pEntry->pFunctions = reinterpret_cast<const SElementRecord*>(InfoComposante(kInfoFunctions, 0));
    return true;
  }
  const char16_t* pszComponentName(int32_t) noexcept override { return u"VM"; }
  CComponentBase* pManagerLibraryObject(int32_t nComponent) noexcept override {
    return nComponent == 0 ? library : nullptr;
  }
  int32_t nPlatformCode() noexcept override { return 0; }
  const char16_t* pszPlatformName() noexcept override { return u""; }

  CVMLibraryObject* library;
};

// The code of one call of element n with syntax s: the result entry, the
// arguments, their count, the call and the return of the result.
inline std::string CallCode(const std::string& arguments, int nArgs, uint32_t nElement, int nSyntax) {
  return "OP_PUSH_EMPTY\n" + arguments + "\nOP_PUSH_INT32 " + std::to_string(nArgs) + "\nOP_CALL_FUNCTION 0 " +
         std::to_string(nElement) + " " + std::to_string(nSyntax) + " 1 0";
}
inline std::string Returning(const std::string& code) { return code + "\nOP_RETURN_VALUE"; }

class CBuiltinCallTest : public CRaisedErrorsTest {
 protected:
  CBuiltinCallTest() : table(elements, nullptr, 0) { h.context.m_pElementTable = &table; }
  ~CBuiltinCallTest() override {
    ReleaseResult();
    h.context.m_pElementTable = nullptr;
  }

  // Runs code that returns one value.
  bool bRunReturning(const std::string& code) {
    ReleaseResult();
    h.Load(Returning(code), 600);
    return h.bRun();
  }
  void ReleaseResult() {
    if (h.result.m_nOwns) h.result.Clear(&h.context);
  }
  std::u16string ResultText() {
    CRefString text;
    h.result.nToRefString(&text, 0);
    return text.pszGet() ? text.pszGet() : u"";
  }

  CMachineElements elements;
  CComponentElementTable table;
  CInterpreterHarness h;
};

}  // namespace builtincalls
