/*
 * Gives table files of different kinds their shared base: reference counting, the file lock, names
 * and folders, and default answers for what a kind does not offer. Those defaults raise an error,
 * fill an error object and return false, or give an empty result. Initialize supplies the
 * description behind the physical name, the extension and the default record, which come back
 * empty or null without it. The name and folder properties go through virtual methods, so a
 * derived class that overrides these changes the properties too.
 */
#include "database/localfile/PhysicalFile.h"

#include "database/localfile/fulltext/FullTextSearch.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineFiles.h"
#include "database/records/RecordBuffer.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/fulltext/FullTextErrors.h"

CPhysicalFile::CPhysicalFile(const std::u16string& path, int32_t kind) : m_name(path), m_kind(kind) {
  if (m_name.size() > kMaxPathLength) return;
  const size_t last = m_name.find_last_of(u"\\/");
  if (last != std::u16string::npos) m_folder = m_name.substr(0, last + 1);
}

CPhysicalFile::~CPhysicalFile() {
  if (m_description) m_description->Release();
}

void CPhysicalFile::Initialize(CFileDescription* description) {
  CFileLock lock(*this);
  // The new use is taken before the old one is dropped, so passing the description already held
  // cannot destroy it in between.
  if (description) description->AddRef();
  if (m_description) m_description->Release();
  m_description = description;
}

void CPhysicalFile::ReOpen(bool, uint32_t access) { Open(access, nullptr, kOpenReopen); }

int32_t CPhysicalFile::Release() noexcept {
  // The count starts at 0, so an owner must call AddRef before its Release has a use to give back.
  // The object must not be touched after the last one.
  const int32_t left = --m_refCount;
  if (left <= 0) delete this;
  return left;
}

// At depth 3 the count is 3 but the mutex is held once, which lets nReleaseLockFully free it with
// a single unlock.
void CPhysicalFile::Lock() {
  m_lock.lock();
  // The thread already owns the lock: keep one level of ownership only.
  if (m_lockCount > 0) m_lock.unlock();
  ++m_lockCount;
}

void CPhysicalFile::Unlock() noexcept {
  if (--m_lockCount == 0) m_lock.unlock();
}

int32_t CPhysicalFile::nReleaseLockFully() noexcept {
  const int32_t depth = m_lockCount;
  if (depth > 0) {
    // Cleared while the mutex is still held, because another thread may enter and count its own
    // depth right after the unlock.
    m_lockCount = 0;
    m_lock.unlock();
  }
  return depth;
}

// Sets the count instead of adding to it, so the thread must hold no level of the lock when it
// calls. A depth of 0 takes nothing, which matches an nReleaseLockFully that found nothing held.
void CPhysicalFile::RetakeLock(int32_t depth) {
  if (depth <= 0) return;
  m_lock.lock();
  m_lockCount = depth;
}

void CPhysicalFile::RaiseUnsupported() { throw _CXErrorModule7(u"##InternalError##", kErrUnsupportedOperation); }

void CPhysicalFile::RaiseNotAKey(const std::u16string& itemName) const {
  throw _CXErrorModule7(u"##InternalError##", kErrNotAKey, itemName.c_str(), m_description->Name().c_str());
}

std::u16string CPhysicalFile::pGetPhysicalName() {
  CFileLock lock(*this);
  return m_description ? m_description->PhysicalName() : std::u16string();
}

std::unique_ptr<CFullTextSearch> CPhysicalFile::pCreateFullTextSearch(const std::u16string&, const std::u16string&,
                                                                      bool) {
  return nullptr;
}

void CPhysicalFile::ListRecordWords(const std::u16string& indexName, CRecordBuffer&, const std::u16string& sourceName,
                                    std::vector<std::u16string>&) {
  RaiseFullTextError(kErrNoFullTextIndex, indexName.c_str(), sourceName.c_str());
}

CFullTextIndexObject* CPhysicalFile::pOpenFullTextIndex(const void*, const std::u16string&, const std::u16string&,
                                                        int32_t) {
  return nullptr;
}

CRecordBuffer* CPhysicalFile::pCreateDefaultRecord() {
  CFileLock lock(*this);
  return m_description ? CRecordBuffer::pCreate(*m_description) : nullptr;
}

void CPhysicalFile::GetIdentifierRange(int64_t* first, int64_t* last) {
  *first = 0;
  *last = 0;
}

void CPhysicalFile::ReserveIdentifiers(int64_t, int64_t* first, int64_t* last) {
  *first = 0;
  *last = 0;
}

bool CPhysicalFile::bCheckRecordItems(uint32_t key, const SKeyBrowse& browse) {
  CFileLock lock(*this);
  // Both start true, so a test that an override leaves unset counts as passed.
  bool value = true, range = true;
  CheckRecordItems(key, browse, &value, &range);
  return value && range;
}

void CPhysicalFile::SetStoredItemValue(const CRecordBuffer& record, const CItemDescription& item, CTypedValue& out) {
  out.SetType(kTypeBuffer);
  if (out.nSetContent(record.pGetItemValue(item, 0), item.nItemSize()) != kResultOk) throw std::bad_alloc();
}

void CPhysicalFile::GetItemValueOfRecord(const CItemDescription&, int64_t, CRecordBuffer*, CTypedValue& out) {
  out.SetType(kTypeBuffer);
}

void CPhysicalFile::GetMemoThumbnailOfRecord(const CItemDescription&, int64_t, CRecordBuffer*, uint32_t, int32_t,
                                             int32_t, CTypedValue& out) {
  out.SetType(kTypeBuffer);
}

uint32_t CPhysicalFile::nGetChangeCounter() { throw _CXErrorModule7(u"##InternalError##", kErrNoChangeCounter); }

void CPhysicalFile::ConvertStructure(CFileDescription*, CStructureChange&, CProgressGauge*) { throw _CXErrorModule7(u"##InternalError##", kErrNoStructureChange); }

bool CPhysicalFile::bGetPasswordFlag(bool*, CXError& error) {
  error.SetError(DatabaseModuleInfo(), kErrNoHeaderQuery, m_name.c_str());
  return false;
}

bool CPhysicalFile::bGetStructureGeneration(uint32_t*, CXError& error) {
  error.SetError(DatabaseModuleInfo(), kErrNoHeaderQuery, m_name.c_str());
  return false;
}

bool CPhysicalFile::GetFileName(std::u16string* value, CXError&) {
  const size_t last = m_name.find_last_of(u"\\/");
  *value = last == std::u16string::npos ? m_name : m_name.substr(last + 1);
  return true;
}

bool CPhysicalFile::bAbsoluteFolder(std::u16string folder, std::u16string* value, CXError& error) {
  const bool driveRoot = folder.size() == 3 && folder[1] == u':' && folder[2] == u'\\';
  if (!driveRoot && !folder.empty() && folder.back() != u'\\') folder += u'\\';
  if (folder.empty()) folder = u".";
  char16_t full[kEnginePathChars];
  if (!bMakeFullPath(full, folder.c_str(), 0, &error)) return false;
  *value = full;
  if (value->empty() || value->back() != u'\\') *value += u'\\';
  return true;
}

bool CPhysicalFile::GetFolder(std::u16string* value, CXError& error) {
  std::u16string absolute;
  // The folder is first made absolute and then put in canonical long form; GetDescriptionFolder
  // stops after the first step. The value is written only when both steps succeed.
  if (!bAbsoluteFolder(m_folder, &absolute, error)) return false;
  char16_t canonical[kEnginePathChars];
  if (!bGetCanonicalLongPath(canonical, absolute.c_str())) return false;
  *value = canonical;
  if (value->back() != u'\\') *value += u'\\';
  return true;
}

bool CPhysicalFile::GetDescriptionFolder(std::u16string* value, CXError& error) {
  return bAbsoluteFolder(m_description ? m_description->Folder() : std::u16string(), value, error);
}

namespace {

// Fills the value with the text an answer gave into the error object (a
// scratch one when the caller gave none).
template <typename Answer>
bool bTextAnswer(CTypedValue* out, CXError* error, Answer answer) {
  CXError scratch;
  // Collected apart and copied only after success, so a failed answer leaves out as it was.
  std::u16string text;
  if (!answer(&text, error ? *error : scratch)) return false;
  out->SetString(text.c_str());
  return true;
}

// Names the calling data source in the error, where bGetPasswordFlag names the file.
bool bNoFileAnswer(const std::u16string& caller, CXError* error) {
  if (error) error->SetError(DatabaseModuleInfo(), kErrNoHeaderQuery, caller.c_str());
  return false;
}

}  // namespace

bool CPhysicalFile::bGetFileProperty1(const std::u16string&, int32_t, CTypedValue* out, CXError* error) {
  return bTextAnswer(out, error, [this](std::u16string* text, CXError& failure) {
    if (!GetFileName(text, failure)) return false;
    // Only the last dot counts: a.b.fic gives a.b, a name without a dot stays whole, and .fic
    // gives an empty text.
    const size_t dot = text->find_last_of(u'.');
    if (dot != std::u16string::npos) text->resize(dot);
    return true;
  });
}

bool CPhysicalFile::bGetFileProperty2(const std::u16string&, int32_t, CTypedValue* out, CXError* error) {
  return bTextAnswer(out, error, [this](std::u16string* text, CXError& failure) { return GetFolder(text, failure); });
}

bool CPhysicalFile::bGetFileProperty7(const std::u16string& caller, int32_t, int32_t, CTypedValue*, CXError* error) {
  return bNoFileAnswer(caller, error);
}

bool CPhysicalFile::bGetFileProperty65(const std::u16string& caller, int32_t, CTypedValue*, CXError* error) {
  return bNoFileAnswer(caller, error);
}

bool CPhysicalFile::bGetFileProperty84(const std::u16string& caller, int32_t, CTypedValue*, CXError* error) {
  return bNoFileAnswer(caller, error);
}

bool CPhysicalFile::bGetFileProperty99(const std::u16string&, int32_t, CTypedValue* out, CXError* error) {
  return bTextAnswer(out, error,
                     [this](std::u16string* text, CXError& failure) { return GetDescriptionFolder(text, failure); });
}

bool CPhysicalFile::bGetFileProperty100(const std::u16string&, int32_t, CTypedValue* out, CXError* error) {
  // A file without a description still answers true, with an empty text.
  return bTextAnswer(out, error, [this](std::u16string* text, CXError&) {
    *text = m_description ? m_description->Extension() : std::u16string();
    return true;
  });
}

// Succeeds with an empty text, unlike bGetPasswordFlag and bGetStructureGeneration, which refuse.
bool CPhysicalFile::bGetIdentificationName1(std::u16string* value, CXError&) {
  value->clear();
  return true;
}

bool CPhysicalFile::bGetIdentificationName2(std::u16string* value, CXError&) {
  value->clear();
  return true;
}
