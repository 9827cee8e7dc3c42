#include "database/datasource/StoredKeyValue.h"

#include <algorithm>

#include "common/values/CTypedValue.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"

namespace {

// A blank record of the description seen through a view, released at the end.
struct SScratchRecord {
  explicit SScratchRecord(const CFileDescription& description) : record(CRecordBuffer::pCreate(description)) {
    view.Bind(description, *record);
  }
  ~SScratchRecord() { record->Release(); }
  SScratchRecord(const SScratchRecord&) = delete;
  SScratchRecord& operator=(const SScratchRecord&) = delete;

  CRecordBuffer* record;
  CRecordView view;
};

}  // namespace

std::vector<uint8_t> StoredValue(const CFileDescription& description, const CItemDescription& item,
                                 const CTypedValue& value) {
  SScratchRecord scratch(description);
  CRecordView& view = scratch.view;
  if (!view.WriteItemValue(item, value, 0)) throw _CXErrorModule7(kErrConverter, item.Name().c_str());
  const uint8_t* stored = scratch.record->pGetItemValue(item, 0);
  std::vector<uint8_t> bytes(std::max(item.nElementSize(), item.nGetKeySize()), 0);
  std::copy(stored, stored + item.nElementSize(), bytes.begin());
  return bytes;
}

std::vector<uint8_t> StoredCompositeValue(const CFileDescription& description, const CItemDescription& key,
                                          const std::vector<CTypedValue>& parts) {
  SScratchRecord scratch(description);
  CRecordView& view = scratch.view;
  const std::vector<SKeyComponent>& components = key.Components();
  for (size_t n = 0; n < parts.size() && n < components.size(); ++n) {
    const CItemDescription* part = components[n].item;
    if (part && !view.WriteItemValue(*part, parts[n], 0)) throw _CXErrorModule7(kErrConverter, part->Name().c_str());
  }
  std::vector<uint8_t> bytes(key.nGetKeySize(), 0);
  bytes.resize(nBuildKeyValue(key, bytes.data(), *scratch.record));
  return bytes;
}
