/*
 * Checks how a binary stream takes in stored bytes, packed and enciphered, from another stream.
 * StoredForm produces such bytes with a writer, MemorySource offers them through a proxy, and a
 * reader loads or appends them. The reader must be given the same modes and clear prefix as the
 * writer before it loads, since the tests hand it nothing else to decode by. Decoding waits until
 * something beyond the prefix is needed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/streams/MemoryStream.h"
#include "common/streams/StreamProxy.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Repeats a phrase of fifteen characters, so the packer has something to shrink.
Bytes Compressible(size_t n)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>("loaded content "[i % 15]);
    return bytes;
}

// A proxy over a memory stream holding the bytes.
class MemorySource {
public:
    explicit MemorySource(Bytes bytes) : m_bytes(std::move(bytes))
    {
        // The attached bytes belong to m_bytes, which has to live as long as the stream. Release
        // gives up the creator's reference once the proxy has been given the stream.
        auto* memory = new CMemoryStream();
        memory->bAttach(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()));
        memory->bOpen(u"mem", GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr);
        proxy = new CStreamProxy(memory);
        memory->Release();
    }
    // The proxy goes in the destructor body, before the members are destroyed, so m_bytes is still
    // there while the stream closes.
    ~MemorySource() { delete proxy; }

    Bytes m_bytes;
    CStreamProxy* proxy;
};

// The stored form of a packed and enciphered buffer after a 4-byte clear
// prefix.
Bytes StoredForm(const Bytes& content)
{
    CBinaryStream writer;
    writer.Init(1, 4, 0, 4096, nullptr);
    writer.SetPlainPrefix(4);
    writer.WriteInt32(0x11223344);
    writer.WriteBytes(content.data(), static_cast<uint32_t>(content.size()));
    // Turns the buffer into its stored form in place; pData and nSize describe that form from here
    // on.
    writer.nGetEncoded();
    return Bytes(writer.pData(), writer.pData() + writer.nSize());
}

TEST(BinaryStreamLoad, LoadsTheStoredFormAtAPosition)
{
    Bytes content = Compressible(2000);
    Bytes stored = StoredForm(content);
    // Ten filler bytes put the stored form at offset 10, the position passed to the load.
    Bytes file(10, 0xAA);
    file.insert(file.end(), stored.begin(), stored.end());
    MemorySource source(file);

    CBinaryStream reader;
    reader.Init(1, 4, 0, 4096, nullptr);
    reader.SetPlainPrefix(4);
    // A load replaces what the stream held, so these three bytes must not show up in the size.
    reader.WriteBytes("old", 3);
    uint32_t count = 0;
    // Asking for more than the source holds loads what is there.
    ASSERT_TRUE(reader.bLoadEncoded(*source.proxy, static_cast<uint32_t>(stored.size()) + 50, 10, &count));
    EXPECT_EQ(count, stored.size());
    EXPECT_EQ(reader.nSize(), stored.size());
    EXPECT_TRUE(reader.bIsEncoded());
    EXPECT_EQ(reader.nPosition(), 0u);
    EXPECT_EQ(reader.ReadInt32(), 0x11223344u);  // the clear prefix reads without decoding
    EXPECT_TRUE(reader.bIsEncoded());
    Bytes back(content.size());
    // The first read beyond the prefix decodes the buffer, and the cursor goes on at byte 4 of the
    // plain content.
    ASSERT_TRUE(reader.ReadBytes(back.data(), static_cast<uint32_t>(back.size())));
    EXPECT_EQ(back, content);

    CStreamProxy closed;  // no inner stream: the read fails
    EXPECT_FALSE(reader.bLoadEncoded(closed, 8, 0, &count));
    // A failed load leaves the stream empty and does not bring back the earlier content.
    EXPECT_EQ(reader.nSize(), 0u);
}

TEST(BinaryStreamLoad, AppendsStoredBytesFromTheSourcePosition)
{
    Bytes content = Compressible(500);
    Bytes stored = StoredForm(content);
    MemorySource source(stored);
    // Skips the source's clear prefix. The reader writes its own four bytes instead, and only the
    // enciphered part is appended behind them.
    ASSERT_TRUE(source.proxy->bSeek(4, kSeekBegin));

    CBinaryStream reader;
    reader.Init(1, 4, 0, 4096, nullptr);
    reader.SetPlainPrefix(4);
    reader.WriteInt32(0x11223344);
    ASSERT_TRUE(reader.bAppendEncodedFrom(*source.proxy, static_cast<uint32_t>(stored.size()) - 4));
    // nRewind returns the decoded size, 4 + 500 = 504, so the appended part has been decoded by
    // the time Content is compared.
    EXPECT_EQ(reader.nRewind(), 4 + content.size());
    EXPECT_EQ(Bytes(reader.pData() + 4, reader.pData() + reader.nSize()), content);

    // Fewer bytes than asked are refused.
    ASSERT_TRUE(source.proxy->bSeek(-3, kSeekEnd));
    EXPECT_FALSE(reader.bAppendEncodedFrom(*source.proxy, 4));
}

TEST(BinaryStreamLoad, EmptyBuffersReadAndWriteNothing)
{
    CBinaryStream empty;
    uint8_t word[4] = {9, 9, 9, 9};
    // With nothing to read the target is left alone, so the 9 stays.
    EXPECT_EQ(empty.nReadUpTo4(word), 0u);
    EXPECT_EQ(word[0], 9);
    EXPECT_TRUE(empty.WriteBytes(nullptr, 0));
    EXPECT_EQ(empty.nSize(), 0u);
    uint32_t version = 0;
    EXPECT_EQ(empty.nReadChunkHeader(1, 0, &version), kChunkShort);
}

} // namespace
