// The library list block reader on arbitrary bytes: records are read only as
// far as the bytes hold them.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/project/LibraryList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CBinaryStream stream;
  if (size) stream.WriteBytes(data, static_cast<uint32_t>(size));
  LibraryList list;
  bReadLibraryList(list, stream, nullptr);
  LibraryList again;
  stream.nRewind();
  bReadLibraryList(again, stream, &list);
  return 0;
}
