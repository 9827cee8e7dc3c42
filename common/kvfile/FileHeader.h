#pragma once
// The versioned 20-byte header at the start of every file of the runtime's
// own kinds (little-endian):
//   0  u32 signature "MRV" and a 0 byte
//   4  u32 header size (20; readers accept any value above 19 and skip it)
//   8  u32 file type
//  12  u16 product sub-version (0)
//  14  u8  product version (20)
//  15  u8  product code (6)
//  16  u16 content version
//  18  u16 language of the writer
#include <cstdint>
#include <string>

inline constexpr uint32_t kFileHeaderSize = 20;
inline constexpr uint32_t kFileSignature = 0x0056524D; // "MRV\0"
inline constexpr uint8_t kProductVersion = 20;
inline constexpr uint8_t kProductCode = 6;
// Requested type that accepts every window kind (2, 8, 258, 259); written
// as 2.
inline constexpr uint32_t kAnyWindowType = 0x20001;

// Message numbers of header refusals (virtual machine message table).
enum : uint32_t {
    kMsgBadSignature = 28555,
    kMsgBadFileType = 28259,
    kMsgBadHeaderSize = 28011,
    kMsgShortWrite = 28009,
};

struct SFileHeader {
    uint32_t headerSize = kFileHeaderSize;
    uint32_t fileType = 0;
    uint16_t productSubVersion = 0;
    uint8_t productVersion = kProductVersion;
    uint8_t productCode = kProductCode;
    uint16_t contentVersion = 0;
    uint16_t language = 0;
};

// Why a header was refused, with the debug line and message for the error.
struct SHeaderRefusal {
    uint32_t message = 0;
    std::u16string debugLine;
};

void BuildFileHeader(const SFileHeader& header, uint8_t out[kFileHeaderSize]);
// Splits 20 bytes into fields without checking them.
SFileHeader ParseFileHeader(const uint8_t bytes[kFileHeaderSize]);
// Checks a header read from a file against the requested type (0 accepts
// any): the signature, then the type, then the size. False with the refusal
// filled when it is not accepted. A file shorter than a header (bytesRead
// below 20, the rest of the bytes zero) is refused by the first of these
// checks that fails, the size check at the latest: the header is not all
// there.
bool bCheckFileHeader(const uint8_t bytes[kFileHeaderSize], uint32_t requestedType, SFileHeader& header,
                      SHeaderRefusal& refusal, uint32_t bytesRead = kFileHeaderSize);
// The file type of n bytes that start with the signature, else 0.
uint32_t nFileTypeOf(const uint8_t* bytes, uint32_t n);
// Extension of the element files of a type (".kvp"...), empty for others.
const char16_t* pszFileKindExtension(uint32_t fileType);
// Language id written into new headers.
uint16_t nWriterLanguage();
