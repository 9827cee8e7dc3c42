/*
 * Locale items are looked up by index, first in a small process-wide cache and then from the
 * system, with the caller's default as the last resort. The cache is filled on first use and is
 * not refreshed, so later changes to the system settings don't show for items already held.
 */
#include "controls/objectmodel/text/LocaleItems.h"

#include <array>
#include <mutex>
#include <string_view>

#include "common/heapstrings/HeapString.h"
#include "platform/Locale.h"

namespace {

// Indexed directly by LocaleItemIndex, so the order here must follow that enumeration.
constexpr std::array<uint32_t, kLocaleItemCount> kLocaleTypes = {
    platform::LOCALE_ICURRDIGITS, platform::LOCALE_ICURRENCY, platform::LOCALE_IDIGITS,
    platform::LOCALE_SCURRENCY,   platform::LOCALE_SDECIMAL,  platform::LOCALE_SSHORTDATE,
    platform::LOCALE_STHOUSAND,   platform::LOCALE_STIMEFORMAT,
};

constexpr int32_t kAnswerLength = 256;

struct CachedItem {
  char16_t text[kLocaleCachedLength + 1] = {};
  bool filled = false;
};

// Guards gCache. It stays locked during the system call too, so two threads don't fill the same
// item at once.
std::mutex gCacheLock;
std::array<CachedItem, kLocaleItemCount> gCache;

}  // namespace

int32_t GetLocaleItem(uint32_t index, const char16_t* defaultText, char16_t** out) noexcept {
  // The comma discards the 1 that GetDefaultItem answers, so an unknown index reports 0.
  if (index >= kLocaleItemCount) return GetDefaultItem(index, defaultText, out), 0;
  std::lock_guard<std::mutex> guard(gCacheLock);
  CachedItem& cached = gCache[index];
  if (cached.filled) {
    HStrAssign(out, cached.text);
    return 1;
  }
  char16_t answer[kAnswerLength];
  if (platform::GetLocaleInfoW(platform::LOCALE_SYSTEM_DEFAULT, kLocaleTypes[index], answer, kAnswerLength) == 0) {
    HStrAssign(out, defaultText);
    return 0;
  }
  HStrAssign(out, answer);
  std::u16string_view text(answer);
  // Empty answers and those over 15 characters are not kept, nor are failures; such items are
  // asked for again on the next call.
  if (!text.empty() && text.size() <= kLocaleCachedLength) {
    text.copy(cached.text, text.size());
    cached.text[text.size()] = u'\0';
    cached.filled = true;
  }
  return 1;
}

// Has the signature of LocaleItemSource, so it can take the place of GetLocaleItem.
int32_t GetDefaultItem(uint32_t, const char16_t* defaultText, char16_t** out) noexcept {
  HStrAssign(out, defaultText);
  return 1;
}

// The default must not be null: it forms the answer when the heap string comes back null.
std::u16string LocaleItemText(uint32_t index, const char16_t* defaultText) {
  char16_t* text = nullptr;
  GetLocaleItem(index, defaultText, &text);
  std::u16string answer = text ? text : defaultText;
  HStrFree(&text);
  return answer;
}
