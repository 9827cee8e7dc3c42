#pragma once
// The project description's byte buffers as components read them through
// the machine's interface: element n is the buffer of kind n (kind 0 the
// default buffer, kind 6 the device's, which holds the project's feature
// set); the other elements are empty.
#include <cstdint>

#include "common/component/MachineInterface.h"

class CProjectDescription;

class CProjectBlocksView final : public IProjectDescriptionBlocks {
 public:
  // Elements 0 to 6.
  static constexpr uint32_t kElementCount = 7;

  explicit CProjectBlocksView(const CProjectDescription& description) noexcept : m_description(description) {}

  uint32_t nElementCount() noexcept override { return kElementCount; }
  SProjectBlock Element(uint32_t n) noexcept override;

 private:
  const CProjectDescription& m_description;
};
