/*
 * Keeps one process-wide pointer to the value-set functions and joins a value's names through it.
 * Release and acquire ordering let a thread that sees the table also see its contents. The table
 * is not copied, so it must outlive its use.
 */
#include "vm/variables/serialization/ValueSetServices.h"

#include <atomic>

namespace {
std::atomic<const SValueSetServices*> g_pServices{nullptr};
}  // namespace

void SetValueSetServices(const SValueSetServices* pServices) noexcept {
  g_pServices.store(pServices, std::memory_order_release);
}

const SValueSetServices* pValueSetServices() noexcept { return g_pServices.load(std::memory_order_acquire); }

bool bValueSetText(const uint8_t* pStorage, const CValueType& type, std::u16string_view separator,
                   std::u16string_view missing, std::u16string* pText) noexcept {
  const SValueSetServices* pServices = pValueSetServices();
  std::vector<std::u16string> names;
  if (!pServices || !pServices->bValueNames || !pServices->bValueNames(pStorage, type, &names)) return false;
  // Cleared only after naming succeeded, so a refused value leaves the caller's text unchanged.
  pText->clear();
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) pText->append(separator);
    pText->append(names[i].empty() ? missing : std::u16string_view(names[i]));
  }
  return true;
}
