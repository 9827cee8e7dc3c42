// Questions on one item of the file's records: the count of a key value,
// an item's stored bytes in a record given by number, the tests of a
// browse's entry.
#include <algorithm>
#include <functional>
#include <new>
#include <vector>

#include "common/values/CTypedValue.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/BinaryMemo.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/KeyCursor.h"
#include "database/localfile/KeyPage.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/ThumbnailChoice.h"
#include "database/records/RecordBuffer.h"

namespace {

// The count past which the bounds are decided: the minimum (at least 1
// when the found flag is asked), or one past the maximum when that is
// reached first.
int64_t CountLimit(int64_t minimum, int64_t maximum, bool wantFound) noexcept {
  int64_t limit = minimum;
  if (wantFound && limit < 1) limit = 1;
  if (maximum != -1 && maximum + 1 >= limit) limit = maximum + 1;
  return limit;
}

}  // namespace

int64_t CLocalFile::nWalkKeyValue(const CItemDescription& item, const uint8_t* value, int32_t length, int64_t limit,
                                  const std::function<void(int64_t)>& each) {
  const int32_t key = nKeyOf(item);
  if (key < 0 || !m_keys->bHasKeys()) RaiseNotAKey(item.Name());
  std::vector<uint8_t> image;
  BuildSearchKey(item, value, length, image);
  if (limit == 0) return 0;
  int64_t count = 0;
  CIndexReading reading(m_keys->IndexFile());
  CIndexTree& tree = m_keys->Tree(uint32_t(key));
  CKeyCursor cursor;
  int64_t record = SeekKey(uint32_t(key), cursor, value, length, true, true, true, kSearchEqual);
  while (record != -1 && (limit < 0 || count < limit)) {
    if (cursor.key.size() < image.size() || tree.nCompare(cursor.key.data(), image.data(), uint32_t(image.size())))
      break;
    ++count;
    if (each) each(record);
    if (tree.nMove(&record, cursor, 1, 1, false, nullptr) != 1) break;
  }
  return count;
}

int32_t CLocalFile::nCountKeyValue(const CItemDescription& item, const uint8_t* value, int32_t length,
                                   int64_t minimum, int64_t maximum, bool* found) {
  CFileLock lock(*this);
  RequireOpen();
  // A limit below 1 needs no walk.
  const int64_t limit = std::max<int64_t>(CountLimit(minimum, maximum, found != nullptr), 0);
  const int64_t count = nWalkKeyValue(item, value, length, limit, nullptr);
  if (found) *found = count >= 1;
  return (minimum == -1 || count >= minimum) && (maximum == -1 || count <= maximum);
}

std::vector<int64_t> CLocalFile::RecordsWithKeyValue(const CItemDescription& item, const uint8_t* value,
                                                     int32_t length) {
  CFileLock lock(*this);
  RequireOpen();
  std::vector<int64_t> records;
  nWalkKeyValue(item, value, length, -1, [&](int64_t record) { records.push_back(record); });
  return records;
}

CRecordBuffer* CLocalFile::pRecordOfNumber(int64_t recordNumber, CRecordBuffer* current) {
  if (current && (recordNumber == 0 || recordNumber == current->llGetRecordNumber())) {
    current->AddRef();
    return current;
  }
  return ReadRecord(recordNumber, nullptr);
}

void CLocalFile::GetItemValueOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                                      CTypedValue& out) {
  CFileLock lock(*this);
  CRecordBuffer* record = pRecordOfNumber(recordNumber, current);
  struct SRelease {
    CRecordBuffer* record;
    ~SRelease() { record->Release(); }
  } release{record};
  SetStoredItemValue(*record, item, out);
}

void CLocalFile::GetMemoThumbnailOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                                          uint32_t mode, int32_t width, int32_t height, CTypedValue& out) {
  CFileLock lock(*this);
  out.SetType(kTypeBuffer);
  if (!(item.nAttributes() & kAttributeThumbnails)) return;
  CRecordBuffer* record = pRecordOfNumber(recordNumber, current);
  struct SRelease {
    CRecordBuffer* record;
    ~SRelease() { record->Release(); }
  } release{record};
  CBinaryMemo* memo = LoadMemoPart(*record, item);
  if (!memo) return;
  std::vector<uint8_t> best;
  try {
    best = BestThumbnail(memo->Thumbnails(), width, height, mode);
  } catch (...) {
    memo->Release();
    throw;
  }
  memo->Release();
  if (out.nSetContent(best.data(), uint32_t(best.size())) != kResultOk) throw std::bad_alloc();
}
