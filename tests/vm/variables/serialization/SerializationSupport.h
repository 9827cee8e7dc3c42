#pragma once
// Fixtures of the serializer tests: a variable that holds the bytes handed
// to it, structures and classes of typed members built in memory, array
// declarations, text objects, the JSON factory, and values put into and
// read from member storage.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/model/StringObject.h"
#include "vm/variables/serialization/Serializer.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/VariableObject.h"
#include "xml/json/JsonInterfaces.h"

namespace sertest {

// Receives and gives out raw bytes, as a buffer variable does.
class CBytesVariable final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 1; }
  void AddRef() noexcept override {}
  int32_t Release() noexcept override { return 1; }
  void DeleteThis(bool) noexcept override {}
  bool bSetBufferEx(const void* p, uint32_t n, CXError*) noexcept override {
    bytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    return true;
  }
  bool bGetBufferEx(const void** pp, uint32_t* pn, CXError*) noexcept override {
    *pp = bytes.data();
    *pn = uint32_t(bytes.size());
    return true;
  }
  bool bSetBytes(const void* p, uint32_t n, const char16_t*, CXError* e) noexcept override {
    return bSetBufferEx(p, n, e);
  }
  bool bGetBytes(const void** pp, uint32_t* pn, const char16_t*, CXError* e) noexcept override {
    return bGetBufferEx(pp, pn, e);
  }
  std::vector<uint8_t> bytes;
};

// The object type a value of code 111 names.
class CNamedObjectType final : public INamedType {
 public:
  explicit CNamedObjectType(const char16_t* name) : m_name(name) {}
  const char16_t* pszName(uint32_t) noexcept override { return m_name.c_str(); }

 private:
  std::u16string m_name;
};

// Knows the test's classes by short name.
class CListResolver final : public IClassResolver {
 public:
  explicit CListResolver(const std::vector<CClassDescription*>& list) : m_list(list) {}
  CClassDescription* pFindClass(const char16_t* pszShortName, const char16_t*, CXError*) noexcept override {
    for (CClassDescription* d : m_list)
      if (d->Name() == pszShortName) return d;
    return nullptr;
  }

 private:
  const std::vector<CClassDescription*>& m_list;
};

// Adds a member of the type after the existing ones.
inline CVariableEntry* AddMember(CClassDescription* d, const std::u16string& name, const CValueType& type) {
  auto* v = new CVariableEntry(d, name, 2);
  v->type.Assign(type);
  uint32_t offset = 0;
  for (CVariableEntry* other : d->m_variables) offset = std::max(offset, other->nOffset + other->type.nStorageSize());
  v->nOffset = offset;
  d->m_variables.push_back(v);
  d->m_nInstanceSize = std::max(d->m_nInstanceSize, d->m_nBasePartSize + offset + type.nStorageSize());
  return v;
}

// Object members Left and Right, after the existing ones, of the named
// object type Gadget.
inline void AddGadgetPair(CClassDescription* d) {
  CValueType object(kVtNamedType, 0);
  auto* named = new CNamedObjectType(u"Gadget");
  object.SetDescription(named);
  named->Release();
  AddMember(d, u"Left", object);
  AddMember(d, u"Right", object);
  object.Release();
}

inline uint8_t* MemberAt(CClassDescription* d, uint8_t* data, const std::u16string& name) {
  for (CVariableEntry* v : d->m_variables)
    if (v->name == name) return data + d->m_nBasePartSize + v->nOffset;
  return nullptr;
}

inline const CValueType& MemberType(CClassDescription* d, const std::u16string& name) {
  for (CVariableEntry* v : d->m_variables)
    if (v->name == name) return v->type;
  static CValueType none;
  return none;
}

// The description an array declaration carries: element type and count.
class CArrayShape final : public IValueTypeDescription {
 public:
  CArrayShape(const CValueType& element, uint32_t nCount) : m_element(element), m_nCount(nCount) {}
  uint32_t nStorageSize() noexcept override { return m_nCount ? m_nCount * m_element.nStorageSize() : 4; }
  uint32_t nStorageSizeForModel(uint32_t, bool) noexcept override { return nStorageSize(); }
  bool Write(CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return true; }
  bool bRead(CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return true; }
  bool bNeedsSizedForm(uint16_t) noexcept override { return false; }
  bool WriteSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return true; }
  bool bReadSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*, uint32_t) noexcept override { return true; }
  bool bEqual(IValueTypeDescription* p) noexcept override { return p == this; }
  const CValueType* pElementType() noexcept override { return &m_element; }
  uint32_t nElementCount() noexcept override { return m_nCount; }

 private:
  CValueType m_element;
  uint32_t m_nCount;
};

// Code 34 (nCount elements held inline) or 4130 (an array object).
inline CValueType ArrayType(uint16_t nCode, const CValueType& element, uint32_t nCount = 0) {
  auto* shape = new CArrayShape(element, nCount);
  CValueType type(nCode, 0);
  type.SetDescription(shape);
  shape->Release();
  return type;
}

// Text objects (code 30) held in place: made from a text (none for null),
// the old one released; read back as their text ("(none)" without one).
inline void HoldTextObject(uint8_t* p, const char16_t* text) {
  CStringObject* object = nullptr;
  if (text) {
    CRefString shared;
    shared.nAssignWideZ(text);
    object = CStringObject::pCopyOf(shared, kTypeString);
  }
  if (CStringObject* old = LoadStorage<CStringObject*>(p)) old->Release();
  StoreStorage(p, object);
}
inline std::u16string TextObjectText(const uint8_t* p) {
  const CStringObject* object = LoadStorage<CStringObject*>(p);
  return object ? std::u16string(object->Text().pszGet(), object->Text().nWideLength()) : u"(none)";
}

// The JSON factory of the XML component, loaded as the runtime does: the
// component is bound to the virtual machine's conversions, which its writer
// uses for dates and times. Null when it cannot be loaded.
inline IJsonFactory* NewFactory() {
  static void* module = [] {
    void* xml = dlopen(KP_FRAMEWORK_DIR "/kp200xml.so", RTLD_NOW | RTLD_LOCAL);
    void* vm = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    auto bind = xml ? reinterpret_cast<bool (*)(void*, uint32_t, uint32_t)>(dlsym(xml, "bInitKSConvFromVM")) : nullptr;
    return vm && bind && bind(vm, 3, 0) ? xml : static_cast<void*>(nullptr);
  }();
  auto query = module ? reinterpret_cast<void* (*)(uint32_t)>(dlsym(module, "pQueryProxy")) : nullptr;
  return query ? static_cast<IJsonFactory*>(query(563)) : nullptr;
}

// Stores a typed value into storage of the type.
inline void Put(uint8_t* p, const CValueType& type, const CTypedValue& value) {
  ASSERT_LT(nConvertIntoStorage(value.pData(), value.nType(), p, type, 0), 100);
}

// A variant's storage is one whole typed value.
inline void PutVariant(uint8_t* p, const CTypedValue& value) {
  alignas(CTypedValue) uint8_t held[sizeof(CTypedValue)];
  std::memcpy(held, p, sizeof held);
  reinterpret_cast<CTypedValue*>(held)->Assign(value);
  std::memcpy(p, held, sizeof held);
}

// The stored value as a typed value.
inline CTypedValue Get(const uint8_t* p, const CValueType& type) {
  CTypedValue value;
  EXPECT_TRUE(bTypedValueFromStorage(p, type, &value, kStorageKeepAnsiDates));
  return value;
}

// Content bytes of a typed value (its text, buffer or raw data).
inline std::vector<uint8_t> Content(const CTypedValue& value) {
  CTypedValue copy(value);
  uint32_t n = 0;
  const void* p = nullptr;
  if (copy.nGetContentSize(&n) == 0 && n && copy.nGetContentPtr(&p) == 0)
    return std::vector<uint8_t>(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
  return std::vector<uint8_t>(value.pData(), value.pData() + 20);
}

// The 32-bit integer member "Size" of an instance of one of the test classes.
inline int32_t SizeOf(CInstance* instance) {
  CClassDescription* cls = instance->pDescription();
  return LoadStorage<int32_t>(MemberAt(cls, instance->pDataBase() + cls->nDataDisplacement(), u"Size"));
}

// A new instance of the class (one count held by the caller) with its "Size".
inline CInstance* NewSized(CClassDescription* cls, int32_t size, CXError* error) {
  CInstance* instance = CInstance::pCreate(cls, nullptr, u"g", error);
  StoreStorage<int32_t>(MemberAt(cls, instance->pDataBase() + cls->nDataDisplacement(), u"Size"), size);
  return instance;
}

// The collection's objects were replaced by new ones (none of those before)
// whose sizes are the given ones, in order.
inline void ExpectReadBackAnew(const std::vector<CInstance*>& items, const std::vector<CInstance*>& before,
                               std::initializer_list<int32_t> sizes) {
  ASSERT_EQ(items.size(), sizes.size());
  ASSERT_EQ(before.size(), sizes.size());
  size_t i = 0;
  for (const int32_t size : sizes) {
    EXPECT_NE(items[i], before[i]);
    EXPECT_EQ(SizeOf(items[i]), size);
    ++i;
  }
}

// Adds one new instance of the class per size to a test collection.
template <typename List>
void AddSized(List& list, CClassDescription* cls, std::initializer_list<int32_t> sizes, CXError* error) {
  for (const int32_t size : sizes) {
    CInstance* instance = NewSized(cls, size, error);
    list.nAddInstance(instance, nullptr, nullptr, nullptr);
    CInstance::Release(instance, 0, nullptr, nullptr);
  }
}

// A typed value holding a new one-dimension array of the element type,
// each element filled by fill(element storage, position).
template <typename Fill>
CTypedValue ArrayInVariant(const CValueType& element, int32_t count, Fill fill, CXError* error) {
  CArray* array = pNewArray(kArrayInstantiated, element);
  EXPECT_TRUE(array->bInitDimensions(1, &count, kArrayInstantiated, nullptr, nullptr, error));
  for (int32_t i = 0; i < count; ++i) fill(array->pElementAtLinear(uint32_t(i)), i);
  CTypedValue value;
  EXPECT_TRUE(CArray::bStoreInTypedValue(array, &value, nullptr, error));
  array->Release(nullptr);
  return value;
}

}  // namespace sertest
