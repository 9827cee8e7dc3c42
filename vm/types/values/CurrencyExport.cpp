// The currency table the machine exports to the libraries that show and
// convert amounts; the word for its free slots is message 3389 of the
// machine's message table.
#include <algorithm>
#include <new>
#include <string>

#include "common/Export.h"
#include "common/currency/CurrencyTable.h"
#include "common/errors/ModuleMessages.h"

namespace {

// The text of a message of the machine's table, cut to the buffer; 0 when
// the table has no such message or no memory is left to decode it.
uint32_t nLoadVmMessage(uint32_t number, char16_t* buffer, uint32_t size) noexcept {
  std::u16string text;
  try {
    if (size == 0 || !bGetModuleMessage(VmModuleInfo(), number, text)) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = u'\0';
  return uint32_t(n);
}

}  // namespace

KP_EXPORT const SCurrencyTable* OBJ_pclGetTauxDeChange() noexcept { return pGetCurrencyTable(nLoadVmMessage); }
