#pragma once
// CLocalFileFullText: the full-text file (".ftx") of a local data file
// with one full-text index tree per full-text index of its description,
// kept in step with the records: every active record has one entry per
// distinct word of its indexed items in each index.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/localfile/IndexFile.h"
#include "database/localfile/fulltext/FullTextIndex.h"

class CDataFile;
class CFileDescription;
class CFullTextSearch;
class CItemDescription;
class CRecordBuffer;

class CLocalFileFullText {
 public:
  // Loads the memo of a memo item into a record whose memo is not loaded.
  using MemoLoader = std::function<void(CRecordBuffer& record, const CItemDescription& item)>;

  CLocalFileFullText(const CFileDescription& description, std::u16string fileName, MemoLoader loadMemo);
  ~CLocalFileFullText();

  bool bHasIndexes() const noexcept;
  // A new full-text file with an empty tree per full-text index.
  void Create(const std::u16string& path, const CDataFile& dataFile);
  void Open(const std::u16string& path, bool readOnly);
  void Close() noexcept;
  bool bIsOpen() const noexcept { return !fullTextIndexes.empty(); }
  const CIndexFile& File() const noexcept { return m_file; }
  // Every tree emptied.
  void Empty();
  // A new full-text file whose trees are bulk-built from the records the
  // walk hands over (each active record once); closed again when done.
  using RecordWalk = std::function<void(const std::function<void(CRecordBuffer&)>& visit)>;
  void Rebuild(const std::u16string& path, const CDataFile& dataFile, const RecordWalk& walk);

  // The upkeep of the write sequences; the texts of memo items are read
  // from the memo file when the image does not hold them.
  void AddFullText(CRecordBuffer& record);
  void RemoveFullText(CRecordBuffer& record);
  // Only the indexes one of whose items changed are brought from the old
  // image's words to the new image's.
  void UpdateFullText(CRecordBuffer& old, CRecordBuffer& record);

  // The index that covers the named item (or is so named), null when none.
  CFullTextIndex* pFindFullTextIndex(const std::u16string& name) const noexcept;
  // The query run on the named index over the file's active records; null
  // when no index has that name.
  std::unique_ptr<CFullTextSearch> pCreateFullTextSearch(const std::u16string& name, const std::u16string& query,
                                                          bool allRequired, int64_t recordCount);
  // The texts of the index's items in the record (memos as they are).
  std::vector<TextSpan> CurrentTexts(const CFullTextIndex& index, CRecordBuffer& record) const;

 private:
  void BuildFullTextIndexes(bool create);
  // One index object per full-text index of the description, trees not
  // opened yet.
  void MakeIndexObjects();
  void FreeFullTextIndexes() noexcept { fullTextIndexes.clear(); }
  std::vector<TextSpan> Spans(const CFullTextIndex& index, CRecordBuffer& record) const;
  // Makes a change of the words in a modification bracket and publishes
  // it. A change that cannot be published is undone (quietly: the failure
  // to publish is the one reported) and the failure passes on; the write
  // sequence then puts the record back, its words already as they were.
  void Publish(const std::function<void()>& change, const std::function<void()>& undo);
  // The record's words added to (or taken out of) every index.
  void PutWords(CRecordBuffer& record, bool add);
  bool bItemsChanged(const CFullTextIndex& index, const CRecordBuffer& old, const CRecordBuffer& record) const;

  const CFileDescription& m_description;
  std::u16string m_fileName;
  MemoLoader m_loadMemo;
  CIndexFile m_file{0, true};
  std::vector<std::unique_ptr<CFullTextIndex>> fullTextIndexes;
};
