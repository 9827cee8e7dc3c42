/*
 * Runs a data file together with its index, full-text and memo files as one unit. Operations take
 * the file lock first; record writes then check the access mode, take a write turn and reread the
 * shared counters. New memos are stored before the record and its keys, and replaced or orphaned
 * ones are freed only after the write has succeeded, so a failure leaves the stored record with
 * its memos. The key and word changes run through the write sequences over a short-lived
 * CLocalRecordStore. Opening goes through Open, which also handles a source joining an open file
 * and a change from reading to writing.
 */
#include "database/localfile/LocalFile.h"

#include <cstring>
#include <optional>

#include "common/errors/CXError.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/TextPadding.h"
#include "database/localfile/LocalRecordStore.h"
#include "database/localfile/PasswordKey.h"
#include "database/localfile/ProviderCaller.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordImages.h"
#include "database/localfile/WriteSequences.h"
#include "database/localfile/fulltext/FullTextIndex.h"
#include "database/localfile/fulltext/FullTextIndexObject.h"
#include "database/localfile/fulltext/FullTextSearch.h"
#include "platform/Files.h"

namespace {

constexpr int64_t kLargestIdentifier = INT64_MAX;
constexpr int32_t kSystemAccessDenied = 5;


bool bPathExists(const std::u16string& path) noexcept {
  return platform::GetFileAttributes(path) != platform::kInvalidFileAttributes;
}

// The system errors that say a file or its path does not exist.
bool bIsMissingFile(int32_t systemError) noexcept {
  switch (systemError) {
    case 2: case 3: case 15: case 20: case 51: case 53: case 67: case 123: return true;
    default: return false;
  }
}

// A key whose tree holds keys of another length names the index file, the
// data file and the key's item.
[[noreturn]] void RaiseKeyLengthDiffers(const CXError& cause, const std::u16string& path,
                                        const std::u16string& dataPath) {
  _CXErrorModule7 differs(u"##InternalError##", uint32_t(cause.nCode), path.c_str(), dataPath.c_str());
  const char16_t* item = nullptr;
  if (cause.bGetInfoItem(EIT_ITEMNAME, &item)) differs.Error().SetInfoItem(EIT_ITEMNAME, item);
  differs.Error().SetInfoItem(EIT_PATHFIC, dataPath.c_str());
  differs.Error().SetInfoItem(EIT_PATHNDX, path.c_str());
  throw differs;
}

// The logical name of the data source that reaches the file, when that
// source named itself on its way in; null otherwise.
const char16_t* pSourceName(const IRecordImages* source) noexcept {
  if (!source) return nullptr;
  const SProviderCaller caller = ProviderCaller();
  // The cast to const void* gives the address of the complete object, so the comparison works
  // whichever base class the caller's handle was taken from.
  return caller.handle == dynamic_cast<const void*>(source) ? caller.name : nullptr;
}

// A companion whose file or folder is not there raises its own identifier,
// the system error kept. Every open error names the data source.
template <class Open>
void OpenCompanion(Open open, uint32_t missing, const std::u16string& path, const std::u16string& dataPath,
                   const char16_t* sourceName) {
  try {
    open();
  } catch (_CXErrorModule7& error) {
    const uint32_t code = uint32_t(error.Error().nCode);
    // Key length errors are sorted out first, because they get a new error naming both files
    // instead of the missing-file treatment.
    if (code == kErrKeyLengthDiffers || code == kErrBinaryKeyLengthDiffers)
      RaiseKeyLengthDiffers(error.Error(), path, dataPath);
    // The error is caught by reference, so the name set here travels with the rethrow below.
    if (sourceName) error.Error().SetInfoItem(EIT_LOGICALTABLENAME, sourceName);
    const int32_t systemError = error.Error().nSystemError;
    if (!bIsMissingFile(systemError)) throw;
    _CXErrorModule7 absent(u"##InternalError##", missing, path.c_str(), dataPath.c_str());
    absent.Error().nSystemError = systemError;
    absent.Error().SetInfoItem(EIT_PATHFIC, dataPath.c_str());
    if (sourceName) absent.Error().SetInfoItem(EIT_LOGICALTABLENAME, sourceName);
    throw absent;
  }
}

}  // namespace

// The caller owns the new object; an unknown kind gives null.
CPhysicalFile* pCreatePhysicalFile(const std::u16string& path, int32_t kind) {
  switch (kind) {
    case 1: case 2: case 6: return new CLocalFile(path, kPhysicalLocal);
    case kPhysicalLocalOfServer: return new CLocalFile(path, kPhysicalLocalOfServer);
    default: return nullptr;
  }
}

CLocalFile::CLocalFile(const std::u16string& path, int32_t kind) : CPhysicalFile(path, kind) {}

CLocalFile::~CLocalFile() { ClosePartFiles(); }

// Only sets up paths and part objects; no file is opened. With a description m_keys exists even
// when there are no keys, so callers ask bHasKeys(). m_fullText and m_memoFile, in contrast, are
// null when the description has no such parts.
void CLocalFile::Initialize(CFileDescription* description) {
  CFileLock lock(*this);
  CPhysicalFile::Initialize(description);
  const std::u16string& extension = description ? description->Extension() : std::u16string();
  m_dataPath = m_name + (extension.empty() ? u".fic" : extension);
  m_fullName = m_dataPath;
  m_dataFile = std::make_unique<CDataFile>(description);
  m_indexPath = m_name + u".ndx";
  m_keys = description ? std::make_unique<CLocalFileKeys>(*description, KeyMemos()) : nullptr;
  m_fullTextPath = m_name + u".ftx";
  m_fullText = description && !description->FullTextIndexes().empty()
                   ? std::make_unique<CLocalFileFullText>(
                         *description, m_dataPath,
                         [this](CRecordBuffer& record, const CItemDescription& item) { LoadMemo(record, item); })
                   : nullptr;
  m_memoPath = m_name + u".mmo";
  m_memoFile = description && description->nGetMemoCount() != 0 ? std::make_unique<CMemoFile>() : nullptr;
}

// The reader captures this object, so it must not outlive it; m_keys, which holds it, is a member
// and goes with it.
KeyMemoReader CLocalFile::KeyMemos() {
  // Loading a memo only fills the record's memo slot: its stored image
  // stays as it is.
  return [this](const CRecordBuffer& record, const CItemDescription& item) {
    return LoadMemo(const_cast<CRecordBuffer&>(record), item);
  };
}

// The data file alone decides: the memo file may be closed while the whole counts as open.
bool CLocalFile::bIsOpen() const { return m_dataFile && m_dataFile->Stream().bIsOpen(); }

void CLocalFile::CheckStoredParts() const {
  if (!m_description || !m_dataFile) throw _CXErrorModule7(u"##InternalError##", kErrUnsupportedOperation);
}

void CLocalFile::RequireOpen() const {
  if (!bIsOpen()) RaiseDataFileError(kErrDamagedHeader, m_dataPath);
}

void CLocalFile::RequireWritable() const {
  RequireOpen();
  // ClosePartFiles resets the mode to 0, so write access never survives a close.
  if (m_accessMode != kAccessReadWrite) RaiseDataFileError(kErrUnsupportedOperation, m_dataPath);
}

// Creates each part file, closes it again and then goes through Open, so a new file ends in the
// same state as an existing one. Open takes the lock a second time under this one, so the lock has
// to nest.
void CLocalFile::Create(const SCreationParameters& parameters) {
  CFileLock lock(*this);
  CheckStoredParts();
  CloseUnlessHeldElsewhere();
  const STypedPassword typed = MakeTypedPassword(parameters.password);
  uint8_t key[kRecordKeySize];
  DerivePasswordKey(m_description->Name(), typed, false, key);
  // Protection can be asked for without a password; the option is then set although the typed
  // password is empty.
  if (!typed.bIsEmpty() || parameters.protect) {
    m_description->SetOptions(m_description->nOptions() | kOptionPassword);
  }
  try {
    m_dataFile->Create(m_dataPath, key);
    if (m_keys->bHasKeys()) {
      m_keys->Create(m_indexPath, *m_dataFile);
      m_keys->Close();
    }
    if (bHasMemos()) {
      // The companions receive the data file's identification names, which later opens compare;
      // the data file therefore has to be created first.
      m_memoFile->Create(m_memoPath, m_dataFile->IdentificationNames());
      m_memoFile->Close();
    }
    if (m_fullText) {
      m_fullText->Create(m_fullTextPath, *m_dataFile);
      m_fullText->Close();
    }
    if ((m_description->nOptions() & kOptionReplication) && !(parameters.options & kCreateStructureTarget))
      RequestReplicaRange();
    m_dataFile->Close();
    // Opened as the creating source opens it: its memo file only when it
    // uses memos.
    Open(parameters.source, parameters.access, nullptr, 0);
  } catch (_CXErrorModule7& error) {
    CompleteOpenError(m_dataPath, kFilesFromDisk, error.Error());
    ClosePartFiles();
    throw;
  } catch (...) {
    // Errors of other types also close the parts, only without the extra error detail.
    ClosePartFiles();
    throw;
  }
}

void CLocalFile::CloseUnlessHeldElsewhere() {
  if (!bPathExists(m_dataPath)) return;
  // The table of open files holds one use and the creating source another.
  constexpr int32_t kOwnUses = 2;
  // With two uses the file may be replaced, with three another source is working on it and the
  // creation is refused before anything is closed.
  if (nUses() > kOwnUses) CDataFile::RaiseInUse(m_dataPath);
  ClosePartFiles();
  // Asked once our own parts are closed, so that what remains open belongs to somebody else.
  if (CDataFile::bHasUsers(m_dataPath)) CDataFile::RaiseInUse(m_dataPath);
}

// Sets bit 0 of the extra information on an access-denied error, unless the read-only attribute of
// the file already accounts for the refusal. For files reached through a hook the attribute is not
// consulted.
void CLocalFile::CompleteOpenError(const std::u16string& path, uint32_t fileAccessMode, CXError& error) noexcept {
  if (error.nSystemError != kSystemAccessDenied) return;
  if (fileAccessMode != kFilesFromHook) {
    const uint32_t attributes = platform::GetFileAttributes(path);
    if (attributes != platform::kInvalidFileAttributes && (attributes & platform::kFileAttributeReadOnly)) return;
  }
  uint32_t extra = 0;
  error.bGetInfoItem(EIT_XINFO, &extra);
  // Bits already present are kept: a value of 4 becomes 5.
  extra |= 1;
  error.SetInfoItem(EIT_XINFO, &extra);
}

void CLocalFile::CreateIfNotExists(const SCreationParameters& parameters) {
  CFileLock lock(*this);
  // The lock is held from this test through the creation or opening that follows.
  if (bPathExists(m_dataPath)) {
    Open(parameters.source, parameters.access, parameters.password, kOpenCheckPassword);
  } else {
    Create(parameters);
  }
}

void CLocalFile::CreateWithPassword(const char16_t* password) {
  SCreationParameters parameters;
  parameters.password = password;
  Create(parameters);
}

// Covers three cases: a first open, a widening from reading to writing, which reopens the parts,
// and a joining source, for which at most the password is checked and the memo file opened. A
// source that asks for reading while the file is open for writing joins it, and the mode stays
// read/write.
void CLocalFile::Open(IRecordImages* source, uint32_t access, const char16_t* password, uint32_t flags) {
  CFileLock lock(*this);
  CheckStoredParts();
  const bool readOnly = access != kAccessReadWrite;
  const bool check = (flags & kOpenCheckPassword) != 0;
  const bool widening = bIsOpen() && m_accessMode == kAccessRead && !readOnly;
  const bool joining = bIsOpen() && !widening;
  // A source that ignores memos leaves the memo file closed until a memo
  // is read, written or freed (Memos()); an open without a source opens it
  // with the other part files and otherwise keeps it as it is.
  const bool memoOpen = bHasMemos() && m_memoFile->bIsOpen();
  // Example: a source that ignores memos and joins while the memo file is closed leaves it closed;
  // if the memo file is already open, a widening has to reopen it for writing too.
  const bool memos = source ? source->bUsesMemos() || memoOpen : !bIsOpen() || memoOpen;
  uint8_t readKey[kRecordKeySize];
  // The record key is saved before the opening below can replace it, so that a failed widening can
  // go back to reading without asking for the password again.
  std::memcpy(readKey, m_dataFile->pRecordKey(), kRecordKeySize);
  try {
    if (!bIsOpen() || widening) {
      if (check) {
        OpenWithPassword(*m_dataFile, m_dataPath, readOnly, m_description->Name(), password);
      } else {
        m_dataFile->Open(m_dataPath, readOnly);
      }
      const char16_t* sourceName = pSourceName(source);
      OpenKeys(readOnly, sourceName);
      OpenFullText(readOnly, sourceName);
      if (memos) OpenMemoFile(readOnly, sourceName);
      CheckCompanionIdentity();
      // Set only after the parts are open and their identities agree; a failure before this point
      // leaves the old mode for the handler to deal with.
      m_accessMode = readOnly ? kAccessRead : kAccessReadWrite;
    } else if (check && m_dataFile->bIsProtected()) {
      const STypedPassword typed = MakeTypedPassword(password);
      uint8_t key[kRecordKeySize];
      DerivePasswordKey(m_description->Name(), typed, false, key);
      if (!m_dataFile->bCheckPassword(key)) {
        // The password is tried in a second derived form before it is refused. An empty password
        // gets no second try.
        DerivePasswordKey(m_description->Name(), typed, true, key);
        if (typed.bIsEmpty() || !m_dataFile->bCheckPassword(key)) {
          _CXErrorModule7 refused(u"##InternalError##", kErrWrongPassword, m_dataPath.c_str());
          refused.Error().SetInfoItem(EIT_LOGICALTABLENAME, m_description->Name().c_str());
          throw refused;
        }
      }
    }
    // The call is made for its effect: it opens the memo file if it is still closed, with the
    // access mode the file already has.
    if (joining && memos && bHasMemos()) Memos();
    AttachDataSource(source, true);
  } catch (_CXErrorModule7& error) {
    // A file open for reading that cannot be opened for writing stays open
    // for reading for its users.
    if (widening && bReopenForReading(readKey)) throw;
    // A wrong password, or a memo file that cannot be opened, for a source
    // joining an open file leaves it open for its users.
    if (!joining) {
      CompleteOpenError(m_dataPath, kFilesFromDisk, error.Error());
      ClosePartFiles();
    }
    throw;
  }
}

void CLocalFile::Close() {
  CFileLock lock(*this);
  ClosePartFiles();
}

// Never throws, because it runs while another error is being handled. False means the parts may be
// half open, and the caller then closes them.
bool CLocalFile::bReopenForReading(const uint8_t recordKey[kRecordKeySize]) noexcept {
  try {
    m_dataFile->Open(m_dataPath, true, recordKey, false);
    OpenKeys(true);
    OpenFullText(true);
    // Opened again for reading when a memo is next needed.
    if (bHasMemos()) m_memoFile->Close();
    m_accessMode = kAccessRead;
    return true;
  } catch (...) {
    return false;
  }
}

void CLocalFile::OpenKeys(bool readOnly, const char16_t* sourceName) {
  if (!m_keys->bHasKeys()) return;
  // A widening arrives here with the index still open for reading, so it is closed before it is
  // opened in the new mode.
  m_keys->Close();
  OpenCompanion([&] { m_keys->Open(m_indexPath, readOnly); }, kErrIndexFileMissing, m_indexPath, m_dataPath,
                sourceName);
}

void CLocalFile::OpenFullText(bool readOnly, const char16_t* sourceName) {
  if (!m_fullText) return;
  m_fullText->Close();
  OpenCompanion([&] { m_fullText->Open(m_fullTextPath, readOnly); }, kErrFullTextFileMissing, m_fullTextPath,
                m_dataPath, sourceName);
}

void CLocalFile::OpenMemoFile(bool readOnly, const char16_t* sourceName) {
  if (!bHasMemos() || !bIsOpen()) return;
  OpenCompanion([&] { m_memoFile->Open(m_memoPath, readOnly); }, kErrMemoFileMissing, m_memoPath, m_dataPath,
                sourceName);
  // Memos() takes an open memo file as already checked, so one that belongs to another data file
  // must not stay open.
  try {
    CheckMemoIdentity();
  } catch (...) {
    m_memoFile->Close();
    throw;
  }
}

// With repair, a missing memo file is created and a foreign one is given the data file's names.
// Without it, both cases raise an error. The file is opened for writing whatever the current
// access mode is.
void CLocalFile::OpenMemoFileForReindex(bool repair) {
  if (!m_memoFile->bIsOpen()) {
    if (repair && !bPathExists(m_memoPath)) {
      m_memoFile->Create(m_memoPath, m_dataFile->IdentificationNames());
      return;
    }
    OpenCompanion([&] { m_memoFile->Open(m_memoPath, false); }, kErrMemoFileMissing, m_memoPath, m_dataPath,
                  nullptr);
  }
  if (repair) m_memoFile->TakeIdentificationNames(m_dataFile->IdentificationNames());
  else CheckMemoIdentity();
}

// The way to the memo file for code that needs it: it is opened at the first use, in the mode of
// the data file. The data file must be open, otherwise this raises.
CMemoFile& CLocalFile::Memos() {
  if (!m_memoFile->bIsOpen()) {
    RequireOpen();
    OpenMemoFile(m_accessMode != kAccessReadWrite);
  }
  return *m_memoFile;
}

void CLocalFile::CheckMemoIdentity() const {
  if (m_memoFile->IdentificationNames() != m_dataFile->IdentificationNames())
    throw _CXErrorModule7(u"##InternalError##", kErrForeignMemoFile, m_memoPath.c_str(), m_dataPath.c_str());
}

// Detaching sets the file of each record image to null. Image positions for which the source has
// no buffer are skipped.
void CLocalFile::AttachDataSource(IRecordImages* source, bool attach) {
  if (!source) return;
  CFileLock lock(*this);
  for (uint32_t i = 0; i < IRecordImages::kRecordImageCount; ++i)
    if (CRecordBuffer* image = source->pGetRecordImage(i)) image->AttachFile(attach ? this : nullptr);
}

void CLocalFile::CheckCompanionIdentity() const {
  const SIdentificationNames& names = m_dataFile->IdentificationNames();
  const auto check = [&](const SIdentificationNames& companion, uint32_t error, const std::u16string& path) {
    if (companion != names) throw _CXErrorModule7(u"##InternalError##", error, path.c_str(), m_dataPath.c_str());
  };
  if (m_keys->bHasKeys()) check(m_keys->IndexFile().IdentificationNames(), kErrForeignIndexFile, m_indexPath);
  if (m_fullText) check(m_fullText->File().IdentificationNames(), kErrForeignFullTextFile, m_fullTextPath);
  // A memo file left closed is not an error here; OpenMemoFile checks it when it is opened later.
  if (bHasMemos() && m_memoFile->bIsOpen()) CheckMemoIdentity();
}

// Usable at any stage, even before Initialize, because each part is tested for null. It takes no
// lock itself: callers other than the destructor already hold it.
void CLocalFile::ClosePartFiles() noexcept {
  if (m_keys) m_keys->Close();
  if (m_fullText) m_fullText->Close();
  if (m_memoFile) m_memoFile->Close();
  if (m_dataFile) m_dataFile->Close();
  m_accessMode = 0;
}

void CLocalFile::DeleteFiles() {
  CFileLock lock(*this);
  // The files are closed before they are deleted. Only the companions the description calls for
  // are removed, so an unrelated file with the same base name stays.
  ClosePartFiles();
  platform::DeleteFile(m_dataPath);
  if (m_keys && m_keys->bHasKeys()) platform::DeleteFile(m_indexPath);
  if (bHasMemos()) platform::DeleteFile(m_memoPath);
  if (m_fullText) platform::DeleteFile(m_fullTextPath);
}

void CLocalFile::ResetFiles() {
  CFileLock lock(*this);
  RequireWritable();
  const CWriteTurn turn(*m_dataFile);
  // The records go last: a failure before leaves every record in place.
  if (m_keys->bHasKeys()) m_keys->Empty();
  if (m_fullText) m_fullText->Empty();
  if (bHasMemos()) Memos().EmptyFile();
  m_dataFile->EmptyFile();
}

// Answers whether the number is at least the count of slots in all three states. With 10 active, 2
// deleted and 1 crossed-out record, 13 gives true and 12 gives false. A closed data file is opened
// for reading just for this call, and a file that cannot be read gives false.
bool CLocalFile::bIsRecordCountWithin(int64_t number) {
  CFileLock lock(*this);
  const bool wasOpen = bIsOpen();
  bool beyond = false;
  try {
    if (!wasOpen) m_dataFile->Open(m_dataPath, true);
    m_dataFile->RereadCounters();
    const SCounters& counters = m_dataFile->Counters();
    beyond = number >= counters.active + counters.deleted + counters.crossedOut;
  } catch (const _CXErrorModule7&) {
  }
  if (!wasOpen) m_dataFile->Close();
  return beyond;
}

// The first item of type 24 or 38 is the one that counts; null means the file has no automatic
// identifier.
const CItemDescription* CLocalFile::pAutoIdItem() const noexcept {
  for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
    const CItemDescription* item = m_description->pGetItem(i);
    if (item->nItemType() == 24 || item->nItemType() == 38) return item;
  }
  return nullptr;
}

CRecordBuffer* CLocalFile::ReadRecord(int64_t recordNumber, CRecordBuffer* buffer) {
  CFileLock lock(*this);
  RequireOpen();
  if (buffer) return m_dataFile->ReadRecord(m_context, recordNumber, buffer);
  // Without a buffer a new record is made, and its reference passes to the caller. If the read
  // fails it is released here, since nobody else knows of it.
  CRecordBuffer* created = pCreateDefaultRecord();
  try {
    return m_dataFile->ReadRecord(m_context, recordNumber, created);
  } catch (...) {
    created->Release();
    throw;
  }
}

// Example with 10 active, 2 crossed-out and 3 deleted records: a keyed file counts 10 in the
// indexes and 5 outside them. A file without keys counts all 15 as in the indexes and 0 outside.
int64_t CLocalFile::nGetRecordCount(uint32_t selector, bool reread) {
  CFileLock lock(*this);
  RequireOpen();
  const bool keyed = m_keys->bHasKeys();
  if (selector == kCountInIndexes) selector = keyed ? kStateActive : kCountEveryState;
  if (selector == kCountOutOfIndexes) {
    if (!keyed) return 0;
    selector = kStateCrossedOut | kStateDeleted;
  }
  if (selector & kCountEveryState) selector |= kStateActive | kStateCrossedOut | kStateDeleted;
  // Without the reread the answer comes from the counters last read, which other users of the file
  // may have overtaken.
  if (reread && (selector & (kStateActive | kStateCrossedOut | kStateDeleted))) m_dataFile->RereadCounters();
  const SCounters& counters = m_dataFile->Counters();
  return ((selector & kStateActive) ? counters.active : 0) + ((selector & kStateCrossedOut) ? counters.crossedOut : 0) +
         ((selector & kStateDeleted) ? counters.deleted : 0);
}

// The texts are padded and the identifier assigned first, so that the keys and the stored record
// are built from the final values.
void CLocalFile::AddRecord(CRecordBuffer& buffer, uint32_t options) {
  CFileLock lock(*this);
  RequireWritable();
  const CWriteTurn turn(*m_dataFile);
  PadTexts(buffer);
  m_dataFile->RereadCounters();
  if (const CItemDescription* item = pAutoIdItem()) m_dataFile->AssignAutoId(*item, buffer, options);
  std::vector<SMemoChain> written;
  std::optional<CIndexWritePhase> phase;
  try {
    if (bHasMemos()) written = StoreMemos(buffer, nullptr);
    // Declared outside the try block but started inside it: a failing start still frees the new
    // memos, and the phase lives on until End() at the bottom.
    phase.emplace(*m_keys);
    AddWithKeys(buffer, options);
  } catch (...) {
    FreeMemoChains(written);
    throw;
  }
  // Runs only after the record is in, when the memos written before it can be tied to it.
  if (bHasMemos()) RestampMemoOwners(buffer);
  // The record stands with its memos: the end of the phase can only report.
  phase->End();
}

void CLocalFile::PadTexts(CRecordBuffer& buffer) const {
  if (m_description->bPadsTexts()) FillTextsWithBlanks(*m_description, buffer);
}

// A closed full-text index is passed as null, the same as a file without one. The store only lives
// for one operation and borrows this object's parts.
CLocalRecordStore CLocalFile::Store(uint32_t options) noexcept {
  CLocalFileFullText* fullText = m_fullText && m_fullText->bIsOpen() ? m_fullText.get() : nullptr;
  return CLocalRecordStore(*m_dataFile, *m_keys, fullText, m_context, pAutoIdItem(), options);
}

std::unique_ptr<CFullTextSearch> CLocalFile::pCreateFullTextSearch(const std::u16string& indexName,
                                                                   const std::u16string& query, bool allRequired) {
  CFileLock lock(*this);
  RequireOpen();
  if (!m_fullText) return nullptr;
  // The number of active records is reread for the search, so additions by other users are
  // included.
  return m_fullText->pCreateFullTextSearch(indexName, query, allRequired, nGetRecordCount(kStateActive, true));
}

void CLocalFile::ListRecordWords(const std::u16string& indexName, CRecordBuffer& record,
                                 const std::u16string& sourceName, std::vector<std::u16string>& words) {
  CFileLock lock(*this);
  RequireOpen();
  CFullTextIndex* index = m_fullText ? m_fullText->pFindFullTextIndex(indexName) : nullptr;
  // Without an index of that name the base class lists the words itself.
  if (!index) CPhysicalFile::ListRecordWords(indexName, record, sourceName, words);
  else index->ListRecordWords(m_fullText->CurrentTexts(*index, record), words);
}

CFullTextIndex* CLocalFile::pFindFullTextIndex(const std::u16string& name) {
  CFileLock lock(*this);
  return m_fullText ? m_fullText->pFindFullTextIndex(name) : nullptr;
}

CFullTextIndexObject* CLocalFile::pOpenFullTextIndex(const void*, const std::u16string& indexName,
                                                     const std::u16string& optionText, int32_t value) {
  const CFullTextIndex* index = pFindFullTextIndex(indexName);
  // The new object belongs to the caller; null means no index has this name.
  return index ? new CFullTextIndexObject(index->Name(), indexName, optionText, value) : nullptr;
}

void CLocalFile::AddWithKeys(CRecordBuffer& buffer, uint32_t options) {
  CLocalRecordStore store = Store(options);
  RunAddSequence(store, buffer, options, pLinkPasses());
}

CRecordBuffer* CLocalFile::pActiveImage(int64_t recordNumber) {
  // The length is tested first, so the state of a slot beyond the end of the file is never asked
  // for.
  if (!m_dataFile->bSlotInFile(recordNumber, m_dataFile->Stream().nGetLength()) ||
      !m_dataFile->bIsActive(recordNumber)) {
    return nullptr;
  }
  // With this file's memo slots, so that its memos can be read.
  return ReadRecord(recordNumber, nullptr);
}

// With memos, the stored image is read before the write, because its memo references are the only
// way to find the chains the new version replaces.
void CLocalFile::WriteRecord(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options) {
  CFileLock lock(*this);
  RequireWritable();
  const CWriteTurn turn(*m_dataFile);
  PadTexts(buffer);
  m_dataFile->RereadCounters();
  CRecordBuffer* stored = bHasMemos() ? pStoredWithMemos(recordNumber) : nullptr;
  std::vector<SMemoChain> written;
  std::optional<CIndexWritePhase> phase;
  try {
    // Opening the memo file can fail, so it happens before anything is written rather than when
    // the old chains are freed.
    OpenMemosToFree(stored, &buffer);
    if (bHasMemos()) written = StoreMemos(buffer, stored);
    phase.emplace(*m_keys);
    WriteInPlace(buffer, recordNumber, options);
  } catch (...) {
    // Only the chains written by this call are freed; those of the stored record are still in use.
    FreeMemoChains(written);
    if (stored) stored->Release();
    throw;
  }
  if (stored) {
    const BufferHolder held(stored);
    // Freeing the old chains waits until the new image stands, as an earlier release would leave a
    // failed write with a record pointing at freed memos.
    FreeReplacedMemos(buffer, *stored);
    RestampMemoOwners(buffer);
  }
  // The record stands with its memos: the end of the phase can only report.
  phase->End();
}

// Decides which identifier the record gets. A forced one, or no old image and no given value,
// takes a new number. With the keep or take option the buffer's value stands. Otherwise the old
// image's value overwrites whatever the buffer holds.
void CLocalFile::CarryAutoId(const CItemDescription& item, const CRecordBuffer* old, CRecordBuffer& record,
                             uint32_t options) {
  const bool given = (options & (kWriteKeepIdentifier | kWriteTakeIdentifier)) != 0;
  if ((options & kWriteForceIdentifier) || (!old && !given)) {
    m_dataFile->AssignAutoId(item, record, kWriteForceIdentifier);
    return;
  }
  if (given) {
    if (options & kWriteKeepIdentifier) m_dataFile->RaiseAutoId(item, record);
    return;
  }
  // The old image cannot be null here: without one, either a new number was assigned or the given
  // value was kept above. Items of type 24 are 8 bytes wide, those of type 38 are 4.
  const uint32_t size = item.nItemType() == 24 ? 8 : 4;
  if (const uint8_t* value = old->pGetItemValue(item, 0)) record.WriteRawValue(item, value, size, 0);
}

// Picks the sequence by what the slot holds now. An active record is modified, with its old keys
// exchanged for new ones. Any other slot that receives an active image is handled as an addition
// to that slot. An inactive image written to such a slot is stored without touching keys.
void CLocalFile::WriteInPlace(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options) {
  CLocalRecordStore store = Store(options);
  buffer.SetRecordNumber(recordNumber);
  const CItemDescription* autoId = pAutoIdItem();
  // No source asks for the concurrent-change check on this road yet.
  bool created = false;
  BufferHolder old{ReadOldRecord(recordNumber, buffer, nullptr, nullptr, &created)};
  if (!created && m_dataFile->bIsActive(recordNumber)) {
    if (autoId) CarryAutoId(*autoId, old.get(), buffer, options);
    // Flag 10 is set on images whose record has its keys in the trees and cleared on those
    // without, as for the blank image below.
    old->SetFlag10();
    RunModifySequence(store, *old, buffer, pLinkPasses());
    return;
  }
  if (autoId && !created && buffer.bIsActive()) {
    // A crossed-out record keeps its identifier, a free slot takes a new one.
    const bool crossed = m_dataFile->nRecordState(recordNumber) == kStateCrossedOut;
    CarryAutoId(*autoId, crossed ? old.get() : nullptr, buffer, options);
  }
  // The slot holds no keys: a blank image stands for it.
  BufferHolder blank(pCreateDefaultRecord());
  blank->SetRecordNumber(recordNumber);
  blank->ClearFlag10();
  if (buffer.bIsActive()) {
    RunReAddSequence(store, *blank, buffer, pLinkPasses());
    return;
  }
  // An image written deleted or crossed out past the end takes no keys.
  buffer.ClearFlag10();
  store.ModifyRecord(*blank, buffer);
}

// Shared by deleting and crossing out, which differ only in the sequence passed in. A record that
// is not active has no stored keys to remove, so the sequence then works on the buffer itself.
void CLocalFile::RemoveWithKeys(CRecordBuffer& buffer, RemovalSequence sequence, const CRecordBuffer* stamps) {
  CLocalRecordStore store = Store(0);
  CIndexWritePhase phase(*m_keys);
  // The keys go by the stored image's values, whatever the buffer holds.
  BufferHolder stored{pActiveImage(buffer.llGetRecordNumber())};
  if (!stored) {
    buffer.ClearFlag10();
    sequence(store, buffer, pLinkPasses(), stamps);
    phase.End();
    return;
  }
  stored->SetFlag10();
  sequence(store, *stored, pLinkPasses(), stamps);
  // The sequence ran on the stored image, so its resulting state flags are carried to the caller's
  // buffer. Both are cleared first, so that an old state does not linger.
  buffer.ClearFlags80And40();
  buffer.ClearFlag10();
  if (stored->bIsFlag80()) buffer.SetFlag80();
  if (stored->bIsFlag40()) buffer.SetFlag40();
  phase.End();
}

void CLocalFile::DeleteRecord(CRecordBuffer& buffer, uint32_t options) {
  CFileLock lock(*this);
  RequireWritable();
  const CWriteTurn turn(*m_dataFile);
  m_dataFile->RereadCounters();
  // A deleted slot is on the free chain: linking it again would loop it.
  if (m_dataFile->nRecordState(buffer.llGetRecordNumber()) == kStateDeleted) return;
  BufferHolder stored{bHasMemos() ? pStoredWithMemos(buffer.llGetRecordNumber()) : nullptr};
  // The chains freed below need the memo file open before anything changes.
  OpenMemosToFree(stored.get());
  // With the keep-stamp option the caller's buffer supplies the stamps, otherwise none are passed.
  RemoveWithKeys(buffer, RunDeleteSequence, options & kWriteKeepStamp ? &buffer : nullptr);
  // The memos go last: if the removal fails, the record is still there and so are its memos.
  if (stored) FreeAllMemos(*stored);
}

// Unlike a deletion this keeps the memos, because RestoreRecord can bring the record back;
// FreeCrossedRecords frees them for good.
void CLocalFile::CrossRecord(CRecordBuffer& buffer, uint32_t) {
  CFileLock lock(*this);
  RequireWritable();
  const CWriteTurn turn(*m_dataFile);
  m_dataFile->RereadCounters();
  const int64_t number = buffer.llGetRecordNumber();
  const uint32_t state = m_dataFile->nRecordState(number);
  if (state == kStateDeleted) RaiseRecordError(kErrCrossDeleted, Name(), number);
  if (state == kStateCrossedOut) return;  // counted once already
  RemoveWithKeys(buffer, RunCrossOutSequence);
}

void CLocalFile::RestoreRecord(CRecordBuffer& buffer) {
  CFileLock lock(*this);
  RequireWritable();
  const CWriteTurn turn(*m_dataFile);
  m_dataFile->RereadCounters();
  // The buffer's own flags decide: only a crossed-out record that is not deleted is restored,
  // anything else returns without a change or an error.
  if (!buffer.bIsFlag40() || buffer.bIsFlag80()) return;
  CLocalRecordStore store = Store(0);
  CIndexWritePhase phase(*m_keys);
  // The restored record takes its keys and words back from its stored
  // image (read with this file's memo slots); when they cannot go in, it
  // is crossed out again.
  BufferHolder stored{ReadRecord(buffer.llGetRecordNumber(), nullptr)};
  // Checked before the state changes, so a duplicate key met here needs no undoing.
  store.CheckUniqueKeys(*stored, nullptr);
  buffer.SetFlag10();
  store.RestoreCrossedRecord(buffer);
  // Tells the handler how far the work got: keys are taken out again only when the insert as a
  // whole had succeeded.
  bool keysIn = false;
  try {
    store.InsertKeys(nullptr, *stored);
    keysIn = true;
    store.AddFullText(*stored);
  } catch (...) {
    buffer.ClearFlag10();
    // An error during the undoing is dropped, so that the rethrow below reports the one that
    // stopped the restore.
    try {
      if (keysIn) store.RemoveKeys(*stored, nullptr);
      store.CrossOutRecord(buffer);
    } catch (...) {
    }
    throw;
  }
  phase.End();
}

// The memo chains are collected before the purge, while the slots can still be recognised as
// crossed out, and freed after it. If the purge fails, no memo has been lost.
void CLocalFile::FreeCrossedRecords() {
  CFileLock lock(*this);
  RequireWritable();
  const CWriteTurn turn(*m_dataFile);
  m_dataFile->RereadCounters();
  // The memos of the crossed-out records go with them.
  std::vector<SMemoChain> chains;
  if (bHasMemos()) {
    const SCounters& counters = m_dataFile->Counters();
    // Slots are numbered from 1 and each is in one of the three states, so the sum is the last
    // number: 10 + 2 + 1 gives 13. The length test ends the scan earlier if the file is shorter
    // than the counters say.
    const int64_t last = counters.active + counters.deleted + counters.crossedOut;
    const int64_t length = m_dataFile->Stream().nGetLength();
    for (int64_t n = 1; n <= last && m_dataFile->bSlotInFile(n, length); ++n) {
      if (m_dataFile->nRecordState(n) != kStateCrossedOut) continue;
      const BufferHolder stored{m_dataFile->ReadRecord(m_context, n, nullptr)};
      OpenMemosToFree(stored.get());
      const std::vector<SMemoChain> owned = MemoChains(*stored);
      chains.insert(chains.end(), owned.begin(), owned.end());
    }
  }
  m_dataFile->PurgeCrossedOut(m_context);
  FreeMemoChains(chains);
}

uint32_t CLocalFile::GetRecordState(int64_t recordNumber) {
  CFileLock lock(*this);
  RequireOpen();
  return m_dataFile->nRecordState(recordNumber);
}

int64_t CLocalFile::wCountRecords() { return nGetRecordCount(kStateActive, true); }

bool CLocalFile::bHasIndex(const CItemDescription& item) {
  CFileLock lock(*this);
  CLocalFileKeys* keys = pKeys();
  // A negative rank means the item is not a key of this file.
  return keys && keys->nRankOf(item) >= 0;
}

uint32_t CLocalFile::nGetFileVersion() {
  CFileLock lock(*this);
  return m_dataFile ? m_dataFile->nGetVersion() : 0;
}

void CLocalFile::SetNumberRange(int64_t first, int64_t last) {
  CFileLock lock(*this);
  RequireWritable();
  const CWriteTurn turn(*m_dataFile);
  // The third argument is the reservation counter, so a new range starts reserving from the
  // beginning again.
  m_dataFile->SetIdentifierRange(first, last, 0);
}

void CLocalFile::RequestReplicaRange() {
  // No replication component ships with the engine to hand out a range:
  // the file is left without one, as when the component cannot be loaded.
  m_dataFile->SetIdentifierRange(0, 0, 0);
}

void CLocalFile::GetIdentifierRange(int64_t* first, int64_t* last) {
  CFileLock lock(*this);
  *first = m_dataFile ? m_dataFile->nRangeFirst() : 0;
  *last = m_dataFile ? m_dataFile->nRangeLast() : 0;
}

// Hands out a block of consecutive numbers: with the counter at 100 and a count of 5, the caller
// gets 101 to 105 and 105 is stored. A count of 0 or less answers 0 and 0, even on a closed file.
void CLocalFile::ReserveIdentifiers(int64_t count, int64_t* first, int64_t* last) {
  CFileLock lock(*this);
  *first = 0;
  *last = 0;
  if (count <= 0) return;
  RequireWritable();
  const CWriteTurn turn(*m_dataFile);
  int64_t counter = m_dataFile->nReservation();
  // The subtraction avoids an overflow in the test itself. When the block would pass the largest
  // 64-bit value, numbering starts over, so a count of 5 then gives 1 to 5.
  if (counter > kLargestIdentifier - count) counter = 0;
  // The counter is stored before the results are set, so a failed write leaves the caller with
  // zeros and not with numbers that were never reserved.
  m_dataFile->SetIdentifierRange(m_dataFile->nRangeFirst(), m_dataFile->nRangeLast(), counter + count);
  *first = counter + 1;
  *last = counter + count;
}

void CLocalFile::AccessRecordStamps(int64_t recordNumber, uint16_t* counter, uint32_t* time, uint8_t* state,
                                    uint32_t mode) {
  CFileLock lock(*this);
  RequireOpen();
  // Reading stamps needs only an open file; the other modes require it to be open for writing.
  if (mode != kStampsRead && m_accessMode != kAccessReadWrite) RaiseDataFileError(kErrUnsupportedOperation, m_dataPath);
  m_dataFile->AccessHeaderStamps(recordNumber, counter, time, state, mode);
}
