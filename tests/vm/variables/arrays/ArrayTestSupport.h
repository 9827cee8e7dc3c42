#pragma once
// Helpers of the array tests: arrays of plain values made, filled and read
// through stack entries, and a small structure description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "tests/vm/variables/arrays/ValueLists.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/classes/MemberScope.h"

namespace arraytest {

// An array held by the test; released at the end of the scope.
class CHeldArray {
 public:
  explicit CHeldArray(uint16_t nCode, std::vector<int32_t> sizes = {}, int32_t nKind = kArrayWorkingCopy)
      : CHeldArray(CValueType(nCode, 0), sizes, nKind) {}
  CHeldArray(const CValueType& type, std::vector<int32_t> sizes, int32_t nKind = kArrayWorkingCopy)
      : m_pArray(pNewArray(nKind, type)) {
    if (!sizes.empty()) {
      EXPECT_TRUE(m_pArray->bInitDimensions(uint32_t(sizes.size()), sizes.data(), nKind, nullptr, &context, &error));
    }
  }
  ~CHeldArray() {
    if (m_pArray) m_pArray->Release(&context);
  }
  CHeldArray(const CHeldArray&) = delete;
  CHeldArray& operator=(const CHeldArray&) = delete;

  CArray* operator->() const { return m_pArray; }
  CArray& operator*() const { return *m_pArray; }
  CArray* get() const { return m_pArray; }

  void SetInts(const std::vector<int32_t>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
      CStackEntry value;
      value.SetInt32(values[i]);
      ASSERT_TRUE(m_pArray->bSetElementValue(uint32_t(i), value, &context, &error));
    }
  }
  std::vector<int32_t> Ints() const {
    std::vector<int32_t> values;
    for (uint32_t i = 0; i < m_pArray->nCount(); ++i) {
      CStackEntry value;
      value.SetEmpty();
      EXPECT_TRUE(m_pArray->bGetElementValue(i, &value, &context, &error));
      int32_t n = 0;
      if (value.nKind() == 8) n = value.Get<int32_t>();
      values.push_back(n);
      value.Clear(&context);
    }
    return values;
  }
  void SetTexts(const std::vector<std::u16string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
      CRefString text;
      text.nAssignWide(values[i].data(), int32_t(values[i].size()));
      CStackEntry value;
      value.SetString(text);
      ASSERT_TRUE(m_pArray->bSetElementValue(uint32_t(i), value, &context, &error));
      value.Clear(&context);
    }
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> values;
    for (uint32_t i = 0; i < m_pArray->nCount(); ++i) {
      CStackEntry value;
      value.SetEmpty();
      EXPECT_TRUE(m_pArray->bGetElementValue(i, &value, &context, &error));
      CRefString text;
      value.nToRefString(&text, 0);
      values.emplace_back(text.pszGet() ? text.pszGet() : u"", text.nWideLength());
      value.Clear(&context);
    }
    return values;
  }

  mutable CExecContext context;
  mutable CXError error;

 private:
  CArray* m_pArray;
};

inline std::vector<int32_t> Sizes(const CArray& array) {
  std::vector<int32_t> sizes;
  for (uint32_t i = 0; i < array.nDimensions(); ++i) sizes.push_back(array.nSize(i));
  return sizes;
}

// A structure of two 32-bit integers (offsets 0 and 4) and a wide string (8).
inline CMemberScope* NewPairStructure() {
  auto* pScope = new CMemberScope();
  pScope->SetName(u"PAIR");
  const struct {
    const char16_t* pszName;
    uint16_t nCode;
    uint32_t nOffset;
  } members[] = {{u"a", 8, 0}, {u"b", 8, 4}, {u"s", 16, 8}};
  for (const auto& m : members) {
    auto* pEntry = new CVariableEntry(pScope, m.pszName, 2);
    pEntry->type.SetCode(m.nCode);
    pEntry->nOffset = m.nOffset;
    pScope->m_variables.push_back(pEntry);
  }
  pScope->m_nInstanceSize = 12;
  return pScope;
}

inline CValueType StructureType(CMemberScope* pScope) {
  CValueType type(kVtStructure, 0);
  type.SetDescription(pScope);
  return type;
}

using valuelists::CLists;

}  // namespace arraytest
