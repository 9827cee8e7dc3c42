#pragma once
// The nodes an array adds to the value tree of a memory report: one node for
// the array, one child per element named "name[n]" (1-based, storage order).
#include <cstdint>

class CArray;

class IValueTreeBuilder {
 public:
  // A node for the value at the address; null when none could be made.
  virtual void* pAddNode(const void* pAddress, int32_t nKind, uint64_t nSize, const char16_t* pszName) noexcept = 0;
  virtual void Attach(void* pParent, void* pChild) noexcept = 0;

 protected:
  ~IValueTreeBuilder() = default;
};

constexpr int32_t kTreeNodeArray = 16;

void DescribeElements(const CArray& array, const char16_t* pszName, IValueTreeBuilder* pBuilder) noexcept;
