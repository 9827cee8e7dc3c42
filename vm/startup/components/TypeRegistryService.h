#pragma once
// The virtual machine's type registry, handed to component libraries as
// service 9: they find or create the language's types by descriptor string
// ("+:070:0:MODEL:RendezVous") through it. It forwards to the language
// dictionary's types interface.
#include <cstdint>

#include "common/component/ComponentGlue.h"

class IDictionaryTypes;

class CTypeRegistry final : public ITypeRegistry {
public:
  explicit CTypeRegistry(IDictionaryTypes& types) noexcept : m_types(types) {}

  // How components treat the element check (Execution 4963): 2 or more has
  // their link object check their elements.
  void SetCheckMode(uintptr_t mode) noexcept { m_checkMode = mode; }
  // Set when the launcher announces a version level above the machine's
  // own (its parameter 1028): the application comes from a newer version.
  void SetNewerVersion() noexcept { m_newerVersion = true; }
  bool bNewerVersion() const noexcept { return m_newerVersion; }

  uintptr_t CheckMode(uintptr_t arg, uintptr_t extra) noexcept override;
  void* Reserved1() noexcept override { return nullptr; }
  // The companion objects of types are not kept yet: none.
  void* Companion(void* type) noexcept override;
  void* Reserved3() noexcept override { return nullptr; }
  // The type's value type (a CValueType of code 111), null when absent.
  void* FindOrCreateType(const char16_t* descriptor, uintptr_t arg) noexcept override;

private:
  IDictionaryTypes& m_types;
  uintptr_t m_checkMode = 0;
  bool m_newerVersion = false;
};
