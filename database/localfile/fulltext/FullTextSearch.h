#pragma once
// CFullTextSearch: a query text run against one full-text index. The
// query is parsed into a tree of nodes (groups, words, prefixes,
// phrases); the leaves scan the index, the groups combine the scores.
// The result list runs in increasing score order.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/localfile/fulltext/FullTextIndex.h"

class CFullTextQueryNode {
 public:
  explicit CFullTextQueryNode(CFullTextIndex& index) noexcept : m_index(index) {}
  virtual ~CFullTextQueryNode() = default;
  virtual void Evaluate(CScoreMap& map, int64_t recordCount, bool keep) = 0;
  virtual bool bNeedsRecordCheck() const = 0;
  virtual double dScoreRecord(int64_t recordNumber, const CFullTextWordPositions& words) const = 0;

 protected:
  CFullTextIndex& m_index;
};

class CFullTextSearch {
 public:
  enum MoveKind : uint32_t { kFirst = 0, kLast = 1, kNext = 2, kPrevious = 3 };

  CFullTextSearch(std::u16string indexName, std::u16string query, CFullTextIndex& index, bool allRequired);
  ~CFullTextSearch();
  CFullTextSearch(const CFullTextSearch&) = delete;
  CFullTextSearch& operator=(const CFullTextSearch&) = delete;

  void Run(int64_t recordCount);
  // The record's score, 0 when it does not match; the current texts of
  // the indexed items are read again when the query needs it.
  double dGetRecordScore(int64_t recordNumber, const std::vector<TextSpan>& currentTexts) const;
  bool bNeedsRecordCheck() const noexcept { return m_needsRecordCheck; }
  int64_t llCount() const noexcept { return int64_t(m_results.size()); }
  const std::vector<int64_t>& Results() const noexcept { return m_results; }
  const std::u16string& SearchName() const noexcept { return m_searchName; }
  // Outside the list: the end-of-file exception.
  void Seek(int64_t count, uint32_t kind);
  // Outside the list: -1, and the position stays.
  int64_t llMove(uint32_t kind);

 private:
  CFullTextIndex& m_index;
  std::u16string m_indexName;
  std::u16string m_query;
  std::u16string m_searchName;
  std::unique_ptr<CFullTextQueryNode> m_root;
  CScoreMap m_scores;
  std::vector<int64_t> m_results;
  int64_t m_position = -1;
  bool m_needsRecordCheck = false;
};
