/*
 * Holds the current virtual machine descriptor and fetches message texts through a module's lookup
 * function, decoding the stored bytes to UTF-16.
 */
#include "common/errors/ModuleMessages.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "common/component/MessageTextCodec.h"
#include "common/errors/VmErrorTable.h"
#include "common/text/Utf8.h"

namespace {

const ModuleInfo kBuiltInVmModule = {
    gstVmErrorDef, gnVmErrorDefCount, 0, u"kp200vm.dll", u"20.0.146.0", nullptr, nullptr, nullptr, 1, nullptr,
    nullptr,       nullptr,
};

// Null means the built-in descriptor. Only the pointer is kept, so an installed descriptor must
// outlive its use.
std::atomic<const ModuleInfo*> gVmModule{nullptr};

}  // namespace

const ModuleInfo* VmModuleInfo() noexcept {
  const ModuleInfo* module = gVmModule.load(std::memory_order_acquire);
  return module ? module : &kBuiltInVmModule;
}

void SetVmModuleInfo(const ModuleInfo* module) noexcept { gVmModule.store(module, std::memory_order_release); }

bool bGetModuleMessage(const ModuleInfo* module, uint32_t number, std::u16string& text) {
  text.clear();
  if (!module || !module->messageLookup) return false;
  MessageLookup request;
  request.number = number;
  // A null text is accepted only together with zero stored bytes, as an empty message.
  if (!module->messageLookup(&request) || (!request.text && request.storedBytes != 0)) return false;
  std::vector<uint8_t> block(DecodeBlockSize(request.storedBytes));
  size_t written = 0;
  DecodeMessageText({request.text, request.storedBytes}, block, written);
  if (request.charSize == 1) {
    text = Utf8ToUtf16({reinterpret_cast<const char*>(block.data()), written});
  } else {
    // Two bytes make one character and an odd last byte is dropped: 7 bytes give 3 characters.
    text.resize(written / 2);
    std::memcpy(text.data(), block.data(), text.size() * sizeof(char16_t));
  }
  return true;
}
