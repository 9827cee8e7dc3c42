// The context's calls on a data file: the fractional place of the current
// record, the texts of binary memos and the memo of any record.
#include "database/datasource/FileDataSource.h"

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/engine/EngineErrors.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceMemoItem.h"

namespace {

constexpr uint32_t kErrNotABinaryMemo = 71026;
// A memo whose nGetMemoMode() gives this value is passed over by SendBinaryMemoText: it keeps its
// details, and the caller gets no error.
constexpr uint32_t kMemoModeNotRead = 1000;

bool bIsBinaryMemo(const CSourceMemoItem& memo) noexcept { return memo.pGetDescription()->nKind() == kKindObjectMemo; }

}  // namespace

int32_t CFileDataSource::nGetPositionFraction(int32_t* out, const char16_t* key, uint32_t scale, uint32_t) {
  const int32_t place = nGetCurrentPosition(key, scale);
  if (out) *out = place;
  return place;
}

// A named item must be a binary memo, and a null text gives it an empty one. The name "*" stands
// for every binary memo of the source, but only with a null text.
void CFileDataSource::SendBinaryMemoText(const std::u16string& item, const std::u16string* text) {
  CRecordBuffer* record = pGetCurrentRecord();
  if (!record) RaiseCoreError(kErrNoCurrentSource, 18);
  const auto give = [&](CSourceMemoItem& memo) {
    if (memo.nGetMemoMode() != kMemoModeNotRead) memo.SetMemoDetails(*record, text ? *text : std::u16string());
  };
  if (item != u"*") {
    CSourceMemoItem& memo = pGetMemoItem(item);
    if (!bIsBinaryMemo(memo)) RaiseSourceError(kErrNotABinaryMemo, 27, LogicalName(), item);
    return give(memo);
  }
  // One text is not spread over several memos: "*" with a text returns here without an error and
  // changes nothing.
  if (text) return;
  for (uint32_t at = 0; at < nGetMemoItemCount(); ++at) {
    CSourceMemoItem* memo = pGetMemoItemAt(at);
    // A memo of another kind is skipped here, while the same memo asked for by name raises
    // kErrNotABinaryMemo.
    if (memo && bIsBinaryMemo(*memo)) give(*memo);
  }
}

// True does not promise a picture: only a binary memo with the thumbnails attribute has its record
// read, and any other memo just sets out to a zero-length string.
bool CFileDataSource::ReadMemoPart(const std::u16string& item, int64_t record, uint32_t mode, uint32_t width,
                                   uint32_t height, CTypedValue* out) {
  CSourceMemoItem& memo = pGetMemoItem(item);
  // The part of an item that keeps thumbnails is the one that best fits
  // the size.
  if (bIsBinaryMemo(memo) && (memo.pGetDescription()->nAttributes() & kAttributeThumbnails)) {
    CPhysicalFile* physical = pGetPhysicalFile();
    if (!out || !physical) return false;
    try {
      physical->GetMemoThumbnailOfRecord(*memo.pGetDescription(), record, pGetCurrentRecord(), mode, int32_t(width),
                                         int32_t(height), *out);
    } catch (const CXException_EOF&) {
      return false;
    }
    return true;
  }
  if (out) out->nSetFromBytes(nullptr, 0, kTypeAnsiString);
  return true;
}

// Record 0 means the current one. With record 7 current, 0 and 7 both read from the buffer the
// source already holds, while 8 is read into a buffer of its own.
bool CFileDataSource::bReadMemoOfRecord(CSourceMemoItem& memo, int64_t record, CTypedValue* out) {
  if (!out) return false;
  if (record == 0 || record == wGetCurrentRecordNumber()) {
    CRecordBuffer* current = pGetCurrentRecord();
    if (!current) RaiseCoreError(kErrNoCurrentSource, 18);
    memo.pGetMemoObject(*current, false);
    return memo.ReadValue(*out, *current);
  }
  // Another record is read apart: the file stays where it stands.
  CPhysicalFile* physical = pGetPhysicalFile();
  if (!physical) RaiseCoreError(kErrNoCurrentSource, 49);
  // Declared outside the try because the buffer must still be there for ReadValue at the end.
  BufferHolder other;
  try {
    other.reset(physical->ReadRecord(record, nullptr));
  } catch (const CXException_EOF&) {
    return false;
  }
  // A record whose buffer carries either flag yields no memo, and out stays as it was.
  if (other->bIsFlag80() || other->bIsFlag40()) return false;
  memo.pGetMemoObject(*other, false);
  return memo.ReadValue(*out, *other);
}
