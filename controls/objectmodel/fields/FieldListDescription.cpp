// The list of fields of a window description: the old form (a count, then
// the field records) and the sized form (a marker, version 1701, a count,
// then entries that carry their size). Counts and sizes are checked against
// the bytes present before anything is made or sized from them.
#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"

namespace {

constexpr uint32_t kOldKindCode = 50, kNewKindCode = 70;
constexpr uint32_t kNeverAField = 93;
constexpr uint32_t kKindCodeBytes = 4;
constexpr uint32_t kEntrySizeBytes = 4;
constexpr uint32_t kBucketsGrowFrom = 31;

bool bIsUnknownKind(uint32_t kind) {
  const ControlKindEntry* entry = pControlKindEntry(kind);
  return kind == kNeverAField || !entry || entry->marker == kUnavailableKind || !entry->creator;
}

}  // namespace

bool CWindowFieldList::WriteFieldList(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(kSizedListMarker) && stream.WriteInt32(kSizedListVersion) &&
            stream.WriteInt32(nCount());
  for (CField* field : fields_) {
    const uint32_t entry = stream.nBeginSizedBlock();
    ok = field->bWriteDescription(stream) && ok;
    stream.nEndSizedBlock(entry);
  }
  return ok;
}

// A lenient read goes on after an entry whose reading failed: the entry's
// position and error code are kept, the error is no longer pending.
void CWindowFieldList::DropEntryError(uint32_t entry) noexcept {
  CXError* error = pTakePendingError();
  DroppedEntries.push_back({entry, error ? uint32_t(error->nCode) : 0});
  if (error) error->Release();
}

bool CWindowFieldList::ReadFieldList(CBinaryStream& stream, bool stopOnError) noexcept {
  DroppedEntries.clear();
  int32_t version = kOldListVersion;
  uint32_t count = stream.ReadInt32();
  if (count == kSizedListMarker) {
    if (!bReadVersion(stream, kSizedListVersion, kSizedListVersion, &version)) return false;
    count = stream.ReadInt32();
  }
  // Every entry holds at least its kind code, and its size in the sized form.
  const uint32_t smallestEntry = kKindCodeBytes + (version >= kSizedListVersion ? kEntrySizeBytes : 0);
  if (stream.bReadPastEnd() || count > stream.nRemaining() / smallestEntry) {
    SetPendingError(kErrRecordOverrun, stream.nRemaining(), count);
    return false;
  }
  ClearFields();
  if (count > kBucketsGrowFrom) {
    elements_.bResizeTo(2 * count + 1);
    names_.bResizeTo(count);
  }
  const uint32_t flags = stopOnError ? kEntryStopOnError : 0;
  bool someMissing = false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t start = stream.nPosition();
    uint32_t size = 0;
    if (version >= kSizedListVersion) {
      size = stream.ReadInt32();
      if (stream.bReadPastEnd() || size < kEntrySizeBytes + kKindCodeBytes || size > stream.nSize() - start) {
        SetPendingError(kErrRecordOverrun, stream.nSize() - start, size);
        return false;
      }
    }
    CField* field = pReadFieldEntry(stream, flags, count);
    if (!bHasPendingError() && size) EndRecord(stream, start, size);
    if (bHasPendingError()) {
      if (stopOnError || !size) return false;
      DropEntryError(i);
      stream.bSetPosition(start + size);
    }
    someMissing = someMissing || !field;
  }
  if (someMissing) CompactOrderNumbers();
  for (CField* field : fields_)
    if (field->nTabIndex == CField::kNoTabIndex && field->bTabStop) field->nTabIndex = nNextTabIndex();
  Rebuild();
  return true;
}

CField* CWindowFieldList::pReadFieldEntry(CBinaryStream& stream, uint32_t flags, uint32_t count) noexcept {
  uint32_t kind = stream.ReadInt32();
  if (kind == kOldKindCode) kind = kNewKindCode;
  if (stream.bReadPastEnd() || bIsUnknownKind(kind) || !bIsWindowFieldKind(kind)) {
    if (!(flags & kEntryUnknownIsNull) || !bIsWindowFieldKind(kind)) SetPendingError(kErrUnknownControlKind, kind);
    return nullptr;
  }
  IFieldWindowPart* made = nullptr;
  nCreateObjectOfType(kind, &made);
  CField* field = pFieldOfInterface(made);
  if (!field || bHasPendingError()) {
    if (made) made->Release();
    if (!field) SetPendingError(kErrUnknownControlKind, kind);
    return nullptr;
  }
  field->nTabIndex = CField::kLoading;
  field->nOrder = CField::kLoading;
  AddField(field, 0);
  field->ReadDescription(stream);
  if ((flags & kEntryStopOnError) && bHasPendingError()) {
    field->nReleaseReference();
    return nullptr;
  }
  if (field->nTabIndex == CField::kNoTabIndex || field->nTabIndex == CField::kLoading)
    field->nTabIndex = field->bTabStop ? nNextTabIndex() : CField::kNoTabIndex;
  if (flags & kEntryOrderIsCount) field->nOrder = int32_t(count);
  else if (field->nOrder > int32_t(count) || field->nOrder == CField::kLoading) field->nOrder = 0;
  if (!(flags & kEntryNoRegister)) bRegisterField(field);
  field->nReleaseReference();
  return field;
}
