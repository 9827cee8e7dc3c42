// Property handlers of component objects and member lookups of their types.
#include "vm/types/componenttypes/ComponentObjects.h"

#include "common/text/NameKey.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace {

constexpr uint32_t kHandlerFailure = 0x10000;

bool bRunHandler(const SComponentContext& context, IComponentObject* object, const CComponentPropertyEntry& property,
                 int32_t index, CStackEntry* value, CXError* error, bool set) noexcept {
  const SPropertyMemberRecord* record = pPropertyRecord(property);
  if (!context.node || !record) return false;
  SPropertyCall call{object, record, index, value, error};
  return (set ? context.node->nSet(call) : context.node->nGet(call)) < kHandlerFailure;
}

}  // namespace

IComponentObject* pComponentObjectOf(const CStackEntry& entry) noexcept {
  // Component objects travel as interface objects; code-111 slots hold class instances.
  return entry.nCode() == kSlotValueObject ? static_cast<IComponentObject*>(entry.pPointer()) : nullptr;
}

CComponentType* pComponentTypeOf(const CValueType& type) noexcept {
  // Values of code 111 carry the description of a component type.
  return (type.nCode() & 0xfeff) == kVtNamedType ? static_cast<CComponentType*>(type.pNamedType()) : nullptr;
}

bool bCallPropertyGetter(const SComponentContext& context, IComponentObject* pObject,
                         const CComponentPropertyEntry& property, int32_t nIndex, CStackEntry* pOut,
                         CXError* pError) noexcept {
  return bRunHandler(context, pObject, property, nIndex, pOut, pError, false);
}

bool bCallPropertySetter(const SComponentContext& context, IComponentObject* pObject,
                         const CComponentPropertyEntry& property, int32_t nIndex, const CStackEntry& value,
                         CXError* pError) noexcept {
  return bRunHandler(context, pObject, property, nIndex, const_cast<CStackEntry*>(&value), pError, true);
}

const SPropertyMemberRecord* pPropertyRecord(const CComponentPropertyEntry& property) noexcept {
  const STypeRecord* record = property.owner ? property.owner->record : nullptr;
  if (!record || !record->properties || uint32_t(property.position) >= record->propertyCount) return nullptr;
  return reinterpret_cast<const SPropertyMemberRecord*>(record->properties) + property.position;
}

const SOperationMemberRecord* pOperationRecord(const CComponentOperationEntry& operation) noexcept {
  const STypeRecord* record = operation.owner ? operation.owner->record : nullptr;
  if (!record || !record->operations || uint32_t(operation.position) >= record->operationCount) return nullptr;
  return reinterpret_cast<const SOperationMemberRecord*>(record->operations) + operation.position;
}

CComponentPropertyEntry* pFindComponentProperty(const SComponentContext& context, CComponentType& type,
                                                const CNameKey& key) noexcept {
  if (context.dictionary) context.dictionary->EnsureComponentTypeMembers(type);
  for (const auto& entry : type.properties)
    if (entry->lookupName == key.key) return entry.get();
  return nullptr;
}

CComponentOperationEntry* pFindNamedItem(const SComponentContext& context, CComponentType& type,
                                         const CNameKey& key) noexcept {
  if (context.dictionary) context.dictionary->EnsureComponentTypeMembers(type);
  for (const auto& entry : type.namedItems)
    if (entry->lookupName == key.key) return entry.get();
  return nullptr;
}
