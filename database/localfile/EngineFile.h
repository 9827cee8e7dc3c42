#pragma once
// CEngineFile: the file stream every data, index and memo file of the
// engine is opened through. Behind the common 20-byte header it keeps a
// 70-byte engine block: two names (cp1252, 33 bytes each), a state byte, a
// flag byte (0x80 marked: the file is refused; 0x40 records enciphered,
// with 0x20 or 0x10 choosing the cipher kind) and the cipher and packing
// modes of the file's record stream. It also knows the file's access and
// share modes and the rules for reopening it in others; closing or
// reopening makes the page cache forget the pages of the file.
#include <cstdint>
#include <string>

#include "database/foundation/EngineFileStream.h"
#include "database/localfile/EngineHeaderBlock.h"

class CBinaryStream;

// A name of the engine block with its terminator, as the file object keeps it.
inline constexpr uint32_t kEngineNameBytes = kEngineHeaderNameChars + 1;

class CEngineFile : public CEngineFileStream {
 public:
  // The pages of the file in the page cache are keyed by cacheKey (none:
  // the file has no cached pages).
  explicit CEngineFile(const void* cacheKey = nullptr);
  ~CEngineFile() override;

  // Opens (or, with disposition 2, creates and writes the header block of)
  // the file; a marked file cannot be created (70602). A failed open is
  // raised as the stream's error.
  void OpenOrCreate(const std::u16string& path, const std::u16string& name1, const std::u16string& name2,
                    bool marked, uint32_t cipherMode, uint32_t packMode, uint32_t attributes, uint32_t access,
                    uint32_t share, uint32_t disposition);
  // The common header (of the type asked, 0: any) and the engine block at
  // the position; the position moves past both. A marked file is refused
  // (70602), a short or refused header raised as damaged.
  void ReadHeader(int64_t* position, uint32_t fileType);
  void WriteHeader(int64_t* position, const SFileHeader& common);
  // Both headers again at position 0 and the block at the header position.
  void RewriteHeaders(const SFileHeader& common);

  // Change the block in memory and write it at the header position.
  void SetNames(const std::u16string& name1, const std::u16string& name2);
  void SetStateByte(uint8_t value);
  // The 16 bytes of the records' cipher key (null: zeros).
  void SetCipherKey(const uint8_t* key) noexcept;

  bool Close() noexcept override;
  // Opens the file again with the modes; with keep or disposition 2 the
  // page cache forgets the file first. False with the stream's error.
  bool Reopen(bool keep, uint32_t access, uint32_t share, uint32_t disposition) noexcept;
  // Reopens only when the access or share asked is not already granted;
  // a failed reopen restores the previous modes and answers false.
  bool ChangeAccess(uint32_t access, uint32_t share, uint32_t disposition) noexcept;

  uint8_t nGetStateByte() const noexcept { return m_headerBlock[kEngineHeaderStateOffset]; }
  const char16_t* pszName1() const noexcept { return m_szName1; }
  const char16_t* pszName2() const noexcept { return m_szName2; }
  bool bIsEnciphered() const noexcept { return m_bEnciphered; }
  uint32_t nGetCipherKind() const noexcept { return m_nCipherKind; }
  void SetEnciphered(bool enciphered, uint32_t kind) noexcept;
  uint32_t nGetAccess() const noexcept { return m_nAccess; }
  uint32_t nGetShare() const noexcept { return m_nShare; }
  int64_t nGetHeaderPosition() const noexcept { return m_nHeaderPos; }
  CBinaryStream& RecordStream() noexcept { return *m_pRecordStream; }

 private:
  void BuildBlock();
  void DecodeBlock();
  void ConfigureRecordStream() noexcept;
  void WriteBlock(int64_t position);
  void ForgetCachedPages() noexcept;
  [[noreturn]] void RaiseMarked() const;

  const void* m_cacheKey;
  uint8_t m_headerBlock[kEngineHeaderBlockSize] = {};
  int64_t m_nHeaderPos = -1;
  CBinaryStream* m_pRecordStream;
  bool m_bMarked = false;
  uint32_t m_nCipherMode = 0;
  uint32_t m_nPackMode = 0;
  char16_t m_szName1[kEngineNameBytes] = {};
  char16_t m_szName2[kEngineNameBytes] = {};
  uint8_t m_CipherKey[16] = {};
  uint32_t m_nAccess = 0;
  uint32_t m_nShare = 3;
  bool m_bEnciphered = false;
  uint32_t m_nCipherKind = kCipherKindPlain;
};

// True when the share asked must reopen a file opened with the current
// share; a widened request (1 over 2, 2 over 1) becomes 3.
bool bShareChangeNeeded(uint32_t* requested, uint32_t current) noexcept;
