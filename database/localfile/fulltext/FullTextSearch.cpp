#include "database/localfile/fulltext/FullTextSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/text/Utf8.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/fulltext/WordReader.h"

namespace {

using NodeList = std::vector<std::unique_ptr<CFullTextQueryNode>>;

double dScoreIn(const CScoreMap& map, int64_t recordNumber) {
  const auto found = map.find(recordNumber);
  return found == map.end() ? 0 : found->second;
}

// Records in both keep (s + t) x 2, the others leave.
void Intersect(CScoreMap& map, const CScoreMap& other) {
  for (auto it = map.begin(); it != map.end();) {
    const auto match = other.find(it->first);
    if (match == other.end()) {
      it = map.erase(it);
      continue;
    }
    it->second = (it->second + match->second) * 2;
    ++it;
  }
}

// Records in both get (s + t) x 2, new ones come with their score.
void Unite(CScoreMap& map, const CScoreMap& other) {
  for (const auto& [record, score] : other) {
    auto [it, added] = map.try_emplace(record, score);
    if (!added) it->second = (it->second + score) * 2;
  }
}

void IntersectChildren(const NodeList& children, CScoreMap& map, int64_t recordCount, bool keep) {
  children.front()->Evaluate(map, recordCount, keep);
  for (size_t i = 1; i < children.size(); ++i) {
    CScoreMap other;
    children[i]->Evaluate(other, recordCount, keep);
    Intersect(map, other);
  }
}

void UniteChildren(const NodeList& children, CScoreMap& map, int64_t recordCount, bool keep) {
  map.clear();
  if (children.empty()) return;
  children.front()->Evaluate(map, recordCount, keep);
  for (size_t i = 1; i < children.size(); ++i) {
    CScoreMap other;
    children[i]->Evaluate(other, recordCount, keep);
    Unite(map, other);
  }
}

// A word or a prefix of the query, filters applied.
class CQueryTermNode : public CFullTextQueryNode {
 public:
  CQueryTermNode(CFullTextIndex& index, std::string word) : CFullTextQueryNode(index), m_word(std::move(word)) {}
  const std::string& Word() const noexcept { return m_word; }
  double dScoreRecord(int64_t recordNumber, const CFullTextWordPositions&) const override {
    return dScoreIn(m_scores, recordNumber);
  }

 protected:
  void Scan(CScoreMap& map, const WordKey& key, uint32_t length, int64_t recordCount, bool keep) {
    map.clear();
    m_index.ScanTerm(key, length, recordCount, map);
    if (keep) m_scores = map;
  }
  std::string m_word;
  CScoreMap m_scores;
};

class CQueryWordNode : public CQueryTermNode {
 public:
  using CQueryTermNode::CQueryTermNode;
  // The whole key is compared, so that long words sharing their first
  // bytes do not match each other.
  void Evaluate(CScoreMap& map, int64_t recordCount, bool keep) override {
    Scan(map, MakeWordKey(m_word), kWordKeyLength, recordCount, keep);
  }
  bool bNeedsRecordCheck() const override { return false; }
};

class CQueryPrefixNode : public CQueryTermNode {
 public:
  using CQueryTermNode::CQueryTermNode;
  void Evaluate(CScoreMap& map, int64_t recordCount, bool keep) override {
    const uint32_t length = uint32_t(std::min<size_t>(m_word.size(), kWordKeyPrefix));
    WordKey key{};
    std::memcpy(key.data(), m_word.data(), length);
    Scan(map, key, length, recordCount, keep);
  }
  bool bNeedsRecordCheck() const override { return m_word.size() > kWordKeyPrefix; }
  double dScoreRecord(int64_t recordNumber, const CFullTextWordPositions& words) const override {
    if (m_word.size() > kWordKeyPrefix &&
        std::none_of(words.begin(), words.end(), [&](const auto& word) { return word.first.starts_with(m_word); }))
      return 0;
    return CQueryTermNode::dScoreRecord(recordNumber, words);
  }
};

class CQueryPhraseNode : public CFullTextQueryNode {
 public:
  CQueryPhraseNode(CFullTextIndex& index, std::vector<std::unique_ptr<CQueryTermNode>> terms)
      : CFullTextQueryNode(index), m_terms(std::move(terms)) {}
  void Evaluate(CScoreMap& map, int64_t recordCount, bool keep) override {
    m_terms.front()->Evaluate(map, recordCount, keep);
    for (size_t i = 1; i < m_terms.size(); ++i) {
      CScoreMap other;
      m_terms[i]->Evaluate(other, recordCount, keep);
      Intersect(map, other);
    }
  }
  bool bNeedsRecordCheck() const override { return true; }
  // The terms must follow one another in the record.
  double dScoreRecord(int64_t recordNumber, const CFullTextWordPositions& words) const override {
    const auto first = words.find(m_terms.front()->Word());
    if (first == words.end()) return 0;
    std::vector<uint32_t> starts = first->second;
    for (size_t i = 1; i < m_terms.size(); ++i) {
      const auto term = words.find(m_terms[i]->Word());
      if (term == words.end()) return 0;
      std::erase_if(starts, [&](uint32_t p) {
        return !std::binary_search(term->second.begin(), term->second.end(), uint32_t(p + i));
      });
      if (starts.empty()) return 0;
    }
    double score = 0;
    for (const auto& term : m_terms) score += term->dScoreRecord(recordNumber, words);
    return score;
  }

 private:
  std::vector<std::unique_ptr<CQueryTermNode>> m_terms;
};

class CQueryGroupNode : public CFullTextQueryNode {
 public:
  using CFullTextQueryNode::CFullTextQueryNode;
  NodeList required, excluded, optional, lowered;

  void Evaluate(CScoreMap& map, int64_t recordCount, bool keep) override {
    map.clear();
    if (!required.empty()) {
      IntersectChildren(required, map, recordCount, keep);
      for (auto& entry : map) entry.second *= 2;
      CScoreMap extra;
      UniteChildren(optional, extra, recordCount, keep);
      for (auto& [record, score] : map) score += dScoreIn(extra, record);
    } else if (!optional.empty()) {
      UniteChildren(optional, map, recordCount, keep);
    }
    if (!excluded.empty()) {
      CScoreMap out;
      UniteChildren(excluded, out, recordCount, keep);
      for (const auto& entry : out) map.erase(entry.first);
    }
    if (!lowered.empty()) Lower(map, recordCount, keep);
  }
  bool bNeedsRecordCheck() const override {
    for (const NodeList* list : {&required, &excluded, &optional, &lowered})
      for (const auto& child : *list)
        if (child->bNeedsRecordCheck()) return true;
    return false;
  }
  double dScoreRecord(int64_t recordNumber, const CFullTextWordPositions& words) const override {
    if (dCombine(excluded, recordNumber, words) != 0) return 0;
    double total = dCombine(optional, recordNumber, words);
    if (!required.empty()) {
      double all = 0;
      for (size_t i = 0; i < required.size(); ++i) {
        const double score = required[i]->dScoreRecord(recordNumber, words);
        if (score == 0) return 0;
        all = i == 0 ? score : (score + all) * 2;
      }
      total += 2 * all;
    }
    if (!lowered.empty()) total = m_offset + total - 0.5 * dCombine(lowered, recordNumber, words);
    return total > 0 ? total : 0;
  }

 private:
  void Lower(CScoreMap& map, int64_t recordCount, bool keep) {
    CScoreMap low;
    UniteChildren(lowered, low, recordCount, keep);
    m_offset = 0;
    for (const auto& entry : low) m_offset = std::max(m_offset, entry.second);
    for (auto& entry : map) entry.second = entry.second / 2 + m_offset;
    for (const auto& [record, score] : low) {
      const auto found = map.find(record);
      if (found == map.end()) continue;
      found->second -= score;
      if (found->second < 0) map.erase(found);
    }
  }
  static double dCombine(const NodeList& children, int64_t recordNumber, const CFullTextWordPositions& words) {
    double total = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      const double score = children[i]->dScoreRecord(recordNumber, words);
      if (i == 0) {
        total = score;
      } else if (score != 0) {
        const bool doubled = total != 0;
        total += score;
        if (doubled) total *= 2;
      }
    }
    return total;
  }
  double m_offset = 0;
};

// The query's syntax: terms, "*" after a prefix, quoted phrases,
// parenthesised groups, and "+", "-", "~" before an element.
class CQueryParser {
 public:
  CQueryParser(CFullTextIndex& index, std::string query, bool allRequired)
      : m_index(index), m_query(std::move(query)), m_allRequired(allRequired) {}

  std::unique_ptr<CQueryGroupNode> ParseGroup() {
    auto group = std::make_unique<CQueryGroupNode>(m_index);
    NodeList* const fallback = m_allRequired ? &group->required : &group->optional;
    NodeList* target = fallback;
    const auto append = [&](std::unique_ptr<CFullTextQueryNode> node) {
      target->push_back(std::move(node));
      target = fallback;
    };
    while (m_at < m_query.size()) {
      const char c = m_query[m_at];
      if (bIsWordByte(uint8_t(c))) {
        if (auto term = ParseTerm()) append(std::move(term));
      } else if (c == '"') {
        ++m_at;
        if (auto phrase = ParsePhrase()) append(std::move(phrase));
      } else if (c == '(' && m_depth < kMostNesting) {
        ++m_at;
        ++m_depth;
        append(ParseGroup());
        --m_depth;
      } else if (c == ')') {
        ++m_at;
        break;
      } else {
        if (c == '+') target = &group->required;
        if (c == '-') target = &group->excluded;
        if (c == '~') target = &group->lowered;
        ++m_at;
      }
    }
    return group;
  }

 private:
  std::unique_ptr<CQueryTermNode> ParseTerm() {
    const size_t start = m_at;
    while (m_at < m_query.size() && bIsWordByte(uint8_t(m_query[m_at])))
      m_at = std::min(m_query.size(), m_at + nUtf8SequenceLength(uint8_t(m_query[m_at])));
    std::string word = m_query.substr(start, m_at - start);
    const bool prefix = m_at < m_query.size() && m_query[m_at] == '*';
    if (!m_index.bFilterTerm(word, prefix)) return nullptr;
    if (prefix) return std::make_unique<CQueryPrefixNode>(m_index, std::move(word));
    return std::make_unique<CQueryWordNode>(m_index, std::move(word));
  }
  // After the opening quote; null when empty or not closed.
  std::unique_ptr<CFullTextQueryNode> ParsePhrase() {
    std::vector<std::unique_ptr<CQueryTermNode>> terms;
    while (m_at < m_query.size() && m_query[m_at] != '"') {
      if (!bIsWordByte(uint8_t(m_query[m_at]))) {
        ++m_at;
        continue;
      }
      if (auto term = ParseTerm()) terms.push_back(std::move(term));
    }
    if (m_at >= m_query.size()) return nullptr;
    ++m_at;
    if (terms.empty()) return nullptr;
    return std::make_unique<CQueryPhraseNode>(m_index, std::move(terms));
  }

  // Deeper groups are read as their contents: a query cannot exhaust
  // the stack.
  static constexpr uint32_t kMostNesting = 64;
  CFullTextIndex& m_index;
  std::string m_query;
  bool m_allRequired;
  size_t m_at = 0;
  uint32_t m_depth = 0;
};

}  // namespace

CFullTextSearch::CFullTextSearch(std::u16string indexName, std::u16string query, CFullTextIndex& index,
                                 bool allRequired)
    : m_index(index), m_indexName(std::move(indexName)), m_query(std::move(query)) {
  char identity[16];
  std::snprintf(identity, sizeof identity, "%x", unsigned(reinterpret_cast<uintptr_t>(this)));
  m_searchName = u"##FULLTEXT_" + m_indexName + u"_" + Utf8ToUtf16(identity) + u"##";
  m_root = CQueryParser(index, Utf16ToUtf8(m_query), allRequired).ParseGroup();
}

CFullTextSearch::~CFullTextSearch() = default;

void CFullTextSearch::Run(int64_t recordCount) {
  m_scores.clear();
  m_results.clear();
  m_position = -1;
  m_needsRecordCheck = m_root->bNeedsRecordCheck();
  m_root->Evaluate(m_scores, recordCount, m_needsRecordCheck);
  std::vector<std::pair<double, int64_t>> ordered;
  ordered.reserve(m_scores.size());
  for (const auto& [record, score] : m_scores) ordered.emplace_back(score, record);
  std::sort(ordered.begin(), ordered.end());
  for (const auto& entry : ordered) m_results.push_back(entry.second);
}

double CFullTextSearch::dGetRecordScore(int64_t recordNumber, const std::vector<TextSpan>& currentTexts) const {
  const auto found = m_scores.find(recordNumber);
  if (found == m_scores.end()) return 0;
  if (!m_needsRecordCheck) return found->second;
  return m_index.ScoreRecordText(
      currentTexts, [&](const CFullTextWordPositions& words) { return m_root->dScoreRecord(recordNumber, words); });
}

void CFullTextSearch::Seek(int64_t count, uint32_t kind) {
  const int64_t size = llCount();
  switch (kind) {
    case kFirst: m_position = 0; break;
    case kLast: m_position = size - 1; break;
    case kNext: m_position += count; break;
    default: m_position -= count; break;
  }
  if (m_position < 0 || m_position >= size) throw CXException_EOF{};
}

int64_t CFullTextSearch::llMove(uint32_t kind) {
  const int64_t size = llCount();
  int64_t next = m_position;
  switch (kind) {
    case kFirst: next = 0; break;
    case kLast: next = size - 1; break;
    case kNext: next = m_position + 1; break;
    default: next = m_position - 1; break;
  }
  if (next < 0 || next >= size) return -1;
  m_position = next;
  return m_results[size_t(next)];
}
