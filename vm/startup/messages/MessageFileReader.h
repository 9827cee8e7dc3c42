#pragma once
// The reader of an external message file, which replaces the message texts
// of the components for one nation:
//   common file header (type 0x100001), u32 format version, u32 index
//   offset X; at X after that word: u32 count n, n entries {u32 number,
//   u64 text offset} ascending; texts at base + offset: 1 skipped byte, u32
//   length m, m bytes in the file's code page (1252 below version 2, else
//   UTF-8).
// The index is loaded once, at the first text asked for; a failed load is
// not tried again on the same reader.
#include <cstdint>
#include <string>
#include <vector>

#include "common/kvfile/KVFile.h"

constexpr uint32_t kMessageFileType = 0x100001;
constexpr uint32_t kMessageFileUtf8Version = 2;

class CMessageFileReader final : public CKVFile {
 public:
  CMessageFileReader() noexcept : CKVFile(kMessageFileType) {}

  // Opens an existing file for reading (others may read and write it) and
  // checks its header; false when it is missing or its header is wrong.
  bool bOpen(const char16_t* path) noexcept;
  using CKVFile::bOpen;

  bool bReadHeader(int64_t& position) noexcept override;
  bool bLoadIndex() noexcept;
  // The file position of a number's text record, 0 when absent.
  int64_t nTextPosition(uint32_t number) noexcept;
  // The text cut to size - 1 characters and terminated; false on failure.
  bool bGetText(uint32_t number, char16_t* buffer, uint32_t size) noexcept;
  bool bGetText(uint32_t number, std::u16string& text) noexcept;

  uint32_t nCodePage() const noexcept { return m_codePage; }
  uint32_t nFormatVersion() const noexcept { return m_formatVersion; }
  uint32_t nEntryCount() const noexcept { return m_entryCount; }

 private:
  struct SEntry {
    uint32_t number;
    uint64_t offset;
  };
  bool bReadU32(uint32_t* value) noexcept;

  int64_t m_indexPosition = 0;
  uint32_t m_entryCount = 0;
  std::vector<SEntry> m_index;
  uint32_t m_formatVersion = 0;
  uint32_t m_codePage = 65001;
  bool m_indexAttempted = false;
  bool m_indexLoaded = false;
};
