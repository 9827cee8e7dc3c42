#pragma once
// CKVFile: reads and writes the versioned 20-byte header (FileHeader.h) of a
// file at a position of the stream that holds it, keeping the header's
// fields. Refusals go to the stream's error report and answer false.
#include <cstdint>
#include <string>

#include "common/kvfile/FileHeader.h"

// What the header needs of the stream that holds the file.
class IKVFileStream {
public:
    virtual bool bSeek(int64_t position) = 0;
    // Reads up to n bytes; read gets the count.
    virtual bool bRead(void* buffer, uint32_t n, uint32_t* read) = 0;
    virtual bool bWrite(const void* buffer, uint32_t n, uint32_t* written) = 0;
    // The path shown in errors.
    virtual std::u16string Path() = 0;
    // A refusal: level 3, the debug line, the message (with its parameters)
    // and the path as the source-file info item.
    virtual void ReportError(const SHeaderRefusal& refusal, const std::u16string& parameter) = 0;

protected:
    ~IKVFileStream() = default;
};

class CKVFile {
public:
    // requestedType 0 accepts any type.
    explicit CKVFile(uint32_t requestedType = 0) : m_requestedType(requestedType) {}

    // Reads and checks the header at the position; moves it past the header.
    bool bReadHeader(IKVFileStream& stream, int64_t& position);
    // Writes the header at the position; moves it by 20.
    bool bWriteHeader(IKVFileStream& stream, int64_t& position);
    // The same, also giving the 20-byte image written.
    bool bWriteHeaderTo(IKVFileStream& stream, int64_t& position, uint8_t image[kFileHeaderSize]);

    uint32_t nRequestedType() const { return m_requestedType; }
    void SetRequestedType(uint32_t type) { m_requestedType = type; }
    uint8_t nProductCode() const { return m_productCode; }
    uint8_t nProductVersion() const { return m_productVersion; }
    uint16_t nProductSubVersion() const { return m_productSubVersion; }
    uint32_t nHeaderSize() const { return m_headerSize; }
    uint16_t nContentVersion() const { return m_contentVersion; }
    void SetContentVersion(uint16_t version) { m_contentVersion = version; }
    uint16_t nLanguage() const { return m_language; }

private:
    uint32_t m_requestedType;
    uint8_t m_productCode = kProductCode;
    uint8_t m_productVersion = kProductVersion;
    uint16_t m_productSubVersion = 0;
    uint32_t m_headerSize = kFileHeaderSize;
    uint16_t m_contentVersion = 0;
    uint16_t m_language = 0;
};

// The file type at the start of a stream: the type when the signature
// matches, 0 otherwise (also for fewer than 20 bytes).
uint32_t nGetFileType(IKVFileStream& stream);
