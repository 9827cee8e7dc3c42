// The splitter's saved position: where it stood when its window closed,
// kept with the field's identity and a checksum of its described layout,
// and put back when the window opens with the same layout.
#include <climits>
#include <string>

#include "controls/lists/splitter/SavedPositionField28.h"

namespace {

constexpr char16_t kPositionName[] = u"PositionOuverture";
// The window's state-saving flag that keeps no field state.
constexpr uint32_t kNoFieldState = 0x10;
constexpr uint32_t kFieldsBeforeFactor = 200, kYFactor = 32000, kWidthFactor = 700, kHeightFactor = 132000,
                   kFieldsAfterFactor = 20000, kAnchoringFactor = 333, kVerticalTerm = 46453;

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A non-empty decimal integer (an optional sign and digits) in 32 bits.
bool bReadInteger(const std::u16string& text, int32_t* out) {
  const std::string digits(text.begin(), text.end());
  if (digits.empty() || digits.size() > 12) return false;
  size_t used = 0;
  try {
    const long long value = std::stoll(digits, &used, 10);
    if (used != digits.size() || value < INT32_MIN || value > INT32_MAX) return false;
    *out = int32_t(value);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

// Wraps around in 32 bits: the described rectangle, the identity, the
// attached fields, the anchoring and the direction.
int32_t CSavedPositionField28::nLayoutChecksum() noexcept {
  const uint64_t identity = qwUniqueId();
  uint32_t sum = uint32_t(nDescX) + uint32_t(identity) + uint32_t(identity >> 32);
  sum += kFieldsBeforeFactor * uint32_t(fieldsBefore.size()) + kYFactor * uint32_t(nDescY);
  sum += kWidthFactor * uint32_t(nDescWidth) + kHeightFactor * uint32_t(nDescHeight);
  sum += kFieldsAfterFactor * uint32_t(fieldsAfter.size()) + kAnchoringFactor * uint32_t(wAnchorFlags);
  if (vertical == 1) sum += kVerticalTerm;
  return int32_t(sum);
}

std::u16string CSavedPositionField28::GetChecksumText() noexcept { return Ascii(std::to_string(nLayoutChecksum())); }

void CSavedPositionField28::SaveClosingState(uint32_t flags) noexcept {
  CField::SaveClosingState(flags);
  if (!savePosition || !pWindow || (flags & kNoFieldState)) return;
  SaveGuardedState(kPositionName, Ascii(std::to_string(nX) + "," + std::to_string(nY)));
}

void CSavedPositionField28::RestoreState() noexcept {
  if (!savePosition || !pWindow || restored || !bIdentityMatches()) return;
  std::u16string saved;
  if (!bLoadState(GetStateKey().c_str(), kPositionName, &saved)) return;
  const size_t comma = saved.find(u',');
  if (comma == std::u16string::npos) return;
  int32_t x = 0, y = 0;
  const size_t end = saved.find(u',', comma + 1);
  const std::u16string second = saved.substr(comma + 1, end == std::u16string::npos ? end : end - comma - 1);
  if (!bReadInteger(saved.substr(0, comma), &x) || !bReadInteger(second, &y)) return;
  restoredX = x, restoredY = y;
  restored = 1;
  ApplyRestoredPosition();
}
