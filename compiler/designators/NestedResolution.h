#pragma once
// Designators resolved inside the arguments or bounds of another: each
// types its expressions afresh, so they are counted apart from an
// expression's own depth, and one resolution takes many frames: past
// kMaxNestedResolutions they are refused as expressions nested too deeply
// (message 5, once), so that resolving them cannot exhaust the stack.
#include <cstdint>

#include "compiler/codegen/CodeGenerator.h"

class CNestedResolution {
 public:
  static constexpr uint32_t kMaxNestedResolutions = 200;

  CNestedResolution(CCodeGenerator& generator, const CNod* at) noexcept
      : m_depth(++generator.NestedResolutions()),
        m_accepted(m_depth <= kMaxNestedResolutions) {
    if (!m_accepted) generator.RefuseNesting(at);
  }
  ~CNestedResolution() { --m_depth; }
  CNestedResolution(const CNestedResolution&) = delete;
  CNestedResolution& operator=(const CNestedResolution&) = delete;
  bool bAccepted() const noexcept { return m_accepted; }

 private:
  uint32_t& m_depth;
  bool m_accepted;
};
