/*
 * Keeps the records of linked files that a write touches, so that they can be put back if it
 * fails. Adding a record locks it, reads its image and stores an entry in one of two lists; a
 * record already in either list is not added again. On success the entries of a list are unlocked
 * and dropped. On failure they are put back newest first, still under their locks, and a record
 * that cannot be put back adds a line to the error instead of stopping the rest.
 */
#include "database/datasource/IntegrityContext.h"

#include <exception>
#include <string>

#include "database/component/EngineManager.h"
#include "database/datasource/LinkIntegrity.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/settings/FileSettings.h"

namespace {

// The steps whose failures the journal reports, each with the record and
// the file it failed on.
constexpr uint32_t kStageRestoreLocked = 623, kStageWriteBack = 625;

CLocalFile* pLocalOf(CPhysicalFile& file) noexcept { return dynamic_cast<CLocalFile*>(&file); }

// A local file takes the lock under its owner; for other files only the record number is passed.
// UnlockFor makes the same choice, and the two must stay in step.
void LockFor(const void* owner, CPhysicalFile& file, int64_t number) {
  if (CLocalFile* local = pLocalOf(file)) local->LockRecordFor(owner, number);
  else file.nLockRecord(number, 0);
}

void UnlockFor(const void* owner, CPhysicalFile& file, int64_t number) noexcept {
  if (CLocalFile* local = pLocalOf(file)) return local->UnlockRecordFor(owner, number);
  // Unlocking also runs from destructors, and this function is noexcept, so an exception leaving
  // it would end the program.
  try {
    file.UnlockRecord(number);
  } catch (...) {
  }
}

std::u16string Digits(int64_t number) {
  const std::string text = std::to_string(number);
  return std::u16string(text.begin(), text.end());
}

// A linked record the rollback could not put back: the failed write's
// error keeps its code and text and gains the line of the step, the
// record and the file.
void AddStageLine(CXError& error, uint32_t stage, int64_t number, const std::u16string& file) noexcept {
  try {
    const std::u16string line = u"(" + Digits(stage) + u") record " + Digits(number) + u" of " + file;
    error.AppendMessage(line.c_str());
  } catch (...) {
  }
}

}  // namespace

CLinkedFile::CLinkedFile(CEngineCore& core, const std::u16string& name, uint32_t access)
    : m_manager(core.Manager()), m_name(name) {
  m_file = core.pGetPhysicalFileForName(name, false, nullptr, u"", access, true);
  try {
    if (!m_file->bIsOpenFor(access)) {
      const CFileSettings* settings = core.pGetFileSettings(name, nullptr, false, true);
      m_file->Open(access, settings ? settings->Password().c_str() : u"", kOpenCheckPassword);
    }
  } catch (...) {
    // A constructor that throws gets no destructor call, so the file obtained above must be
    // released here.
    m_manager.ReleasePhysicalFile(m_file);
    throw;
  }
}

CLinkedFile::~CLinkedFile() { m_manager.ReleasePhysicalFile(m_file); }

CLockedRecordEntry::CLockedRecordEntry(const void* owner, std::shared_ptr<CLinkedFile> file, int64_t number,
                                       BufferHolder image, bool crossedOut)
    : m_owner(owner), m_file(std::move(file)), m_number(number), m_image(std::move(image)), m_crossedOut(crossedOut) {}

CLockedRecordEntry::~CLockedRecordEntry() {
  // An entry whose file pointer was moved away has nothing left to unlock.
  if (m_file) Unlock();
}

bool CLockedRecordEntry::bMatches(const CPhysicalFile& file, int64_t number) const noexcept {
  // Physical files are compared by address, so two CLinkedFile objects on the same physical file
  // match.
  return &**m_file == &file && m_number == number;
}

void CLockedRecordEntry::Restore() {
  CPhysicalFile& file = **m_file;
  // Putting a record back starts no link pass of its own.
  const CLinkPassScope noPasses(file, nullptr);
  if (m_crossedOut) {
    // A crossed-out record is brought back from its current content through RestoreRecord; the
    // image read earlier is not used.
    BufferHolder current{file.ReadRecord(m_number, nullptr)};
    file.RestoreRecord(*current);
    return;
  }
  // A copy is written, so the kept image stays as it was read.
  BufferHolder image{m_image->pClone(kCloneNumbers | kCloneData | kCloneMemos)};
  file.WriteRecord(*image, m_number, 0);
}

void CLockedRecordEntry::Unlock() noexcept {
  if (!m_locked) return;
  // Cleared first, so that an explicit Unlock followed by the destructor releases the lock once.
  m_locked = false;
  UnlockFor(m_owner, **m_file, m_number);
}

CSavedRecordEntry::CSavedRecordEntry(const void* owner, std::shared_ptr<CLinkedFile> file, BufferHolder saved)
    : m_owner(owner), m_file(std::move(file)), m_saved(std::move(saved)) {}

CSavedRecordEntry::~CSavedRecordEntry() {
  if (m_file) Unlock();
}

int64_t CSavedRecordEntry::nRecordNumber() const noexcept { return m_saved->llGetRecordNumber(); }

bool CSavedRecordEntry::bMatches(const CPhysicalFile& file, int64_t number) const noexcept {
  return &**m_file == &file && nRecordNumber() == number;
}

void CSavedRecordEntry::WriteBack() {
  BufferHolder image{m_saved->pClone(kCloneNumbers | kCloneData | kCloneMemos)};
  const CLinkPassScope noPasses(**m_file, nullptr);
  (**m_file).WriteRecord(*image, nRecordNumber(), 0);
}

void CSavedRecordEntry::Unlock() noexcept {
  if (!m_locked) return;
  m_locked = false;
  UnlockFor(m_owner, **m_file, nRecordNumber());
}

void CIntegrityContext::AddLockedRecord(const std::shared_ptr<CLinkedFile>& file, int64_t number, bool crossedOut) {
  // The first image wins: adding the record again would lock it twice and could store content that
  // the write has already changed.
  if (bIsRecordInContext(**file, number)) return;
  LockFor(this, **file, number);
  BufferHolder image;
  try {
    image.reset((**file).ReadRecord(number, nullptr));
  } catch (...) {
    // No entry exists yet whose destructor would unlock the record.
    UnlockFor(this, **file, number);
    throw;
  }
  m_aLockedRecords.emplace_back(this, file, number, std::move(image), crossedOut);
}

void CIntegrityContext::AddSavedRecord(const std::shared_ptr<CLinkedFile>& file, int64_t number) {
  if (bIsRecordInContext(**file, number)) return;
  LockFor(this, **file, number);
  BufferHolder saved;
  try {
    saved.reset((**file).ReadRecord(number, nullptr));
  } catch (...) {
    UnlockFor(this, **file, number);
    throw;
  }
  m_aSavedRecords.emplace_back(this, file, std::move(saved));
}

bool CIntegrityContext::bIsRecordInContext(const CPhysicalFile& file, int64_t number) const noexcept {
  for (const CLockedRecordEntry& entry : m_aLockedRecords)
    if (entry.bMatches(file, number)) return true;
  for (const CSavedRecordEntry& entry : m_aSavedRecords)
    if (entry.bMatches(file, number)) return true;
  return false;
}

// Drops the locked records without restoring them, so a later AbortIntegrityActions has nothing to
// put back. The saved records stay until EndIntegrityActions or ReportIntegrityError.
void CIntegrityContext::ProcessIntegrityActions() {
  m_nState = 0;
  for (CLockedRecordEntry& entry : m_aLockedRecords) entry.Unlock();
  m_aLockedRecords.clear();
}

void CIntegrityContext::EndIntegrityActions() {
  for (CSavedRecordEntry& entry : m_aSavedRecords) entry.Unlock();
  m_aSavedRecords.clear();
}

void CIntegrityContext::AbortIntegrityActions(CXError& error) noexcept {
  // The locks are held until the clear below, whose destructors release them, so each record is
  // still locked while it is restored.
  for (auto entry = m_aLockedRecords.rbegin(); entry != m_aLockedRecords.rend(); ++entry) {
    try {
      entry->Restore();
    } catch (...) {
      AddStageLine(error, kStageRestoreLocked, entry->nRecordNumber(), entry->FileName());
    }
  }
  m_aLockedRecords.clear();
}

void CIntegrityContext::ReportIntegrityError(CXError& error) noexcept {
  // Here too a failure is noted and the loop goes on to the older entries; the clear afterwards
  // unlocks them.
  for (auto entry = m_aSavedRecords.rbegin(); entry != m_aSavedRecords.rend(); ++entry) {
    try {
      entry->WriteBack();
    } catch (...) {
      AddStageLine(error, kStageWriteBack, entry->nRecordNumber(), entry->FileName());
    }
  }
  m_aSavedRecords.clear();
}
