// Reads arbitrary bytes as an XML document (SOAP-encoded or simple form,
// chosen by the first byte) into a structure holding an integer, a wide
// string, a duration, a buffer, a variant, an array object, two class
// instance members, an object member and a list of integers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/serialization/XmlManagerGate.h"
#include "vm/variables/serialization/XmlSerializer.h"
#include "vm/variables/storage/StorageValues.h"
#include "vm/variables/model/VariableObject.h"
#include "xml/component/XmlManager.h"

namespace {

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

void Add(CClassDescription* d, const char16_t* name, const CValueType& type, uint32_t offset) {
  auto* v = new CVariableEntry(d, name, 2);
  v->type.Assign(type);
  v->nOffset = offset;
  d->m_variables.push_back(v);
}

constexpr uint32_t kVariantOffset = 24;
constexpr uint32_t kObjectOffset = kVariantOffset + sizeof(CTypedValue) + 24;
constexpr uint32_t kListOffset = kObjectOffset + 4;

CClassDescription* Holder();

// Objects of the input may name the holder class.
class CResolver final : public IClassResolver {
 public:
  CClassDescription* pFindClass(const char16_t* pszShortName, const char16_t*, CXError*) noexcept override {
    return Holder()->Name() == pszShortName ? Holder() : nullptr;
  }
};

CClassDescription* Holder() {
  static CClassDescription* holder = [] {
    SetXmlManagerGate(pGetXmlManager());
    auto* d = new CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement);
    d->SetName(u"Holder");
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
    d->m_nInstanceSize = kListOffset + 4;
    d->MemberTable().Build(d, 0, d->nDataDisplacement(), nullptr);
    return d;
  }();
  return holder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CClassDescription* holder = Holder();
  CValueType type(kVtStructure, 0);
  type.SetDescription(holder);
  std::vector<uint8_t> storage(holder->m_nInstanceSize, 0);
  auto* held = new (storage.data() + kVariantOffset) CTypedValue();
  CSequenceContainer* list = CSequenceContainer::pCreate(kSequenceList, CValueType(8, 0));
  StoreStorage(storage.data() + kListOffset, list);
  CInput input(data + 1, size - 1);
  CXError error;
  CResolver resolver;
  {
    CXmlSerializer reader(nullptr, &error, kSerializeXml | (data[0] & 1 ? uint32_t(kXmlSimpleForm) : 0));
    reader.SetClassResolver(&resolver);
    reader.bDeserialize(&input, storage.data(), type);
  }
  list->Release();
  if (CInstance* thing = LoadStorage<CInstance*>(storage.data() + kObjectOffset))
    CInstance::Release(thing, 0, nullptr, nullptr);
  FreeStorageForType(CValueType(16, 0), storage.data() + 4);
  FreeStorageForType(CValueType(28, 0), storage.data() + 20);
  if (CArray* array = LoadStorage<CArray*>(storage.data() + 8)) array->Release(nullptr);
  held->~CTypedValue();
  CObjectSlot(storage.data() + kVariantOffset + sizeof(CTypedValue)).bAssignUnchecked(nullptr, nullptr, nullptr);
  CObjectSlot(storage.data() + kVariantOffset + sizeof(CTypedValue) + 12).bAssignUnchecked(nullptr, nullptr, nullptr);
  type.Release();
  return 0;
}
