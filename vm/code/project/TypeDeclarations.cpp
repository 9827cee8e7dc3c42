/*
 * Keeps two function pointers that another layer installs, both null until then. The release
 * stores pair with the acquire loads, so a thread that sees a pointer also sees what its installer
 * wrote beforehand.
 */
#include "vm/code/project/TypeDeclarations.h"

#include <atomic>

namespace {
std::atomic<PFN_ReadTypeDeclaration> gpfnRead{nullptr};
std::atomic<PFN_NewModuleTypeLoad> gpfnMakeLoad{nullptr};
}  // namespace

void SetTypeDeclarationReader(PFN_ReadTypeDeclaration pfnRead) noexcept {
  gpfnRead.store(pfnRead, std::memory_order_release);
}

PFN_ReadTypeDeclaration pTypeDeclarationReader() noexcept { return gpfnRead.load(std::memory_order_acquire); }

void SetModuleTypeLoadMaker(PFN_NewModuleTypeLoad pfnMake) noexcept {
  gpfnMakeLoad.store(pfnMake, std::memory_order_release);
}

PFN_NewModuleTypeLoad pModuleTypeLoadMaker() noexcept { return gpfnMakeLoad.load(std::memory_order_acquire); }
