// Reads outside bytes as the stream form of an associative array's
// description (as compiled code carries it); an array made from what was
// read must work, and damaged forms must fail without reading past the data.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "vm/types/values/BindOwnValueOperations.h"
#include "vm/variables/assocarrays/AssociativeArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BindOwnValueOperations();
  CBinaryStream stream;
  stream.WriteBytes(data, static_cast<uint32_t>(size));
  stream.bSetPosition(0);
  CAssociativeArray* pDescription = CAssociativeArray::pReadDescription(stream, 0, nullptr);
  if (!pDescription) return 0;
  pDescription->AddRef();
  if (CAssociativeArray* pArray = pDescription->pClone(-1)) {
    if (pArray->bInitialise(nullptr)) {
      CTypedValue key;
      key.SetInt32(int32_t(size));
      pArray->pAddKey(key, nullptr, nullptr);
    }
    pArray->Release();
  }
  pDescription->Release();
  return 0;
}
