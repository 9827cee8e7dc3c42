#include "vm/interpreter/instances/ClassIdentities.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

struct SRegistry {
  std::mutex lock;
  std::unordered_map<uint32_t, CClassDescription*> classes;
};

SRegistry& Registry() noexcept {
  static SRegistry registry;
  return registry;
}

std::u16string HexText(uint32_t n) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text(8, u'0');
  for (int i = 7; i >= 0; --i, n >>= 4) text[size_t(i)] = kDigits[n & 0xf];
  return text;
}

}  // namespace

bool bRegisterClassIdentity(CClassDescription* pClass) noexcept {
  if (!pClass) return false;
  SRegistry& registry = Registry();
  const std::lock_guard guard(registry.lock);
  try {
    registry.classes[nClassIdentity(pClass)] = pClass;
  } catch (...) {
    return false;
  }
  return true;
}

void UnregisterClassIdentity(CClassDescription* pClass) noexcept {
  if (!pClass) return;
  SRegistry& registry = Registry();
  const std::lock_guard guard(registry.lock);
  const auto found = registry.classes.find(nClassIdentity(pClass));
  if (found != registry.classes.end() && found->second == pClass) registry.classes.erase(found);
}

CClassDescription* pClassByIdentity(uint32_t nIdentity, CXError* pError) noexcept {
  {
    SRegistry& registry = Registry();
    const std::lock_guard guard(registry.lock);
    const auto found = registry.classes.find(nIdentity);
    if (found != registry.classes.end()) return found->second;
  }
  if (pError) SetVmError(pError, kErrClassIdentityUnknown, HexText(nIdentity).c_str());
  return nullptr;
}
