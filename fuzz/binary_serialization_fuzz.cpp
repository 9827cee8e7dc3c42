// Reads arbitrary bytes as the binary form into a structure holding an
// integer, a wide string, an array object, two class instance members, an
// associative array, a queue, an enumeration value, an object member that
// holds an object (of a class whose objects hold one another) and a variant.
// The input may make instances hold one another in a cycle, which counted
// references never free (as in a program that builds one): the fixture
// empties the object members of every instance it reached before releasing.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/serialization/BinarySerializer.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/values/BindOwnValueOperations.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

class CInput final : public CVariableObject {
 public:
  CInput(const uint8_t* p, size_t n) : m_p(p), m_n(uint32_t(n)) {}
  int32_t nGetKind() noexcept override { return 1; }
  void AddRef() noexcept override {}
  int32_t Release() noexcept override { return 1; }
  void DeleteThis(bool) noexcept override {}
  bool bGetBufferEx(const void** pp, uint32_t* pn, CXError*) noexcept override {
    *pp = m_p, *pn = m_n;
    return true;
  }

 private:
  const uint8_t* m_p;
  uint32_t m_n;
};

constexpr uint32_t kVariantOffset = 52;

void Add(CClassDescription* d, const char16_t* name, const CValueType& type, uint32_t offset) {
  auto* v = new CVariableEntry(d, name, 2);
  v->type.Assign(type);
  v->nOffset = offset;
  d->m_variables.push_back(v);
}

CClassDescription* Holder() {
  static CClassDescription* holder = [] {
    auto* d = new CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement);
    d->SetName(u"Holder");
    CValueType ref(kVtClassInstance, 0);
    ref.SetDescription(d);
    Add(d, u"Count", CValueType(8, 0), 0);
    Add(d, u"Name", CValueType(16, 0), 4);
    Add(d, u"List", CValueType(kVtDynamicArray, 0), 8);
    Add(d, u"First", ref, 12);
    Add(d, u"Second", ref, 24);
    Add(d, u"Prices", CValueType(62, 0), 36);
    Add(d, u"Waiting", CValueType(113, 0), 40);
    Add(d, u"Colour", CValueType(kVtEnumeration, 0), 44);
    Add(d, u"Thing", CValueType(kVtNamedType, 0), 48);
    Add(d, u"Any", CValueType(kTypeVariant, 0), kVariantOffset);
    ref.Release();
    d->m_nInstanceSize = kVariantOffset + CValueType(kTypeVariant, 0).nStorageSize();
    d->MemberTable().Build(d, 0, d->nDataDisplacement(), nullptr);
    return d;
  }();
  return holder;
}

CClassDescription* Gadget() {
  static CClassDescription* gadget = [] {
    auto* d = new CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement);
    d->SetName(u"Gadget");
    Add(d, u"Size", CValueType(8, 0), 0);
    Add(d, u"Next", CValueType(kVtNamedType, 0), 4);
    d->m_nInstanceSize = 8;
    d->MemberTable().Build(d, 0, d->nDataDisplacement(), nullptr);
    return d;
  }();
  return gadget;
}

// Knows the class Gadget only; reading never loads anything.
class CGadgetResolver final : public IClassResolver {
 public:
  CClassDescription* pFindClass(const char16_t* pszShortName, const char16_t*, CXError*) noexcept override {
    return std::u16string_view(pszShortName) == u"Gadget" ? Gadget() : nullptr;
  }
};

// An empty associative array from integers to integers, made as compiled
// code makes one: a description, then an initialised clone.
CAssociativeArray* NewPrices() {
  BindOwnValueOperations();
  auto* pDescription = new CAssociativeArray(CValueType(8, 0), 8, 0, 0);
  pDescription->AddRef();
  CAssociativeArray* pArray = pDescription->pClone(-1);
  pDescription->Release();
  if (pArray && !pArray->bInitialise(nullptr)) {
    pArray->Release();
    return nullptr;
  }
  return pArray;
}

// An enumeration of one value, "Red": the stored text must name it.
char g_red;
const SValueSetServices kColours{
    nullptr,
    [](uint8_t* p, const CValueType&, std::u16string_view text, uint32_t) noexcept {
      return text == u"Red" && (StoreStorage<void*>(p, &g_red), true);
    },
    [](uint8_t* p, const CValueType&) noexcept { return StoreStorage<void*>(p, &g_red), true; },
    nullptr,
};

// Holder members that hold objects: two instance slots, a named-type
// pointer and a variant; Gadget's one: a named-type pointer.
constexpr uint32_t kFirstOffset = 12, kSecondOffset = 24, kThingOffset = 48, kNextOffset = 4;

std::vector<CInstance*> HeldInstances(uint8_t* data, bool bHolder) {
  if (!bHolder) return {LoadStorage<CInstance*>(data + kNextOffset)};
  return {CObjectSlot(data + kFirstOffset).pInstance(), CObjectSlot(data + kSecondOffset).pInstance(),
          LoadStorage<CInstance*>(data + kThingOffset),
          pInstanceFromValue(*reinterpret_cast<CTypedValue*>(data + kVariantOffset))};
}

void EmptyObjectMembers(uint8_t* data, bool bHolder) {
  if (!bHolder) {
    if (CInstance* next = LoadStorage<CInstance*>(data + kNextOffset)) CInstance::Release(next, 0, nullptr, nullptr);
    StoreStorage<CInstance*>(data + kNextOffset, nullptr);
    return;
  }
  CObjectSlot(data + kFirstOffset).bAssignUnchecked(nullptr, nullptr, nullptr);
  CObjectSlot(data + kSecondOffset).bAssignUnchecked(nullptr, nullptr, nullptr);
  if (CInstance* thing = LoadStorage<CInstance*>(data + kThingOffset)) CInstance::Release(thing, 0, nullptr, nullptr);
  StoreStorage<CInstance*>(data + kThingOffset, nullptr);
  auto* any = reinterpret_cast<CTypedValue*>(data + kVariantOffset);
  any->~CTypedValue();
  new (any) CTypedValue();
}

uint8_t* InstanceData(CInstance* instance) {
  return instance->pDataBase() + instance->pDescription()->nDataDisplacement();
}

// Every instance reachable from the structure, each held once more while
// the members of all are emptied, then given back.
void EmptyReachableInstances(uint8_t* root) {
  std::vector<CInstance*> reached, pending = HeldInstances(root, true);
  std::unordered_set<CInstance*> seen;
  while (!pending.empty()) {
    CInstance* instance = pending.back();
    pending.pop_back();
    if (!instance || !seen.insert(instance).second) continue;
    instance->AddRef();
    reached.push_back(instance);
    for (CInstance* held : HeldInstances(InstanceData(instance), instance->pDescription() == Holder()))
      pending.push_back(held);
  }
  for (CInstance* instance : reached) EmptyObjectMembers(InstanceData(instance), instance->pDescription() == Holder());
  for (CInstance* instance : reached) CInstance::Release(instance, 0, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CClassDescription* holder = Holder();
  SetValueSetServices(&kColours);
  CValueType type(kVtStructure, 0);
  type.SetDescription(holder);
  std::vector<uint8_t> storage(holder->m_nInstanceSize, 0);
  CAssociativeArray* prices = NewPrices();
  CSequenceContainer* waiting = CSequenceContainer::pCreate(kSequenceQueue, CValueType(8, 0));
  StoreStorage(storage.data() + 36, prices);
  StoreStorage(storage.data() + 40, waiting);
  CXError created;
  StoreStorage(storage.data() + 48, CInstance::pCreate(Gadget(), nullptr, u"g", &created));
  auto* any = new (storage.data() + kVariantOffset) CTypedValue();
  CGadgetResolver resolver;
  CInput input(data, size);
  CXError error;
  {
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    reader.bDeserialize(&input, storage.data(), type);
  }
  EmptyReachableInstances(storage.data());
  FreeStorageForType(CValueType(16, 0), storage.data() + 4);
  if (CArray* array = LoadStorage<CArray*>(storage.data() + 8)) array->Release(nullptr);
  CObjectSlot(storage.data() + 12).bAssignUnchecked(nullptr, nullptr, nullptr);
  CObjectSlot(storage.data() + 24).bAssignUnchecked(nullptr, nullptr, nullptr);
  if (CInstance* thing = LoadStorage<CInstance*>(storage.data() + 48)) CInstance::Release(thing, 0, nullptr, nullptr);
  any->~CTypedValue();
  if (prices) prices->Release();
  if (waiting) waiting->Release();
  type.Release();
  return 0;
}
