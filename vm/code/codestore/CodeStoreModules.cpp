// Making the module of a code entry on first use.
#include <mutex>

#include "common/errors/CXError.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint32_t { kErrBadCodeModule = 1004 };
// Compiled blocks keep their records on 4-byte boundaries from their start.
constexpr uintptr_t kBlockAlignment = 4;

std::recursive_mutex& ModuleLoadingLock() noexcept {
  static std::recursive_mutex lock;
  return lock;
}

// Code worth a module: byte code that does not start with 0, or globals.
bool bHasCode(const CCodeModule& module) {
  return (module.nCodeLength() && module.pByteCode()[0] != 0) || module.bHasGlobals();
}

}  // namespace

int CCodeStore::nGetModule(CCodeEntry* pEntry, CCodeModule** ppModule, bool bAcceptEmpty, CXError* pError) noexcept {
  *ppModule = nullptr;
  if (!pEntry) return kModuleNoCode;
  if (pEntry->nFlags & kEntrySwitchedOff) return kModuleSwitchedOff;
  // A module made before is taken without the locks, as every call finds it.
  CCodeModule* pLoaded = pEntry->pLoadedModule();
  if (pLoaded && (bAcceptEmpty || bHasCode(*pLoaded))) {
    *ppModule = pLoaded;
    return kModuleReady;
  }
  std::lock_guard<std::recursive_mutex> loading(ModuleLoadingLock());
  std::lock_guard<std::recursive_mutex> code(CodeLock());
  int nResult = kModuleReady;
  if (!pEntry->pModule) nResult = nLoadModule(*pEntry, bAcceptEmpty, pError);
  else if (!bAcceptEmpty && !bHasCode(*pEntry->pModule)) nResult = kModuleNoCode;
  if (nResult == kModuleReady) *ppModule = pEntry->pModule;
  return nResult;
}

int CCodeStore::nLoadModule(CCodeEntry& entry, bool bAcceptEmpty, CXError* pError) noexcept {
  if (entry.nCodeSize == 0) return kModuleNoCode;
  const uint32_t nSlot = entry.source ? entry.source->nBufferSlot : ~0u;
  // The entry's block must lie inside its directory's code buffer.
  const uint64_t nStart = uint64_t(entry.nCodeOffset) + entry.nCodeDelta;
  if (nSlot >= m_buffers.size() || !m_buffers[nSlot].bytes || nStart + entry.nCodeSize > m_buffers[nSlot].nSize) {
    SetVmError(pError, kErrBadCodeModule);
    if (pError) pError->AddText(u"Le code est en dehors du repertoire");
    return kModuleLoadFailed;
  }
  uint8_t* pBlock = m_buffers[nSlot].bytes.get() + nStart;
  if (!CCodeModule::bCheckHeader(pBlock, entry.nCodeSize, entry.nObjectLow, entry.nObjectHigh, entry.nCodeId, pError))
    return kModuleLoadFailed;
  // The module is loaded where its block lies, its texts read in place, and
  // keeps the buffer for as long as it lives; a block whose start would
  // leave its texts unaligned is loaded from an aligned copy.
  CCodeModule* pModule =
      uintptr_t(pBlock) % kBlockAlignment == 0
          ? pLoadCodeModuleInPlace(entry.nObjectLow, entry.nObjectHigh, entry.nCodeId, pBlock, entry.nCodeSize,
                                   m_buffers[nSlot].bytes, entry.source->stringMode, pError, &entry)
          : pLoadCodeModule(entry.nObjectLow, entry.nObjectHigh, entry.nCodeId, pBlock, entry.nCodeSize,
                            entry.source->stringMode, pError, &entry);
  if (!pModule) return kModuleLoadFailed;
  // The pending requests are applied before the module is published: a
  // call that finds it without the lock runs it as requested.
  const bool bReady = bAcceptEmpty || bHasCode(*pModule);
  if (bReady) ApplyPendingRequests(entry, *pModule);
  entry.SetModule(pModule);
  if (bReady) return kModuleReady;
  entry.nCodeSize = 0;
  return kModuleNoCode;
}

int CCodeStore::nGetInstance(CCodeEntry* pEntry, CCodeInstance** ppInstance, ICodeInstanceHost* pHost,
                             CXError* pError) noexcept {
  *ppInstance = nullptr;
  CCodeModule* pModule = nullptr;
  const int nResult = nGetModule(pEntry, &pModule, false, pError);
  if (nResult != kModuleReady) return nResult;
  *ppInstance = CCodeInstance::pNew(pModule, pHost);
  return *ppInstance ? kModuleReady : kModuleNoMemory;
}
