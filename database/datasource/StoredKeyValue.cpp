#include "database/datasource/StoredKeyValue.h"

#include <algorithm>

#include "common/values/CTypedValue.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"

std::vector<uint8_t> StoredValue(const CFileDescription& description, const CItemDescription& item,
                                 const CTypedValue& value) {
  struct SScratch {
    CRecordBuffer* record;
    ~SScratch() { record->Release(); }
  } scratch{CRecordBuffer::pCreate(description)};
  CRecordView view;
  view.Bind(description, *scratch.record);
  if (!view.WriteItemValue(item, value, 0)) throw _CXErrorModule7(kErrConverter, item.Name().c_str());
  const uint8_t* stored = scratch.record->pGetItemValue(item, 0);
  std::vector<uint8_t> bytes(std::max(item.nElementSize(), item.nGetKeySize()), 0);
  std::copy(stored, stored + item.nElementSize(), bytes.begin());
  return bytes;
}

std::vector<uint8_t> StoredCompositeValue(const CFileDescription& description, const CItemDescription& key,
                                          const std::vector<CTypedValue>& parts) {
  struct SScratch {
    CRecordBuffer* record;
    ~SScratch() { record->Release(); }
  } scratch{CRecordBuffer::pCreate(description)};
  CRecordView view;
  view.Bind(description, *scratch.record);
  const std::vector<SKeyComponent>& components = key.Components();
  for (size_t n = 0; n < parts.size() && n < components.size(); ++n) {
    const CItemDescription* part = components[n].item;
    if (part && !view.WriteItemValue(*part, parts[n], 0)) throw _CXErrorModule7(kErrConverter, part->Name().c_str());
  }
  std::vector<uint8_t> bytes(key.nGetKeySize(), 0);
  bytes.resize(nBuildKeyValue(key, bytes.data(), *scratch.record));
  return bytes;
}
