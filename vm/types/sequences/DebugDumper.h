#pragma once
// The debugger's value dumper as the containers of the language use it: a
// group per container, one dumped value per element added to it.
#include <cstdint>

class CValueType;

// Group kind of a container of the language.
constexpr int32_t kDumpGroupContainer = 16;

class IDebugDumper {
 public:
  // Opens the group of an object; its handle, or null.
  virtual void* pBeginGroup(const void* pObject, int32_t nKind, uint32_t nByteSize,
                            const char16_t* pszName) noexcept = 0;
  // Dumps one value; the child's handle, or null.
  virtual void* pDumpValue(const void* pStorage, const CValueType& type, const char16_t* pszName) noexcept = 0;
  virtual void AddChild(void* pGroup, void* pChild) noexcept = 0;

 protected:
  ~IDebugDumper() = default;
};
