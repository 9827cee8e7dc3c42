#pragma once
// CFullTextIndex: the B-tree of one full-text index in the data file's
// full-text companion file. Each entry is (24-byte word key, record
// number) with the word's weight in the record as its extra field.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/localfile/IndexTree.h"
#include "database/records/KeySorter.h"
#include "database/localfile/fulltext/FullTextWords.h"

class CFileDescription;
class CFullTextDescription;
class CTextWordReader;

// Record number -> score.
using CScoreMap = std::unordered_map<int64_t, double>;
// One record's words with the positions the reader delivered them at.
using CFullTextWordPositions = std::unordered_map<std::string, std::vector<uint32_t>>;

// The entries of a bulk build (word key, record number, weight), in the
// tree's order once finished: by key, then the stored record number. Past
// its memory they go in sorted runs to temporary files.
class CFullTextSortBuffer : public CKeySorter {
 public:
  // Memory 0: the machine's free memory; no folder: the temporary folder.
  explicit CFullTextSortBuffer(uint64_t memory = 0, const char16_t* folder = nullptr);
  void Append(const WordKey& key, int64_t recordNumber, double weight);
  // The last run sorted (and written out when others were); the entries
  // can then be read in order.
  void FinishEntries();

 private:
  // A failure of the runs' temporary files raised as this buffer's own
  // internal error.
  template <class Step>
  void RunStep(Step&& step);
};

class CFullTextIndex : public CIndexTree {
 public:
  // Refuses options 5 to 7 (73512 to 73514) and word levels of 2 and more.
  CFullTextIndex(CPageCache& cache, const CFullTextDescription& description, const CFileDescription& file,
                 std::u16string fileName, uint32_t characterSet);
  ~CFullTextIndex() override;

  uint32_t nIdentifier() const noexcept { return m_identifier; }
  const std::u16string& Name() const noexcept { return m_name; }
  // The position of each indexed item in the file description.
  const std::vector<uint32_t>& ItemPositions() const noexcept { return m_items; }

  void AddRecordWords(int64_t recordNumber, const std::vector<TextSpan>& spans);
  // A missing entry raises 73505 after every removed entry is restored.
  void DeleteRecordWords(int64_t recordNumber, const std::vector<TextSpan>& spans);
  // Words in both texts keep their stored entries and weights.
  void ModifyRecordWords(int64_t recordNumber, const std::vector<TextSpan>& oldSpans,
                         const std::vector<TextSpan>& newSpans);
  // Appends one entry per distinct word of a record's texts.
  void FeedSortBuffer(CFullTextSortBuffer& buffer, int64_t recordNumber, const std::vector<TextSpan>& spans);
  // The next entry of the sorted buffer; false at the end.
  static bool bReadSortEntry(CFullTextSortBuffer& buffer, const uint8_t** key, int64_t* recordNumber, double* weight);
  // A new tree at the end of the file made from the buffer, which it
  // finishes; its header position.
  int64_t llBuildFromSortBuffer(CIndexFile& file, CFullTextSortBuffer& buffer, uint32_t dataWriteCounter);
  // The distinct words of the spans, in first-seen order.
  void ListRecordWords(const std::vector<TextSpan>& spans, std::vector<std::u16string>& words);
  // Scores every record whose key starts with the first length bytes of
  // the key: weight x term weight, the larger kept per record.
  void ScanTerm(const WordKey& key, uint32_t length, int64_t recordCount, CScoreMap& map);
  // The score the scorer gives the words of a record's current texts.
  double ScoreRecordText(const std::vector<TextSpan>& spans,
                         const std::function<double(const CFullTextWordPositions&)>& scorer);
  // A query term through the reader's filters; false when refused.
  bool bFilterTerm(std::string& word, bool prefix) const;

 private:
  CFullTextWordSet Collect(const std::vector<TextSpan>& spans);
  void InsertWords(int64_t recordNumber, const std::vector<const CFullTextWordSet::Entry*>& words,
                   std::vector<const CFullTextWordSet::Entry*>& done);
  void DeleteWords(int64_t recordNumber, const std::vector<const CFullTextWordSet::Entry*>& words,
                   std::vector<const CFullTextWordSet::Entry*>& done);
  // Best effort: an undo that fails leaves the first error to propagate.
  void UndoInsert(int64_t recordNumber, const std::vector<const CFullTextWordSet::Entry*>& done) noexcept;
  void UndoDelete(int64_t recordNumber, const std::vector<const CFullTextWordSet::Entry*>& done) noexcept;

  uint32_t m_identifier;
  std::vector<uint32_t> m_items;
  std::unique_ptr<CTextWordReader> m_reader;
  std::u16string m_name;
  std::u16string m_fileName;
  uint32_t m_characterSet;
  std::mutex m_lock;
};
