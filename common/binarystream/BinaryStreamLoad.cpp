// Loading the stored form of a byte-buffer stream from a file stream.
#include <memory>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/streams/StreamProxy.h"

bool CBinaryStream::bLoadEncoded(CStreamProxy& source, uint32_t n, int64_t position, uint32_t* count)
{
    if (count != nullptr)
        *count = 0;
    Clear();
    if (!SetSize(n))
        return false;
    uint32_t read = 0;
    if (n != 0 && (!source.bReadAt(position, m_data, n, &read) || read > n)) {
        Clear();
        return false;
    }
    m_encoded = true;
    if (read != n)
        SetSize(read);
    m_cursor = 0;
    if (count != nullptr)
        *count = read;
    return true;
}

bool CBinaryStream::bAppendEncodedFrom(CStreamProxy& source, uint32_t n)
{
    if (n == 0)
        return true;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[n]);
    if (!bytes || !source.bRead(bytes.get(), n, nullptr))
        return false;
    return WriteEncodedBytes(bytes.get(), n);
}
