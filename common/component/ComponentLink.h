#pragma once
#include <cstdint>

#include "common/component/ProtocolRecords.h"

// The object a component library creates at its first attach and frees at its
// last detach. A component derives from it and overrides what it needs; the
// base behaviour of each operation is the protocol's default.
class CComponentLink {
 public:
  CComponentLink() = default;
  CComponentLink(const CComponentLink&) = delete;
  CComponentLink& operator=(const CComponentLink&) = delete;

  virtual bool Init() noexcept { return true; }                         // first attach, services bound
  virtual void Attach(uint32_t mode, uint32_t platform) noexcept {}      // every attach
  virtual void Detach(uint32_t flag) noexcept {}                         // last detach, flag 1
  virtual void OnChange(uintptr_t a, uintptr_t b) noexcept {}            // code 4879
  virtual void OnNotice5684(uintptr_t a, uintptr_t b) noexcept {}        // code 5684
  virtual void OnNotice5864(uintptr_t a, uintptr_t b) noexcept {}        // code 5864
  virtual bool bCheckElements(uintptr_t a) noexcept { return true; }     // code 4963, when asked
  virtual bool bSaveState(uintptr_t a, uintptr_t b) noexcept { return false; }  // code 5238
  virtual ~CComponentLink() = default;

  platform::ModuleHandle vmModule = nullptr;
  ExecutionFn vmExecution = nullptr;
  uint32_t closing = 0;  // set when the last detach begins
};
