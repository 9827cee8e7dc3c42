// Loads outside bytes as a compiled code block in both string modes and
// uses everything the interpreter and the debugger would read from it; then
// the debugger's replacement gives the module other bytes (the second half)
// with both replacement kinds, loaded or refused, and it is used again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/code/codemodules/CodeModule.h"

namespace {

volatile uint32_t g_sink;

void Touch(const uint8_t* p, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) g_sink = g_sink + p[i];
}

void Exercise(CCodeModule* pModule, int nDepth) {
  g_sink = uint32_t(pModule->HeaderName().size() + pModule->ElementName().size() + pModule->FullName().size() +
                    pModule->ShortFullName().size());
  for (const std::vector<SCodeVariable>* pTable : {&pModule->Locals(), &pModule->Globals()})
    for (const SCodeVariable& entry : *pTable)
      g_sink = uint32_t(std::u16string(entry.pszName).size() + std::u16string(entry.pszFoldedName()).size());
  Touch(pModule->pByteCode(), pModule->nCodeLength());
  Touch(pModule->pElementRefs(), pModule->nElementRefCount() * (pModule->nVersion() < 400 ? 12 : 20));
  Touch(pModule->pCallTargets(), pModule->nCallTargetCount() * (pModule->nVersion() < 400 ? 24 : 40));
  for (const SLinePair& pair : pModule->Lines()) {
    pModule->nSetBreakpoint(1, pair.nLine, 0);
    pModule->nSetStopPoint(2, pair.nLine);
    g_sink = pModule->nOffsetToLine(pair.nOffset);
  }
  for (const SLinePair& pair : pModule->Lines()) {
    bool bHasCode = false;
    pModule->pClearPatch(1 | 2, pair.nLine, &bHasCode);
  }
  if (CValueTypeWithList* pReturnType = pModule->pReturnTypeWithList())
    for (uint32_t i = 0; i < pReturnType->nListCount(); ++i) g_sink = pReturnType->pListEntry(i)->nCode();
  CXError error;
  pModule->bCheckArgCount(3, false, true, &error);
  if (nDepth > 2) return;
  for (uint32_t i = 0; i < pModule->nNestedCount() && i < 8; ++i) {
    CXError nestedError;
    if (CCodeModule* pNested = pModule->pNestedModule(i, &nestedError)) Exercise(pNested, nDepth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  for (SStringMode mode : {SStringMode{3, 0}, SStringMode{1, 0}}) {
    CXError error;
    CCodeModule::bCheckHeader(data, uint32_t(size), 1, 2, 3, &error);
    CCodeModule* pModule = pLoadCodeModule(1, 2, 3, data, uint32_t(size), mode, &error);
    if (!pModule) continue;
    Exercise(pModule, 0);
    const size_t nHalf = size / 2;
    for (uint32_t nKind : {kLoadSameProcedure, kLoadReplace}) {
      auto* pCopy = static_cast<uint8_t*>(std::malloc(size - nHalf + 1));
      if (!pCopy) break;
      std::memcpy(pCopy, data + nHalf, size - nHalf);
      CXError replaceError;
      pModule->bLoad(pCopy, uint32_t(size - nHalf), nKind, mode, &replaceError);  // the module owns the copy
      Exercise(pModule, 0);
    }
    pModule->Release();
  }
  return 0;
}
