#pragma once
// What the language dictionary asks of the component manager's record of a
// loaded component library.
#include <cstdint>

#include "common/component/ProtocolRecords.h"

class IComponentRecord {
public:
  virtual int32_t nComponentNumber() noexcept = 0;
  virtual InfoComposanteFn pInfoComposante() noexcept = 0;  // null when absent
  virtual ExecutionFn pExecution() noexcept = 0;            // null when absent

protected:
  ~IComponentRecord() = default;
};

// The component manager as the dictionary's full registration uses it.
class IComponentLoader {
public:
  virtual int32_t nSlotCount() noexcept = 0;
  // The record of a component that is listed and available on this
  // platform, loaded when needed; null otherwise.
  virtual IComponentRecord* pLoadComponent(int32_t number) noexcept = 0;

protected:
  ~IComponentLoader() = default;
};
