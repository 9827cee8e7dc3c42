#pragma once
// The process-wide objects the control library builds when it is loaded,
// before its start runs, and destroys when it is unloaded: the two constant
// flag sets, the shared font cache, the timer map and the library's
// clipboard formats.
#include <cstdint>

#include "common/containers/HashMap.h"
#include "platform/CriticalSection.h"

// A set of 128 flags.
struct CFlagSet {
  uint32_t words[4];
};
extern const CFlagSet kEmptyFlagSet;
extern const CFlagSet kFullFlagSet;

// A hash map keyed by a machine word.
class CWordHashMap : public CHashMap {
 public:
  explicit CWordHashMap(uint32_t bucketCount) : CHashMap(bucketCount) {}
  uint32_t nHash(uintptr_t key) override { return uint32_t(key); }
  bool bEqual(uintptr_t key1, uintptr_t key2) override { return key1 == key2; }
};

// Font handles shared by the library's fields, under their own lock.
class CFontCache;
CFontCache& SharedFontCache() noexcept;

// Periodic timers by timer identifier (TimerCallbacks.h).
inline constexpr uint32_t kTimerMapBuckets = 43;
CWordHashMap& TimerMap() noexcept;

// The clipboard formats the library registers.
enum ControlsClipboardFormat : uint32_t {
  kClipboardTreeItem,
  kClipboardImageListOccurrence,
  kClipboardImageListSource,
  kClipboardImageListImage,
  kClipboardFormatCount,
};
uint16_t nClipboardFormat(ControlsClipboardFormat format) noexcept;
