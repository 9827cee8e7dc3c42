#pragma once
// CLocalFileKeys: the index file (".ndx") of a local data file with one
// tree per key item, kept in step with the records: every active record
// has one entry per key, and a unique key refuses a second record with
// the same value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/localfile/IndexFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/KeyImages.h"

class CDataFile;
class CFileDescription;
class CPageCache;

// The engine's page cache; without the engine (a file used on its own) a
// cache that reads every page afresh.
CPageCache& EnginePageCache();
class CItemDescription;
class CRecordBuffer;

class CLocalFileKeys {
 public:
  // Memo text parts of keys are read through the memo reader.
  CLocalFileKeys(const CFileDescription& description, KeyMemoReader memos);
  ~CLocalFileKeys();

  bool bHasKeys() const noexcept { return !m_items.empty(); }
  // A new index file with an empty tree per key.
  void Create(const std::u16string& path, const CDataFile& dataFile);
  // A new index file whose key trees the builder makes, in key order,
  // answering each tree's header position; closed again when done.
  void Rebuild(const std::u16string& path, const CDataFile& dataFile,
               const std::function<int64_t(uint32_t key, CIndexTree& tree)>& build);
  void Open(const std::u16string& path, bool readOnly);
  void Close() noexcept;
  bool bIsOpen() const noexcept { return !keyTrees.empty(); }
  // Every tree emptied.
  void Empty();

  // Refuses (70907) a record whose unique key value another record has;
  // a key whose value the old image of the record holds in the trees
  // passes.
  void CheckUniqueKeys(const CRecordBuffer& record, const CRecordBuffer* old);
  // The record's entries; with another image only those of the keys whose
  // value differs from the other's.
  void InsertKeys(const CRecordBuffer& record, int64_t recordNumber, const CRecordBuffer* other = nullptr);
  void RemoveKeys(const CRecordBuffer& record, int64_t recordNumber, const CRecordBuffer* other = nullptr);

  CIndexFile& IndexFile() noexcept { return m_index; }
  const CIndexFile& IndexFile() const noexcept { return m_index; }
  uint32_t nKeyCount() const noexcept { return uint32_t(m_items.size()); }
  const CItemDescription& Item(uint32_t key) const noexcept { return *m_items[key]; }
  // The key the item is, -1 when it is none of them.
  int32_t nRankOf(const CItemDescription& item) const noexcept;
  CIndexTree& Tree(uint32_t key) noexcept { return *keyTrees.at(key); }
  // The key image of the record for a key.
  std::vector<uint8_t> KeyValue(uint32_t key, const CRecordBuffer& record) const;

 private:
  // One tree per key, new ones placed at the end of the index file when
  // creating, else opened at the roots it records.
  void BuildKeyTrees(bool create);
  void FreeKeyTrees() noexcept { keyTrees.clear(); }
  bool bKeyChanged(uint32_t key, const CRecordBuffer& record, const CRecordBuffer* other) const;

  CIndexFile m_index;
  std::vector<const CItemDescription*> m_items;  // by key rank
  std::vector<std::unique_ptr<CIndexTree>> keyTrees;
  KeyMemoReader m_memos;
};

// An index write phase of a record write: one modification bracket of the
// index file around all the key work of the write, counted as a write phase.
// Nothing for a file without keys or whose index file is not open.
class CIndexWritePhase {
 public:
  explicit CIndexWritePhase(CLocalFileKeys& keys);
  // Ends the phase once the write is complete: a failure to publish the
  // index's changes is raised.
  void End();
  // A phase not ended is left by an error: it ends quietly, the error in
  // flight being the one reported.
  ~CIndexWritePhase();
  CIndexWritePhase(const CIndexWritePhase&) = delete;
  CIndexWritePhase& operator=(const CIndexWritePhase&) = delete;

 private:
  CIndexFile* m_index = nullptr;
};
