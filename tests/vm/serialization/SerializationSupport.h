#pragma once
// Fixtures of the serializer tests: a variable that holds the bytes handed
// to it, structures and classes of typed members built in memory, and
// values put into and read from member storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "tests/vm/instances/TestClasses.h"
#include "vm/classes/ClassDescription.h"
#include "vm/serialization/Serializer.h"
#include "vm/storage/StorageOperations.h"
#include "vm/storage/StorageValues.h"
#include "vm/variables/VariableObject.h"

namespace sertest {

// Receives and gives out raw bytes, as a buffer variable does.
class CBytesVariable final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 1; }
  void AddRef() noexcept override {}
  int32_t Release() noexcept override { return 1; }
  void DeleteThis(bool) noexcept override {}
  bool bSetBytesNoIndex(const void* p, uint32_t n, CXError*) noexcept override {
    bytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    return true;
  }
  bool bGetBytesNoIndex(const void** pp, uint32_t* pn, CXError*) noexcept override {
    *pp = bytes.data();
    *pn = uint32_t(bytes.size());
    return true;
  }
  bool bSetBytes(const void* p, uint32_t n, const char16_t*, CXError* e) noexcept override {
    return bSetBytesNoIndex(p, n, e);
  }
  bool bGetBytes(const void** pp, uint32_t* pn, const char16_t*, CXError* e) noexcept override {
    return bGetBytesNoIndex(pp, pn, e);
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

}  // namespace sertest
