#pragma once
// Writers of the system's stored formats for tests and example files. They
// are written from the documented layouts alone and share no code with the
// readers and writers of the common library, so the two cannot agree on the
// same mistake.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

using Bytes = std::vector<uint8_t>;

// Fields of the versioned 20-byte file header ("MRV\0" ...).
struct HeaderFields {
    uint32_t fileType = 0;
    uint16_t contentVersion = 0;
    uint32_t headerSize = 20;
    uint16_t productSubVersion = 0;
    uint8_t productVersion = 20;
    uint8_t productCode = 6;
    uint16_t language = 0x0409;
};

void AppendU16(Bytes& out, uint16_t value);
void AppendU32(Bytes& out, uint32_t value);
void Append(Bytes& out, const Bytes& more);

// The header; a header size above 20 is followed by that many zero bytes
// in all, so the header really has the size it claims.
Bytes VersionedHeader(const HeaderFields& fields);

// String record of a UTF-16 text (an empty text gives the single 0 byte
// unless always is set).
Bytes StringRecord(std::u16string_view text, bool always = false);
// String record of UTF-8 bytes taken as they are (also malformed ones).
Bytes StringRecordOfBytes(std::string_view utf8, bool always = false);

// UTF-16 <-> UTF-8; unpaired surrogates and malformed bytes become U+FFFD.
std::string EncodeUtf8(std::u16string_view text);
std::u16string DecodeUtf8(std::string_view text);

// Writes a host file; false when it cannot be written completely.
bool WriteFileBytes(const std::string& path, const Bytes& bytes);
bool ReadFileBytes(const std::string& path, Bytes& bytes);

} // namespace fixture
