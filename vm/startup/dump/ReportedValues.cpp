// The values a memory report walks through their value type: structures,
// fixed and dynamic arrays, structure references and object slots with the
// members of their instances, down to the texts and buffers they hold.
#include <cstring>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/instances/InstanceMembers.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/sequences/DebugDumper.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

constexpr uint32_t kValueCategory = 0;

// Null when the type has no description or one that is no member scope; a structure of such a type
// is recorded without members.
const CMemberScope* pScopeOf(const CValueType& type) noexcept {
  return dynamic_cast<const CMemberScope*>(type.pDescription());
}

// A structure's block is told apart by its description: a structure held
// first inside another starts at the same address.
SBlockKey StructureKey(uintptr_t address, const void* description) noexcept {
  return {address, reinterpret_cast<uintptr_t>(description)};
}

// A container's own report through the dumper it reports to: the block pass
// records the container's block and its link, and opens no group; the
// element pass records each element, linked from the container. Elements
// take the container's name (the names the container makes do not last).
class CContainerReport final : public IDebugDumper {
 public:
  // from is the holder of the container in the block pass and the container itself in the element
  // pass, so the links lead from holder to container to element.
  CContainerReport(CMemoryReport& report, uintptr_t from, uint16_t code, const char16_t* name, bool elements) noexcept
      : m_report(report), m_from(from), m_code(code), m_name(name), m_elements(elements) {}

  void* pBeginGroup(const void* object, int32_t, uint32_t size, const char16_t*) noexcept override {
    // The block pass has recorded this block already; the element pass hands the object back as
    // the group and records nothing for it.
    if (m_elements) return const_cast<void*>(object);
    const auto block = reinterpret_cast<uintptr_t>(object);
    m_report.RecordBlockTyped(block, kValueCategory, size, m_name, m_code);
    m_report.RecordLink(m_from, block);
    return nullptr;
  }
  void* pDumpValue(const void* storage, const CValueType& type, const char16_t*) noexcept override {
    m_report.RecordStoredValue(m_from, storage, type, m_name);
    return nullptr;
  }
  void AddChild(void*, void*) noexcept override {}

 private:
  CMemoryReport& m_report;
  uintptr_t m_from;
  uint16_t m_code;
  const char16_t* m_name;
  bool m_elements;
};

// The container comes as an untyped pointer, so code alone picks the class it is cast back to:
// kVtArray means an associative array, any other code a sequence container. A code that does not
// fit the pointer would call into the wrong class.
void ReportContainer(void* container, uint16_t code, CContainerReport& dumper, const char16_t* name) noexcept {
  if (code == kVtArray)
    static_cast<CAssociativeArray*>(container)->pReportMemory(dumper, name);
  else
    static_cast<CSequenceContainer*>(container)->pDebugDump(dumper, name);
}

}  // namespace

// Tells whether the block still lacks the mark of the current mode. A block that was counted but
// not yet written is met for the first time again by a writing report, so its contents are walked
// once more. The callers ask this before they record the block and keep the answer, since
// recording is what makes a block known.
bool CMemoryReport::bFirstMeeting(const SBlockKey& key) noexcept {
  const uint32_t* flags = m_visited.pFind(key);
  return !flags || !(*flags & (m_mode == kReportCountOnly ? kBlockCounted : kBlockWritten));
}

// Each member goes back through RecordStoredValue with its own type and name, linked from owner.
// Owner and data are separate because an instance's links start at the object while its members
// lie further on.
void CMemoryReport::RecordMembers(uintptr_t owner, const uint8_t* data, const CMemberScope& scope) noexcept {
  auto record = [&](const CVariableEntry& member, const uint8_t* address) {
    RecordStoredValue(owner, address, member.type, member.name.c_str());
    return true;
  };
  bEachInstanceMember(const_cast<CMemberScope*>(&scope), const_cast<uint8_t*>(data), record);
}

// The elements lie one after another in the owner's storage, so the array gets no block and each
// element is linked from the array's owner. With a size of 4 and a count of 3 the elements are
// read at offsets 0, 4 and 8. An element size of 0 records nothing.
void CMemoryReport::RecordFixedArray(uintptr_t from, const uint8_t* data, const CValueType& type,
                                     const char16_t* name) noexcept {
  IValueTypeDescription* description = type.pDescription();
  const CValueType* element = description ? description->pElementType() : nullptr;
  if (!element) return;
  const uint32_t size = element->nStorageSize();
  const uint32_t count = description->nElementCount();
  for (uint32_t i = 0; size != 0 && i < count; ++i) RecordStoredValue(from, data + size_t(i) * size, *element, name);
}

void CMemoryReport::RecordObjectSlot(uintptr_t from, const void* storage, const char16_t* name) noexcept {
  const CObjectSlot slot(const_cast<void*>(storage));
  // A shared or fixed slot does not own its instance: its owner reports it.
  if (slot.nFlags() & (kSlotWeak | kSlotFixed)) return;
  RecordInstance(from, slot.pInstance(), name);
}

// Each meeting records the block and a link from this holder, but the members are put off at the
// first one alone, which ends cycles such as two objects that hold each other. An instance without
// a description is not deferred, because WalkContents uses the description unchecked.
void CMemoryReport::RecordInstance(uintptr_t from, const CInstance* object, const char16_t* name) noexcept {
  const uintptr_t instance = reinterpret_cast<uintptr_t>(object);
  if (instance == 0) return;
  const bool first = bFirstMeeting(AddressKey(instance));
  RecordBlockTyped(instance, kValueCategory, 0, name, kVtClassInstance);
  RecordLink(from, instance);
  if (first && object->pDescription()) Defer({nullptr, nullptr, object, name});
}

// Runs the container's report up to twice: at once for its block and link, and later, from the
// pending list, for its elements if this is the first meeting.
void CMemoryReport::RecordContainer(uintptr_t from, void* container, uint16_t code, const char16_t* name) noexcept {
  if (!container) return;
  const bool first = bFirstMeeting(AddressKey(reinterpret_cast<uintptr_t>(container)));
  CContainerReport block(*this, from, code, name, false);
  ReportContainer(container, code, block, name);
  if (first) Defer({nullptr, nullptr, nullptr, name, container, code});
}

void CMemoryReport::RecordDynamicArray(uintptr_t from, const CArray* array, const char16_t* name) noexcept {
  // An array whose check gives anything but 3 leaves neither block nor link, and its elements are
  // never read.
  if (CArray::nCheckValid(array, nullptr) != 3) return;
  const uintptr_t block = reinterpret_cast<uintptr_t>(array);
  const bool first = bFirstMeeting(AddressKey(block));
  RecordBlockTyped(block, kValueCategory, array->nByteSize(), name, kVtDynamicArray);
  RecordLink(from, block);
  if (first) Defer({nullptr, array, nullptr, name});
}

// When the list cannot grow, the contents of this one block are left out and the failure is noted;
// the block and its link are recorded by the caller all the same.
void CMemoryReport::Defer(const SPendingWalk& pending) noexcept {
  try {
    m_pending.push_back(pending);
  } catch (...) {
    NoteWriteFailure();
  }
}

// Defer's callers fill one of the four pointers, and the tests here follow from that: what is no
// structure, instance or container must be an array. The values found are recorded while m_walking
// is set, so whatever they hold joins the pending list instead of being walked from here.
void CMemoryReport::WalkContents(const SPendingWalk& pending) noexcept {
  if (const CStructInstance* structure = pending.structure) {
    const auto* data = structure->pData();
    RecordMembers(reinterpret_cast<uintptr_t>(data), data, *structure->pDescription());
    return;
  }
  if (const CInstance* object = pending.instance) {
    // The instance's members, laid out by its class after the object's head.
    const CClassDescription* description = object->pDescription();
    // The members start at the class's displacement from the data base, but their links start at
    // the object's address, the one its block was recorded under.
    auto* base = const_cast<CInstance*>(object)->pDataBase() + description->nDataDisplacement();
    RecordMembers(reinterpret_cast<uintptr_t>(object), base, *description);
    return;
  }
  if (pending.container) {
    CContainerReport elements(*this, reinterpret_cast<uintptr_t>(pending.container), pending.containerCode,
                              pending.name, true);
    ReportContainer(pending.container, pending.containerCode, elements, pending.name);
    return;
  }
  const CArray* array = pending.array;
  const uintptr_t block = reinterpret_cast<uintptr_t>(array);
  for (uint32_t i = 0; i < array->nCount(); ++i)
    RecordStoredValue(block, array->pElementAtLinear(i), array->ElementType(), pending.name);
}

// The outermost call sets m_walking and empties the pending list; calls made during the walk
// record their value and return. For a chain where A holds B and B holds C, A is popped and defers
// B, then B is popped and defers C, so the call stack stays flat however long the chain is.
void CMemoryReport::RecordStoredValue(uintptr_t from, const void* storage, const CValueType& type,
                                      const char16_t* name) noexcept {
  if (m_walking) {
    RecordStoredValueOnce(from, storage, type, name);
    return;
  }
  m_walking = true;
  RecordStoredValueOnce(from, storage, type, name);
  while (!m_pending.empty()) {
    // Copied and removed before the walk, since WalkContents may add to the list and move its
    // storage.
    const SPendingWalk pending = m_pending.back();
    m_pending.pop_back();
    WalkContents(pending);
  }
  m_walking = false;
}

void CMemoryReport::RecordStoredValueOnce(uintptr_t from, const void* storage, const CValueType& type,
                                          const char16_t* name) noexcept {
  if (!storage) return;
  const auto* data = static_cast<const uint8_t*>(storage);
  const uintptr_t address = reinterpret_cast<uintptr_t>(storage);
  // The null bit is masked off, so a nullable type takes the same case as its plain one.
  switch (type.nCode() & ~kTypeNullBit) {
    case kTypeString:
    case kTypeAnsiString:
    case kTypeBuffer: {
      if (nStorageClass(type) != 1) return;  // fixed texts live inside their owner
      // The handle is copied as raw bytes into a buffer, so no CRefString is constructed or
      // destroyed here and the value's text is not released when the case ends.
      alignas(CRefString) uint8_t handle[sizeof(CRefString)];
      std::memcpy(handle, storage, sizeof handle);
      const auto* text = reinterpret_cast<const CRefString*>(handle);
      if (!text->pText()) return;
      RecordValue(text, type.nCode(), name);
      RecordLink(from, nValueBlock(text, type.nCode()));
      return;
    }
    case kVtStructure: {
      const CMemberScope* scope = pScopeOf(type);
      // The structure lies in its owner's storage, so its members are walked at once. This
      // recursion goes no deeper than the structures are nested in the type.
      if (scope) RecordMembers(address, data, *scope);
      RecordBlockKeyed(StructureKey(address, scope), kValueCategory, 0, name, kVtStructure);
      RecordLink(from, address);
      return;
    }
    case kVtDynamicStructure: {
      const auto* structure = LoadStorage<const CStructInstance*>(storage);
      const CClassDescription* description = structure ? structure->pDescription() : nullptr;
      // WalkContents relies on both pointers, so a structure lacking either is never deferred.
      if (!description || !structure->pData()) return;
      const auto block = reinterpret_cast<uintptr_t>(structure->pData());
      // A structure met again (also through its own members) is walked once.
      const SBlockKey key = StructureKey(block, static_cast<const CMemberScope*>(description));
      const bool first = bFirstMeeting(key);
      RecordBlockKeyed(key, kValueCategory, description->m_nInstanceSize, name, kVtStructure);
      RecordLink(from, block);
      if (first) Defer({structure, nullptr, nullptr, name});
      return;
    }
    case kVtFixedArray:
      RecordFixedArray(from, data, type, name);
      return;
    case kVtDynamicArray:
      RecordDynamicArray(from, LoadStorage<const CArray*>(storage), name);
      return;
    case kVtClassInstance:
    case kVtClassReference:
    case kVtAnyClass:
      RecordObjectSlot(from, storage, name);
      return;
    case kVtNamedType:
    case kVtNamedTypeVariant:
      // The storage holds the instance pointer itself here, not an object slot, so there are no
      // slot flags to look at.
      RecordInstance(from, LoadStorage<const CInstance*>(storage), name);
      return;
    case kVtArray:
      RecordContainer(from, LoadStorage<CAssociativeArray*>(storage), kVtArray, name);
      return;
    case kVtMemberObject:
      RecordContainer(from, LoadStorage<CSequenceContainer*>(storage), kVtMemberObject, name);
      return;
    default:  // values that hold no block of their own
      return;
  }
}
