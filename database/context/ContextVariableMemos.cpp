// The memos of the object memo items of record variables taken from device
// files, written out to them, and the text kept with them.
#include "database/context/DatabaseContext.h"

#include "database/context/ContextOptions.h"
#include "database/context/RecordItemObject.h"
#include "database/context/RecordObject.h"
#include "database/records/MemoFileTransfer.h"

namespace {

// Gives the frame a file name for its errors; an item that belongs to no record gives an empty
// one.
std::u16string RecordNameOf(const CRecordItemObject& item) {
  const CRecordObject* record = item.pRecord();
  return record ? record->FileName() : std::u16string();
}

}  // namespace

// A null or empty path reaches the item as an empty text, without being completed. The kind
// carries two things: the content type, and a separate bit passed on as its own argument.
bool CDatabaseContext::AttachMemoOfVariable(CRecordItemObject& item, const std::u16string* path, uint32_t kind) {
  FramedCall call;
  call.fileName = RecordNameOf(item);
  return bRunFramed(call, [&] {
    const uint8_t type = MemoContentType(kind);
    const std::u16string full = path && !path->empty() ? CompletedMemoPath(*path) : u"";
    item.LoadMemoFromFile(full, type, kind & kKeptKindBit, this);
    return true;
  });
}

bool CDatabaseContext::ExtractMemoOfVariable(CRecordItemObject& item, const std::u16string* path) {
  FramedCall call;
  call.fileName = RecordNameOf(item);
  return bRunFramed(call, [&] {
    // The path is handed over as given, null included; it is not completed here as it is when
    // attaching.
    item.SaveMemoToFile(path, this);
    return true;
  });
}

bool CDatabaseContext::pszGetObjectText(std::u16string* out, CRecordItemObject& item) {
  // Emptied before the frame, so after a failure the caller finds an empty text, not an old one.
  // out must not be null.
  out->clear();
  FramedCall call;
  call.fileName = RecordNameOf(item);
  return bRunFramed(call, [&] {
    *out = item.GetMemoInfo(this);
    return true;
  });
}
