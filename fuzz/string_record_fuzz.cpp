// Reads every string kind from outside bytes through the byte-buffer stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/binarystream/BinaryStream.h"

// The first byte picks both the string kind and the code page; the rest is read repeatedly into a
// fixed buffer, then once more from the start into heap memory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    CBinaryStream stream;
    stream.WriteBytes(data + 1, static_cast<uint32_t>(size - 1));
    stream.nRewind();
    int32_t kind = data[0] % 5;
    char16_t buffer[40];
    while (stream.nRemaining() > 0) {
        uint32_t before = stream.nPosition();
        // A read that consumes nothing must also end the loop, or it would repeat forever.
        if (stream.nReadWide(buffer, 40, kind, data[0] & 0x80 ? 65001 : 1252) < 0 || stream.nPosition() == before)
            break;
    }
    char16_t* heap = nullptr;
    stream.nRewind();
    stream.bReadHStr(&heap, kind, 1252);
    std::free(heap);
    return 0;
}
