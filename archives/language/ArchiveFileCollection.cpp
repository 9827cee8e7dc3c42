// The file collection of a zipArchive variable: its elements are new
// zipFichierArchivé values bound to the entries of the variable's archive.
#include <cstdint>
#include <cstring>
#include <string>

#include "archives/component/ArchiveMessages.h"
#include "archives/language/ArchiveTypeObjects.h"
#include "archives/objects/Archive.h"
#include "archives/objects/ArchiveBase.h"
#include "common/values/TypeCodes.h"

namespace archives {

namespace {

constexpr int32_t kPlaceOutOfRange = 1;
// The failure result of nKeyAt, whose success is 0.
constexpr uint32_t kKeyFailed = 0x80000001;

// The range test relies on the integer codes from kTypeUInt8 to kTypeInt64 being consecutive; the
// wide 32-bit code is tested separately.
bool bIsIntegerKey(uint8_t code) { return (code >= kTypeUInt8 && code <= kTypeInt64) || code == kTypeInt32Wide; }

bool bIsTextKey(uint8_t code) {
  switch (code) {
    case kTypeString: case kTypeChar: case kTypeOwnAnsiText: case kTypeAnsiString: case kTypeWideChar:
    case kTypeOwnWideText: case kTypeText1252: case kTypeText1252Wide: case kTypeTextDefault:
    case kTypeTextDefaultWide: case kTypeTextService: case kTypeTextServiceWide:
      return true;
    default:
      return false;
  }
}

template <class T>
int64_t nRead(const CTypedValue& value) {
  // Copying the bytes avoids any demand on the alignment of the value's storage.
  T number;
  std::memcpy(&number, value.pData(), sizeof number);
  return int64_t(number);
}

// An integer key's number; an unsigned one past the signed range is -1.
int64_t nIntegerOf(const CTypedValue& key) {
  switch (key.nLowType()) {
    case kTypeUInt8: return nRead<uint8_t>(key);
    case kTypeUInt16: return nRead<uint16_t>(key);
    case kTypeUInt32: return nRead<uint32_t>(key);
    // The -1 falls below the minimum of 1 in nPlaceOfKey, so such a key designates no entry.
    case kTypeUInt64: return nRead<uint64_t>(key) > uint64_t(INT64_MAX) ? -1 : nRead<int64_t>(key);
    case kTypeInt8: return nRead<int8_t>(key);
    case kTypeInt16: return nRead<int16_t>(key);
    case kTypeInt64: return nRead<int64_t>(key);
    default: return nRead<int32_t>(key);  // 32-bit, also widened
  }
}

// The 0-based place a key designates: a text is an entry name, an integer
// a 1-based number; any other key the first place. -1 when none.
int32_t nPlaceOfKey(const CArchiveBase& archive, const CTypedValue& key) {
  const uint8_t code = key.nLowType();
  if (bIsTextKey(code)) {
    // The conversion works on a local value, since the key is const and belongs to the caller.
    CTypedValue text(key);
    const char16_t* name = nullptr;
    if (text.nConvert(kTypeString, 0, nullptr) >= kResultFirstFailure || text.nGetTextW(&name) != 0) return -1;
    return archive.nFindEntry(name ? name : u"");
  }
  if (!bIsIntegerKey(code)) return 0;
  const int64_t number = nIntegerOf(key);
  // Key 1 gives place 0 and key 5 gives place 4. The upper bound is tested before the cast, so the
  // narrowing loses nothing.
  return number < 1 || number > INT32_MAX ? -1 : int32_t(number - 1);
}

}  // namespace

int32_t CArchiveObject::nCount(CXError*) noexcept { return int32_t(m_variable->nGetFileCount()); }

void* CArchiveObject::pElementByKey(const CTypedValue& key, CXError* error) noexcept {
  const CArchiveBase* archive = m_variable->pArchive();
  // The archive is needed here already for the name lookup. pElementAt tests it again because it
  // is also called directly.
  if (!archive) return nReportArchiveError(error, kVariableNoArchive), nullptr;
  // A place of -1 is passed on deliberately: pElementAt turns it into the out-of-range error.
  return pElementAt(nPlaceOfKey(*archive, key), error);
}

// Makes a new file object on each call, so asking twice for one place gives two objects. The count
// from creation passes to the caller.
void* CArchiveObject::pElementAt(int32_t place, CXError* error) noexcept {
  const CArchiveBase* archive = m_variable->pArchive();
  if (!archive) return nReportArchiveError(error, kVariableNoArchive), nullptr;
  // In an empty archive even place 0 is refused here.
  if (place < 0 || uint32_t(place) >= archive->nGetFileCount())
    return nReportArchiveError(error, kPlaceOutOfRange), nullptr;
  CArchivedFileObject* file = CArchivedFileObject::pCreate();
  if (!file) return nReportArchiveError(error, kArchiveNoMemory), nullptr;
  file->Value().Bind(m_variable, place);
  // The cast fixes which base address travels as void*; CArchivedFileObject::pFrom casts back
  // through the same interface.
  return static_cast<IArchiveLanguageObject*>(file);
}

uint32_t CArchiveObject::nKeyAt(int32_t place, CTypedValue* key, CXError* error) noexcept {
  const CArchiveBase* archive = m_variable->pArchive();
  // The missing archive is tested first because the range test dereferences the pointer.
  const int32_t code = !archive                                                     ? kVariableNoArchive
                       : place < 0 || uint32_t(place) >= archive->nGetFileCount() ? kPlaceOutOfRange
                                                                                    : 0;
  if (code != 0) return nReportArchiveError(error, code), kKeyFailed;
  // The key is the entry's name, a text that pElementByKey accepts in turn. On failure the key is
  // left untouched.
  key->SetString(archive->Name(uint32_t(place)).c_str());
  return 0;
}

}  // namespace archives
