/*
 * Turns a code module and an optional instance into a C function pointer. A native call enters the
 * closure's page, passes through the trampoline, which packs the arguments, and reaches
 * NativeCallbackEntry, which hands them to the one runner shared by all callbacks. The closure
 * keeps a plain pointer to its record, so both live and die together.
 */
#include "vm/code/calls/NativeCallback.h"

#include <ffi.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <new>

#include "vm/types/classes/Instance.h"

namespace {
std::atomic<INativeCallbackRunner*> gpRunner{nullptr};
}  // namespace

struct SNativeCallback {
  ffi_closure* pClosure = nullptr;  // its own page, read-only and executable once made
  void* pCode = nullptr;            // the closure's executable address
  CCodeModule* pModule = nullptr;
  CExecContext* pContext = nullptr;
  CInstance* pInstance = nullptr;
  uint32_t nArguments = 0;
  // The closure keeps pointers to this and to the type array below, not copies, so both sit in the
  // record.
  ffi_cif cif{};
  ffi_type* aArgumentTypes[kMaxCallbackArguments]{};
};

namespace {

// The closure's body: the caller's words become one contiguous block.
void CallbackTrampoline(ffi_cif*, void* pReturn, void** ppArguments, void* pUserData) noexcept {
  auto* pCallback = static_cast<SNativeCallback*>(pUserData);
  uint32_t aBlock[kMaxCallbackArguments];
  // Each argument is declared as a 32-bit word, so three arguments fill aBlock[0] to aBlock[2].
  // The result is then stored as a whole ffi_arg, the width libffi expects for small integers.
  for (uint32_t i = 0; i < pCallback->nArguments; ++i) aBlock[i] = *static_cast<const uint32_t*>(ppArguments[i]);
  *static_cast<ffi_arg*>(pReturn) = NativeCallbackEntry(pCallback, aBlock);
}

size_t nClosurePageSize() noexcept { return size_t(sysconf(_SC_PAGESIZE)); }

// Writes the closure into a fresh writable page, then makes the page
// executable and no longer writable.
bool bMakeClosure(SNativeCallback* pCallback) noexcept {
  void* pPage = mmap(nullptr, nClosurePageSize(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pPage == MAP_FAILED) return false;
  // Stored before the steps that can fail, so that FreeNativeCallback can unmap the page.
  pCallback->pClosure = static_cast<ffi_closure*>(pPage);
  pCallback->pCode = pPage;
  // The order matters: the closure needs a prepared cif, and mprotect comes last because preparing
  // the closure writes into the page.
  return ffi_prep_cif(&pCallback->cif, FFI_DEFAULT_ABI, pCallback->nArguments, &ffi_type_uint32,
                      pCallback->aArgumentTypes) == FFI_OK &&
         ffi_prep_closure_loc(pCallback->pClosure, &pCallback->cif, CallbackTrampoline, pCallback, pPage) ==
             FFI_OK &&
         mprotect(pPage, nClosurePageSize(), PROT_READ | PROT_EXEC) == 0;
}

}  // namespace

INativeCallbackRunner* SetNativeCallbackRunner(INativeCallbackRunner* pRunner) noexcept {
  return gpRunner.exchange(pRunner);
}

SNativeCallback* pMakeNativeCallback(CInstance* pInstance, CCodeModule* pModule, CExecContext* pContext,
                                     uint32_t nArguments) noexcept {
  if (nArguments > kMaxCallbackArguments) return nullptr;
  auto* pCallback = new (std::nothrow) SNativeCallback;
  if (!pCallback) return nullptr;
  pCallback->nArguments = nArguments;
  for (uint32_t i = 0; i < nArguments; ++i) pCallback->aArgumentTypes[i] = &ffi_type_uint32;
  // The instance is not yet stored here, so the cleanup does not give back a reference that was
  // never taken.
  if (!bMakeClosure(pCallback)) {
    FreeNativeCallback(pCallback);
    return nullptr;
  }
  pCallback->pModule = pModule;
  pCallback->pContext = pContext;
  pCallback->pInstance = pInstance;
  if (pInstance) pInstance->AddRef();
  return pCallback;
}

void* pCallbackAddress(const SNativeCallback* pCallback) noexcept { return pCallback ? pCallback->pCode : nullptr; }

void FreeNativeCallback(SNativeCallback* pCallback) noexcept {
  if (!pCallback) return;
  if (pCallback->pClosure) munmap(pCallback->pClosure, nClosurePageSize());
  if (pCallback->pInstance) pCallback->pInstance->Release();
  delete pCallback;
}

uint32_t NativeCallbackEntry(SNativeCallback* pCallback, const uint32_t* pArguments) noexcept {
  // Loaded once, so the null test and the call see the same runner even if another thread replaces
  // it meanwhile.
  INativeCallbackRunner* pRunner = gpRunner.load();
  if (!pRunner || !pCallback) return 0;
  return pRunner->nRun(pCallback->pModule, pCallback->pContext, pCallback->pInstance, pArguments,
                       pCallback->nArguments);
}
