#pragma once
// CLocalRecordStore: the write sequences' way into a local data file and
// its key trees and full-text indexes, for one write with the data file's write options.
#include <cstdint>

#include "database/localfile/RecordStore.h"

class CDataFile;
class CItemDescription;
class CLocalFileFullText;
class CLocalFileKeys;
struct SAccessContext;

class CLocalRecordStore final : public IRecordStore {
 public:
  // Without full-text indexes the full-text steps do nothing.
  CLocalRecordStore(CDataFile& dataFile, CLocalFileKeys& keys, CLocalFileFullText* fullText,
                    const SAccessContext& context, const CItemDescription* autoIdItem, uint32_t options) noexcept
      : m_dataFile(dataFile),
        m_keys(keys),
        m_fullText(fullText),
        m_context(context),
        m_autoIdItem(autoIdItem),
        m_options(options) {}

  void AddRecord(CRecordBuffer& record, uint32_t options) override;
  // Written at the old image's number: a slot past the file's end is
  // made, a stored slot takes the new image with the next write counter.
  void ModifyRecord(CRecordBuffer& old, CRecordBuffer& record) override;
  void DeleteRecord(CRecordBuffer& record) override;
  void CrossOutRecord(CRecordBuffer& record) override;
  void RestoreCrossedRecord(CRecordBuffer& record) override;
  void InsertKeys(const CRecordBuffer* old, const CRecordBuffer& record) override;
  void RemoveKeys(const CRecordBuffer& record, const CRecordBuffer* other) override;
  void CheckUniqueKeys(const CRecordBuffer& record, const CRecordBuffer* old) override;
  void AddFullText(CRecordBuffer& record) override;
  void RemoveFullText(CRecordBuffer& record) override;
  void UpdateFullText(CRecordBuffer& old, CRecordBuffer& record) override;

 private:
  CDataFile& m_dataFile;
  CLocalFileKeys& m_keys;
  CLocalFileFullText* m_fullText;
  const SAccessContext& m_context;
  const CItemDescription* m_autoIdItem;
  uint32_t m_options;
};
