// The visit of an instance as a variable object: the instance step of the
// value visit, reported to the variable visitor.
#include "vm/classes/Instance.h"
#include "vm/instancevalues/InstanceVisit.h"

namespace {

// Hands the instance step's calls to a variable visitor: a usable instance
// is told as one value; a value-wrapping one too, since reading it as a
// variable gives the wrapped value. The variable visitor carries no error
// object, so an unusable instance just ends the visit.
class CVariableVisitorStep final : public IInstanceVisitor {
 public:
  CVariableVisitorStep(IVariableVisitor& visitor, void* argument) noexcept : m_visitor(visitor), m_pArgument(argument) {}
  uint32_t nVisitFlags() noexcept override { return 0; }
  CXError* pVisitError() noexcept override { return nullptr; }
  int32_t nVisitInstance(CInstance* instance, CClassDescription*) noexcept override { return nTell(instance); }
  int32_t nVisitWrapped(CInstance* instance, CClassDescription*) noexcept override { return nTell(instance); }
  int32_t nVisitValue(const CStackEntry&) noexcept override { return 0; }

 private:
  int32_t nTell(CInstance* instance) noexcept {
    return m_visitor.bVisitValue(instance->pszGetName(), instance, m_pArgument) ? 1 : 0;
  }

  IVariableVisitor& m_visitor;
  void* m_pArgument;
};

}  // namespace

bool CInstance::bVisit(IVariableVisitor* visitor, void* argument) noexcept {
  if (!visitor) return false;
  CVariableVisitorStep step(*visitor, argument);
  return nVisitInstance(step, this) != 0;
}
