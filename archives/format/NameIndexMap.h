#pragma once
// CNameIndexMap: the engine's case-insensitive map from entry names to
// their places in the entry table, chained in prime-sized bucket arrays
// that grow to the next prime when every node is taken.
#include <cstdint>
#include <string>
#include <vector>

namespace zip {

class CNameIndexMap {
 public:
  CNameIndexMap() { Init(); }
  // Empties the map at its first size.
  void Init();
  bool bAdd(const std::u16string& name, uint32_t index);
  // The place of the name (case ignored), or -1.
  int64_t nFind(const std::u16string& name) const;
  bool bEmpty() const { return m_used == 0; }

 private:
  struct Node {
    int32_t next = -1;
    std::u16string name;
    uint32_t index = 0;
  };
  static uint32_t nHash(const std::u16string& name);
  void Grow();
  void Link(uint32_t node);

  size_t m_prime = 0;
  std::vector<int32_t> m_buckets;
  std::vector<Node> m_nodes;
  uint32_t m_used = 0;
};

}  // namespace zip
