#include "controls/objectmodel/containers/LazyTypeInstance.h"

namespace {

constexpr int32_t kKindWithRegistryText = 2;

}  // namespace

ITypeInstance* CLazyTypeInstance::pEnsureInstance(uintptr_t argument) noexcept {
  if (!m_instance && m_registry) m_instance = m_registry->pCreateInstance(*this, argument);
  return m_instance;
}

int32_t CLazyTypeInstance::nForward(uint32_t operation, uintptr_t argument) noexcept {
  ITypeInstance* instance = pEnsureInstance(argument);
  return instance ? instance->nOperation(operation, m_data, argument) : 1;
}

const char16_t* CLazyTypeInstance::pszText(const void* object, uintptr_t argument) noexcept {
  const char16_t* text = nullptr;
  if (m_registry && m_registry->nKindOf(object) > kKindWithRegistryText) {
    text = m_registry->GetText(object);
  } else if (ITypeInstance* instance = pEnsureInstance(argument)) {
    text = instance->pszText(m_data);
  }
  return text ? text : u"";
}

void CLazyTypeInstance::Release() noexcept {
  if (!m_instance) return;
  ITypeInstance* instance = m_instance;
  m_instance = nullptr;
  instance->End(m_data);
  instance->Release();
}
