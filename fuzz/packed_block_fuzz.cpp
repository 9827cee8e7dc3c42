// Unpacks outside bytes as a packed block, directly and through a packing
// stream with a clear prefix.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/packer/LzwPacker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t n = static_cast<uint32_t>(size);
    int64_t unpacked = CLzwPacker::nUnpackedLength(data, n);
    if (unpacked >= 0 && unpacked <= (1 << 22)) {
        std::vector<uint8_t> out(static_cast<size_t>(unpacked) + 1);
        CLzwPacker packer;
        packer.nUnpack(data, n, out.data(), static_cast<uint32_t>(unpacked));
    }
    CBinaryStream stream;
    stream.Init(0, 4, 0, 4096, nullptr);
    stream.SetPlainPrefix(2);
    stream.WriteEncodedBytes(data, n);
    stream.nRewind();
    return 0;
}
