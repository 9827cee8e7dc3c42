#include "database/localfile/fulltext/FullTextWords.h"

#include <cmath>
#include <cstring>

#include "database/localfile/fulltext/WordReader.h"

uint32_t nWordHash(std::string_view word) noexcept {
  uint32_t hash = 5381;
  for (char byte : word) hash = hash * 33 + uint32_t(int32_t(int8_t(byte)));
  return hash;
}

WordKey MakeWordKey(std::string_view word) noexcept {
  WordKey key{};
  if (word.size() <= kWordKeyPrefix) {
    std::memcpy(key.data(), word.data(), word.size());
    return key;
  }
  std::memcpy(key.data(), word.data(), kWordKeyPrefix);
  uint32_t hash = nWordHash(word);
  for (uint32_t i = 0; i < 4; ++i) key[kWordKeyPrefix + i] = uint8_t(hash >> (8 * i));
  return key;
}

size_t CFullTextWordSet::KeyHash::operator()(const WordKey& key) const noexcept {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < kWordKeyLength; i += 4) {
    uint32_t part;
    std::memcpy(&part, key.data() + i, 4);
    sum += part;
  }
  return sum;
}

void CFullTextWordSet::Collect(CTextWordReader& reader, const std::vector<TextSpan>& spans, uint32_t characterSet) {
  for (const TextSpan& span : spans) {
    if (!span.data) continue;
    reader.SetText(span.data, span.byteLength, span.utf16, characterSet);
    WordText word;
    while (reader.NextWord(word, nullptr)) Add(word.Bytes());
  }
}

void CFullTextWordSet::Add(std::string_view word) {
  WordKey key = MakeWordKey(word);
  auto [it, added] = m_index.try_emplace(key, m_entries.size());
  if (!added) {
    ++m_entries[it->second].count;
    return;
  }
  m_entries.push_back(Entry{key, std::string(word)});
}

void CFullTextWordSet::ComputeWeights() {
  if (m_entries.empty()) return;
  double total = 0;
  for (Entry& entry : m_entries) {
    entry.weight = 1 + std::log(double(entry.count));
    total += entry.weight;
  }
  double n = double(m_entries.size());
  for (Entry& entry : m_entries) entry.weight = entry.weight / total * n / (1 + 0.0115 * n);
}
