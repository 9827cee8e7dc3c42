#pragma once
// The description block of a data file header: the file description in
// its stored form, so that a file can be opened and compared with the
// description its program expects. The plain block starts with a 16-bit
// folded checksum of the rest and the 16-byte password check value, then
// the header section (identity, names, options, cipher modes, counts) and
// the item section of the description, the attached-description flag,
// the directory texts, the user word, the items' flag words, type data
// and extra texts, the full-text indexes, the creation time and the
// description's extension block. A reader takes each later section only
// while data remain and the file's minor version has it; the settings the
// engine does not use are kept in the description and written back.
#include <cstdint>
#include <string>

class CBinaryStream;
class CFileDescription;
class CItemDescription;

inline constexpr uint32_t kPasswordCheckSize = 16;
inline constexpr uint32_t kMaxItemCount = 4096;

struct SDescriptionBlock {
  CFileDescription* description = nullptr;  // one use, owned by the caller
  uint8_t passwordCheck[kPasswordCheckSize] = {};
  uint32_t userWord = 0;
  bool cipherApplied = false;
};

// The 16-bit fold of the engine's stored blocks: little-endian 32-bit words
// then the remaining bytes, summed; the low 16 bits of sum + (sum >> 16).
uint16_t wChecksum16(const uint8_t* bytes, uint32_t length) noexcept;

// The plain block of the description; false when a text cannot be stored.
bool BuildDescriptionBlock(const SDescriptionBlock& block, uint32_t version, CBinaryStream& out);
// Reads a plain block of the minor version; the description is created
// here (one use for the caller). 0 when read, else the internal error
// (checksum mismatch or a damaged block); nothing survives a failure.
uint32_t ReadDescriptionBlock(const uint8_t* bytes, uint32_t length, uint32_t version, SDescriptionBlock* block);
// True when a text the block stores lacks a code page 1252 form: the file
// then needs feature level 10, whose texts are UTF-8.
bool bNeedsLevel10(const CFileDescription& description) noexcept;
// Key option bit 5, 6 or 7 of the item's key word, or of the flags of its
// composite part (part index 0 and up).
bool bKeyOption5(const CItemDescription& item, int32_t part) noexcept;
bool bKeyOption6(const CItemDescription& item, int32_t part) noexcept;
bool bKeyOption7(const CItemDescription& item, int32_t part) noexcept;
