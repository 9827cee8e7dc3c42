/*
 * Values travel as text between the application and one of two places, chosen on each call: the
 * persistence store when one is set, otherwise string values below HKEY_CURRENT_USER. On the
 * registry side both saving and loading first form the key path from the project path, so that
 * path has to be set beforehand or nothing is written or found. Saving creates the missing keys of
 * the path before it writes. Loading compares the result with a marker that depends on the value
 * name, and this decides between found and absent.
 */
#include "controls/objectmodel/savedstate/SavedState.h"

#include <algorithm>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "platform/Registry.h"

namespace {

constexpr uint32_t kSuccess = 0;

// The text that means "no value" for this name. For "Val" it is the null marker, so an empty text
// saved under that name still counts as a value; for other names the empty text itself means
// absent.
const char16_t* EmptyMarkerOf(const char16_t* name) {
  return std::u16string_view(name ? name : u"") == kSavedValueName ? kSavedNullMarker : u"";
}

// Folds every pair of backslashes into one.
std::u16string FoldDoubleBackslashes(std::u16string path) {
  // The search resumes at the same position after an erase, so a run of three or more also shrinks
  // to one backslash.
  for (size_t at = path.find(u"\\\\"); at != std::u16string::npos; at = path.find(u"\\\\", at)) path.erase(at, 1);
  return path;
}

// Any failure to open counts as a missing key, not just its absence.
bool bKeyExists(std::u16string_view path) noexcept {
  platform::RegistryKey key;
  if (platform::OpenRegistryKey(platform::kRegistryCurrentUser, path, &key) != kSuccess) return false;
  platform::CloseRegistryKey(key);
  return true;
}

}  // namespace

// Folding happens when the project path ends in a backslash: "Software\App\" and "\Form" give
// "Software\App\Form". Otherwise one separator is put between the two parts and the rest stays as
// given.
std::u16string StateKeyPath(std::u16string_view projectKeyPath, std::u16string_view keyText) {
  if (projectKeyPath.empty()) return {};
  std::u16string path(projectKeyPath);
  if (path.back() == u'\\') return FoldDoubleBackslashes(path.append(keyText));
  return path.append(u"\\").append(keyText);
}

// Works from the full path up to the nearest existing ancestor and creates keys on the way back.
// For "A\B\C" with just A present, the calls descend to A, then create B, then C.
bool bEnsureRegistryKey(std::u16string_view path) noexcept {
  if (path.empty()) return false;
  if (bKeyExists(path)) return true;
  // A top-level key is created directly: a fresh device has none.
  size_t cut = path.rfind(u'\\');
  if (cut != std::u16string_view::npos && cut > 0 && !bEnsureRegistryKey(path.substr(0, cut))) return false;
  platform::RegistryKey key;
  if (platform::CreateRegistryKey(platform::kRegistryCurrentUser, path, &key, nullptr) != kSuccess) return false;
  platform::CloseRegistryKey(key);
  return true;
}

// Asks twice: first for type and size, then for the data. The type is checked again because the
// value can change between the two calls.
std::u16string ReadRegistryString(std::u16string_view path, std::u16string_view name) noexcept {
  std::u16string text;
  platform::RegistryKey key;
  if (platform::OpenRegistryKey(platform::kRegistryCurrentUser, path, &key) != kSuccess) return text;
  try {
    uint32_t type = 0, size = 0;
    if (platform::QueryRegistryValue(key, name, &type, nullptr, &size) == kSuccess && type == platform::kRegistryString) {
      // Room for whole characters and a terminator, whatever the stored size.
      std::vector<char16_t> buffer((size + 3) / 2 + 1, 0);
      // The last element is kept out of the size offered, so there is room for the terminator. A
      // stored size of 5 bytes gives 5 elements, of which 8 bytes are offered.
      uint32_t bytes = uint32_t((buffer.size() - 1) * 2);
      if (platform::QueryRegistryValue(key, name, &type, buffer.data(), &bytes) == kSuccess &&
          type == platform::kRegistryString) {
        buffer[std::min<size_t>(bytes / 2, buffer.size() - 1)] = 0;  // whole characters only
        text.assign(buffer.data());                                   // up to the first terminator
      }
    }
  } catch (...) {
    text.clear();
  }
  // Reached after an exception too, so the key is closed on both paths.
  platform::CloseRegistryKey(key);
  return text;
}

CSavedState::~CSavedState() {
  if (store_) store_->Release();
}

// No reference is added here: the one passed in is the one released later. Null switches saving
// and loading to the registry.
void CSavedState::SetPersistence(IPersistenceStore* store) noexcept {
  if (store_) store_->Release();
  store_ = store;
}

std::u16string CSavedState::GetStateKeyPath(const char16_t* key) const {
  return StateKeyPath(projectKeyPath_, key ? key : u"");
}

// Returns nothing, so a caller can't tell whether the value was written. The flags reach the store
// alone; the registry branch ignores them.
void CSavedState::SaveStateValue(uint32_t flags, const char16_t* key, const char16_t* name,
                                 const char16_t* text) noexcept {
  if (!text) text = u"";
  if (store_) {
    store_->Write(key, name, text, 0, flags);
    return;
  }
  try {
    std::u16string path = GetStateKeyPath(key);
    if (path.empty() || !bEnsureRegistryKey(path)) return;
    platform::RegistryKey registryKey;
    if (platform::OpenRegistryKey(platform::kRegistryCurrentUser, path, &registryKey) != kSuccess) return;
    // The byte count includes the terminator: "abc" is written as 8 bytes.
    std::u16string_view value(text);
    platform::SetRegistryValue(registryKey, name ? name : u"", platform::kRegistryString, text,
                               uint32_t((value.size() + 1) * sizeof(char16_t)));
    platform::CloseRegistryKey(registryKey);
  } catch (...) {
  }
}

int32_t CSavedState::bLoadStateValue(void* context, const char16_t* key, const char16_t* name,
                                     char16_t** out) noexcept {
  // Also handed to the store as its default text, so a store that answers with the default is
  // recognised as having no value.
  const char16_t* marker = EmptyMarkerOf(name);
  // Freed before anything else, so the early returns leave no old text behind.
  HStrFree(out);
  if (store_) {
    const char16_t* found = nullptr;
    if (!store_->nRead(key, name, &found, marker, 0, context)) return 0;
    // The text must be assigned before it is handed back to the store in the next step.
    HStrAssign(out, found);
    store_->Free(found);
  } else {
    try {
      std::u16string path = GetStateKeyPath(key);
      if (path.empty()) return 0;
      std::u16string text = ReadRegistryString(path, name ? name : u"");
      HStrAssign(out, text.c_str());
    } catch (...) {
      return 0;
    }
  }
  const char16_t* got = *out ? *out : u"";
  if (std::u16string_view(got) == marker) {
    HStrFree(out);
    return 0;
  }
  return 1;
}
