/*
 * Turns a descriptor string into a type by forwarding to the dictionary.
 */
#include "vm/startup/components/TypeRegistryService.h"

#include "vm/types/dictionary/DictionaryInterfaces.h"
#include "vm/types/valuetypes/ValueType.h"

uintptr_t CTypeRegistry::CheckMode(uintptr_t, uintptr_t) noexcept { return m_checkMode; }

void* CTypeRegistry::Companion(void*) noexcept { return nullptr; }

void* CTypeRegistry::FindOrCreateType(const char16_t* descriptor, uintptr_t) noexcept {
  if (!descriptor) return nullptr;
  // The interface hands out an untyped, writable pointer, so the const is cast away.
  return const_cast<CValueType*>(m_types.pFindOrCreateType(descriptor));
}
