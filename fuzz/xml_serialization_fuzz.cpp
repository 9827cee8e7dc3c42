// Reads arbitrary bytes as an XML document (SOAP-encoded or simple form,
// chosen by the first byte) into a structure holding an integer, a wide
// string, a duration, a buffer, a variant, an array object, two class
// instance members, an object member and a list of integers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/serialization/XmlManagerGate.h"
#include "vm/variables/serialization/XmlSerializer.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/VariableObject.h"
#include "xml/component/XmlManager.h"

namespace {

// Lends the reader the document bytes without copying them. It lives on the entry point's stack,
// so the counting and deletion calls do nothing, and the buffer must outlive it.
class CInput final : public CVariableObject {
 public:
  CInput(const uint8_t* p, size_t n) : m_p(p), m_n(uint32_t(n)) {}
  int32_t nGetKind() noexcept override { return 1; }
  void AddRef() noexcept override {}
  int32_t Release() noexcept override { return 1; }
  void DeleteThis(bool) noexcept override {}
  bool bGetBytes(const void** pp, uint32_t* pn, const char16_t*, CXError*) noexcept override {
    *pp = m_p, *pn = m_n;
    return true;
  }

 private:
  const uint8_t* m_p;
  uint32_t m_n;
};

// Appends one variable to the class; the offset counts from the start of the instance data, and
// nothing here checks that members do not overlap.
void Add(CClassDescription* d, const char16_t* name, const CValueType& type, uint32_t offset) {
  auto* v = new CVariableEntry(d, name, 2);
  v->type.Assign(type);
  v->nOffset = offset;
  d->m_variables.push_back(v);
}

// Were sizeof(CTypedValue) 16, the variant would sit at 24, First at 40, Second at 52, Thing at 64
// and Items at 68, for 72 bytes in all. Inserting a member means moving every offset after it,
// including the literal ones in the entry point's cleanup.
constexpr uint32_t kVariantOffset = 24;
constexpr uint32_t kObjectOffset = kVariantOffset + sizeof(CTypedValue) + 24;
constexpr uint32_t kListOffset = kObjectOffset + 4;

CClassDescription* Holder();

// Objects of the input may name the holder class.
class CResolver final : public IClassResolver {
 public:
  CClassDescription* pFindClass(const char16_t* pszShortName, const char16_t*, CXError*) noexcept override {
    // Only the short name decides; any name other than Holder's gives null.
    return Holder()->Name() == pszShortName ? Holder() : nullptr;
  }
};

CClassDescription* Holder() {
  // Built on the first call and kept for the whole process. The lambda works through d, because
  // calling Holder() from inside it would re-enter the initialisation of its own static.
  static CClassDescription* holder = [] {
    SetXmlManagerGate(pGetXmlManager());
    auto* d = new CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement);
    d->SetName(u"Holder");
    // The type refers to the class being built, so First and Second can hold further Holders; this
    // is what makes nesting and cycles possible.
    CValueType ref(kVtClassInstance, 0);
    ref.SetDescription(d);
    Add(d, u"Count", CValueType(8, 0), 0);
    Add(d, u"Name", CValueType(16, 0), 4);
    Add(d, u"List", CValueType(kVtDynamicArray, 0), 8);
    Add(d, u"Span", CValueType(27, 0), 12);
    Add(d, u"Bytes", CValueType(28, 0), 20);
    Add(d, u"Any", CValueType(kTypeVariant, 0), kVariantOffset);
    Add(d, u"First", ref, kVariantOffset + sizeof(CTypedValue));
    Add(d, u"Second", ref, kVariantOffset + sizeof(CTypedValue) + 12);
    ref.Release();
    Add(d, u"Thing", CValueType(kVtNamedType, 0), kObjectOffset);
    Add(d, u"Items", CValueType(kVtMemberObject, 0), kListOffset);
    // The size ends just past the 4-byte list slot, the last member; the entry point allocates
    // exactly this much.
    d->m_nInstanceSize = kListOffset + 4;
    // The member table comes last, once every variable has been added.
    d->MemberTable().Build(d, 0, d->nDataDisplacement(), nullptr);
    return d;
  }();
  return holder;
}

// The input may make instances hold one another in a cycle, which counted
// references never free (as in a program that builds one): every instance
// reachable from the structure is held once more while the object members
// of all are emptied, then given back. Every instance is a Holder.
constexpr uint32_t kFirstOffset = kVariantOffset + sizeof(CTypedValue), kSecondOffset = kFirstOffset + 12;

// Lists the four places where a Holder can hold an instance: both slots, the object member and the
// variant. Entries may be null, and the same instance may appear twice.
std::vector<CInstance*> HeldInstances(uint8_t* data) {
  return {CObjectSlot(data + kFirstOffset).pInstance(), CObjectSlot(data + kSecondOffset).pInstance(),
          LoadStorage<CInstance*>(data + kObjectOffset),
          pInstanceFromValue(*reinterpret_cast<CTypedValue*>(data + kVariantOffset))};
}

// Leaves all four places empty but still valid, so a later cleanup of the same data releases
// nothing twice.
void EmptyObjectMembers(uint8_t* data) {
  CObjectSlot(data + kFirstOffset).bAssignUnchecked(nullptr, nullptr, nullptr);
  CObjectSlot(data + kSecondOffset).bAssignUnchecked(nullptr, nullptr, nullptr);
  if (CInstance* thing = LoadStorage<CInstance*>(data + kObjectOffset)) CInstance::Release(thing, 0, nullptr, nullptr);
  StoreStorage<CInstance*>(data + kObjectOffset, nullptr);
  auto* any = reinterpret_cast<CTypedValue*>(data + kVariantOffset);
  // Destroying and rebuilding in place leaves a live, empty value that can be destroyed once more.
  any->~CTypedValue();
  new (any) CTypedValue();
}

// The result is the address that member offsets count from, so the helpers treat an instance and
// the raw structure alike.
uint8_t* InstanceData(CInstance* instance) {
  return instance->pDataBase() + instance->pDescription()->nDataDisplacement();
}

// Say the root holds A, A holds B and B holds A. The walk reaches A and B once each and holds
// them, making the counts 3 and 2. Emptying both drops them to 2 and 1, and giving the holds back
// leaves A with the root's reference alone and frees B.
void EmptyReachableInstances(uint8_t* root) {
  std::vector<CInstance*> reached, pending = HeldInstances(root);
  std::unordered_set<CInstance*> seen;
  while (!pending.empty()) {
    CInstance* instance = pending.back();
    pending.pop_back();
    // The set of seen instances ends the walk on a cycle and keeps each instance to one extra
    // reference.
    if (!instance || !seen.insert(instance).second) continue;
    instance->AddRef();
    reached.push_back(instance);
    for (CInstance* held : HeldInstances(InstanceData(instance))) pending.push_back(held);
  }
  // All members are emptied before any hold is given back; in a single loop, an instance still
  // waiting in the list could already be freed.
  for (CInstance* instance : reached) EmptyObjectMembers(InstanceData(instance));
  for (CInstance* instance : reached) CInstance::Release(instance, 0, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte chooses the form, so empty input has nothing to read.
  if (size == 0) return 0;
  CClassDescription* holder = Holder();
  CValueType type(kVtStructure, 0);
  type.SetDescription(holder);
  std::vector<uint8_t> storage(holder->m_nInstanceSize, 0);
  // Zero bytes serve as the empty state of the pointer members, but the variant needs a
  // constructed object.
  auto* held = new (storage.data() + kVariantOffset) CTypedValue();
  CSequenceContainer* list = CSequenceContainer::pCreate(kSequenceList, CValueType(8, 0));
  StoreStorage(storage.data() + kListOffset, list);
  CInput input(data + 1, size - 1);
  CXError error;
  CResolver resolver;
  {
    // An odd first byte selects the simple form. The reader's scope closes before the cleanup, and
    // its result is ignored because the cleanup must cope with a document read only halfway.
    CXmlSerializer reader(nullptr, &error, kSerializeXml | (data[0] & 1 ? uint32_t(kXmlSimpleForm) : 0));
    reader.SetClassResolver(&resolver);
    reader.bDeserialize(&input, storage.data(), type);
  }
  // This runs while the structure still holds its own instances; the releases below then drop the
  // last references.
  EmptyReachableInstances(storage.data());
  list->Release();
  if (CInstance* thing = LoadStorage<CInstance*>(storage.data() + kObjectOffset))
    CInstance::Release(thing, 0, nullptr, nullptr);
  // The literal offsets 4, 20 and 8 are those of Name, Bytes and List in Holder() and must change
  // with them.
  FreeStorageForType(CValueType(16, 0), storage.data() + 4);
  FreeStorageForType(CValueType(28, 0), storage.data() + 20);
  if (CArray* array = LoadStorage<CArray*>(storage.data() + 8)) array->Release(nullptr);
  held->~CTypedValue();
  CObjectSlot(storage.data() + kVariantOffset + sizeof(CTypedValue)).bAssignUnchecked(nullptr, nullptr, nullptr);
  CObjectSlot(storage.data() + kVariantOffset + sizeof(CTypedValue) + 12).bAssignUnchecked(nullptr, nullptr, nullptr);
  type.Release();
  return 0;
}
