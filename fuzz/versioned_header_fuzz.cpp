// Reads outside bytes as a file with the versioned header.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/kvfile/KVFile.h"

namespace {

class CMemoryFile final : public IKVFileStream {
public:
    CMemoryFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool bSeek(int64_t position) override
    {
        if (position < 0 || static_cast<uint64_t>(position) > m_size)
            return false;
        m_position = static_cast<size_t>(position);
        return true;
    }
    bool bRead(void* buffer, uint32_t n, uint32_t* read) override
    {
        *read = static_cast<uint32_t>(std::min<size_t>(n, m_size - m_position));
        std::memcpy(buffer, m_data + m_position, *read);
        m_position += *read;
        return true;
    }
    bool bWrite(const void*, uint32_t, uint32_t*) override { return false; }
    std::u16string Path() override { return u"fuzz"; }
    void ReportError(const SHeaderRefusal&, const std::u16string&) override {}

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemoryFile file(data, size);
    for (uint32_t type : {0u, 2u, 0x20001u}) {
        CKVFile header(type);
        int64_t position = 0;
        header.bReadHeader(file, position);
    }
    nGetFileType(file);
    return 0;
}
