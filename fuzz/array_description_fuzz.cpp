// Array descriptions read from arbitrary bytes: the first byte picks the
// reading flags and the announced length; the reader never reads past the
// stream, and the dimensions of a description it accepts write back and
// read again unchanged (element types without a context may not: their
// stream form belongs to the value types).
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/variables/arrays/ArrayDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize < 1 || nSize > 4096) return 0;
  const uint32_t nReadFlags = pData[0] & kArrayReadNegativeSizes;
  const uint32_t nLength = uint32_t(pData[0] >> 4) * 4;
  CBinaryStream stream;
  stream.WriteBytes(pData + 1, uint32_t(nSize - 1));
  stream.bSetPosition(0);
  auto* pDescription = new CArrayDescription;
  CXError error;
  if (pDescription->bReadFromStream(stream, nReadFlags, nLength, 0, nullptr, &error)) {
    if (stream.nPosition() > stream.nSize()) __builtin_trap();
    CBinaryStream again;
    pDescription->WriteDescription(again, 0, nullptr);
    again.bSetPosition(0);
    auto* pCopy = new CArrayDescription;
    if (pCopy->bReadDescription(again, kArrayReadNegativeSizes, 0, nullptr, &error)) {
      if (pCopy->nDimensions() != pDescription->nDimensions()) __builtin_trap();
      for (uint32_t i = 0; i < pCopy->nDimensions(); ++i)
        if (pCopy->nSize(i) != pDescription->nSize(i)) __builtin_trap();
    }
    pCopy->Release();
  }
  pDescription->Release();
  return 0;
}
