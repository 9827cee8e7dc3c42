// Dotted element paths come from running code and embedding hosts: any text
// must be cut into parts without reading past its end, and whatever it
// resolves to, every reference taken on the way is given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/NameServicesDefaults.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/native/elementpaths/DottedPaths.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// One object that is its own member and its own item at every name and
// index below 100, and the element of every name that starts with "A".
class CEverywhere final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 99; }
  void DeleteThis(bool) noexcept override { std::abort(); }
  IVariable* pFindMember(const char16_t*, CExecContext*, CXError*) noexcept override {
    AddRef();
    return this;
  }
  IVariable* pGetSubElement(const CStackEntry& index, CExecContext* p, CXError* pError) noexcept override {
    if (index.Get<int32_t>() >= 100) return CVariableObject::pGetSubElement(index, p, pError);
    AddRef();
    return this;
  }
};

// The window library: every name that starts with "A" is an element, whose
// object is the one above.
class CNames final : public CNameServicesDefaults {
 public:
  explicit CNames(CEverywhere* pElement) : m_pElement(pElement) {}
  int nFindElement(CExecContext*, const char16_t* pszName, void** ppElement) noexcept override {
    if (pszName[0] != u'A') return 1;
    *ppElement = m_pElement;
    return 0;
  }
  void ReleaseElement(void*) noexcept override {}
  CExecContext* pElementContext(void*, int32_t) noexcept override { return nullptr; }
  std::u16string ElementFullName(void*) noexcept override { return u"A"; }

  IVariable* pElementObject(CExecContext*, void*, CXError*) noexcept override {
    m_pElement->AddRef();
    return m_pElement;
  }
  uint32_t nElementKind(void*) noexcept override { return 1; }
  void* pParentElement(void*) noexcept override { return nullptr; }

 private:
  CEverywhere* m_pElement;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CEverywhere* const pElement = new CEverywhere;
  static CNames names(pElement);
  InstallElementServices(&names);
  InstallRunTimeNameServices(&names);
  std::vector<char16_t> text(size / 2 + 1, 0);
  std::memcpy(text.data(), data, size / 2 * 2);
  CExecContext context;
  if (!context.bReserveStack()) return 0;
  IVariable* pOut = nullptr;
  const int32_t nAnswer = ResolveDottedPath(&context, text.data(), &pOut, 0);
  if (nAnswer != kDottedPathFailed && nAnswer != kDottedPathResolved) std::abort();
  if (pOut && nAnswer != kDottedPathResolved) std::abort();
  if (pOut) pOut->Release();
  if (pElement->nRefCount() != 1 || context.nStackDepth() != 0) std::abort();
  InstallElementServices(nullptr);
  InstallRunTimeNameServices(nullptr);
  return 0;
}
