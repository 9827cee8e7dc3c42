// Dotted element paths come from running code and embedding hosts: any text
// must be cut into parts without reading past its end, and whatever it
// resolves to, every reference taken on the way is given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/Source/ReferenceServices.h"
#include "vm/native/elementpaths/DottedPaths.h"
#include "vm/variables/model/VariableErrors.h"
#include "vm/variables/model/VariableObject.h"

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

class CNames final : public IReferenceServices {
 public:
  explicit CNames(CEverywhere* pElement) : m_pElement(pElement) {}
  CExecContext* pWindowContext(CExecContext*, void*) noexcept override { return nullptr; }
  bool bDesignatedInstance(CExecContext*, uint8_t, CStackEntry*) noexcept override { return false; }
  bool bResolveIndirection(CExecContext*, CStackEntry*) noexcept override { return false; }
  int nVariableRefByName(CExecContext*, const char16_t*, CStackEntry*) noexcept override { return 1; }
  bool bPushElementRef(CExecContext* p, const char16_t* pszName, uint8_t) noexcept override {
    if (pszName[0] != u'A') {
      SetVmError(&p->m_clError, kErrNoVariableOfName, pszName);
      return false;
    }
    IVariable* pElement = m_pElement;
    pElement->AddRef();
    p->m_pStackTop->SetRaw(kSlotValueObject, &pElement, sizeof pElement, 1);
    ++p->m_pStackTop;
    return true;
  }

 private:
  CEverywhere* m_pElement;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CEverywhere* const pElement = new CEverywhere;
  static CNames names(pElement);
  InstallReferenceServices(&names);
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
  InstallReferenceServices(nullptr);
  return 0;
}
