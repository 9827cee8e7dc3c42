// Reads outside bytes as a file with the versioned header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/kvfile/KVFile.h"
#include "common/streams/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // This copy is made outside the loop, so it outlives each round's stream and file.
    std::vector<uint8_t> bytes(data, data + size);
    for (uint32_t type : {0u, 2u, 0x20001u}) {
        auto* memory = new CMemoryStream();
        memory->bAttach(bytes.data(), static_cast<uint32_t>(bytes.size()));
        CKVFile file(memory, type);
        // The creating reference is given back at once, so the file has to hold the stream by
        // itself.
        memory->Release();
        file.bOpen(u"fuzz", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0);
        nGetFileType(file);
    }
    return 0;
}
