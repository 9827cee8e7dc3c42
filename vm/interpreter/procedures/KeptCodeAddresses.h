#pragma once
// Who keeps the procedures written into a block's call table, or into its
// code: the module the bytes belong to; null for bytes of no module (their
// maker sees to them). Calls through kept addresses ask at every run.
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/KeptAddresses.h"

inline CKeptAddresses* pTableAddressesOf(const SCodeBlock& block) noexcept {
  CCodeModule* pModule = block.pModule;
  return pModule && block.pCallTable == pModule->pCallTargets() ? &pModule->KeptAddresses() : nullptr;
}

inline CKeptAddresses* pCodeAddressesOf(CCodeModule* pModule, const uint8_t* pCode) noexcept {
  return pModule && pCode == pModule->pByteCode() ? &pModule->KeptAddresses() : nullptr;
}
inline CKeptAddresses* pCodeAddressesOf(const SCodeBlock& block) noexcept {
  return pCodeAddressesOf(block.pModule, block.pCode);
}
