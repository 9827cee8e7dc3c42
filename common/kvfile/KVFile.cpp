#include "common/kvfile/KVFile.h"

#include <charconv>

bool CKVFile::bReadHeader(IKVFileStream& stream, int64_t& position)
{
    uint8_t bytes[kFileHeaderSize] = {};
    uint32_t read = 0;
    if (!stream.bSeek(position) || !stream.bRead(bytes, kFileHeaderSize, &read))
        return false;
    // A short read leaves zero bytes, which are no valid header.
    SFileHeader header;
    SHeaderRefusal refusal;
    bool accepted = bCheckFileHeader(bytes, m_requestedType, header, refusal);
    if (refusal.message != kMsgBadSignature) {
        m_requestedType = m_requestedType == 0 || m_requestedType == kAnyWindowType ? header.fileType
                                                                                    : m_requestedType;
        m_headerSize = header.headerSize;
        m_productSubVersion = header.productSubVersion;
        m_productVersion = header.productVersion;
        m_productCode = header.productCode;
        m_contentVersion = header.contentVersion;
        m_language = header.language;
    }
    if (!accepted) {
        stream.ReportError(refusal, refusal.message == kMsgBadSignature ? u"20.0" : u"");
        return false;
    }
    position += header.headerSize;
    return true;
}

bool CKVFile::bWriteHeaderTo(IKVFileStream& stream, int64_t& position, uint8_t image[kFileHeaderSize])
{
    if (m_requestedType == kAnyWindowType)
        m_requestedType = 2;
    m_headerSize = kFileHeaderSize;
    m_productVersion = kProductVersion;
    m_productCode = kProductCode;
    m_productSubVersion = 0;
    m_language = nWriterLanguage();
    SFileHeader header;
    header.fileType = m_requestedType;
    header.contentVersion = m_contentVersion;
    header.language = m_language;
    BuildFileHeader(header, image);

    uint32_t written = 0;
    if (!stream.bSeek(position) || !stream.bWrite(image, kFileHeaderSize, &written))
        return false;
    if (written != kFileHeaderSize) {
        std::u16string line = u"##(IXStream)-A ecrire=<20>, ecrit=<";
        char digits[12];
        auto end = std::to_chars(digits, digits + sizeof digits, written).ptr;
        line.append(digits, end);
        line += u">##";
        stream.ReportError(SHeaderRefusal{kMsgShortWrite, line}, u"");
        return false;
    }
    position += kFileHeaderSize;
    return true;
}

bool CKVFile::bWriteHeader(IKVFileStream& stream, int64_t& position)
{
    uint8_t image[kFileHeaderSize];
    return bWriteHeaderTo(stream, position, image);
}

uint32_t nGetFileType(IKVFileStream& stream)
{
    uint8_t bytes[kFileHeaderSize];
    uint32_t read = 0;
    if (!stream.bSeek(0) || !stream.bRead(bytes, kFileHeaderSize, &read))
        return 0;
    return nFileTypeOf(bytes, read);
}
