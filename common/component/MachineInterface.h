#pragma once
// What a component asks of the machine's interface (the main execution
// context handed to it): operations reached by their number in the
// interface's table, and the project description object that operation 210
// gives.
#include <cstdint>

#include "common/component/NumberedOperation.h"

// A block of bytes the project description holds; null and 0 for none.
struct SProjectBlock {
  const uint8_t* pData;
  uint32_t nSize;
};

// The project description as components read it: its elements numbered
// from 0, each a block. Operations keep their positions; the object lives
// as long as the running project.
class IProjectDescriptionBlocks {
 public:
  virtual void Reserved0() noexcept {}
  virtual void Reserved1() noexcept {}
  virtual uint32_t nElementCount() noexcept = 0;  // 2
  virtual void Reserved3() noexcept {}
  virtual void Reserved4() noexcept {}
  virtual void Reserved5() noexcept {}
  // 6: element n; an empty block beyond the count.
  virtual SProjectBlock Element(uint32_t n) noexcept = 0;

 protected:
  ~IProjectDescriptionBlocks() = default;
};

// The element of the project description that holds the project's feature
// set.
inline constexpr uint32_t kFeatureSetElement = 6;

// Places in the machine interface's table.
inline constexpr uint32_t kMachineKeyOptions = 108;
inline constexpr uint32_t kMachineObject = 80;
inline constexpr uint32_t kMachineProjectItem = 210;
inline constexpr uint32_t kMachineStringOrderMode = 238;
inline constexpr uint32_t kMachineDatabaseService = 191;
// The string order mode under which character sets are stored in their
// extended form.
inline constexpr uint32_t kStringOrderExtended = 3;

// The query of operation 108 whose answer the application keeps.
inline constexpr uint32_t kMachineKeyOptionQuery = 1;
// Operation 108 with 1: a flag of the machine's run options.
inline bool bMachineKeyOption(void* machine) noexcept {
  return CallNumberedOperation<bool>(machine, kMachineKeyOptions, kMachineKeyOptionQuery);
}

// Operation 80 (number, error object): one of the machine's objects, null
// when the machine has none of that number.
inline void* pMachineObject(void* machine, uintptr_t number, uintptr_t error) noexcept {
  return CallNumberedOperation<void*>(machine, kMachineObject, number, error);
}

// Operation 210 with (0, flag): the project description object, or null.
inline IProjectDescriptionBlocks* pProjectDescriptionBlocks(void* machine, uintptr_t flag) noexcept {
  return static_cast<IProjectDescriptionBlocks*>(
      CallNumberedOperation<void*>(machine, kMachineProjectItem, uintptr_t(0), flag));
}

// Operation 238: the string order mode of the running project.
inline uint32_t nMachineStringOrderMode(void* machine) noexcept {
  return CallNumberedOperation<uint32_t>(machine, kMachineStringOrderMode);
}

// Operation 191 (error object): the machine's database context of the
// project, made when first asked for; null (the reason in the error) when
// the engine cannot make one.
inline void* pMachineDatabaseContext(void* machine, uintptr_t error) noexcept {
  return CallNumberedOperation<void*>(machine, kMachineDatabaseService, error);
}
