#pragma once
// The instance step of the serializers' value visit.
#include <cstdint>

class CClassDescription;
class CInstance;
class CXError;
struct CStackEntry;

// Bit of IInstanceVisitor::nVisitFlags: a null or unallocated instance is accepted.
inline constexpr uint32_t kVisitAcceptNull = 0x1;

class IInstanceVisitor {
 public:
  virtual uint32_t nVisitFlags() noexcept = 0;
  virtual CXError* pVisitError() noexcept = 0;
  // 12: a valid instance of any class but the value-wrapping one.
  virtual int32_t nVisitInstance(CInstance* pInstance, CClassDescription* pClass) noexcept = 0;
  // 13: an instance of the value-wrapping class: 1 done, 2 visit the wrapped
  // value as a plain value, 3 skip.
  virtual int32_t nVisitWrapped(CInstance* pInstance, CClassDescription* pClass) noexcept = 0;
  // The visitor's dispatch by value type.
  virtual int32_t nVisitValue(const CStackEntry& value) noexcept = 0;

 protected:
  ~IInstanceVisitor() = default;
};

// 3 for a null instance (or one the visitor accepts as missing), 0 with the
// validity error for an unusable one, else the visitor's answer (wrapped
// values: 1 stays 1, 2 gives the plain visit's answer, 3 gives 2, others 0).
int32_t nVisitInstance(IInstanceVisitor& visitor, CInstance* pInstance) noexcept;
