#pragma once
// Objects the execution context makes for components: a box holding a
// 32-bit value, and handler objects whose behaviour is a table of
// operations the caller gives (two classes of them, otherwise alike).
// Each is a counted language object: the creator holds the first reference.
#include <atomic>
#include <cstdint>

#include "common/values/CTypedValue.h"

class CValueBox final : public IValueInterface {
 public:
  explicit CValueBox(uint32_t nValue) noexcept : m_nValue(nValue) {}
  int32_t AddRef() noexcept override { return ++m_nRefs; }
  int32_t Release() noexcept override;
  uint32_t nValue() const noexcept { return m_nValue; }

 private:
  ~CValueBox() = default;
  std::atomic<int32_t> m_nRefs{1};
  const uint32_t m_nValue;
};

class CHandlerObject;

// One operation of a handler's table: the object and the caller's word in,
// a word out.
using PFN_HandlerOperation = uintptr_t (*)(CHandlerObject* pObject, uintptr_t nWord) noexcept;

// The table a caller gives: its operations in order (the caller keeps it
// alive while the object lives).
struct SHandlerOperations {
  uint32_t nCount;
  const PFN_HandlerOperation* pOperations;
};

enum class EHandlerClass : uint32_t { kFirst = 1, kSecond = 2 };

class CHandlerObject final : public IValueInterface {
 public:
  CHandlerObject(EHandlerClass nClass, const SHandlerOperations& operations) noexcept
      : m_nClass(nClass), m_operations(operations) {}
  int32_t AddRef() noexcept override { return ++m_nRefs; }
  int32_t Release() noexcept override;
  EHandlerClass nClass() const noexcept { return m_nClass; }
  // Runs operation n of the table with the word; 0 for one the table lacks.
  uintptr_t nRun(uint32_t n, uintptr_t nWord) noexcept;

 private:
  ~CHandlerObject() = default;
  std::atomic<int32_t> m_nRefs{1};
  const EHandlerClass m_nClass;
  const SHandlerOperations m_operations;
};
