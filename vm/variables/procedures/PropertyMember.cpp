/*
 * Gives access to one member of a property's value by way of a holder variable. Resolving builds
 * the holder and finds the member in it once; the member variables then share that access object
 * by reference count. Since the holder is shared and keeps whatever was last loaded, each read or
 * write first reloads it from the property. A write then passes the whole holder value back to the
 * property.
 */
#include "vm/variables/procedures/PropertyMember.h"

#include <algorithm>
#include <new>

#include "vm/types/state/StackEntry.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Room for any inline value, whatever the type's own size says.
constexpr uint32_t kMinimumHolderBytes = 32;

// Clears its entry on every way out of a scope, so the early returns below cannot leak a value.
struct SStackValue {
  explicit SStackValue(CExecContext* pContext) noexcept : pContext(pContext) { entry.SetEmpty(); }
  ~SStackValue() { entry.Clear(pContext); }
  CStackEntry entry;
  CExecContext* pContext;
};

}  // namespace

CPropertyMemberAccess* CPropertyMemberAccess::pResolve(const CValueType& type, const void* pDescriptor,
                                                       CExecContext* pContext, CXError* pError) noexcept {
  auto* pAccess = new (std::nothrow) CPropertyMemberAccess();
  if (!pAccess) return nullptr;
  // Rounds up to whole 8-byte words, which also aligns the storage: a size of 10 is raised to 32
  // and gives 4 words, a size of 41 gives 6.
  const size_t nWords = (std::max(type.nStorageSize(), kMinimumHolderBytes) + 7) / 8;
  pAccess->m_storage.reset(new (std::nothrow) uint64_t[nWords]());
  // Each step runs only if the one before it succeeded, so any failure leaves m_pMember null and
  // ends in the single Release below, whose destructor copes with the parts that are missing.
  if (pAccess->m_storage)
    pAccess->m_pHolder = pAllocVariable(type, pAccess->m_storage.get(), nullptr, kAllocOwnCode);
  if (pAccess->m_pHolder && pAccess->m_pHolder->bInitVariable(0, nullptr, pError) != 0)
    pAccess->m_pMember = pAccess->m_pHolder->pGetMemberByDescriptor(pDescriptor, pContext, pError);
  if (pAccess->m_pMember) return pAccess;
  pAccess->Release();
  return nullptr;
}

CPropertyMemberAccess::~CPropertyMemberAccess() {
  // The member may share the holder's storage: it goes first.
  if (m_pMember) m_pMember->Release();
  // m_storage is freed only after this body has run, so the holder's memory is still valid here.
  if (m_pHolder) {
    // The holder's storage is this object's: the value it holds is freed
    // here, the variable object only releases itself.
    m_pHolder->FreeVariableStorage();
    m_pHolder->Release();
  }
}

void CPropertyMemberAccess::Release() noexcept {
  // fetch_sub answers the count before the decrement, so 1 means this was the last reference.
  if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

CPropertyMemberVariable* CPropertyMemberVariable::pCreate(IVariable* pProperty,
                                                          CPropertyMemberAccess* pAccess) noexcept {
  return new (std::nothrow) CPropertyMemberVariable(pProperty, pAccess);
}

CPropertyMemberVariable::CPropertyMemberVariable(IVariable* pProperty, CPropertyMemberAccess* pAccess) noexcept
    : m_pProperty(pProperty), m_pAccess(pAccess) {
  // Both pointers must be non-null. The caller keeps its own references and still has to release
  // them.
  m_pProperty->AddRef();
  m_pAccess->AddRef();
}

CPropertyMemberVariable::~CPropertyMemberVariable() {
  m_pAccess->Release();
  m_pProperty->Release();
}

void CPropertyMemberVariable::DeleteThis(bool) noexcept { delete this; }

uint16_t CPropertyMemberVariable::nGetTypeCode(CExecContext* pContext) noexcept {
  // Asks the member object directly, so finding the type does not run the property's getter.
  return m_pAccess->pMember()->nGetTypeCode(pContext);
}

bool CPropertyMemberVariable::bLoadHolder(CExecContext* pContext, CXError* pError) noexcept {
  SStackValue value(pContext);
  return m_pProperty->bGetPropriete(&value.entry, pContext, pError, 0) &&
         m_pAccess->pHolder()->bSetPropriete(value.entry, pContext, pError, 0);
}

bool CPropertyMemberVariable::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                            uint32_t nFlags) noexcept {
  return bLoadHolder(pContext, pError) && m_pAccess->pMember()->bGetPropriete(pOut, pContext, pError, nFlags);
}

bool CPropertyMemberVariable::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                            uint32_t nFlags) noexcept {
  // Loading first keeps the other members current: with a value (1, 2), setting the second member
  // to 5 hands (1, 5) to the property. If the property then refuses it, the changed holder does no
  // harm, as the next access reloads it.
  if (!bLoadHolder(pContext, pError) || !m_pAccess->pMember()->bSetPropriete(source, pContext, pError, nFlags))
    return false;
  SStackValue value(pContext);
  return m_pAccess->pHolder()->bGetPropriete(&value.entry, pContext, pError, 0) &&
         m_pProperty->bSetPropriete(value.entry, pContext, pError, 0);
}
