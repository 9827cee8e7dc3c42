/*
 * Hands out shared font instances, one for each distinct font record, from a cache under a lock.
 * The built-in grid font serves its own face name and any font FreeType cannot supply.
 */
#include "platform/font/FontInstance.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/display/DeviceProfile.h"

namespace platform::font {

namespace {

constexpr size_t kMostCachedFonts = 256;

// Compares without ASCII case: "GRID" matches, "Grids" fails on length.
bool IsGridFace(const char16_t* face) {
  std::u16string_view name(face, std::char_traits<char16_t>::length(face));
  if (name.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    char16_t c = name[i] >= u'A' && name[i] <= u'Z' ? static_cast<char16_t>(name[i] - u'A' + u'a') : name[i];
    if (c != u"grid"[i]) return false;
  }
  return true;
}

}  // namespace

FontInstance::~FontInstance() = default;

// At 192 dpi this gives 12 * 192 / 96 = 24.
int32_t DefaultFontHeight() { return 12 * display::CurrentDeviceProfile().dpi / 96; }

std::shared_ptr<FontInstance> FontInstance::ForLogFont(const gdi::LogFont& input) {
  gdi::LogFont font = input;
  // Guarantees an end for the name, which IsGridFace measures up to its null.
  font.faceName[31] = 0;
  std::string key(reinterpret_cast<const char*>(&font), sizeof(font));
  static std::mutex lock;
  // Never deleted, so it stays usable while the process shuts down.
  static auto* cache = new std::map<std::string, std::shared_ptr<FontInstance>>;
  std::lock_guard guard(lock);
  auto found = cache->find(key);
  if (found != cache->end()) return found->second;
  // Instances no font object holds any more go once the cache is full.
  if (cache->size() >= kMostCachedFonts)
    for (auto it = cache->begin(); it != cache->end();) it = it->second.use_count() == 1 ? cache->erase(it) : ++it;
  std::shared_ptr<FontInstance> made = IsGridFace(font.faceName) ? MakeGridFont(font) : MakeFreeTypeFont(font);
  if (!made) made = MakeGridFont(font);
  // A grid fallback is cached too, so the failed lookup is not repeated for this record.
  cache->emplace(key, made);
  return made;
}

}  // namespace platform::font
