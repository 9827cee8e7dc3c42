#include "vm/startup/components/TypeServices.h"

#include <atomic>
#include <string>

#include "vm/code/paths/ElementPaths.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

std::atomic<void* (*)(void*) noexcept> gpfnBare{nullptr};
std::atomic<void* (*)(void*) noexcept> gpfnBound{nullptr};

class CTypeServices final : public ITypeServices {
 public:
  void* pNewBareLink(void* pSource) noexcept override { return pMake(gpfnBare, pSource); }
  void* pNewBoundLink(void* pSource) noexcept override { return pMake(gpfnBound, pSource); }
  const CValueType* pGetTypeByName(const char16_t* pszName, CXError* pError) noexcept override {
    CVM* pVm = CVM::pGet();
    return pVm ? pVm->pGetTypeByName(pszName, pError) : nullptr;
  }
  void RebasePath(CRefString* pOut, const char16_t* pszPath, const char16_t* pszPrefix,
                  const char16_t* pszReplacement) noexcept override {
    try {
      std::u16string text;
      ::RebasePath(&text, pszPath ? pszPath : u"", pszPrefix ? pszPrefix : u"",
                   pszReplacement ? pszReplacement : u"");
      pOut->nAssignWide(text.c_str(), int32_t(text.size()));
    } catch (...) {
      pOut->Release();
    }
  }

 private:
  static void* pMake(const std::atomic<void* (*)(void*) noexcept>& maker, void* pSource) noexcept {
    auto pfnMake = maker.load(std::memory_order_acquire);
    return pfnMake ? pfnMake(pSource) : nullptr;
  }
};

}  // namespace

void SetElementLinkMakers(const SElementLinkMakers& makers) noexcept {
  gpfnBare.store(makers.pfnBare, std::memory_order_release);
  gpfnBound.store(makers.pfnBound, std::memory_order_release);
}

ITypeServices& VmTypeServices() noexcept {
  static CTypeServices services;
  return services;
}
