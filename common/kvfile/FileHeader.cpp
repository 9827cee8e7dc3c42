#include "common/kvfile/FileHeader.h"

#include <charconv>

#include "common/bytebuffer/LittleEndian.h"

namespace {

// Language id of new headers: the device's user language is not known on
// this platform, so English (United States).
constexpr uint16_t kDefaultLanguage = 0x0409;

void AppendNumber(std::u16string& text, uint32_t value)
{
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// "##(CKVFile)-<first>=<a>, <second>=<b>##"
std::u16string DebugLine(const char16_t* first, uint32_t a, const char16_t* second, uint32_t b)
{
    std::u16string line = u"##(CKVFile)-";
    line += first;
    line += u"=<";
    AppendNumber(line, a);
    line += u">, ";
    line += second;
    line += u"=<";
    AppendNumber(line, b);
    line += u">##";
    return line;
}

bool bIsWindowType(uint32_t type)
{
    return type == 2 || type == 8 || type == 258 || type == 259;
}

} // namespace

void BuildFileHeader(const SFileHeader& header, uint8_t out[kFileHeaderSize])
{
    StoreU32(out, kFileSignature);
    StoreU32(out + 4, header.headerSize);
    StoreU32(out + 8, header.fileType == kAnyWindowType ? 2 : header.fileType);
    StoreU16(out + 12, header.productSubVersion);
    out[14] = header.productVersion;
    out[15] = header.productCode;
    StoreU16(out + 16, header.contentVersion);
    StoreU16(out + 18, header.language);
}

SFileHeader ParseFileHeader(const uint8_t bytes[kFileHeaderSize])
{
    SFileHeader header;
    header.headerSize = LoadU32(bytes + 4);
    header.fileType = LoadU32(bytes + 8);
    header.productSubVersion = LoadU16(bytes + 12);
    header.productVersion = bytes[14];
    header.productCode = bytes[15];
    header.contentVersion = LoadU16(bytes + 16);
    header.language = LoadU16(bytes + 18);
    return header;
}

bool bCheckFileHeader(const uint8_t bytes[kFileHeaderSize], uint32_t requestedType, SFileHeader& header,
                      SHeaderRefusal& refusal, uint32_t bytesRead)
{
    uint32_t signature = LoadU32(bytes);
    if (bytesRead < sizeof signature || signature != kFileSignature) {
        refusal = {kMsgBadSignature, DebugLine(u"Signature geree", kFileSignature, u"signature lue", signature)};
        return false;
    }
    header = ParseFileHeader(bytes);
    bool typeOk = requestedType == 0 || header.fileType == requestedType ||
                  (requestedType == kAnyWindowType && bIsWindowType(header.fileType));
    if (!typeOk) {
        refusal = {kMsgBadFileType, DebugLine(u"Type demande", requestedType, u"type lu", header.fileType)};
        return false;
    }
    if (header.headerSize < kFileHeaderSize || bytesRead < kFileHeaderSize) {
        const uint32_t sizeRead = bytesRead < kFileHeaderSize ? bytesRead : header.headerSize;
        refusal = {kMsgBadHeaderSize,
                   DebugLine(u"Taille entete attendue", kFileHeaderSize, u"Taille entete lue", sizeRead)};
        return false;
    }
    return true;
}

uint32_t nFileTypeOf(const uint8_t* bytes, uint32_t n)
{
    if (n < kFileHeaderSize || LoadU32(bytes) != kFileSignature)
        return 0;
    return LoadU32(bytes + 8);
}

const char16_t* pszFileKindExtension(uint32_t fileType)
{
    switch (fileType) {
    case 1:
    case 4097:
        return u".kvp";
    case 2:
    case 8:
        return u".kvw";
    case 3:
        return u".kve";
    case 4:
        return u".kvc";
    case 5:
        return u".kvr";
    case 7:
        return u".kvg";
    case 17:
        return u".kxt";
    case 18:
        return u".kvt";
    case 21:
        return u".kte";
    case 22:
        return u".kvsdl";
    case 23:
        return u".kpa";
    case 24:
        return u".kvxsd";
    case 257:
        return u".kpp";
    case 258:
    case 259:
        return u".kpw";
    case 260:
        return u".kpt";
    case 65537:
        return u".ktp";
    case 65538:
    case 65542:
        return u".kth";
    case 65541:
        return u".ktt";
    default:
        return u"";
    }
}

uint16_t nWriterLanguage()
{
    return kDefaultLanguage;
}
