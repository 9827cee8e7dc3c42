#pragma once
// The machine's face of an array as the archive handlers read it, over a
// list of elements: each an object, none, or one that cannot be fetched
// (the array then reports 2304). The type codes asked for are kept.
#include <cstdint>
#include <utility>
#include <vector>

#include "common/component/ArrayArgumentFace.h"
#include "common/errors/CXError.h"

namespace archive_fixtures {

class ListedArray final : public IArrayArgument {
 public:
  static inline int unfetchable;
  explicit ListedArray(std::vector<void*> elements) : m_elements(std::move(elements)) {}
  int32_t nElementCount() noexcept override { return int32_t(m_elements.size()); }
  bool bElementObject(int32_t i, uint32_t code, void** object, CXError* error) noexcept override {
    codes.push_back(code);
    *object = nullptr;
    if (m_elements[size_t(i)] == &unfetchable) {
      error->nCode = 2304;
      return false;
    }
    *object = m_elements[size_t(i)];
    return true;
  }
  // The archive handlers never write into the array nor read numbers or values.
  int32_t nDimensionCount() noexcept override { return 1; }
  bool bResize(int32_t, const int32_t*, CXError*) noexcept override { return false; }
  bool bStoreInteger(int32_t, int32_t, CXError*) noexcept override { return false; }
  bool bElementInteger(int32_t, int32_t*, CXError*) noexcept override { return false; }
  int32_t nDimensionSize(int32_t nDimension) noexcept override { return nDimension == 0 ? nElementCount() : 0; }
  bool bElementValue(int32_t, CTypedValue*, CXError*) noexcept override { return false; }
  std::vector<uint32_t> codes;

 private:
  std::vector<void*> m_elements;
};

}  // namespace archive_fixtures
