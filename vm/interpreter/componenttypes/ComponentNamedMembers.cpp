/*
 * Finds a member of a component object by name: the type's own routine turns the name into an item
 * binding, and an installed maker wraps that binding in a variable. The maker and the reader that
 * gets the binding back from a slot are function pointers kept in two atomics. Until they are set,
 * lookups answer kNoNamedMembers and slots give null.
 */
#include "vm/interpreter/componenttypes/ComponentNamedMembers.h"

#include <atomic>

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseItemFace.h"
#include "common/errors/CXError.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint8_t kMemberAccessKind = 6;
// The component's answers of a member routine.
constexpr uint32_t kRoutineFound = 0, kRoutineFailed = 2;

std::atomic<ItemNodeMaker> gMakeItemNode{nullptr};
std::atomic<ItemBindingReader> gReadItemBinding{nullptr};

NamedMemberRoutine pMemberRoutineOf(const CComponentType& type) noexcept {
  const STypeRecord* pRecord = type.record;
  const auto* pOperations = pRecord ? reinterpret_cast<const SOperationMemberRecord*>(pRecord->operations) : nullptr;
  // The first entry of the right kind with a handler wins. A type without a record or without
  // operations skips the loop and gives null.
  for (uint32_t i = 0; pOperations && i < pRecord->operationCount; ++i)
    if (pOperations[i].kind == kMemberAccessKind && pOperations[i].handler)
      return reinterpret_cast<NamedMemberRoutine>(pOperations[i].handler);
  return nullptr;
}

}  // namespace

void SetComponentItemNodeMaker(ItemNodeMaker pfnMake) noexcept { gMakeItemNode.store(pfnMake); }

void SetComponentItemBindingReader(ItemBindingReader pfnRead) noexcept { gReadItemBinding.store(pfnRead); }

IDatabaseItemFace* const* ppItemBindingOfSlot(const CStackEntry& slot) noexcept {
  // The slot's own value object takes precedence; a referenced object is tried when there is none.
  IVariable* pNode = slot.pValueObjectOrNull();
  if (!pNode) pNode = slot.pReferencedObjectOrNull();
  // Loaded once, so the pointer tested is the pointer called.
  const ItemBindingReader pfnRead = gReadItemBinding.load();
  return pNode && pfnRead ? pfnRead(pNode) : nullptr;
}

int32_t nComponentNamedMember(CInstance* pInstance, const char16_t* pszName, CExecContext* pContext,
                              IVariable** ppOut, CXError* pError) noexcept {
  *ppOut = nullptr;
  CComponentType* pType = pComponentTypeOfInstance(pInstance);
  const NamedMemberRoutine pfnMember = pType ? pMemberRoutineOf(*pType) : nullptr;
  const ItemNodeMaker pfnMake = gMakeItemNode.load();
  if (!pfnMember || !pfnMake || !pContext) return kNoNamedMembers;
  // Without a database context the object has no members to give.
  CXError noContext;
  // The failure to get a context goes into a local error and never reaches the caller's. A null
  // context is still passed on to the routine.
  auto* pDatabase = static_cast<IDatabaseContextFace*>(pContext->GetDatabaseContext(&noContext));
  IDatabaseItemFace* pBinding = nullptr;
  const uint32_t nAnswer = pfnMember(pComponentTypeObject(pInstance), pszName, pDatabase, &pBinding, pError);
  if (nAnswer == kRoutineFailed) return kNamedMemberFailed;
  // An answer of 1, or of 0 without a binding, counts as no such members; an answer of 2 has
  // already returned as a failure, with pError as the routine left it.
  if (nAnswer != kRoutineFound || !pBinding) return kNoNamedMembers;
  *ppOut = pfnMake(pBinding, pDatabase);
  if (*ppOut) return kNamedMemberFound;
  // The maker has already given the binding back when it returns null, so releasing it here would
  // drop the reference twice.
  SetVmError(pError, kErrNoMemory, uint32_t(0));
  return kNamedMemberFailed;
}
