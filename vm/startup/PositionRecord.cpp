#include "vm/startup/PositionRecord.h"

#include <mutex>
#include <set>
#include <tuple>

#include "vm/Source/InterpreterHooks.h"

namespace {

using Key = std::tuple<const void*, uint32_t, int32_t>;

struct SPositionRecord {
  std::mutex lock;
  std::set<Key> keys;
};

SPositionRecord& Record() {
  static SPositionRecord record;
  return record;
}

}  // namespace

bool bFirstAtPosition(const void* pBlock, uint32_t nCode, int32_t nLine, bool bRecord) noexcept {
  SPositionRecord& record = Record();
  const Key key{pBlock, nCode, nLine};
  std::lock_guard<std::mutex> guard(record.lock);
  if (record.keys.count(key)) return false;
  if (bRecord) {
    try {
      record.keys.insert(key);
    } catch (...) {
      // Without memory the position is reported again next time.
    }
  }
  return true;
}

void InstallPositionRecord() noexcept { InterpreterHooks().bFirstAtPosition = bFirstAtPosition; }
