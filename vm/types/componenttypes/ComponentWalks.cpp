#include "vm/types/componenttypes/ComponentWalks.h"

#include <charconv>
#include <string>

#include "vm/types/state/StackEntry.h"
#include "vm/types/componenttypes/EnumerationAdapter.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace {

constexpr uint8_t kEntryStatic = 0x40;
constexpr uint8_t kIncludedInWalks = 0x2;

bool bWalkable(const CComponentMemberEntry* entry) noexcept { return entry && !(entry->flagsByte & kEntryStatic); }

const SPropertyMemberRecord* Properties(const CComponentType& type) noexcept {
  return reinterpret_cast<const SPropertyMemberRecord*>(type.record->properties);
}
const SOperationMemberRecord* Operations(const CComponentType& type) noexcept {
  return reinterpret_cast<const SOperationMemberRecord*>(type.record->operations);
}
bool bIncluded(const CComponentType& type, size_t i, bool property) noexcept {
  return property ? (Properties(type)[i].bits & kIncludedInWalks) : (Operations(type)[i].bits2 & kIncludedInWalks);
}

void Ensure(const SComponentContext& context, CComponentType& type) noexcept {
  if (context.dictionary) context.dictionary->EnsureComponentTypeMembers(type);
}

// "name[n]" for the n-th element of a collection member.
std::u16string ElementName(const std::u16string& member, int32_t number) {
  char digits[12];
  char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  return member + u"[" + std::u16string(digits, end) + u"]";
}

bool bCollectionKind(uint8_t kind) noexcept { return kind == 4 || kind == 8 || kind == 16 || kind == 17; }

bool bDumpCollection(const SComponentContext& context, IComponentDumper& dumper, const CComponentOperationEntry& op,
                     IComponentObject* collection, CXError* error) noexcept {
  IComponentCollection* elements = collection->pCollection();
  CEnumerationAdapter adapter;
  InitEnumerationAdapter(&adapter, elements);
  bool ok = true;
  IElementHolder* holder = nullptr;
  int32_t answer = adapter.pActive ? adapter.pActive->nFirst(&holder, nullptr, error) : kEnumEnd;
  for (int32_t number = 1; ok && answer != kEnumEnd; ++number) {
    if (answer == kEnumElement) {
      IComponentObject* element = holder ? holder->pElement() : nullptr;
      CComponentType* type = element ? element->pType() : nullptr;
      if (!type) {
        ok = false;
      } else {
        std::u16string name = ElementName(op.name, number);
        void* child = nullptr;
        if (!dumper.bDumpElement(element, name.c_str(), &child)) {
          IComponentDumper* childDumper = nullptr;
          child = dumper.pBeginChild(name.c_str(), &childDumper);
          ok = childDumper && bDumpComponentObject(context, *type, *childDumper, element, error);
        }
        if (ok && child) dumper.AddChild(dumper.pGroup(), child);
      }
      if (holder) holder->Release();
      holder = nullptr;
    }
    if (ok) answer = adapter.pActive->nNext(&holder, nullptr, error);
  }
  DestroyEnumerationAdapter(&adapter);
  if (elements) elements->Release();
  return ok;
}

}  // namespace

bool bWalkComponentObject(CComponentType& type, IComponentObjectVisitor& visitor, IComponentObject* pObject,
                          uint32_t nOption) noexcept {
  uintptr_t token = visitor.nBeginObject(pObject, nOption);
  if (visitor.bTokenSeen(token)) {
    int32_t seen = visitor.nAlreadySeen(pObject);
    if (seen == 0) return true;
    if (seen == 2) return false;
  }
  uint32_t word = 0;
  if (!visitor.bBeginType(type) || !visitor.bBeginMembers(type, &word, nOption)) return false;
  const auto& properties = type.propertyTable[0];
  for (size_t i = 0; i < properties.size(); ++i)
    if (visitor.bAcceptProperty(type, Properties(type)[i]) && bWalkable(properties[i]) &&
        !visitor.bVisitProperty(type, int32_t(i), pObject))
      return false;
  if (!visitor.bBetweenLists(type)) return false;
  const auto& operations = type.operationTable[0];
  for (size_t i = 0; i < operations.size(); ++i)
    if (visitor.bAcceptOperation(type, Operations(type)[i]) && bWalkable(operations[i]) &&
        !visitor.bVisitOperation(type, int32_t(i), pObject))
      return false;
  return visitor.bEndMembers(type, word, nOption) && visitor.bEndType(type);
}

bool bWalkComponentMembers(const SComponentContext& context, CComponentType& type,
                           IComponentMemberVisitor& visitor, void* pContext) noexcept {
  Ensure(context, type);
  uint32_t word = 0;
  if (!visitor.bBegin(&word) || !visitor.bCheck()) return false;
  const auto& properties = type.propertyTable[0];
  for (size_t i = 0; i < properties.size(); ++i)
    if (bIncluded(type, i, true) && bWalkable(properties[i]) && !visitor.bVisitProperty(int32_t(i), pContext))
      return false;
  const auto& operations = type.operationTable[0];
  for (size_t i = 0; i < operations.size(); ++i)
    if (bIncluded(type, i, false) && bWalkable(operations[i]) && !visitor.bVisitOperation(int32_t(i), pContext))
      return false;
  return visitor.bEnd(word);
}

bool bDumpComponentObject(const SComponentContext& context, CComponentType& type, IComponentDumper& dumper,
                          IComponentObject* pObject, CXError* pError) noexcept {
  Ensure(context, type);
  const auto& properties = type.propertyTable[0];
  for (size_t i = 0; i < properties.size(); ++i) {
    CComponentPropertyEntry* entry = properties[i];
    if (!bIncluded(type, i, true) || !bWalkable(entry)) continue;
    CStackEntry value;
    value.SetEmpty();
    if (!bCallPropertyGetter(context, pObject, *entry, -1, &value, pError)) return false;
    void* child = dumper.pDumpValue(entry->name.c_str(), value);
    if (void* group = dumper.pGroup(); group && child) dumper.AddChild(group, child);
    value.Clear(nullptr);
  }
  const auto& operations = type.operationTable[0];
  for (size_t i = 0; i < operations.size(); ++i) {
    CComponentOperationEntry* entry = operations[i];
    if (!bIncluded(type, i, false) || !bWalkable(entry)) continue;
    IComponentObject* sub = pObject ? pObject->pSubObject(*entry) : nullptr;
    if (!sub) continue;
    bool ok = !bCollectionKind(entry->operationKind) || bDumpCollection(context, dumper, *entry, sub, pError);
    sub->Release();
    if (!ok) return false;
  }
  return true;
}
