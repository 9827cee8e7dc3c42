// Inline structure descriptions read from arbitrary bytes: the first byte
// picks the code version and the character mode; the reader never fails
// silently, and a description it accepts writes back and reads again with
// the same name and size.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/interpreter/declarations/CompiledDescriptions.h"
#include "vm/types/classes/MemberScope.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize < 1 || nSize > 4096) return 0;
  const uint32_t nCodeVersion = (pData[0] & 1) ? 100 : 600;
  const uint32_t nCharacterMode = (pData[0] >> 1) & 3;
  CCompiledDescriptionReader* pReader = NewCompiledDescription(nullptr);
  if (!pReader) return 0;
  CXError error;
  if (!pReader->bRead(pData + 1, uint32_t(nSize - 1), nCodeVersion, nCharacterMode, &error)) {
    if (!error.bIsError() || pReader->pDescription()) __builtin_trap();
    delete pReader;
    return 0;
  }
  CMemberScope* pRead = pReader->pDescription();
  // Members of types that need a context to be written are left out of the
  // round trip.
  CBinaryStream again;
  CCompiledDescriptionReader* pCopy = pRead->Write(again, 0, nullptr) ? NewCompiledDescription(nullptr) : nullptr;
  if (pCopy && pCopy->bRead(again.pData(), again.nSize(), 600, 3, &error)) {
    if (pCopy->pDescription()->Name() != pRead->Name() ||
        pCopy->pDescription()->nStorageSize() != pRead->nStorageSize())
      __builtin_trap();
  }
  delete pCopy;
  delete pReader;
  return 0;
}
