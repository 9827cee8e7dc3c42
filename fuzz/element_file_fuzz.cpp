// Reads outside bytes as a project element file: every part, every variant
// and the embedded files one level down.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/elementfile/ElementFile.h"
#include "common/streams/MemoryStream.h"

namespace {

// Reads a file's parts under four language numbers, then descends into its embedded files; the
// entry point does this for requested versions 0 and 1. Counts come from the input, so 64 parts, 8
// names and depth 2 bound the work: calls at depth 0 and 1 open embedded files, a call at depth 2
// opens none.
void ReadAll(CEltProjetFile& file, int depth)
{
    std::vector<uint8_t> holder;
    for (uint32_t i = 0; i < file.nPartCount() && i < 64; ++i) {
        for (int32_t language : {0, 2, 6, -3}) {
            file.bReadPart(i, holder, language, nullptr, kVariantFallback);
            file.nPartSize(i, language);
        }
    }
    CBinaryStream first;
    file.bReadFirstPart(first, 4);
    for (uint32_t k = 0; depth < 2 && k < file.nNameCount() && k < 8; ++k) {
        CEltProjetFile* embedded = nullptr;
        if (file.bOpenEmbedded(k, &embedded) && embedded) {
            ReadAll(*embedded, depth + 1);
            // The opened file belongs to the caller, who deletes it after the descent.
            delete embedded;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    for (uint32_t version : {0u, 1u}) {
        auto* memory = new CMemoryStream();
        memory->bAttach(bytes.data(), static_cast<uint32_t>(bytes.size()));
        CEltProjetFile file(memory, 0);
        // Drops the creator's reference only; the file goes on using the stream.
        memory->Release();
        file.SetRequestedVersion(version);
        if (file.bOpen(u"fuzz", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0))
            ReadAll(file, 0);
    }
    return 0;
}
