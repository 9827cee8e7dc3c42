// The memos of record variables' object memo items: taken from device
// files, written out to them, and the text kept with them.
#include <cstdint>
#include <string>

#include "database/context/ContextErrors.h"
#include "database/context/RecordItemObject.h"
#include "database/context/RecordObject.h"
#include "database/context/RecordObjectErrors.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/records/MemoFileTransfer.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"

// Common entry of the memo operations: the record must exist and be usable before the item is
// resolved and its kind checked. The location and refusal codes come from the caller, so the same
// refusal can be told apart, as 11 for loading and 12 for saving. The slot is written only on
// success and is the item's rank.
CRecordBuffer& CRecordItemObject::MemoRecord(uint32_t location, uint32_t refusal, int32_t* slot,
                                             CDatabaseContext* context) {
  CRecordObject& record = OwnRecord();
  record.CheckUsable(context);
  const CItemDescription& item = Item();
  if (item.nKind() != kKindObjectMemo)
    ThrowInternalError(kModuleRecordObjects, location, refusal, record.FileName().c_str(),
                       m_itemName.c_str());
  *slot = int32_t(item.nRank());
  return *record.pGetBuffer();
}

void CRecordItemObject::LoadMemoFromFile(const std::u16string& path, uint8_t typeCode, uint32_t attributeWord,
                                         CDatabaseContext* context) {
  int32_t slot = -1;
  CRecordBuffer& record = MemoRecord(11, kErrNotAMemoItem, &slot, context);
  TakeMemoFile(record, Item(), slot, path, typeCode, attributeWord);
}

// Writes the memo's bytes to the given path, or back to the file name kept with the memo. A null
// path and an empty one both mean that none was given.
void CRecordItemObject::SaveMemoToFile(const std::u16string* path, CDatabaseContext* context) {
  int32_t slot = -1;
  CRecordBuffer& record = MemoRecord(12, kErrNotAMemoItem, &slot, context);
  const IRecordMemo* memo = record.pGetMemo(slot, kKindObjectMemo, false);
  // The content is loaded before pGetData is asked for the bytes and their length.
  if (memo) memo->LoadContent();
  uint32_t length = 0;
  const uint8_t* data = memo ? memo->pGetData(&length) : nullptr;
  // Leaving here, before the name is checked, means an empty memo raises no error even when it has
  // no file name to go to.
  if (!data || !length) return;
  SMemoDetails details;
  memo->bGetDetails(&details);
  const bool given = path && !path->empty();
  if (!given && details.name.empty())
    ThrowInternalError(kModuleRecordObjects, 13, kErrNoMemoFileName, m_itemName.c_str());
  // The kept file time is passed on only when the memo goes back to its own name; a file at a
  // given path gets none.
  WriteMemoTargetFile(CompletedMemoPath(given ? *path : details.name), data, length,
                      given ? nullptr : &details.fileTime);
}

// Reads only the details and never loads the memo's content. With a comment "Plan" and a name
// "a.doc" the answer is "Plan"; without the comment it is "a.doc".
std::u16string CRecordItemObject::GetMemoInfo(CDatabaseContext* context) {
  int32_t slot = -1;
  CRecordBuffer& record = MemoRecord(14, kErrNotAMemo, &slot, context);
  const IRecordMemo* memo = record.pGetMemo(slot, kKindObjectMemo, false);
  SMemoDetails details;
  if (!memo || !memo->bGetDetails(&details)) return {};
  return details.comment.empty() ? details.name : details.comment;
}
