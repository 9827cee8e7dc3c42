#include "common/kvfile/KVFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/streams/MemoryStream.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr uint32_t kReadWrite = GENERIC_READ | GENERIC_WRITE;

std::u16string Text(const char16_t* text) { return text ? text : u""; }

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

// A memory stream over the bytes, opened for reading and writing.
IXStream* MemoryOver(Bytes& bytes)
{
    auto* stream = new CMemoryStream();
    stream->bAttach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return stream;
}

class KVFileOver {
public:
    KVFileOver(Bytes bytes, uint32_t requested) : m_bytes(std::move(bytes))
    {
        IXStream* stream = MemoryOver(m_bytes);
        file = new CKVFile(stream, requested);
        stream->Release();
    }
    ~KVFileOver() { delete file; }
    bool Open() { return file->bOpen(u"mem", kReadWrite, kShare, OPEN_EXISTING, 0); }
    uint32_t Message() { return file->pGetError()->nMessageIdCount() ? file->pGetError()->nMessageId(0) : 0; }
    // Whether the error's debug text holds the line.
    bool HasDebugLine(const std::u16string& line)
    {
        return Text(file->pGetError()->pszDebug).find(line) != std::u16string::npos;
    }

    Bytes m_bytes;
    CKVFile* file;
};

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
        KVFileOver kv(c.bytes, c.requested);
        ASSERT_TRUE(kv.file->CStreamProxy::bOpen(u"mem", kReadWrite, kShare, OPEN_EXISTING, 0, nullptr));
        int64_t position = 0;
        EXPECT_EQ(kv.file->bReadHeader(position), c.accepted);
        EXPECT_EQ(kv.Message(), c.message);
        EXPECT_EQ(kv.file->nRequestedType(), c.typeAfter);
        EXPECT_EQ(position, c.position);
        if (c.accepted) {
            EXPECT_EQ(kv.file->nContentVersion(), 3);
            EXPECT_EQ(kv.file->nLanguage(), 0x040C);
            EXPECT_EQ(kv.file->nProductCode(), 6);
        } else {
            CXError* error = kv.file->pGetError();
            EXPECT_EQ(error->nLevel, 3);
            EXPECT_EQ(Text(error->pszModule), u"kp200vm.dll");
            const char16_t* source = nullptr;
            ASSERT_TRUE(error->bGetInfoItem(EIT_SRCFILE, &source));
            EXPECT_EQ(Text(source), u"mem");
        }
    }
}

TEST(KVFile, RefusalsCarryTheirDebugLines)
{
    KVFileOver text(Bytes(20, 'a'), 0);
    EXPECT_FALSE(text.Open());
    EXPECT_TRUE(text.HasDebugLine(u"##(CKVFile)-Signature geree=<5657165>, signature lue=<1633771873>##"));
    EXPECT_FALSE(text.file->bIsOpen());  // a refused header closes the stream

    KVFileOver typed(Header(20, 4), 5);
    EXPECT_FALSE(typed.Open());
    EXPECT_TRUE(typed.HasDebugLine(u"##(CKVFile)-Type demande=<5>, type lu=<4>##"));

    // Fewer than 20 bytes that begin like a header are refused by the
    // header's own checks, and the fields keep their values instead of
    // taking unread bytes.
    Bytes cut = Header(20, 5);
    cut.resize(12);
    KVFileOver shortFile(cut, 0);
    EXPECT_FALSE(shortFile.Open());
    EXPECT_EQ(shortFile.Message(), kMsgBadHeaderSize);
    EXPECT_TRUE(shortFile.HasDebugLine(u"##(CKVFile)-Taille entete attendue=<20>, Taille entete lue=<12>##"));
    EXPECT_TRUE(shortFile.HasDebugLine(u"##(IXStream)-A lire=<20>, lu=<12>##"));
    EXPECT_EQ(shortFile.file->nRequestedType(), 0u);
    EXPECT_EQ(shortFile.file->nProductVersion(), kProductVersion);
}

TEST(KVFile, ShortFilesAreRefusedByTheFirstCheckThatFails)
{
    // Cuts of a header written by hand for type 5 (signature, size 20, the
    // type's first bytes...).
    auto cutTo = [](size_t n) {
        Bytes bytes = Header(20, 5);
        bytes.resize(n);
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        uint32_t requested;
        uint32_t message;
    };
    const Case cases[] = {
        {"signature cut", cutTo(3), 0, kMsgBadSignature},
        {"signature only", cutTo(4), 0, kMsgBadHeaderSize},
        {"signature and size, any type", cutTo(10), 0, kMsgBadHeaderSize},
        {"signature and size, the type there", cutTo(10), 5, kMsgBadHeaderSize},
        {"signature and size, another type", cutTo(10), 4, kMsgBadFileType},
        {"one byte short", cutTo(19), 5, kMsgBadHeaderSize},
        {"whole header", cutTo(20), 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVFileOver kv(c.bytes, c.requested);
        EXPECT_EQ(kv.Open(), c.message == 0);
        EXPECT_EQ(kv.Message(), c.message);
    }
}

TEST(KVFile, WritesTheHeader)
{
    auto* memory = new CMemoryStream();
    CKVFile file(memory, kAnyWindowType);
    memory->Release();
    ASSERT_TRUE(file.bOpen(u"mem", kReadWrite, kShare, CREATE_ALWAYS, 0));
    EXPECT_EQ(file.nRequestedType(), 2u);
    file.SetContentVersion(3);
    int64_t position = 0;
    ASSERT_TRUE(file.bWriteHeader(position));
    EXPECT_EQ(position, 20);
    Bytes expected = {'M', 'R', 'V', 0, 20, 0, 0, 0, 2, 0, 0, 0, 0, 0, 20, 6, 3, 0, 0x09, 0x04};
    EXPECT_EQ(Bytes(memory->pBlock(), memory->pBlock() + 20), expected);

    CStreamProxy reader(memory);
    EXPECT_EQ(nGetFileType(reader), 2);

    // A block of 7 bytes takes only 7 of the 20.
    Bytes small(7);
    KVFileOver full(small, 0);
    ASSERT_TRUE(full.file->CStreamProxy::bOpen(u"mem", kReadWrite, kShare, OPEN_EXISTING, 0, nullptr));
    position = 0;
    EXPECT_FALSE(full.file->bWriteHeader(position));
    EXPECT_EQ(full.Message(), kMsgShortWrite);
    EXPECT_TRUE(full.HasDebugLine(u"##(IXStream)-A ecrire=<20>, ecrit=<7>##"));
}

class KVFileOnDisk : public DeviceRootTest {};

TEST_F(KVFileOnDisk, OpenWritesNewHeadersAndChecksExistingOnes)
{
    {
        CKVFile created(0xD0001);
        bool made = false;
        ASSERT_TRUE(created.bOpen(u"\\App\\a.kvl", kReadWrite, kShare, OPEN_ALWAYS, 0, &made));
        EXPECT_TRUE(made);
        EXPECT_EQ(created.nGetPosition(), 20);
        created.Close();
    }
    EXPECT_EQ(ReadHost("App/a.kvl").substr(0, 12), std::string("MRV\0\x14\0\0\0\x01\0\x0D\0", 12));

    CKVFile existing(0xD0001);
    bool made = true;
    ASSERT_TRUE(existing.bOpen(u"\\App\\a.kvl", kReadWrite, kShare, OPEN_ALWAYS, 0, &made));
    EXPECT_FALSE(made);
    existing.Close();
    CKVFile other(5);
    EXPECT_FALSE(other.bOpen(u"\\App\\a.kvl", GENERIC_READ, kShare, OPEN_EXISTING, 0));
    EXPECT_EQ(other.pGetError()->nMessageId(0), kMsgBadFileType);

    WriteHost("App/notes.txt", "plain text, more than twenty bytes");
    CStreamProxy probe;
    EXPECT_EQ(nGetFileType(probe, u"\\App\\a.kvl"), 0xD0001);
    probe.Close();
    EXPECT_EQ(nGetFileType(probe, u"\\App\\notes.txt"), 0);
    probe.Close();
    EXPECT_EQ(nGetFileType(probe, u"\\App\\missing.kvl"), -1);
}

TEST(KVFile, FileKindExtensions)
{
    EXPECT_EQ(std::u16string(pszFileKindExtension(4097)), u".kvp");
    EXPECT_EQ(std::u16string(pszFileKindExtension(259)), u".kpw");
    EXPECT_EQ(std::u16string(pszFileKindExtension(65542)), u".kth");
    EXPECT_EQ(std::u16string(pszFileKindExtension(6)), u"");
}

} // namespace
