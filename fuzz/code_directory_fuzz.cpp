// Code directories from outside: the store must refuse or accept them and
// load their modules without reading outside the bytes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/codestore/CodeStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryStream stream;
  if (size && !stream.WriteBytes(data, uint32_t(size))) return 0;
  stream.nRewind();
  CCodeStore store;
  CXError error;
  if (!store.bReadDirectory(stream, std::make_shared<CCodeSource>(), false, &error)) return 0;
  for (size_t i = 0; i < store.nEntryCount(); ++i) {
    CCodeModule* pModule = nullptr;
    CXError loadError;
    store.nGetModule(store.pEntryAt(i), &pModule, true, &loadError);
    store.pFindByName(store.pEntryAt(i)->name, u"a.b");
  }
  return 0;
}
