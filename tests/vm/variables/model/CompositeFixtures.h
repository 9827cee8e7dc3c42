#pragma once
// Value types of the composite codes and variables over them, made in the
// test from real descriptions: arrays, structures and classes of 32-bit
// integer members, queues.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace composite {

// A value type of the code holding the description (the caller's reference
// is handed over).
inline CValueType TypeWith(uint16_t nCode, IValueTypeDescription* pDescription) {
  CValueType type(nCode, 0);
  type.SetDescription(pDescription);
  pDescription->Release();
  return type;
}

// An array type (34 or 4130) of 32-bit integers with the dimensions.
inline CValueType ArrayType(uint16_t nCode, std::initializer_list<int32_t> sizes) {
  auto* pDescription = new CArrayDescription;
  pDescription->SetElementType(CValueType(8, 0));
  std::vector<int32_t> dims(sizes);
  EXPECT_TRUE(pDescription->bSetDimensions(uint32_t(dims.size()), dims.data(), nullptr));
  return TypeWith(nCode, pDescription);
}

// A structure or class of 32-bit integer members named a, b, ... at
// consecutive offsets; released (its cycles broken) at the end.
struct SClass {
  SClass(const char16_t* pszName, uint32_t nMembers) : p(new CClassDescription(nullptr, nullptr, 0, 0)) {
    p->SetName(pszName);
    for (uint32_t i = 0; i < nMembers; ++i) {
      auto* pEntry = new CVariableEntry(p, std::u16string(1, char16_t(u'a' + i)), 2);
      pEntry->type = CValueType(8, 0);
      pEntry->nOffset = 4 * i;
      p->m_variables.push_back(pEntry);
    }
    p->m_nInstanceSize = 4 * nMembers;
  }
  ~SClass() {
    p->Clear();
    p->Release();
  }
  // A value type of the code naming this class (one more reference).
  CValueType Type(uint16_t nCode) const {
    p->AddRef();
    return TypeWith(nCode, p);
  }
  CClassDescription* p;
};

// A prepared variable over storage of its own.
struct SVariable {
  explicit SVariable(CValueType type) : storage(type.nStorageSize() + 8, 0) {
    p = pAllocVariable(type, storage.data(), nullptr, 0);
    type.Release();
    EXPECT_EQ(p->bInitVariable(0, nullptr, &error), 1);
  }
  SVariable(const SVariable&) = delete;
  ~SVariable() {
    p->FreeVariableStorage();
    p->Release();
  }
  template <class T>
  T* pHeld() const {
    return LoadStorage<T*>(storage.data());
  }
  int32_t Int(uint32_t nOffset = 0) const { return LoadStorage<int32_t>(storage.data() + nOffset); }
  bool bSet(const CStackEntry& source) { return error.Reset(), p->bSetPropriete(source, nullptr, &error, 0); }
  bool bCopy(const CStackEntry& source) { return error.Reset(), p->bSetFromVariant(source, nullptr, &error); }
  bool bRefer(const CStackEntry& source) { return error.Reset(), p->bSetByReference(source, nullptr, &error); }

  std::vector<uint8_t> storage;
  CVariable* p;
  CXError error;
};

// A stack entry that releases what it holds.
struct SEntry {
  SEntry() { e.SetEmpty(); }
  SEntry(const SEntry&) = delete;
  ~SEntry() { e.Clear(nullptr); }
  operator const CStackEntry&() const { return e; }
  CStackEntry e;
};

inline void SetNull(CStackEntry* pEntry, uint16_t nCode) {
  pEntry->SetEmpty();
  pEntry->m_type.SetCode(uint16_t(nCode | 0x0100));
}

// A list literal (code 83) of 32-bit integers, or of nested lists.
struct SList {
  explicit SList(std::initializer_list<int32_t> values) {
    for (int32_t n : values) {
      items.emplace_back();
      items.back().SetInt32(n);
    }
    Seal();
  }
  explicit SList(std::vector<const SList*> rows) {
    for (const SList* pRow : rows) {
      items.emplace_back();
      items.back().Assign(pRow->entry);
      items.back().m_nOwns = 0;
    }
    Seal();
  }
  SList(const SList&) = delete;
  void Seal() {
    entry.SetEmpty();
    CStackEntry* pItems = items.data();
    const uint32_t nCount = uint32_t(items.size());
    entry.Put(pItems);
    entry.Put(nCount, 4);
    entry.m_type.SetCode(139);
    entry.m_nOwns = 0;
  }
  operator const CStackEntry&() const { return entry; }
  std::vector<CStackEntry> items;
  CStackEntry entry;
};

}  // namespace composite
