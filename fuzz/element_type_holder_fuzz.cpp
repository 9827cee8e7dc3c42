// The element type holder reader on arbitrary bytes: a holder read is
// written again and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/project/ElementTypeHolder.h"

// Reads holders one after another until fewer than four bytes remain. Each one that can be written
// must read back from a second stream as non-null, equal and with the same Attributes(), which are
// compared besides bEqual.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  CBinaryStream stream;
  if (size) stream.WriteBytes(data, static_cast<uint32_t>(size));
  stream.nRewind();
  while (stream.nRemaining() >= 4) {
    const uint32_t before = stream.nPosition();
    CElementTypeHolder* holder = pReadElementTypeHolder(stream, 0, nullptr);
    if (holder) {
      CBinaryStream written;
      if (holder->Write(written, 0, nullptr)) {
        written.nRewind();
        CElementTypeHolder* again = pReadElementTypeHolder(written, 0, nullptr);
        if (!again || !again->bEqual(*holder) || again->Attributes() != holder->Attributes()) std::abort();
        ReleaseVmObject(again);
      }
      ReleaseVmObject(holder);
    }
    // A read that did not move the position would repeat forever, so the loop ends here.
    if (stream.nPosition() <= before) break;
  }
  return 0;
}
