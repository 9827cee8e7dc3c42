// The items a concurrent writer changed, and its error.
#include "database/localfile/ConcurrentChange.h"

#include <cstring>

#include "common/errors/CXError.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"

// Both buffers are addressed through the same item descriptions, so both must be laid out by this
// description.
std::u16string pszListChangedItems(const CFileDescription& description, const CRecordBuffer& a,
                                   const CRecordBuffer& b) {
  std::u16string list;
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    const CItemDescription& item = *description.pGetItem(i);
    if (item.bIsComposite() || item.bIsMemo()) continue;
    // The two tests complement each other: an item without a value in one image and with zero
    // bytes in the other has equal bytes, yet counts as changed.
    const bool same = a.bHasValue(item) == b.bHasValue(item) &&
                      std::memcmp(a.pGetItemValue(item, 0), b.pGetItemValue(item, 0), item.nItemSize()) == 0;
    if (same) continue;
    if (!list.empty()) list += u"\r\n";
    list += item.Name();
  }
  return list;
}

void RaiseConcurrentChange(const CPhysicalFile& file, const std::u16string& changed,
                           const std::u16string& sourceName) {
  // The file name goes in twice, as an argument of the message and as an info item beside the
  // changed items and the source, so a handler can read it without parsing the text.
  _CXErrorModule7 error(u"##InternalError##", kErrConcurrentChange, file.Name().c_str());
  error.Error().SetInfoItem(EIT_PATHFIC, file.Name().c_str());
  error.Error().SetInfoItem(EIT_ITEMNAME, changed.c_str());
  error.Error().SetInfoItem(EIT_LOGICALTABLENAME, sourceName.c_str());
  throw error;
}
