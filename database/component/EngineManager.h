#pragma once
// The engine manager ("NDManager", class 76): the one object through which
// the machine and the control library reach the database engine. It lives
// from the library's start to its end; each hand-out adds a use that the
// holder gives back with Release.
#include <atomic>
#include <cstdint>

#include "common/component/DatabaseManager.h"

class CEngineManager final : public IDatabaseManager {
 public:
  void Release() noexcept override;
  void SetVirtualMachine(void* vm) noexcept override { m_vm.store(vm); }
  uintptr_t nPumpingMessages() noexcept override { return 0; }

  // One more use, for a holder.
  CEngineManager* pHandOut() noexcept;
  uint32_t nUses() const noexcept { return m_uses.load(); }
  void* pVirtualMachine() const noexcept { return m_vm.load(); }

 private:
  std::atomic<uint32_t> m_uses{0};
  std::atomic<void*> m_vm{nullptr};
};

// The library's manager (null before the start and after the end).
CEngineManager* pEngineManager() noexcept;
bool bStartEngineManager() noexcept;
void EndEngineManager() noexcept;
