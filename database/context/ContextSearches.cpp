// The searches of the context: a value looked for on a key item of a
// file, forwards or backwards, reading the record found or only standing
// on it; the value as the language gives it (converted to the key item's
// type) or as stored bytes. A search sets the data source's search flag,
// which the next and previous moves keep and the first and last moves
// end; a failed search leaves the flag as it was. Only a reading search
// leaves the buffer holding a record of the file. Also the end of a
// search, the change of the current key and the access kind query.
#include "database/context/DatabaseContext.h"

#include <algorithm>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/DatabaseModule.h"
#include "database/context/ContextOptions.h"
#include "database/context/RecordCall.h"
#include "database/context/RecordObject.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/ItemValueTransfer.h"
#include "database/records/RecordView.h"

namespace {

// The options a search takes: the lock modes, 0x1000, 0x2000, 0x4000,
// 0x200000 and bit 31.
constexpr uint32_t kSearchOptions = ~0x7FDF8FC7u;
constexpr uint32_t kSearchGeneric = 0x1000;
constexpr uint32_t kSearchExact = 0x80000;
constexpr uint32_t kSourceCall = 0x2000000;
constexpr uint32_t kChangeKeyOptions = ~0x7FFFBFFFu;

uint32_t SearchOptions(uint32_t options, uint32_t location) {
  options &= ~kOmittedOptions;
  if (options & kSearchExact) options &= ~(kSearchExact | kSearchGeneric);
  return CheckedOptions(options, kSearchOptions, location);
}

uint64_t SourceOptions(uint32_t options, bool reading, bool forward) {
  return uint64_t(options) | (reading ? kReadRecordItself : 0) | (forward ? kSearchForward : 0) | kSourceCall;
}

// Whether the value is empty: no value, or a text without characters.
bool bIsEmptyValue(const CTypedValue& value) {
  CTypedValue text(value);
  if (bIsAnsiText(value.nLowType())) {
    const char* characters = nullptr;
    return !IsFailure(text.nGetTextA(&characters)) && (!characters || !*characters);
  }
  if (value.nLowType() == kTypeString) {
    const char16_t* characters = nullptr;
    return !IsFailure(text.nGetTextW(&characters)) && (!characters || !*characters);
  }
  return value.bIsEmpty();
}

// The bytes a byte string or a text holds (without a text's terminator).
std::vector<uint8_t> BytesOf(const CTypedValue& value) {
  CTypedValue held(value);
  const void* bytes = nullptr;
  uint32_t size = 0;
  if (IsFailure(held.nGetDataSize(&size)) || IsFailure(held.nGetContentPtr(&bytes)) || !bytes) return {};
  const auto* first = static_cast<const uint8_t*>(bytes);
  return std::vector<uint8_t>(first, first + size);
}

}  // namespace

bool CDatabaseContext::SearchByKey(const std::u16string& name, const std::u16string& key, const CTypedValue* value,
                                   bool reading, uint32_t options, bool forward) {
  uint32_t checked = 0;
  // A null value and the options are refused before the file is touched.
  const auto check = [&] {
    if (!value || value->bIsNull()) throw _CXErrorModule7(kErrNullKeyValue, key.c_str(), name.c_str());
    checked = SearchOptions(options, 12);
  };
  return bRecordCall(name, kNeedRead, check, [&](CFileDataSource& source) {
    const CFileDescription* description = source.pGetPhysicalFile() ? source.pGetPhysicalFile()->pGetDescription()
                                                                    : nullptr;
    if (source.bIsFullTextIndex(key.c_str())) {
      // The value is the query; the best match is read first.
      CTypedValue query(*value);
      const bool found = bSearchCall(source, kReadTypeFirst, false, [&] {
        source.bSearchFullText(key.c_str(), RecordValueText(query), SourceOptions(checked, reading, forward));
      });
      return reading ? LockRecordRead(source, nReadLockMode(options, true), found) : found;
    }
    const CItemDescription& item = source.KeyItem(key.c_str());
    if ((checked & kSearchGeneric) && bIsEmptyValue(*value)) {
      // No value: the first record on the key forwards, the last backwards.
      checked &= ~kSearchGeneric;
      const bool found = bSearchCall(source, kReadTypeFirst, !forward, [&] {
        source.bReadByKey(item.Name().c_str(), forward ? kReadTypeFirst : kReadTypeLast, 1,
                          SourceOptions(checked, reading, false));
      });
      return reading ? LockRecordRead(source, nReadLockMode(options, true), found) : found;
    }
    if (!description) RaiseCoreError(kErrNoCurrentSource, 26);
    // A composite key's value comes as its stored bytes (built beforehand,
    // or an 8-bit text); any other value is refused by the key's item.
    const bool built = item.bIsComposite() && bHoldsKeyBytes(*value);
    const std::vector<uint8_t> stored =
        built ? BytesOf(*value) : source.KeyValueOf(item, *value, (checked & kSearchGeneric) != 0);
    const bool found = bSearchCall(source, kReadTypeFirst, true, [&] {
      source.bSearchRange(item.Name().c_str(), stored.data(), built ? int32_t(stored.size()) : -1,
                          SourceOptions(checked, reading, forward), (checked & kSearchGeneric) != 0);
    });
    return reading ? LockRecordRead(source, nReadLockMode(options, true), found) : found;
  }, !reading);
}

bool CDatabaseContext::SearchByKeyBytes(const std::u16string& name, const std::u16string& key, const uint8_t* value,
                                        uint32_t size, bool reading, uint32_t options, bool forward) {
  uint32_t checked = 0;
  const auto check = [&] { checked = SearchOptions(options, 13); };
  return bRecordCall(name, kNeedRead, check, [&](CFileDataSource& source) {
    static const uint8_t kNothing[1] = {};
    const bool found = bSearchCall(source, kReadTypeFirst, true, [&] {
      source.bSearchRange(key.c_str(), value ? value : kNothing, value ? int32_t(size) : 0,
                          SourceOptions(checked, reading, forward), (checked & kSearchGeneric) != 0);
    });
    // The searches by stored bytes lock only what their options ask.
    return reading ? LockRecordRead(source, nReadLockMode(options, false), found) : found;
  }, !reading);
}

bool CDatabaseContext::CancelSearch(const std::u16string& name, const std::u16string& key) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* opened = pGetOperationSource(name, kNeedNoCheck, false, u"");
    m_core.SetCurrentDataSource(opened);
    CFileDataSource& source = FileSource(opened);
    source.CancelSearch(key.c_str());
    source.RestoreSearchActive(false);
    return true;
  });
}

bool CDatabaseContext::DoChangeKey(const std::u16string& name, const std::u16string& key, uint32_t options) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    const uint32_t checked = CheckedOptions(options, kChangeKeyOptions, 14);
    CDataSource* opened = pGetOperationSource(name, kNeedRead, false, u"");
    FileSource(opened).ChangeKey(key.c_str(), uint64_t(checked) | kSourceCall);
    m_core.SetCurrentDataSource(opened);
    return true;
  });
}

uint32_t CDatabaseContext::bIsDirectAccess(const std::u16string& name) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    // The local data files are the files this engine reaches directly.
    return FileSource(pGetOperationSource(name, kNeedRead, false, u"")).nGetKind() == kSourceFile;
  }) ? 1 : 0;
}
