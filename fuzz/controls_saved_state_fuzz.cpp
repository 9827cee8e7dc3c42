// Feeds arbitrary registry values to the saved-state reader: the first byte
// chooses the value's type (odd: a text), the rest is its data, stored
// as it stands. Whatever is stored, the text read back holds no more
// characters than the data has whole characters.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "platform/DevicePaths.h"
#include "platform/Registry.h"

namespace {

constexpr char16_t kProjectKey[] = u"Software\\Fuzz";
constexpr char16_t kKeyText[] = u"Field";

void StartOnce() {
  static const bool started = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    platform::SetDeviceRoot(pattern);
    return bEnsureRegistryKey(u"Software\\Fuzz\\Field");
  }();
  if (!started) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  StartOnce();
  platform::RegistryKey key;
  if (platform::OpenRegistryKey(platform::kRegistryCurrentUser, u"Software\\Fuzz\\Field", &key) != 0) std::abort();
  uint32_t type = (data[0] & 1) ? platform::kRegistryString : platform::kRegistryBinary;
  platform::SetRegistryValue(key, u"Val", type, data + 1, uint32_t(size - 1));
  platform::CloseRegistryKey(key);

  CSavedState state;
  state.SetProjectKeyPath(kProjectKey);
  char16_t* text = nullptr;
  int32_t found = state.bLoadStateValue(nullptr, kKeyText, kSavedValueName, &text);
  size_t length = 0;
  while (text && text[length]) ++length;
  if (length > (size - 1) / 2 || (found && type != platform::kRegistryString && length != 0)) std::abort();
  HStrFree(&text);
  return 0;
}
