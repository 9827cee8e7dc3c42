// Reads arbitrary bytes as a stored error record; a refused record must end
// cleanly, an accepted one must write back and build its full text.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  CBinaryStream stream;
  stream.WriteBytes(data, static_cast<uint32_t>(size));
  stream.bSetPosition(0);
  CXError error;
  if (error.ReadFromStream(stream)) {
    CBinaryStream out;
    error.WriteToStream(out);
    char16_t* text = nullptr;
    error.BuildFullText(&text, kFullTextAll);
    HStrFree(&text);
  }
  return 0;
}
