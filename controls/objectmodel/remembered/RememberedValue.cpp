// A field's value remembered between runs: written under the field's key
// when its window closes, and read back only when the stored identity and
// checksum still match the field, so a value saved for another version of
// the window never lands in a different field.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include <algorithm>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/windows/events/EventCode.h"

namespace {

constexpr char16_t kIdentityName[] = u"QUID";
constexpr char16_t kChecksumName[] = u"Checksum";
constexpr char16_t kModeName[] = u"MemoriserValeur";
// Part of the stored checksum: changing it makes checksums already saved stop matching, and their
// values are then no longer restored.
constexpr int32_t kTypeFactor = 456;
constexpr uint32_t kNormalSave = 0;

// Widens char by char without decoding, so it suits plain ASCII only, such as the digits its
// callers here pass.
std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

std::u16string Decimal(int64_t n) { return Ascii(std::to_string(n).c_str()); }

// Uppercase hexadecimal without leading zeros: 255 gives "FF". At most 16 digits and the
// terminator go into the buffer. The text is compared as it stands on reading, so its format must
// stay stable.
std::u16string IdentityText(uint64_t identity) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%" PRIX64, identity);
  return Ascii(buffer);
}

// The leading integer of a text, as _wtol reads it (0 without digits).
int32_t LeadingInteger(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int64_t value = 0;
  // Capping at 2147483648 on every digit keeps the product far from 64-bit overflow, yet leaves
  // room for the magnitude of INT32_MIN. "-2147483648" comes out exact, "99999999999" ends as
  // 2147483647 after the clamp, and "12ab" gives 12.
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) value = std::min<int64_t>(value * 10 + (text[i] - u'0'), INT32_MAX + 1LL);
  value = negative ? -value : value;
  return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Builds a backslash path from the window down through the owner fields. For field B owned by
// field A in window W, B asks A for its key, A yields "W\A", and the result is "W\A\B". Without a
// window handle, or when building the text throws, the key is empty.
std::u16string CField::GetStateKey() noexcept {
  if (!hWnd()) return {};
  try {
    CField* owner = pContainer ? pContainer->pOwnerField() : nullptr;
    // The window as owner ends the recursion, because its name is added below; the test against
    // this stops a field that is its own container's owner.
    if (owner && owner != pWindow && owner != this) return owner->GetStateKey() + u"\\" + pszGetName();
    const std::u16string window = pWindow ? pWindow->pszGetName() : u"";
    return window + u"\\" + pszGetName();
  } catch (...) {
    return {};
  }
}

// Mixes the control type with both halves of the identity in wrapping unsigned arithmetic. Type 7
// with identity 0x100000002 gives 7 * 456 + 2 + 1 = 3195. A sum above INT32_MAX is written as a
// negative number.
std::u16string CField::GetChecksumText() noexcept {
  uint32_t sum = nGetControlType() * uint32_t(kTypeFactor);
  if (!(byFlags2 & kFlag2NoIdentity)) {
    const uint64_t identity = qwUniqueId();
    sum += uint32_t(identity) + uint32_t(identity >> 32);
  }
  return Decimal(int32_t(sum));
}

// Writes the same identity and checksum that bIdentityMatches reads back, then the named value. A
// field flagged as having no identity skips that entry here and in the check, so both sides must
// test the same flag.
void CField::SaveGuardedState(const char16_t* name, const std::u16string& text) noexcept {
  const std::u16string key = GetStateKey();
  if (key.empty()) return;
  if (!(byFlags2 & kFlag2NoIdentity)) SaveState(key.c_str(), kIdentityName, IdentityText(qwUniqueId()).c_str());
  SaveState(key.c_str(), kChecksumName, GetChecksumText().c_str());
  SaveState(key.c_str(), name, text.c_str());
}

void CField::SaveState(const char16_t* key, const char16_t* name, const char16_t* text) noexcept {
  if (CApplication* application = pTheApplication()) application->SaveStateValue(kNormalSave, key, name, text);
}

void CField::SaveStateInt(const char16_t* key, const char16_t* name, int32_t value) noexcept {
  SaveState(key, name, Decimal(value).c_str());
}

// False leaves the output untouched. The output may be null when only the presence of the entry
// matters.
bool CField::bLoadState(const char16_t* key, const char16_t* name, std::u16string* out) noexcept {
  CApplication* application = pTheApplication();
  if (!application) return false;
  char16_t* text = nullptr;
  const bool found = application->bLoadStateValue(pCodeContextOf(this), key, name, &text) != 0;
  if (found && out) *out = text ? text : u"";
  // The text is released whether or not the entry was found, and only after it has been copied
  // out.
  HStrFree(&text);
  return found;
}

// Converts a copy, then destroys the caller's value, so the caller must not count on its content
// afterwards.
void CField::SetBaseText6(CTypedValue* value) noexcept {
  CTypedValue text(*value);
  const uint32_t westernCodePage = 1252;
  const char16_t* chars = nullptr;
  // Zero means success. Text is taken directly when the value offers it; otherwise the value is
  // converted to wide text and asked again, and a failure of either step leaves an empty string.
  if (text.nGetTextW(&chars) != 0 || !chars)
    if (text.nConvert(kTypeOwnWideText, 0, &westernCodePage) != 0 || text.nGetTextW(&chars) != 0) chars = nullptr;
  pszBaseText6 = chars ? chars : u"";
  value->Destroy();
}

// True means that the writes were issued; SaveState reports no result.
bool CField::SaveValue() noexcept {
  if (nRememberMode == 0 || !pWindow || !pTheApplication()) return false;
  const std::u16string key = GetStateKey();
  if (key.empty()) return false;
  pWindow->RememberField(this);
  if (!(byFlags2 & kFlag2NoIdentity)) SaveState(key.c_str(), kIdentityName, IdentityText(qwUniqueId()).c_str());
  SaveState(key.c_str(), kChecksumName, GetChecksumText().c_str());
  SaveState(key.c_str(), kRememberedValueName, GetSavedValueText().c_str());
  SaveDisplayedValue();
  return true;
}

void CField::SaveClosingState(uint32_t) noexcept { StoreRememberedValue(); }

std::u16string CField::GetSavedValueText() noexcept {
  CTypedValue value;
  ClearNotAvailable();
  GetProperty1(&value);
  // Clearing again after the read keeps a not-available mark set by it from reaching later code.
  ClearNotAvailable();
  const uint32_t westernCodePage = 1252;
  const char16_t* text = nullptr;
  if (value.nGetTextW(&text) != 0 || !text)
    if (value.nConvert(kTypeOwnWideText, 0, &westernCodePage) != 0 || value.nGetTextW(&text) != 0) text = nullptr;
  // The returned string is copied before the local value, which the pointer may refer to, is
  // destroyed.
  return text ? text : u"";
}

// The value is handed to property 1 as text whatever the field's kind, so the setter has to accept
// a string.
void CField::SetSavedValueText(const std::u16string& text) noexcept {
  CTypedValue value;
  value.SetString(text.c_str());
  ClearNotAvailable();
  SetProperty1(&value);
  ClearNotAvailable();
}

// A missing entry counts as a mismatch. For a field without an identity, only the checksum, and so
// only the control type, is compared.
bool CField::bIdentityMatches() noexcept {
  const std::u16string key = GetStateKey();
  std::u16string stored;
  if (!(byFlags2 & kFlag2NoIdentity)) {
    if (!bLoadState(key.c_str(), kIdentityName, &stored) || stored != IdentityText(qwUniqueId())) return false;
  }
  return bLoadState(key.c_str(), kChecksumName, &stored) && stored == GetChecksumText();
}

bool CField::bRestoreValue() noexcept {
  if (nRememberMode == 0 || !pWindow || !pTheApplication()) return false;
  if (!bIdentityMatches()) return false;
  std::u16string text;
  // Nothing in the field has changed up to here, so each refusal leaves its current value in
  // place.
  if (!bLoadState(GetStateKey().c_str(), kRememberedValueName, &text) || !bCanRestoreSavedValue()) return false;
  SetSavedValueText(text);
  OnValueRestored();
  return true;
}

// The mode is stored without identity or checksum, and mode 0 is written too, so a switched-off
// field stays off when the mode is loaded.
void CField::StoreRememberMode() noexcept {
  SaveStateInt(GetStateKey().c_str(), kModeName, int32_t(nRememberMode));
}

void CField::LoadRememberMode() noexcept {
  const std::u16string key = GetStateKey();
  std::u16string text;
  if (key.empty() || !bLoadState(key.c_str(), kModeName, &text)) return;
  const int32_t mode = LeadingInteger(text);
  // Numbers outside 0..2 become 1, so "7" turns remembering on, while text without digits reads as
  // 0 and turns it off. A missing entry never gets here and leaves the mode as it was.
  nRememberMode = mode < 0 || mode > 2 ? 1 : uint32_t(mode);
}

bool CField::bIsValueForced() noexcept {
  std::u16string text;
  return nRememberMode != 0 && bLoadState(GetStateKey().c_str(), kForcedValueName, &text) && LeadingInteger(text) != 0;
}

void CField::ToggleValueForced() noexcept {
  if (!pWindow) return;
  // Read first, because the answer depends on both the mode and the stored entry, which the next
  // two lines change.
  const bool forced = bIsValueForced();
  SaveStateInt(GetStateKey().c_str(), kForcedValueName, forced ? 0 : 1);
  nRememberMode = forced ? 0 : 1;
  // The mode must already be 1 here, since SaveValue refuses to store under mode 0. Switching off
  // leaves the saved value stored, but bRestoreValue ignores it while the mode is 0.
  if (!forced) SaveValue();
  StoreRememberMode();
}

// Modes 1 and 2 both go to 0, and 0 goes to 1, so a field in mode 2 does not return to it by
// toggling twice.
void CField::ToggleRememberMode() noexcept {
  nRememberMode = nRememberMode == 0 ? 1 : 0;
  if (nRememberMode == 1) SaveValue();
  StoreRememberMode();
}

bool CField::bRememberOptionOffered() noexcept {
  constexpr uint32_t kRememberFeature = 31926;
  return bIsAutoFeatureEnabled(this, kRememberFeature);
}
