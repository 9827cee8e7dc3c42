#pragma once
// CEltProjetFile: a project element file as the development environment
// saves it. After the versioned header and a format word comes a chain of
// saved versions, newest first; each block holds numbered parts (some with
// one variant per language) and may carry a table of embedded element files.
//
// Version block at B (little-endian):
//   B+0  u64 distance to the next (older) block, 0 for the oldest
//   B+8  u32 F: bytes from B+8 to the end of the part tables; part data at B+8+F
//   B+12 u32 header version (major << 16 | minor)
//   B+16 u64 part table offset from B (32 for major 1)
//   B+24 u64 names table offset from B, 0 = none
//   B+32 u32 oldest reader version, B+36 five u16 writer versions,
//   B+46 11-byte writer version text (absent when major <= 2 and minor 0)
// Part table: u32 n, n x {u8 kind (low 4 bits) | flags, u32 size}, and for a
// major above 9 n reserved u64 words.
// Variant part (flag 0x10): u32 0, u16 m, m x {u16 language, u32 size}, then
// the variants.
// Names table: u32, u32 c, c entries of 277 bytes (major < 12, or 12.0) or
// 538 bytes: {u64 offset, u32, u32, 261-character name (8-bit 1252 or UTF-16)}.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/kvfile/KVFile.h"

class CBinaryStream;

inline constexpr uint32_t kPartVariantFlag = 0x10;
inline constexpr uint32_t kElementNameChars = 261;
inline constexpr uint32_t kHighestHeaderVersion = 0xF0000;
inline constexpr uint32_t kOldestReaderWritten = 0xE8000;

// Variant lookup: mode 1 tries the language's fallback languages.
enum : int32_t { kVariantExact = 0, kVariantFallback = 1 };

#pragma pack(push, 1)
struct SElementPart {
  uint8_t kind;  // low 4 bits the kind, 0x10 language variants
  uint32_t size;
};
#pragma pack(pop)
static_assert(sizeof(SElementPart) == 5);

struct SEmbeddedName {
  uint64_t offset;
  uint32_t word1;
  uint32_t word2;
  char16_t name[kElementNameChars];
};
static_assert(offsetof(SEmbeddedName, name) + sizeof(SEmbeddedName::name) == 538);

class CEltProjetFile : public CKVFile {
 public:
  explicit CEltProjetFile(uint32_t requestedType = 0) noexcept : CKVFile(requestedType) {}
  CEltProjetFile(IXStream* inner, uint32_t requestedType) noexcept : CKVFile(inner, requestedType) {}

  // Frees the tables, then closes the inner stream.
  bool Close() noexcept override;
  // Reads the header and the structure of the chosen version.
  bool bReadHeader(int64_t& position) noexcept override;
  // Writes the header and the skeleton of one version with the part count.
  bool bWriteHeaderTo(int64_t& position, uint8_t image[kFileHeaderSize]) noexcept override;

  // Index of the first part of the kind (low 4 bits), -1 when none.
  int32_t nFindPart(uint32_t kind) const noexcept;
  // The part's size (its variant's with a language other than 0); -1 when
  // the variant lookup fails, 0 for an index out of range.
  int64_t nPartSize(uint32_t index, int32_t language) noexcept;
  // Where part i's data starts; -1 for an index out of range.
  int64_t nPartPosition(uint32_t index) const noexcept;
  // Reads the part (or its variant) into holder.
  bool bReadPart(uint32_t index, std::vector<uint8_t>& holder, int32_t language, int32_t* entry,
                 int32_t mode) noexcept;
  // Loads part 0 (or its variant) as the stored form of the stream.
  bool bReadFirstPart(CBinaryStream& stream, int32_t language) noexcept;
  // The variant of a part for a language; a part without variants gives
  // itself (entry -1). A negative language -n takes entry n - 2 (the first
  // for -1 and -2).
  bool bFindVariant(uint32_t index, int32_t language, int64_t* position, uint32_t* size, int32_t* entry,
                    int32_t mode) noexcept;
  // Index of the embedded element of that name (case and accents ignored);
  // -1 when absent.
  int32_t nFindName(const char16_t* name) const noexcept;
  // Opens embedded element k. True without a file when the name is not in
  // the table or no element file stands there.
  bool bOpenEmbedded(uint32_t nameIndex, CEltProjetFile** file) noexcept;

  // Version 0 asks for the newest; v the v-th oldest.
  void SetRequestedVersion(uint32_t version) noexcept { m_requestedVersion = version; }
  uint32_t nVersionCount() const noexcept { return m_versionCount; }
  uint16_t nHeaderMajor() const noexcept { return m_headerMajor; }
  uint16_t nHeaderMinor() const noexcept { return m_headerMinor; }
  uint32_t nPartCount() const noexcept { return static_cast<uint32_t>(m_parts.size()); }
  const SElementPart& Part(uint32_t index) const noexcept { return m_parts[index]; }
  uint32_t nNameCount() const noexcept { return static_cast<uint32_t>(m_names.size()); }
  const SEmbeddedName& Name(uint32_t index) const noexcept { return m_names[index]; }
  int64_t nBlockPosition() const noexcept { return m_blockPosition; }
  const uint16_t* pWriterVersion() const noexcept { return m_writerVersion; }
  const char16_t* pszWriterText() const noexcept { return m_writerText; }
  // Parts of a new file: zero-filled entries for the skeleton.
  void SetPartCount(uint32_t count);

 private:
  bool bReadStructure(int64_t position) noexcept;
  bool bWalkVersions(int64_t length) noexcept;
  // Position and size of a part or its variant, checked against the data.
  bool bLocatePart(uint32_t index, int32_t language, int32_t mode, int64_t* position, uint32_t* size,
                   int32_t* entry) noexcept;
  bool bReadBlock(int64_t length) noexcept;
  bool bReadPartTable(int64_t length) noexcept;
  bool bReadNames(int64_t length) noexcept;
  bool bReadExact(int64_t position, void* buffer, uint32_t n) noexcept;
  // True when n bytes lie at the position; else the short-read debug line.
  bool bAvailable(int64_t position, uint64_t n, int64_t length) noexcept;
  void ReportBlockError() noexcept;
  void ReportPartError(uint32_t index) noexcept;
  void FreeTables() noexcept;

  uint16_t m_headerMinor = 0;
  uint16_t m_headerMajor = 0;
  uint32_t m_formatWord = 0;
  int64_t m_afterFormat = 0;
  uint32_t m_requestedVersion = 0;
  uint32_t m_versionCount = 0;
  uint32_t m_fixedLength = 0;
  int64_t m_blockPosition = 0;
  int64_t m_partTablePosition = 0;
  int64_t m_namesPosition = 0;
  uint16_t m_writerVersion[5] = {};
  char16_t m_writerText[11] = {};
  uint32_t m_highestAccepted = kHighestHeaderVersion;
  uint32_t m_oldestReader = kOldestReaderWritten;
  std::vector<SElementPart> m_parts;
  std::vector<uint64_t> m_reserved;
  std::vector<SEmbeddedName> m_names;
};
