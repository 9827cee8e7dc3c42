// Walks outside bytes as chunk headers and sized blocks.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBinaryStream stream;
    stream.WriteBytes(data, static_cast<uint32_t>(size));
    // Writing leaves the position behind the last byte, so the walk has to start over from the
    // front.
    stream.nRewind();
    while (stream.nRemaining() > 0) {
        uint32_t version = 0;
        if (stream.nReadChunkHeader(8, 0, &version) != kChunkAccepted)
            break;
        uint32_t blockSize = 0;
        // The result serves as the block's end position: negative stops the walk, otherwise the
        // contents are skipped unread.
        int64_t end = stream.nReadInt32Checked(&blockSize);
        if (end < 0 || !stream.bSetPosition(static_cast<uint32_t>(end)))
            break;
    }
    return 0;
}
