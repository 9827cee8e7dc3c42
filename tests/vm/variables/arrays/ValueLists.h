#pragma once
// Lists of typed values (code 83) for tests, made as list literals are:
// typed values gathered into a value list and loaded into a stack entry.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"

namespace valuelists {

// Nested list values made as list literals are: lists of typed values
// (code 83) loaded into stack entries. Lists and texts are the helper's;
// the entries it gives only refer to them (never clear them).
class CLists {
 public:
  CLists() = default;
  CLists(const CLists&) = delete;
  CLists& operator=(const CLists&) = delete;
  ~CLists() {
    for (CStackEntry& entry : m_held) entry.Clear(nullptr);
  }
  CStackEntry Int(int32_t n) {
    CStackEntry e;
    e.SetInt32(n);
    return e;
  }
  // A wide text; the helper releases it at the end.
  CStackEntry Text(const char16_t* psz) {
    CRefString text;
    text.nAssignWideZ(psz);
    CStackEntry& held = m_held.emplace_back();
    held.SetString(text);
    CStackEntry view;
    view.Assign(held);
    view.m_nOwns = 0;
    return view;
  }
  CStackEntry List(std::initializer_list<CStackEntry> items) { return ListOf(items); }
  CStackEntry Ints(std::initializer_list<int32_t> values) {
    std::vector<CStackEntry> items;
    for (int32_t v : values) items.push_back(Int(v));
    return ListOf(items);
  }
  // A list nested nLevels deep around the single item 1.
  CStackEntry Nested(int nLevels) {
    CStackEntry e = Ints({1});
    for (int i = 1; i < nLevels; ++i) e = List({e});
    return e;
  }

 private:
  CStackEntry ListOf(const std::vector<CStackEntry>& items) {
    std::vector<CTypedValue> values(items.size());
    for (size_t i = 0; i < items.size(); ++i) TypedValueOf(items[i], &values[i]);
    CTypedValue list;
    list.SetType(kTypeValueArray);
    EXPECT_EQ(list.nSetContent(values.data(), uint32_t(values.size())), 0);
    CStackEntry& held = m_held.emplace_back();
    EXPECT_TRUE(held.bFromTypedValue(list));
    CStackEntry view;
    view.Assign(held);
    view.m_nOwns = 0;
    return view;
  }
  static void TypedValueOf(const CStackEntry& item, CTypedValue* pOut) {
    if (item.nKind() == kTypeValueArray) {
      const auto nested = item.Get<CValueArray>();
      pOut->SetType(kTypeValueArray);
      EXPECT_EQ(pOut->nSetContent(nested.pElements, nested.nCount), 0);
      return;
    }
    CStackEntry copy;
    copy.Duplicate(item);
    EXPECT_TRUE(copy.bToTypedValue(pOut, 0, nullptr, nullptr));
    copy.Clear(nullptr);
  }
  std::deque<CStackEntry> m_held;
};

}  // namespace valuelists
