// Reads arbitrary text as JSON into a declared structure holding an integer,
// a wide string, a date, an array object, an array of structures, a
// structure reference, a variant (which takes any JSON value as a tree)
// and a member of its own class (so the input can nest instances as deep
// as it likes). The text is read twice into the same storage, so the second read
// meets the elements and instances the first one left.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/serialization/JsonSerializer.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/VariableObject.h"
#include "xml/json/JsonFactory.h"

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

constexpr uint32_t kVariantOffset = 40;

// Row { Id, Name }: the elements of the Rows array and the structure the
// Point reference refers to.
CClassDescription* Row() {
  static CClassDescription* row = [] {
    auto* d = new CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement);
    d->SetName(u"Row");
    Add(d, u"Id", CValueType(8, 0), 0);
    Add(d, u"Name", CValueType(16, 0), 4);
    d->m_nInstanceSize = 8;
    d->MemberTable().Build(d, 0, d->nDataDisplacement(), nullptr);
    return d;
  }();
  return row;
}

const CValueType& RowType() {
  static const CValueType type = [] {
    CValueType row(kVtStructure, 0);
    row.SetDescription(Row());
    return row;
  }();
  return type;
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
    Add(d, u"Child", ref, 12);
    Add(d, u"Moment", CValueType(26, 0), 24);
    Add(d, u"Rows", CValueType(kVtDynamicArray, 0), 32);
    ref.Release();
    CValueType point(kVtDynamicStructure, 0);
    point.SetDescription(Row());
    Add(d, u"Point", point, 36);
    point.Release();
    Add(d, u"Loose", CValueType(kTypeVariant, 0), kVariantOffset);
    d->m_nInstanceSize = kVariantOffset + CValueType(kTypeVariant, 0).nStorageSize();
    d->MemberTable().Build(d, 0, d->nDataDisplacement(), nullptr);
    return d;
  }();
  return holder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CClassDescription* holder = Holder();
  CValueType type(kVtStructure, 0);
  type.SetDescription(holder);
  std::vector<uint8_t> storage(holder->m_nInstanceSize, 0);
  StoreStorage(storage.data() + 8, pNewArray(kArrayInstantiated, CValueType(8, 0)));
  StoreStorage(storage.data() + 32, pNewArray(kArrayInstantiated, RowType()));
  InitStorageForType(storage.data() + kVariantOffset, CValueType(kTypeVariant, 0));
  CInput input(data, size);
  CXError error;
  for (int pass = 0; pass < 2; ++pass) {
    CJsonSerializer reader(nullptr, &error, kSerializeJson, pNewJsonFactory());
    reader.bDeserialize(&input, storage.data(), type);
  }
  FreeStorageForType(CValueType(16, 0), storage.data() + 4);
  for (const uint32_t offset : {8u, 32u})
    if (CArray* array = LoadStorage<CArray*>(storage.data() + offset)) array->Release(nullptr);
  CObjectSlot(storage.data() + 12).bAssignUnchecked(nullptr, nullptr, nullptr);
  ReleaseStructureInstance(LoadStorage<CStructInstance*>(storage.data() + 36), nullptr);
  FreeStorageForType(CValueType(kTypeVariant, 0), storage.data() + kVariantOffset);
  type.Release();
  return 0;
}
