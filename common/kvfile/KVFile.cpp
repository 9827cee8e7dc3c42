#include "common/kvfile/KVFile.h"

#include <charconv>

#include "common/errors/ModuleMessages.h"
#include "platform/LastError.h"

namespace {

constexpr uint32_t kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::u16string CountLine(uint32_t expected, uint32_t written, const char16_t* head, const char16_t* middle)
{
    std::u16string line = head;
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, expected).ptr;
    line.append(digits, end);
    line += middle;
    end = std::to_chars(digits, digits + sizeof digits, written).ptr;
    line.append(digits, end);
    line += u">##";
    return line;
}

} // namespace

const char16_t* CKVFile::pszShownPath() noexcept
{
    const char16_t* path = pszPath();
    return path ? path : u"";
}

CXError* CKVFile::pReportError(int32_t level) noexcept
{
    CXError* error = pGetError();
    if (!error)
        return nullptr;
    error->nLevel = level;
    error->SetModule(VmModuleInfo(), true);
    error->SetInfoItem(EIT_SRCFILE, pszShownPath());
    return error;
}

void CKVFile::RefuseHeader(const SHeaderRefusal& refusal) noexcept
{
    CXError* error = pGetError();
    if (error && error->bIsError())
        error->Reset();
    error = pReportError(kErrorLevelError);
    if (!error)
        return;
    error->SetSystemError(0);
    error->AddText(refusal.debugLine.c_str());
    if (refusal.message == kMsgBadSignature)
        error->PrependResourceError(VmModuleInfo(), refusal.message, u"20.0", pszShownPath());
    else
        error->PrependResourceError(VmModuleInfo(), refusal.message, pszShownPath());
}

bool CKVFile::bOpen(const char16_t* path, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags,
                    bool* created) noexcept
{
    bool made = false;
    if (!CStreamProxy::bOpen(path, access, share, disposition, flags, &made))
        return false;
    if (created)
        *created = made;
    bool writeNew = disposition == CREATE_ALWAYS ||
                    (disposition == OPEN_ALWAYS && (made || platform::GetLastError() != platform::kErrorAlreadyExists));
    int64_t position = 0;
    bool ok;
    if (writeNew) {
        m_contentVersion = 0;
        ok = bWriteHeader(position);
    } else {
        ok = bReadHeader(position);
    }
    if (!ok)
        Close();
    return ok;
}

bool CKVFile::bReadHeader(int64_t& position) noexcept
{
    uint8_t bytes[kFileHeaderSize] = {};
    uint32_t read = 0;
    if (!bSeek(position, kSeekBegin) || !bRead(bytes, kFileHeaderSize, &read))
        return false;
    SFileHeader header;
    SHeaderRefusal refusal;
    bool accepted = bCheckFileHeader(bytes, m_requestedType, header, refusal, read);
    // The fields take only a header that is all there.
    if (refusal.message != kMsgBadSignature && read == kFileHeaderSize) {
        if (m_requestedType == 0 || m_requestedType == kAnyWindowType)
            m_requestedType = header.fileType;
        m_headerSize = header.headerSize;
        m_productSubVersion = header.productSubVersion;
        m_productVersion = header.productVersion;
        m_productCode = header.productCode;
        m_contentVersion = header.contentVersion;
        m_language = header.language;
    }
    if (!accepted) {
        // A short file also says how much of the header was there.
        if (read < kFileHeaderSize)
            refusal.debugLine += CountLine(kFileHeaderSize, read, u"##(IXStream)-A lire=<", u">, lu=<");
        RefuseHeader(refusal);
        return false;
    }
    position += header.headerSize;
    return true;
}

bool CKVFile::bWriteHeaderTo(int64_t& position, uint8_t image[kFileHeaderSize]) noexcept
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
    if (!bSeek(position, kSeekBegin) || !bWrite(image, kFileHeaderSize, &written))
        return false;
    if (written != kFileHeaderSize) {
        RefuseHeader({kMsgShortWrite, CountLine(kFileHeaderSize, written, u"##(IXStream)-A ecrire=<",
                                                     u">, ecrit=<")});
        return false;
    }
    position += kFileHeaderSize;
    return true;
}

bool CKVFile::bWriteHeader(int64_t& position) noexcept
{
    uint8_t image[kFileHeaderSize];
    return bWriteHeaderTo(position, image);
}

int64_t nGetFileType(CStreamProxy& stream, const char16_t* path) noexcept
{
    if (path && !stream.CStreamProxy::bOpen(path, GENERIC_READ, kShareReadWrite, OPEN_EXISTING,
                                            FILE_FLAG_RANDOM_ACCESS, nullptr))
        return -1;
    uint8_t bytes[kFileHeaderSize];
    if (!stream.bSeek(0, kSeekBegin) || !stream.bRead(bytes, kFileHeaderSize, nullptr))
        return 0;
    return nFileTypeOf(bytes, kFileHeaderSize);
}
