/*
 * Presents the machine's tables as component 0 through a loader with a single slot, so that a
 * dictionary can register them in a test.
 */
#pragma once
// The machine as the component manager hands it to the dictionary.
#include "vm/startup/components/VmExports.h"
#include "vm/types/dictionary/ComponentRecord.h"

namespace machinecomponent {

class CMachineRecord final : public IComponentRecord {
 public:
  int32_t nComponentNumber() noexcept override { return 0; }
  InfoComposanteFn pInfoComposante() noexcept override { return &InfoComposante; }
  ExecutionFn pExecution() noexcept override { return nullptr; }
};

class CMachineLoader final : public IComponentLoader {
 public:
  int32_t nSlotCount() noexcept override { return 1; }
  // The record belongs to the loader, so the pointer is good only while the loader lives.
  IComponentRecord* pLoadComponent(int32_t number) noexcept override { return number == 0 ? &machine : nullptr; }
  CMachineRecord machine;
};

}  // namespace machinecomponent
