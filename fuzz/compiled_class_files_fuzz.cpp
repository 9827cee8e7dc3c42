// The readers of a compiled class's execution-part file and of language
// parts on arbitrary bytes: they refuse or decode without reading past the
// bytes given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/code/project/ClassFiles.h"
#include "vm/code/project/LanguageParts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const uint32_t n = static_cast<uint32_t>(size);
  CBinaryStream part;
  CXError error;
  if (!bDecodeExecutionPartFile(data, n, part, error, u"fuzz") && !error.bIsError()) std::abort();
  SLanguagePartRecord record;
  if (bReadLanguagePart(record, data, n, 0) && (record.parts.size() != 1 || record.parts[0].data.size() != n - 2))
    std::abort();
  // Every layout, the packed and enciphered ones too: refused or decoded.
  SLanguagePartRecord anyLayout;
  nReadLanguagePart(anyLayout, data, n, 0);
  return 0;
}
