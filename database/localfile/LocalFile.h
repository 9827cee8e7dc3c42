#pragma once
// CLocalFile: the physical file of a table kept in local files. Its data
// file lies at the file's name followed by the description's extension.
// This engine keeps no index or memo companion yet: a description with keys
// or memo items is refused rather than stored without them.
#include <cstdint>
#include <memory>
#include <string>

#include "database/localfile/DataFile.h"
#include "database/localfile/PhysicalFile.h"

class CLocalFile final : public CPhysicalFile {
 public:
  CLocalFile(const std::u16string& path, int32_t kind);
  ~CLocalFile() override;

  void Initialize(CFileDescription* description) override;
  bool bIsOpen() const override;
  void Create(const SCreationParameters& parameters) override;
  void CreateIfNotExists(const SCreationParameters& parameters) override;
  void CreateWithPassword(const char16_t* password) override;
  void Empty() override;
  void Open(uint32_t access, const char16_t* password, uint32_t flags) override;
  void Close() override;
  bool bIsRecordCountWithin(int64_t bound) override;
  uint32_t nGetFileHeaderValue() override;

  CRecordBuffer* ReadRecord(int64_t recordNumber, CRecordBuffer* buffer) override;
  void AddRecord(CRecordBuffer& buffer, uint32_t options) override;
  void WriteRecord(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options) override;
  void DeleteRecord(CRecordBuffer& buffer) override;
  void CrossRecord(CRecordBuffer& buffer) override;
  void RestoreRecord(CRecordBuffer& buffer) override;
  void FreeCrossedRecords() override;
  uint32_t nGetRecordState(int64_t recordNumber) override;
  // The local data file keeps no filter of its own and takes no file or
  // record locks.
  void ActivateFilter() override {}
  void DeactivateFilter() override {}
  int32_t nLockFile(uint32_t, uint32_t) override { return 0; }
  void UnlockFile(uint32_t) override {}
  int32_t nLockRecord(int64_t, uint32_t) override { return 0; }
  void UnlockRecord(int64_t) override {}

  void SetIdentifierRange(int64_t first, int64_t last) override;
  void GetIdentifierRange(int64_t* first, int64_t* last) override;
  void ReserveIdentifiers(int64_t count, int64_t* first, int64_t* last) override;
  void AccessRecordStamps(int64_t recordNumber, uint16_t* counter, uint32_t* time, uint8_t* state,
                          uint32_t mode) override;

  // Closes and deletes the data file; a failed deletion is ignored.
  void DeleteFiles();
  void ClosePartFiles() noexcept;
  // What the engine knows of a failed open of a part file, added to its
  // error: access denied to a file that is not read only sets bit 0 of the
  // error's extra information. File access mode 1: the files come from the
  // file access hook, whose files have no attributes to read.
  static void CompleteOpenError(const std::u16string& path, uint32_t fileAccessMode, CXError& error) noexcept;
  const std::u16string& DataPath() const noexcept { return m_dataPath; }

 private:
  void RequireOpen() const;
  void RequireWritable() const;
  void CheckStoredParts() const;
  const CItemDescription* pAutoIdItem() const noexcept;

  std::unique_ptr<CDataFile> m_dataFile;
  std::u16string m_dataPath;
  SAccessContext m_context;
};
