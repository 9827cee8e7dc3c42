#include "common/kvfile/KVFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A file held in memory, with the last refusal it was given.
class CMemoryFile final : public IKVFileStream {
public:
    explicit CMemoryFile(Bytes bytes = {}) : m_bytes(std::move(bytes)) {}
    bool bSeek(int64_t position) override
    {
        m_position = static_cast<size_t>(position);
        return true;
    }
    bool bRead(void* buffer, uint32_t n, uint32_t* read) override
    {
        *read = static_cast<uint32_t>(std::min<size_t>(n, m_bytes.size() - std::min(m_position, m_bytes.size())));
        std::memcpy(buffer, m_bytes.data() + m_position, *read);
        m_position += *read;
        return true;
    }
    bool bWrite(const void* buffer, uint32_t n, uint32_t* written) override
    {
        *written = std::min(n, writeLimit);
        if (m_bytes.size() < m_position + *written)
            m_bytes.resize(m_position + *written);
        std::memcpy(m_bytes.data() + m_position, buffer, *written);
        m_position += *written;
        return true;
    }
    std::u16string Path() override { return u"\\data\\file.kvp"; }
    void ReportError(const SHeaderRefusal& refusal, const std::u16string& parameter) override
    {
        message = refusal.message;
        debugLine = refusal.debugLine;
    }

    Bytes m_bytes;
    size_t m_position = 0;
    uint32_t writeLimit = 1000;
    uint32_t message = 0;
    std::u16string debugLine;
};

Bytes Header(uint32_t headerSize, uint32_t type)
{
    // Written by hand from the layout: "MRV\0", size, type, sub-version 0,
    // version 20, code 6, content version 3, language 0x040C.
    Bytes bytes = {'M', 'R', 'V', 0, static_cast<uint8_t>(headerSize), 0, 0, 0, static_cast<uint8_t>(type),
                   static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type >> 16), 0, 0, 0, 20, 6, 3, 0, 0x0C,
                   0x04};
    bytes.resize(std::max<size_t>(bytes.size(), headerSize), 0xEE);
    return bytes;
}

TEST(KVFile, ReadsAndChecksHeaders)
{
    struct Case {
        const char* name;
        Bytes bytes;
        uint32_t requested;
        bool accepted;
        uint32_t message;
        uint32_t typeAfter;
        int64_t position;
    };
    const Case cases[] = {
        {"exact type", Header(20, 5), 5, true, 0, 5, 20},
        {"longer header", Header(24, 5), 5, true, 0, 5, 24},
        {"any type", Header(20, 0xD0001), 0, true, 0, 0xD0001, 20},
        {"any window accepts 258", Header(20, 258), kAnyWindowType, true, 0, 258, 20},
        {"any window refuses 3", Header(20, 3), kAnyWindowType, false, kMsgBadFileType, 3, 0},
        {"other type", Header(20, 4), 5, false, kMsgBadFileType, 5, 0},
        {"header size 19", Header(19, 5), 5, false, kMsgBadHeaderSize, 5, 0},
        {"short file", Bytes{'M', 'R', 'X'}, 0, false, kMsgBadSignature, 0, 0},
        {"text file", Bytes(40, 'a'), 0, false, kMsgBadSignature, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryFile file(c.bytes);
        CKVFile header(c.requested);
        int64_t position = 0;
        EXPECT_EQ(header.bReadHeader(file, position), c.accepted);
        EXPECT_EQ(file.message, c.message);
        EXPECT_EQ(header.nRequestedType(), c.typeAfter);
        EXPECT_EQ(position, c.position);
        if (c.accepted) {
            EXPECT_EQ(header.nContentVersion(), 3);
            EXPECT_EQ(header.nLanguage(), 0x040C);
            EXPECT_EQ(header.nProductCode(), 6);
        }
    }
}

TEST(KVFile, RefusalsCarryTheirDebugLines)
{
    CMemoryFile file(Bytes(20, 'a'));
    CKVFile header(0);
    int64_t position = 0;
    header.bReadHeader(file, position);
    EXPECT_EQ(file.debugLine, u"##(CKVFile)-Signature geree=<5657165>, signature lue=<1633771873>##");

    CMemoryFile typed(Header(20, 4));
    CKVFile five(5);
    five.bReadHeader(typed, position);
    EXPECT_EQ(typed.debugLine, u"##(CKVFile)-Type demande=<5>, type lu=<4>##");
}

TEST(KVFile, WritesTheHeader)
{
    CMemoryFile file;
    CKVFile header(kAnyWindowType);
    header.SetContentVersion(3);
    int64_t position = 0;
    ASSERT_TRUE(header.bWriteHeader(file, position));
    EXPECT_EQ(position, 20);
    EXPECT_EQ(header.nRequestedType(), 2u);
    Bytes expected = {'M', 'R', 'V', 0, 20, 0, 0, 0, 2, 0, 0, 0, 0, 0, 20, 6, 3, 0, 0x09, 0x04};
    EXPECT_EQ(file.m_bytes, expected);

    CKVFile reader(kAnyWindowType);
    position = 0;
    EXPECT_TRUE(reader.bReadHeader(file, position));
    EXPECT_EQ(nGetFileType(file), 2u);

    CMemoryFile full;
    full.writeLimit = 7;
    position = 0;
    EXPECT_FALSE(header.bWriteHeader(full, position));
    EXPECT_EQ(full.message, kMsgShortWrite);
    EXPECT_EQ(full.debugLine, u"##(IXStream)-A ecrire=<20>, ecrit=<7>##");
}

TEST(KVFile, FileKindExtensions)
{
    EXPECT_EQ(std::u16string(pszFileKindExtension(4097)), u".kvp");
    EXPECT_EQ(std::u16string(pszFileKindExtension(259)), u".kpw");
    EXPECT_EQ(std::u16string(pszFileKindExtension(65542)), u".kth");
    EXPECT_EQ(std::u16string(pszFileKindExtension(6)), u"");
    EXPECT_EQ(nGetFileType(*std::make_unique<CMemoryFile>(Bytes(30, 'x'))), 0u);
}

} // namespace
