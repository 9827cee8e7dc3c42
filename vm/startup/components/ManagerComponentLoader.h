#pragma once
// The component manager as the loader of the dictionary's full
// registration: every component the component table lists and marks
// available on this platform is loaded, its library object made, and
// handed over with its element tables.
#include "vm/types/dictionary/ComponentRecord.h"

class CComponentManager;
class CLanguageDictionary;
class IComponentManager;

class CManagerComponentLoader final : public IComponentLoader {
 public:
  explicit CManagerComponentLoader(CComponentManager& manager) noexcept : m_manager(manager) {}

  int32_t nSlotCount() noexcept override;
  IComponentRecord* pLoadComponent(int32_t number) noexcept override;

 private:
  CComponentManager& m_manager;
};

// Registers in the dictionary every component the manager can load (only
// the machine's own manager can); the names of a component that cannot be
// reached stay unknown.
void RegisterEveryComponent(IComponentManager& manager, CLanguageDictionary& dictionary) noexcept;
