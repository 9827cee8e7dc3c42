// Code directories from outside: the store must refuse or accept them and
// load their modules without reading outside the bytes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/code/codestore/CodeStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryStream stream;
  if (size && !stream.WriteBytes(data, uint32_t(size))) return 0;
  stream.nRewind();
  CCodeStore store;
  CXError error;
  auto source = std::make_shared<CCodeSource>();
  if (!store.bReadDirectory(stream, source, false, &error)) return 0;
  // The first module stays held, as a running instance would hold it.
  CCodeModule* pHeld = nullptr;
  for (size_t i = 0; i < store.nEntryCount(); ++i) {
    CCodeModule* pModule = nullptr;
    CXError loadError;
    if (store.nGetModule(store.pEntryAt(i), &pModule, true, &loadError) == kModuleReady && !pHeld) {
      pHeld = pModule;
      pHeld->AddRef();
    }
    store.pFindByName(store.pEntryAt(i)->name, u"a.b");
  }
  // Breakpoints set on the loaded code and cleared again.
  for (size_t i = 0; i < store.nEntryCount(); ++i) {
    const CCodeEntry* pEntry = store.pEntryAt(i);
    const SCodeLocation where{pEntry->nObjectLow, pEntry->nObjectHigh, pEntry->nCodeId, 1};
    store.nSetBreakpoint(1, where, 0);
    store.pClearBreakpoint(2, where);
  }
  // The same directory merged over itself, then both buffers freed.
  stream.nRewind();
  auto newer = std::make_shared<CCodeSource>();
  if (store.bReadDirectory(stream, newer, true, &error))
    for (size_t i = 0; i < store.nEntryCount(); ++i) store.pFindByName(store.pEntryAt(i)->name, u"a");
  store.bFreeBuffer(source->nBufferSlot);
  store.bFreeBuffer(newer->nBufferSlot);
  if (pHeld) {
    pHeld->LoadNames();
    // The same bytes as the debugger's replacement of the held module's
    // code, with its tables kept and read again.
    for (bool bKeep : {true, false}) {
      stream.nRewind();
      store.bReplaceCode(stream, *pHeld, bKeep);
    }
    pHeld->Release();
  }
  return 0;
}
