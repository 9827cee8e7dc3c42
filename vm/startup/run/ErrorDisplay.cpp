// The fatal error box of the run: the machine's error object in full, with
// the product name as title and the error icon.
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "platform/MessageBox.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

constexpr uint32_t kErrorIcon = 0x10;

}  // namespace

void CVM::ShowFatalError() noexcept {
  char16_t* text = nullptr;
  Error().BuildFullText(&text, kFullTextAll);
  platform::ShowMessageBox(0, text ? text : u"", productName, kErrorIcon);
  HStrFree(&text);
}
