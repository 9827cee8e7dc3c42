#include "controls/objectmodel/component/MessageStrings.h"

#include <vector>

#include "common/component/ComponentGlue.h"
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/ControlsModule.h"

namespace {

constexpr uint32_t kFirstBufferLength = 256;
constexpr uint32_t kMaximumBufferLength = 65536;
constexpr uint32_t kWesternCodePage = 1252;

// Asks the glue's message fetch (callback, then table) with a buffer of that
// length; the number of characters written.
uint32_t nFetch(uint32_t number, std::vector<char16_t>& buffer) noexcept {
  MessageTextRequest request{sizeof(MessageTextRequest), number, buffer.data(), uint32_t(buffer.size()), 0};
  component::Command(ControlsComponent(), kCommandGetMessageText, reinterpret_cast<uintptr_t>(&request));
  return request.result;
}

}  // namespace

bool bLoadComponentString(uint32_t number, char16_t** text) noexcept {
  try {
    std::vector<char16_t> buffer(kFirstBufferLength);
    uint32_t length = nFetch(number, buffer);
    // A cut text is asked again with room for more.
    while (length + 1 == buffer.size() && buffer.size() < kMaximumBufferLength) {
      buffer.resize(buffer.size() * 4);
      length = nFetch(number, buffer);
    }
    if (length == 0) return false;
    HStrAssignN(text, buffer.data(), int32_t(length));
    return true;
  } catch (...) {
    return false;
  }
}

std::u16string ComponentText(uint32_t number) {
  char16_t* text = nullptr;
  std::u16string loaded;
  if (bLoadComponentString(number, &text) && text) loaded = text;
  HStrFree(&text);
  return loaded;
}

uint32_t nVmDescriptionCodePage() noexcept { return kWesternCodePage; }

uint32_t nRunLanguage() noexcept { return uint32_t(component::Settings()[kSettingLanguage]); }
