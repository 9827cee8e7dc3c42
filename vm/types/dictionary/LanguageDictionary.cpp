/*
 * Drives registration: a component's information function is wrapped in a slot table, its type
 * records and element tables become entries found by name, and some components also get member
 * objects. The type and element stages each run only while their flag in the table is clear; later
 * calls answer true at once. The full registration takes the components in number order, then
 * completes types left without members, and sorts the name columns last because registration only
 * appends to them. The lock is recursive since these methods call one another while holding it.
 */
#include "vm/types/dictionary/LanguageDictionary.h"

#include <algorithm>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "vm/types/dictionary/DictionaryFamily.h"
#include "vm/types/dictionary/DictionaryOperations.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using TypeRegisteredFn = void (*)(CTypeEntry* entry) noexcept;

constexpr uint32_t kElementCheckRefused = 2;
constexpr int32_t kReservedEntries[kFamilyCount] = {3700, 4700, 480};
constexpr int32_t kReservedPrefixes[kFamilyCount] = {10, 400, 100};

// Components whose members are registered with their types; the second
// group unless the member run mode is 20.
bool bAlwaysMembers(int32_t component) {
  return component == 0 || component == 1 || component == 6 || component == 7 || component == 21;
}
bool bMembersUnlessMode20(int32_t component) { return component == 31 || component == 36 || component == 43; }

}  // namespace

CLanguageDictionary::CLanguageDictionary() : m_operations(std::make_unique<Operations>(*this)) {
  // family() dereferences these pointers without a test, so all of them must exist before any
  // registration or lookup.
  for (auto& f : m_families) f = std::make_unique<Family>();
  m_memberNames.bInit(false);
}

CLanguageDictionary::~CLanguageDictionary() {
  // The entries are held by plain pointers, so their value types have to be released by hand.
  for (CTypeEntry* entry : m_types) entry->valueType.Release();
}

IDictionaryElements* CLanguageDictionary::pElementsInterface() noexcept { return &m_operations->elements; }
IDictionaryMembers* CLanguageDictionary::pMembersInterface() noexcept { return &m_operations->members; }
IDictionaryTypes* CLanguageDictionary::pTypesInterface() noexcept { return &m_operations->types; }
IElementNames* CLanguageDictionary::pNamesInterface() noexcept { return &m_operations->names; }

void CLanguageDictionary::SetLanguageCode(int32_t code) { Lock lock(m_lock); m_languageCode = code; }
void CLanguageDictionary::SetRunMode(int32_t mode) { Lock lock(m_lock); m_runMode = mode; }
void CLanguageDictionary::SetMemberRunMode(int32_t mode) { Lock lock(m_lock); m_memberRunMode = mode; }
void CLanguageDictionary::SetAllElements(bool on) { Lock lock(m_lock); m_allElements = on; }
void CLanguageDictionary::SetMemberNames(bool on) { Lock lock(m_lock); m_memberNamesSwitch = on; }
void CLanguageDictionary::SetExclusionMask(uint32_t mask) { Lock lock(m_lock); m_exclusionMask = mask; }

int32_t CLanguageDictionary::nColumn(int32_t column) const {
  // The run's column follows the language code: 12 gives 0, 4 gives 2, and any other code,
  // including the initial 0, gives 1.
  if (column == kColumnOfRun) return m_languageCode == 12 ? 0 : m_languageCode == 4 ? 2 : 1;
  return column >= 0 && column < kColumnCount ? column : 0;
}

CComponentElements* CLanguageDictionary::pGetComponentElements(IComponentRecord& component) {
  int32_t number = component.nComponentNumber();
  if (number < 0 || number >= kComponentSlots) return nullptr;
  Lock lock(m_lock);
  InfoComposanteFn info = component.pInfoComposante();
  // A component may come back with another information function; its table is then rebound in
  // place, so pointers to the table already handed out stay valid. Without a function, an existing
  // table is returned as it is.
  if (m_slots[number] && info && m_slots[number]->pInfo() != info) m_slots[number]->Rebind(info);
  if (!m_slots[number]) {
    if (!info) return nullptr;
    m_slots[number] = std::make_unique<CComponentElements>(number, info, info(kInfoNamesBlock, 0) != 0,
                                                           nModuleSlotOf(number));
  }
  return m_slots[number].get();
}

CComponentElements* CLanguageDictionary::pComponentElements(int32_t number) {
  Lock lock(m_lock);
  return pSlot(number);
}

bool CLanguageDictionary::bRegisterComponent(IComponentRecord& component, bool withNames, CXError* error) {
  // The types stay registered even when the check below refuses the component. A later call then
  // passes this step at once and runs the check again.
  if (!bRegisterComponentTypes(component, withNames)) return false;
  ExecutionFn execution = component.pExecution();
  if (execution && execution(kExecCheckElements, reinterpret_cast<uintptr_t>(error), 0) == kElementCheckRefused) {
    if (error) {
      error->SetError(VmModuleInfo(), kErrElementCheckFailed, component.nComponentNumber());
      error->AddFormattedText(u"UEL = %d", 125);
    }
    return false;
  }
  return true;
}

bool CLanguageDictionary::bRegisterComponentTypes(IComponentRecord& component, bool withNames) {
  Lock lock(m_lock);
  CComponentElements* table = pGetComponentElements(component);
  if (!table) return false;
  if (table->bTypesRegistered) return true;
  // Set before the work, so that a nested call for the same component, for instance from a
  // callback below, returns instead of registering twice.
  table->bTypesRegistered = true;
  // Module slot 0 means that the component has none.
  if (table->nModuleSlot) m_moduleSlots[table->nModuleSlot] = table;
  if (table->nProtocol > 2) {
    table->nDescriptorCount = int32_t(table->nQuery(kInfoTypeDescriptorCount));
    table->pDescriptors = reinterpret_cast<const uintptr_t*>(table->nQuery(kInfoTypeDescriptors));
    // A missing table or a negative count is treated as no descriptors, which keeps the size
    // passed to assign valid.
    if (!table->pDescriptors || table->nDescriptorCount < 0) table->nDescriptorCount = 0;
    table->descriptorCache.assign(size_t(table->nDescriptorCount), CValueType());
    uint32_t count = uint32_t(table->nQuery(kInfoTypeRecordCount));
    uintptr_t records = table->nQuery(kInfoTypeRecords);
    auto recordAt = [&](uint32_t i) -> const STypeRecord* {
      // From protocol 6 on, the table holds pointers to records, which may be null; before that,
      // it holds the records themselves one after another.
      if (table->nProtocol >= 6) return reinterpret_cast<const STypeRecord* const*>(records)[i];
      return reinterpret_cast<const STypeRecord*>(records) + i;
    };
    if (!records) count = 0;
    if (count && recordAt(count - 1)) {
      const char* last = reinterpret_cast<const char*>(recordAt(count - 1)->descriptor);
      // The last record alone sizes the slots: if its type index is 40, 41 slots are made. An
      // index outside 0 to 0xFFFF leaves typeSlots as it was.
      int32_t highest = ParseTypeDescriptor(WidenNarrow(last, table->nCodePage)).typeIndex;
      if (highest >= 0 && highest < 0x10000) table->typeSlots.assign(size_t(highest) + 1, nullptr);
    }
    for (uint32_t i = 0; i < count; ++i) {
      const STypeRecord* record = recordAt(i);
      if (!record || ((record->flags & m_exclusionMask) && !m_allElements)) continue;
      CTypeEntry* entry = pRegisterTypeRecord(*record, *table, withNames);
      // An alias or a failed registration gives no entry, so its callback is not run.
      if (entry && record->registered) reinterpret_cast<TypeRegisteredFn>(record->registered)(entry);
    }
  }
  int32_t number = table->nComponent;
  // These components get member objects even when names are not wanted; the second argument
  // decides only whether the names are registered now.
  if (bAlwaysMembers(number) || (bMembersUnlessMode20(number) && m_memberRunMode != 20))
    BuildMemberObjects(*table, withNames || m_memberNamesSwitch);
  return true;
}

bool CLanguageDictionary::bRegisterComponentElements(int32_t number) {
  Lock lock(m_lock);
  CComponentElements* table = pSlot(number);
  if (!table) return false;
  if (table->bElementsRegistered) return true;
  table->bElementsRegistered = true;
  const auto* text = reinterpret_cast<const char16_t*>(table->nQuery(kInfoSettingsText, 0));
  table->pszSettingsText = text ? m_arena.pszCopy(text) : u"";
  // A failed copy falls back to the empty text, so the pointer is never null after this call.
  if (!table->pszSettingsText) table->pszSettingsText = u"";
  RegisterTable(*table, kFamilyFunction);
  RegisterTable(*table, kFamilyConstant);
  RegisterTable(*table, kFamilyVariable);
  return true;
}

void CLanguageDictionary::ReserveNameTables() {
  Lock lock(m_lock);
  for (int32_t f = 0; f < kFamilyCount; ++f) {
    for (auto& column : m_families[f]->columns) column.reserve(size_t(kReservedEntries[f]));
    m_families[f]->prefixes.reserve(size_t(kReservedPrefixes[f]));
  }
}

bool CLanguageDictionary::bRegisterAllComponents(IComponentLoader& loader) {
  Lock lock(m_lock);
  ReserveNameTables();
  int32_t slots = std::min(loader.nSlotCount(), int32_t(kComponentSlots));
  m_byNumberSlots = slots;
  for (int32_t number = 0; number < slots; ++number) {
    // Exactly one of components 1 and 31 is left out: 1 in run mode 30, 31 in every other mode.
    if (number == (m_runMode == 30 ? 1 : 31)) continue;
    IComponentRecord* record = loader.pLoadComponent(number);
    // A component that cannot be loaded or has no table is passed over without failing the whole
    // registration.
    if (!record || !pGetComponentElements(*record)) continue;
    bRegisterComponentElements(number);
    EnsureComponentMembers(number);
  }
  // Done after the loop, because a type can be created through another component's reference
  // before its owner registers it; by now the owners have had their turn.
  for (CTypeEntry* entry : m_types) {
    CComponentType* type = entry->pDescription();
    if (entry->valueType.nCode() == kVtNamedType && type && type->record && !type->membersBuilt)
      EnsureComponentTypeMembers(*type);
  }
  // Has to follow every AddName, which appends to the columns without keeping them in order.
  SortNameTables();
  return true;
}

void CLanguageDictionary::SortNameTables() {
  Lock lock(m_lock);
  for (auto& f : m_families)
    for (int32_t c = 0; c < kColumnCount; ++c)
      std::stable_sort(f->columns[c].begin(), f->columns[c].end(), [c](const CElementEntry* a, const CElementEntry* b) {
        return nCompareText(a->names[c], b->names[c], kTextUpperCase | kTextIgnoreAccents) < 0;
      });
}
