#include "vm/types/instances/InstanceList.h"

#include <charconv>
#include <unordered_map>
#include <vector>

#include "vm/types/state/SingleThreadMode.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/pools/SpinLock.h"

// The list runs through the instances' own links: linking and unlinking
// take no memory.
struct SLiveInstanceLinks {
  static CInstance*& Next(CInstance* instance) noexcept { return instance->m_pNext; }
  static CInstance*& Previous(CInstance* instance) noexcept { return instance->m_pPrevious; }
};

namespace {

// A link or an unlink is a few stores, so a spin lock serves: taking it
// costs one exchange where a mutex costs two calls. Nothing done under it
// takes it again.
struct SLiveInstances {
  CSpinLock lock;
  CInstance* first = nullptr;
};

SLiveInstances& Live() noexcept {
  static SLiveInstances live;
  return live;
}

class CListLock {
 public:
  CListLock() noexcept { Live().lock.lock(); }
  ~CListLock() { Live().lock.unlock(); }
  CListLock(const CListLock&) = delete;
  CListLock& operator=(const CListLock&) = delete;
};

struct SCensus {
  std::vector<std::pair<const CClassDescription*, int32_t>> counts;
  std::unordered_map<const CClassDescription*, size_t> index;
};

// Counts the live instances per description, under the list's lock.
void CountLiveInstances(SCensus& census) {
  CListLock hold;
  for (CInstance* instance = Live().first; instance; instance = SLiveInstanceLinks::Next(instance)) {
    const CClassDescription* description = instance->pDescription();
    auto [it, inserted] = census.index.try_emplace(description, census.counts.size());
    if (inserted)
      census.counts.emplace_back(description, 1);
    else
      ++census.counts[it->second].second;
  }
}

// The live count of the instance's class changes only under the list's
// lock.
void CountLive(const CInstance* instance, int32_t delta) noexcept {
  if (CClassDescription* description = instance->pDescription())
    nChangeUncontendedCount(description->m_nLiveInstances, delta);
}

}  // namespace

void LinkLiveInstance(CInstance* instance) noexcept {
  CListLock hold;
  CountLive(instance, 1);
  CInstance*& first = Live().first;
  SLiveInstanceLinks::Next(instance) = first;
  SLiveInstanceLinks::Previous(instance) = nullptr;
  if (first) SLiveInstanceLinks::Previous(first) = instance;
  first = instance;
}

void UnlinkLiveInstance(CInstance* instance) noexcept {
  CListLock hold;
  CountLive(instance, -1);
  CInstance*& first = Live().first;
  CInstance*& next = SLiveInstanceLinks::Next(instance);
  CInstance*& previous = SLiveInstanceLinks::Previous(instance);
  if (previous)
    SLiveInstanceLinks::Next(previous) = next;
  else if (first == instance)
    first = next;
  else
    return;  // not in the list
  if (next) SLiveInstanceLinks::Previous(next) = previous;
  next = nullptr;
  previous = nullptr;
}

void InstanceCensus(std::u16string* out) noexcept {
  try {
    SCensus census;
    CountLiveInstances(census);
    for (const auto& [description, count] : census.counts) {
      if (!out->empty()) *out += u"\r\n";
      *out += description ? description->Name() : std::u16string(u"<libere>");
      char digits[16];
      const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
      *out += u" : ";
      out->append(digits, end);
    }
  } catch (...) {
  }
}
