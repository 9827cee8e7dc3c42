#include <array>
#include <iterator>

#include "common/component/MessageTable.h"
#include "common/component/ModuleInfo.h"
#include "common/errors/CXError.h"
#include "communication/component/module/ComErrorRows.h"
#include "communication/component/module/ComModule.h"

namespace {

constexpr auto Definitions() noexcept {
  std::array<gstErrorDef, std::size(kComErrorRows)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) {
    const ComErrorRow& row = kComErrorRows[i];
    rows[i] = {row.error, row.message, row.error, row.level};
  }
  return rows;
}

constexpr auto kComErrors = Definitions();

bool bLookUpComMessage(MessageLookup* request) noexcept { return ComMessageTable().Search(request); }

}  // namespace

extern const ModuleInfo gstModuleInfo = {
    kComErrors.data(), uint32_t(kComErrors.size()), kComComponentNumber, u"kp200com.dll", u"20.0.146.0",
    bLookUpComMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

const ModuleInfo* ComModuleInfo() noexcept { return &gstModuleInfo; }
