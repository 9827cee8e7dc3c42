/*
 * Keeps the names in one node array and chains them by index from hash buckets, so names that
 * differ only in case share a chain. bAdd appends a node and links it; when the array reaches half
 * the bucket count, Grow rebuilds the chains and leaves the nodes in place. nFind walks a single
 * chain.
 */
#include "archives/format/NameIndexMap.h"

#include <cwctype>

namespace zip {

namespace {

constexpr uint32_t kPrimes[] = {17,       53,       97,        193,       389,       769,       1543,      3079,
                                6151,     12289,    24593,     49157,     98317,     196613,    393241,    786433,
                                1572869,  3145739,  6291469,   12582917,  25165843,  50331653,  100663319, 201326611,
                                402653189, 805306457, 1610612741, 3221225473u, 4294967291u};
constexpr uint32_t kFirstNodeCount = 14;

char16_t nUpper(char16_t c) { return char16_t(std::towupper(wint_t(c))); }

bool bSameNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (nUpper(a[i]) != nUpper(b[i])) return false;
  return true;
}

}  // namespace

// Must fold case exactly as bSameNoCase does, or equal names could land in different buckets.
uint32_t CNameIndexMap::nHash(const std::u16string& name) {
  uint32_t h = 5381;
  for (char16_t c : name) h = 33 * h + nUpper(c);
  return h;
}

void CNameIndexMap::Init() {
  m_prime = 0;
  while (kPrimes[m_prime] < kFirstNodeCount) ++m_prime;
  m_buckets.assign(kPrimes[m_prime], -1);
  m_nodes.clear();
  m_nodes.reserve(kPrimes[m_prime] / 2);
  m_used = 0;
}

void CNameIndexMap::Link(uint32_t node) {
  int32_t& head = m_buckets[nHash(m_nodes[node].name) % m_buckets.size()];
  m_nodes[node].next = head;
  head = int32_t(node);
}

// At the last prime the bucket count stays and the chains just lengthen.
void CNameIndexMap::Grow() {
  if (m_prime + 1 < std::size(kPrimes)) ++m_prime;
  m_buckets.assign(kPrimes[m_prime], -1);
  for (uint32_t i = 0; i < m_used; ++i) Link(i);
}

// Duplicates are accepted; the newest heads its chain, so nFind returns the later index. With 17
// buckets the ninth name triggers growth to 53.
bool CNameIndexMap::bAdd(const std::u16string& name, uint32_t index) {
  if (m_used >= kPrimes[m_prime] / 2) Grow();
  m_nodes.push_back(Node{-1, name, index});
  Link(m_used++);
  return true;
}

int64_t CNameIndexMap::nFind(const std::u16string& name) const {
  for (int32_t i = m_buckets[nHash(name) % m_buckets.size()]; i >= 0; i = m_nodes[size_t(i)].next)
    if (bSameNoCase(m_nodes[size_t(i)].name, name)) return m_nodes[size_t(i)].index;
  return -1;
}

}  // namespace zip
