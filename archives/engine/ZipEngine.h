#pragma once
// CZipEngine: all zip work for one archive. It reads the end records and the
// central directory into an entry table, finds entries by name, reads an
// entry's data (decrypting, inflating, checking the CRC), writes new entries
// (compressing, encrypting), writes the directory, deletes and renames
// entries in place, and computes the split and joined forms of an archive.
// Its stream is the owning archive object's, or a volume's for a while.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archives/format/NameIndexMap.h"
#include "archives/format/ZipCipher.h"
#include "archives/format/ZipRecords.h"

class IXStream;

namespace zip {

inline constexpr uint32_t kReadInputSize = 16384;
inline constexpr uint32_t kReadOutputSize = 32768;
inline constexpr uint32_t kWriteOutputSize = 16384;
inline constexpr uint32_t kMoveBlockSize = 65536;
inline constexpr int32_t kDefaultLevel = 6;

class CZipEngine {
 public:
  CZipEngine();
  ~CZipEngine();
  CZipEngine(const CZipEngine&) = delete;
  CZipEngine& operator=(const CZipEngine&) = delete;

  void SetStream(IXStream* stream) noexcept { m_stream = stream; }
  IXStream* pStream() const noexcept { return m_stream; }
  void Reset();

  // Reading the directory.
  int32_t nOpen(const std::u16string& path, bool create);
  bool bProbe(const std::u16string& path);
  uint64_t nFindEndRecord();

  // Entries.
  int32_t nLocate(const std::u16string& name, bool exact);
  int32_t nOpenEntry();
  bool bReadEntry(uint8_t* buffer, uint32_t* count);
  int32_t nCloseEntry(bool reading, bool finish);
  int32_t nOpenNewEntry(const char16_t* sourcePath, const std::u16string& name, uint64_t size);
  bool bWriteEntry(const uint8_t* data, uint32_t length);
  int32_t nAddFolderEntry(const char16_t* sourcePath, const std::u16string& name);
  int32_t nWriteCentralDirectory(bool splitForm);
  int32_t nTruncate(bool splitForm);
  int32_t nRenameEntry(const std::u16string& oldName, const std::u16string& newName);
  bool bDeleteEntry(const std::u16string& name);

  // Sizes and volumes.
  uint64_t nArchiveSize();
  void AssignSplitVolumes(uint64_t volumeSize, uint32_t volumeCount, uint64_t reserve, uint64_t totalSize);
  // markerBytes: the bytes left out at the front of volume 0 (its split marker).
  void AdjustForJoin(uint32_t disk, uint64_t joinedSize, uint32_t markerBytes);
  // Where the directory of the split or joined form goes in its file.
  void SetSplitDirectoryPosition(uint64_t position) noexcept { m_splitDirectoryPosition = position; }
  // The archive bytes [start, end) that volume n (1-based) of the split form holds.
  uint64_t nVolumeStart(uint32_t volume) const;
  uint64_t nVolumeEnd(uint32_t volume) const;
  std::u16string pszVolumeExtension(int32_t disk) const;

  // The table.
  CZipEntry* pAppendEntry(const CZipEntry& entry);
  void RemoveCurrentEntry();
  const std::vector<CZipEntry>& Entries() const noexcept { return m_entries; }
  const CZipEntry* pCurrent() const noexcept { return m_current < m_entries.size() ? &m_entries[m_current] : nullptr; }
  uint64_t nTotalEntries() const noexcept { return m_totalEntries; }

  // Settings and state.
  void SetPassword(const std::u16string& password) { m_password = password; }
  const std::u16string& Password() const noexcept { return m_password; }
  void SetLevel(int32_t level) noexcept { m_level = level; }
  int32_t nLevel() const noexcept { return m_level; }
  void SetZip64(bool on) noexcept { m_zip64 = on; }
  bool bZip64() const noexcept { return m_zip64; }
  void SetUtf8Names(bool on) noexcept { m_utf8Names = on; }
  bool bSpanned() const noexcept { return m_spanned; }
  uint32_t nThisDisk() const noexcept { return m_thisDisk; }
  uint32_t nDirectoryDisk() const noexcept { return m_directoryDisk; }
  uint64_t nBytesInFront() const noexcept { return m_bytesInFront; }
  bool bEntryOpenForWriting() const noexcept { return m_writeOpen; }
  // The largest uncompressed size one entry may announce before its data is
  // produced (a bound against archive bombs in callers that buffer it).
  static constexpr uint64_t kMaxBufferedEntry = 1ull << 30;

 private:
  // Reading (ZipEngineRead.cpp).
  int32_t nReadEndRecord(uint64_t endPosition);
  int32_t nReadCentralDirectory();
  int32_t nReadCentralEntry(CZipEntry& entry);
  void ApplyZip64Block(CZipEntry& entry);
  int32_t nCheckLocalHeader(CZipEntry& entry, uint64_t* dataStart);
  bool bReadAt(uint64_t position, void* buffer, uint32_t count);
  void RebuildIndex();

  // Writing (ZipEngineWrite.cpp).
  bool bWriteLocalHeader(CZipEntry& entry, bool withEncryptionHeader);
  bool bWriteCentralEntry(const CZipEntry& entry, uint64_t* written);
  bool bWriteEndRecord(uint64_t* written);
  uint32_t nEndRecordsSize() const;
  bool bFlushOutput();
  bool bWriteBytes(const void* bytes, uint32_t count);
  bool bSeek(uint64_t position);
  bool bNeedsZip64(const CZipEntry& entry, uint64_t offset) const;
  std::string StoredName(const CZipEntry& entry) const;

  // Editing in place (ZipEngineEdit.cpp).
  uint64_t nEntryEnd(size_t place) const;
  void ShiftOffsets(size_t place, int64_t delta);
  bool bMoveBytes(uint64_t from, uint64_t to, uint64_t count);

  IXStream* m_stream = nullptr;
  bool m_zip64 = false;
  bool m_spanned = false;
  int32_t m_level = kDefaultLevel;
  uint32_t m_thisDisk = 0, m_directoryDisk = 0;
  uint32_t m_splitThisDisk = 0, m_splitDirectoryDisk = 0;
  uint64_t m_entriesOnDisk = 0, m_totalEntries = 0;
  uint64_t m_directorySize = 0, m_directoryOffset = 0;
  uint64_t m_splitDirectoryOffset = 0;
  uint16_t m_commentLength = 0;
  std::string m_commentBytes;
  uint64_t m_directoryPosition = 0;
  uint64_t m_splitDirectoryPosition = 0;
  std::u16string m_comment;
  std::u16string m_password;
  CZipCipher m_cipher;
  uint64_t m_endPosition = 0;
  bool m_splitForm = false;
  uint64_t m_bytesInFront = 0;

  // Read state.
  std::vector<uint8_t> m_input;
  z_stream m_inflate{};
  bool m_inflateReady = false;
  uint32_t m_inputLeft = 0;
  uint32_t m_inputUsed = 0;
  uint64_t m_dataPosition = 0;
  bool m_readEncrypted = false;
  uint32_t m_readCrc = 0, m_expectedCrc = 0;
  uint64_t m_compressedLeft = 0, m_uncompressedLeft = 0;
  uint16_t m_readMethod = 0;
  bool m_readOpen = false;

  // Write state.
  z_stream m_deflate{};
  bool m_deflateReady = false;
  uint64_t m_uncompressedTotal = 0, m_compressedTotal = 0;  // zlib's own totals are 32-bit here
  bool m_encrypting = false;
  std::vector<uint8_t> m_output;
  uint32_t m_writeCrc = 0;
  bool m_writeOpen = false;

  std::vector<CZipEntry> m_entries;
  size_t m_current = SIZE_MAX;
  CNameIndexMap m_index;
  std::u16string m_path;
  std::vector<uint64_t> m_volumeBounds;
  bool m_utf8Names = false;
};

}  // namespace zip
