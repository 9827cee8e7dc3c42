#pragma once
// CIntegrityContext: the journal of the linked records one write of a
// parent record changes. Each linked record is locked for the journal
// before it changes and keeps its image from before the change. Once the
// write stands, the journal lets the records go (ProcessIntegrityActions,
// EndIntegrityActions); when the write fails, it puts every one back as
// it was (AbortIntegrityActions, ReportIntegrityError), so that the
// parent and its linked files are left exactly as before the write.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/localfile/BufferHolder.h"

class CEngineCore;
class CEngineManager;
class CPhysicalFile;
class CXError;

// The integrity codes of the parent's write.
inline constexpr uint32_t kIntegrityDelete = 2, kIntegrityModify = 3, kIntegrityCrossOut = 6;

// The physical file of a linked file, open for the access, given back
// when the last holder lets it go.
class CLinkedFile {
 public:
  CLinkedFile(CEngineCore& core, const std::u16string& name, uint32_t access);
  ~CLinkedFile();
  CLinkedFile(const CLinkedFile&) = delete;
  CLinkedFile& operator=(const CLinkedFile&) = delete;
  CPhysicalFile& operator*() const noexcept { return *m_file; }
  const std::u16string& Name() const noexcept { return m_name; }

 private:
  CEngineManager& m_manager;
  CPhysicalFile* m_file = nullptr;
  std::u16string m_name;
};

// A linked record deleted or crossed out by the write, with its image
// from before.
class CLockedRecordEntry {
 public:
  // The record is locked for the owner already; the entry lets it go.
  CLockedRecordEntry(const void* owner, std::shared_ptr<CLinkedFile> file, int64_t number, BufferHolder image,
                     bool crossedOut);
  ~CLockedRecordEntry();
  CLockedRecordEntry(CLockedRecordEntry&&) noexcept = default;
  int64_t nRecordNumber() const noexcept { return m_number; }
  bool bMatches(const CPhysicalFile& file, int64_t number) const noexcept;
  // The record as it was: written back at its number, or restored.
  void Restore();
  void Unlock() noexcept;
  const std::u16string& FileName() const noexcept { return m_file->Name(); }

 private:
  const void* m_owner;
  std::shared_ptr<CLinkedFile> m_file;
  int64_t m_number;
  BufferHolder m_image;
  bool m_crossedOut;
  bool m_locked = true;
};

// A linked record modified by the write, with its image from before.
class CSavedRecordEntry {
 public:
  CSavedRecordEntry(const void* owner, std::shared_ptr<CLinkedFile> file, BufferHolder saved);
  ~CSavedRecordEntry();
  CSavedRecordEntry(CSavedRecordEntry&&) noexcept = default;
  int64_t nRecordNumber() const noexcept;
  bool bMatches(const CPhysicalFile& file, int64_t number) const noexcept;
  // The saved image written back at its number.
  void WriteBack();
  void Unlock() noexcept;
  const std::u16string& FileName() const noexcept { return m_file->Name(); }

 private:
  const void* m_owner;
  std::shared_ptr<CLinkedFile> m_file;
  BufferHolder m_saved;
  bool m_locked = true;
};

class CIntegrityContext {
 public:
  explicit CIntegrityContext(uint32_t integrityCode) noexcept : m_nIntegrityCode(integrityCode) {}
  CIntegrityContext(const CIntegrityContext&) = delete;
  CIntegrityContext& operator=(const CIntegrityContext&) = delete;

  uint32_t nIntegrityCode() const noexcept { return m_nIntegrityCode; }
  uint32_t nState() const noexcept { return m_nState; }
  void SetState(uint32_t state) noexcept { m_nState = state; }

  // The linked record locked for the journal (70909 when another holds
  // it) with its image from before, before it changes: deleted or crossed
  // out, a locked entry; modified, a saved entry. A record already in the
  // journal keeps its first image.
  void AddLockedRecord(const std::shared_ptr<CLinkedFile>& file, int64_t number, bool crossedOut);
  void AddSavedRecord(const std::shared_ptr<CLinkedFile>& file, int64_t number);
  // Whether the record of the file is in the journal already.
  bool bIsRecordInContext(const CPhysicalFile& file, int64_t number) const noexcept;

  // After the write: the records are let go.
  void ProcessIntegrityActions();
  void EndIntegrityActions();
  // After a failed write: every record back as it was, last changed first;
  // what cannot be put back is added to the write's error.
  void AbortIntegrityActions(CXError& error) noexcept;
  void ReportIntegrityError(CXError& error) noexcept;

  size_t nLockedCount() const noexcept { return m_aLockedRecords.size(); }
  size_t nSavedCount() const noexcept { return m_aSavedRecords.size(); }

 private:
  uint32_t m_nState = 0;
  uint32_t m_nIntegrityCode;
  std::vector<CLockedRecordEntry> m_aLockedRecords;
  std::vector<CSavedRecordEntry> m_aSavedRecords;
};
