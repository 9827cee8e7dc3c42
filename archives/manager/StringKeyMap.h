#pragma once
// CStringKeyMap: the archive manager's table of archives by name. Names are
// hashed into ten chained buckets by the sum of their code units, but
// looked up by a walk that compares without regard to case and accents,
// so a name finds its archive whatever its spelling; a current position
// serves lookups, removals and walks.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace archives {

class CArchiveBase;

class CStringKeyMap {
 public:
  struct Entry {
    std::u16string key;
    CArchiveBase* value = nullptr;
  };
  static constexpr uint32_t kBucketCount = 10;

  CStringKeyMap() : m_buckets(kBucketCount) {}
  bool bFind(const std::u16string& name, CArchiveBase** value);
  void Insert(const std::u16string& name, CArchiveBase* value);
  void RemoveCurrent();
  const Entry* pFirst();
  const Entry* pNext();
  void RemoveAll();
  uint32_t nCount() const { return m_count; }

 private:
  using Bucket = std::list<Entry>;
  static uint32_t nBucketOf(const std::u16string& name);
  static bool bHStrEqualNoCase(const std::u16string& key, const std::u16string& name);
  void SetCurrent(uint32_t bucket, Bucket::iterator at);
  const Entry* pFirstFrom(uint32_t bucket);

  std::vector<Bucket> m_buckets;
  uint32_t m_count = 0;
  bool m_hasCurrent = false;
  uint32_t m_currentBucket = 0;
  Bucket::iterator m_current;
};

}  // namespace archives
