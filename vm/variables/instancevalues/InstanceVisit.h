#pragma once
// The instance step of the serializers' value visit.
#include <cstdint>

#include "vm/types/variablemodel/IVariable.h"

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

// The instance step of IVariable::bVisit: a usable instance goes to the
// variable visitor's slot 12, a value-wrapping one to slot 13. What the
// visitor does not handle there is told to its slot 0 as a value (an
// instance reads as itself, a value-wrapping one as its wrapped value).
class CVariableInstanceStep final : public IInstanceVisitor {
 public:
  CVariableInstanceStep(IVariableVisitor& visitor, void* pArgument, uint32_t nFlags = 0,
                        CXError* pError = nullptr) noexcept
      : m_visitor(visitor), m_pArgument(pArgument), m_nFlags(nFlags), m_pError(pError) {}
  uint32_t nVisitFlags() noexcept override { return m_nFlags; }
  CXError* pVisitError() noexcept override { return m_pError; }
  int32_t nVisitInstance(CInstance* pInstance, CClassDescription* pClass) noexcept override;
  int32_t nVisitWrapped(CInstance* pInstance, CClassDescription* pClass) noexcept override;
  // Not reached: wrapped values the visitor leaves are told to slot 0 above.
  int32_t nVisitValue(const CStackEntry&) noexcept override { return 0; }

 private:
  int32_t nTell(CInstance* pInstance) noexcept;

  IVariableVisitor& m_visitor;
  void* m_pArgument;
  uint32_t m_nFlags;
  CXError* m_pError;
};
