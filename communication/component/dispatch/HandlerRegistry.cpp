#include "communication/component/dispatch/HandlerRegistry.h"

namespace com {

namespace {

const CHandlerFamily* gFirst = nullptr;

}  // namespace

CHandlerFamily::CHandlerFamily(const char* familyName, std::span<const SHandlerRow> familyRows) noexcept
    : name(familyName), rows(familyRows) {
  next = gFirst;
  gFirst = this;
}

const CHandlerFamily* pFirstHandlerFamily() noexcept { return gFirst; }

uintptr_t nRegisteredHandler(uint32_t element, uint32_t syntax) noexcept {
  for (const CHandlerFamily* family = gFirst; family; family = family->next)
    for (const SHandlerRow& row : family->rows)
      if (row.element == element && row.syntax == syntax) return row.handler;
  return 0;
}

}  // namespace com
