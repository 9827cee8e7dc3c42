/*
 * Answers components' questions about types and makes element links for them. Type lookups go to
 * the current machine and give null when there is none; link objects come from two makers that
 * SetElementLinkMakers installs in shared atomics, and stay unavailable until then.
 */
#include "vm/startup/components/TypeServices.h"

#include <atomic>
#include <string>

#include "vm/code/paths/ElementPaths.h"
#include "vm/startup/components/TypeServices.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/values/ValueErrorReports.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

std::atomic<void* (*)(void*) noexcept> gpfnBare{nullptr};
std::atomic<void* (*)(void*) noexcept> gpfnBound{nullptr};

class CTypeServices final : public ITypeServices {
 public:
  const CValueType* pFindTypeByDescriptor(const char16_t* pszDescriptor, CXError* pError) noexcept override {
    CVM* pVm = CVM::pGet();
    return pVm ? pVm->pFindClassType(pszDescriptor, pError) : nullptr;
  }
  const CValueType* pFindTypeByName(const char16_t* pszName) noexcept override {
    CVM* pVm = CVM::pGet();
    CLanguageDictionary* pDictionary = pVm ? pVm->pDictionary() : nullptr;
    if (!pDictionary || !pszName) return nullptr;
    try {
      return pDictionary->pFindTypeByName(pszName);
    } catch (...) {
      return nullptr;
    }
  }
  int32_t nReportConversionResult(CXError* pError, int32_t nResult, int32_t nType1,
                                  int32_t nType2) noexcept override {
    // Only the type codes are known here, so bare types are built from them: 111 stays 111, and -1
    // (not given) becomes 0.
    const CValueType first(TypeCodeOf(nType1), 0);
    const CValueType second(TypeCodeOf(nType2), 0);
    return ReportConversionResult(nResult, nullptr, first, second, nullptr, pError);
  }
  void* pNewBareLink(void* pSource) noexcept override { return pMake(gpfnBare, pSource); }
  void* pNewBoundLink(void* pSource) noexcept override { return pMake(gpfnBound, pSource); }
  const CValueType* pGetTypeByName(const char16_t* pszName, CXError* pError) noexcept override {
    CVM* pVm = CVM::pGet();
    return pVm ? pVm->pGetTypeByName(pszName, pError) : nullptr;
  }
  void RebasePath(CRefString* pOut, const char16_t* pszPath, const char16_t* pszPrefix,
                  const char16_t* pszReplacement) noexcept override {
    try {
      // Built in a local string first, so pOut is not touched until the rebasing has succeeded.
      // The leading :: below is needed because this method hides the free function of the same
      // name.
      std::u16string text;
      ::RebasePath(&text, pszPath ? pszPath : u"", pszPrefix ? pszPrefix : u"",
                   pszReplacement ? pszReplacement : u"");
      pOut->nAssignWide(text.c_str(), int32_t(text.size()));
    } catch (...) {
      // On failure the output is released rather than left holding its earlier text.
      pOut->Release();
    }
  }

 private:
  static uint16_t TypeCodeOf(int32_t nType) noexcept { return nType < 0 ? 0 : uint16_t(nType); }
  static void* pMake(const std::atomic<void* (*)(void*) noexcept>& maker, void* pSource) noexcept {
    // Loaded once, so the pointer tested is the one called even if another thread installs a new
    // maker in between; acquire pairs with the release stores in SetElementLinkMakers.
    auto pfnMake = maker.load(std::memory_order_acquire);
    return pfnMake ? pfnMake(pSource) : nullptr;
  }
};

}  // namespace

// A null maker switches its link form off again, as pMake then answers null.
void SetElementLinkMakers(const SElementLinkMakers& makers) noexcept {
  gpfnBare.store(makers.pfnBare, std::memory_order_release);
  gpfnBound.store(makers.pfnBound, std::memory_order_release);
}

ITypeServices& VmTypeServices() noexcept {
  static CTypeServices services;
  return services;
}
