/*
 * Answers IN over a list of value nodes, and turns the list back into SQL or plain text.
 * BindParameters replaces parameters first, splitting the text of a lone parameter into one
 * literal per item. The first Evaluate that meets a non-null tested value builds the hash set from
 * m_values, and later calls reuse that set, so the list must be in its final state by then.
 * SortValues only reorders the nodes, which the set does not depend on. Each pointer in m_values
 * carries one counted reference, given up by the destructor or during binding.
 */
#include "sql/tree/predicates/SqlInListNode.h"

#include <algorithm>
#include <memory>
#include <new>

#include "sql/library/SqlInternalError.h"
#include "sql/library/SqlTextHelpers.h"
#include "sql/library/ValueOperations.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/nodes/SqlCollationCompare.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/predicates/SqlParamNode.h"

namespace sql {
namespace {

// The length of the separator at i (tab, ";" or CR LF), or 0.
size_t nSeparatorAt(const std::u16string& text, size_t i) {
  // A CR or LF standing alone is no separator and stays in the item: only the pair counts, and its
  // length of 2 lets the caller step over both units at once.
  if (text[i] == u'\t' || text[i] == u';') return 1;
  return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 0;
}

// The text of a list parameter's value, wide or 8-bit (false when it has none).
bool bListText(const CTypedValue& value, std::u16string& text, bool& bWide) {
  // The getters and the conversion work on a copy, so the bound value keeps its own type. The
  // 8-bit branch appends to text, so the caller must pass it in empty.
  CTypedValue copy(value);
  bWide = copy.nLowType() == kTypeString || copy.nLowType() == kTypeOwnWideText;
  if (bWide) {
    const char16_t* wide = nullptr;
    if (copy.nGetTextW(&wide) != 0 || !wide) return false;
    text = wide;
    return true;
  }
  const char* narrow = nullptr;
  if (copy.nGetTextA(&narrow) != 0 || !narrow) {
    // A value that has no 8-bit text to give is first converted to it, so that other types can
    // serve as a list too.
    if (copy.nConvert(kTypeAnsiString, 0, nullptr) != 0 || copy.nGetTextA(&narrow) != 0 || !narrow) return false;
  }
  // Each byte becomes one unit from 0 to 255 with no code page applied, so ExpandListParameter can
  // narrow it back unchanged: 0xE9 becomes U+00E9 and then 0xE9 again.
  for (const char* c = narrow; *c; ++c) text += static_cast<char16_t>(static_cast<unsigned char>(*c));
  return true;
}

}  // namespace

std::vector<std::u16string> SplitListText(const std::u16string& text) {
  std::vector<std::u16string> items;
  size_t start = 0;
  while (start < text.size()) {
    // Spaces are skipped only to look for an opening quote; an unquoted item is cut from start and
    // keeps them.
    size_t i = start;
    while (i < text.size() && text[i] == u' ') ++i;
    std::u16string item;
    size_t end = text.size();  // where the separator starts
    if (i < text.size() && text[i] == u'\'') {
      // A separator ends a quoted item only after an odd number of quotes past the opening one. In
      // 'a;b';c the first ";" comes after 0 quotes and stays inside, the second after 1 and ends
      // the item. A doubled quote adds 2, so it never closes the item.
      size_t quotes = 0, lastQuote = std::u16string::npos;
      for (size_t j = i + 1; j < text.size(); ++j) {
        if (text[j] == u'\'') {
          ++quotes;
          lastQuote = j;
        } else if (quotes % 2 == 1 && nSeparatorAt(text, j)) {
          end = j;
          break;
        }
      }
      // The item stops at the last quote, so whatever stands between it and the separator is
      // dropped. Without a closing quote it runs to the end of the text.
      item = text.substr(i + 1, (lastQuote == std::u16string::npos ? end : lastQuote) - (i + 1));
    } else {
      for (end = start; end < text.size() && !nSeparatorAt(text, end); ++end) {
      }
      item = text.substr(start, end - start);
    }
    nUnquoteW(item, false);
    items.push_back(std::move(item));
    // A separator at the very end adds no empty item, but two in a row do: "a;b;" gives 2 items,
    // "a;;b" gives 3 with an empty one in the middle.
    start = end < text.size() ? end + nSeparatorAt(text, end) : end;
  }
  return items;
}

CSqlInListNode::CSqlInListNode(CSqlQueryNode* tested, bool bNegated) noexcept : CSqlQueryNode(kOpIn, tested, nullptr) {
  SetFlagsB(kNodeNegated, bNegated);
}

CSqlInListNode::~CSqlInListNode() {
  for (CSqlQueryNode* value : m_values) value->Release();
}

void CSqlInListNode::AddValue(CSqlQueryNode* value) {
  // Room is made before the reference is taken: if the allocation throws, the count is untouched,
  // and push_back can no longer fail.
  m_values.reserve(m_values.size() + 1);
  value->AddRef();
  m_values.push_back(value);
}

// Index 0 is the tested expression and index n is value n - 1, so with 3 values the iterator
// yields slots for 0 to 3 and then null.
CSqlQueryNode** CSqlInListNode::NextChildSlot(int32_t& iterator) noexcept {
  if (iterator < 0 || static_cast<size_t>(iterator) > m_values.size()) return nullptr;
  const int32_t at = iterator++;
  return at == 0 ? &m_left : &m_values[static_cast<size_t>(at) - 1];
}

// The values are kept in the tested expression's value type, so that each
// hashes as the tested value it equals; collated texts are compared under
// the tested expression's collation.
void CSqlInListNode::BuildValueSet(int32_t mode) {
  const int32_t itemType = m_left->GetItemType();
  const bool bCollated = bIsCollatedItemType(itemType);
  SetFlagsB(kNodeCollation, bCollated);
  ICollationComparer* comparer = bCollated ? m_left->GetCollation() : nullptr;
  // Collated texts cannot be hashed or compared without a comparer, so a missing one raises an
  // error instead of falling back to a plain comparison.
  if (bCollated && !comparer) throw SqlInternalError{7, kErrNoCollationComparer};
  m_valueSet = std::make_unique<CSqlValueSet>(m_values.size(), comparer);
  const bool bConvert = (m_left->FlagsA() & kNodeConvertedValue) == 0;
  const int32_t valueType = bConvert ? nValueTypeOfItemType(itemType) : 0;
  CTypedValue value;
  for (CSqlQueryNode* node : m_values) {
    node->Evaluate(value, mode);
    ConvertForComparison(value, valueType);
    m_valueSet->bInsert(value);  // a value already there, or null, is dropped
  }
}

void CSqlInListNode::Evaluate(CTypedValue& out, int32_t mode) {
  if (!m_left) return;
  m_left->Evaluate(m_scratchA, mode);
  // A null tested value gives an unknown result for IN and NOT IN alike, before any set is built.
  if (m_scratchA.bIsNull()) {
    SetNullBoolean(out);
    return;
  }
  if (!m_valueSet) BuildValueSet(mode);
  // The comparison with bIsNot() does the inversion: a value found gives true != false, so true
  // for IN, and true != true, so false for NOT IN.
  out.SetBoolean(m_valueSet->bContains(m_scratchA) != bIsNot());
}

bool CSqlInListNode::FoldConstant(uintptr_t, uintptr_t) {
  if (!m_cached) m_cached = std::make_unique<CTypedValue>();
  Evaluate(*m_cached, 0);
  return true;
}

bool CSqlInListNode::Check(ISqlNameResolver& resolver, int32_t mode) {
  if (!CSqlQueryNode::Check(resolver, mode)) return false;
  if (m_left) m_left->ComputePrecision();
  return true;
}

bool CSqlInListNode::IsSame(CSqlQueryNode& other) {
  return ((other.FlagsB() & kNodeNegated) != 0) == bIsNot() && CSqlQueryNode::IsSame(other);
}

CSqlQueryNode* CSqlInListNode::Clone(uintptr_t a, uintptr_t b) {
  auto* copy = new CSqlInListNode(m_left ? m_left->Clone(a, b) : nullptr, bIsNot());
  copy->SetFlagsB(kNodeSortedValues, (m_flagsB & kNodeSortedValues) != 0);
  for (CSqlQueryNode* value : m_values) copy->AddValue(value->Clone(a, b));
  CopyStateTo(*copy);
  return copy;
}

void CSqlInListNode::CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) {
  CSqlQueryNode::CopyFrom(source, map);
  // The operator is checked because the cast below is unchecked.
  if (source.nOperator() != kOpIn) return;
  const auto& list = static_cast<const CSqlInListNode&>(source);
  SetFlagsB(kNodeSortedValues, (list.m_flagsB & kNodeSortedValues) != 0);
  try {
    for (const CSqlQueryNode* value : list.m_values) {
      CSqlQueryNode* copy = nullptr;
      CopyOperand(copy, value, map);
      if (copy) {
        m_values.push_back(copy);  // CopyOperand gave it its reference
      }
    }
  } catch (...) {
    // what was copied stays
  }
}

CSqlQueryNode* CSqlInListNode::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlInListNode(nullptr, false), map);
}

void CSqlInListNode::ExpandListParameter(const CSqlParameterSet& parameters) {
  // The list gives up the parameter's reference whatever the expansion meets.
  const auto release = [](CSqlQueryNode* node) { node->Release(); };
  // The parameter node must outlive the clearing of the list, as it is still asked for its value.
  // The caller has made sure that the list holds just this node and that it is a parameter, on
  // which the cast rests.
  const std::unique_ptr<CSqlQueryNode, decltype(release)> parameter(m_values.front(), release);
  m_values.clear();
  const CTypedValue* value = static_cast<CSqlParamNode*>(parameter.get())->pFindValue(parameters);
  std::u16string text;
  bool bWide = false;
  // A missing, null, empty or unreadable value leaves the list empty, and BindParameters then
  // returns null.
  if (value && !value->bIsNull() && !value->bIsEmpty() && bListText(*value, text, bWide)) {
    for (const std::u16string& item : SplitListText(text)) {
      CTypedValue itemValue;
      if (bWide) {
        itemValue.SetType(kTypeOwnWideText);
        itemValue.nSetTextWZ(item.c_str());
      } else {
        const std::string narrow(item.begin(), item.end());  // the bytes as they were
        itemValue.SetAnsiText(narrow.c_str());
      }
      // AddValue takes the list's reference to the new literal, so no Release follows. The text
      // "1;2;3" ends up as three text literals.
      AddValue(new CSqlLiteralNode(itemValue));
    }
  }
}

CSqlQueryNode* CSqlInListNode::BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status,
                                              bool bRequired) {
  if (m_values.size() == 1 && m_values.front()->nOperator() == kOpParameter) {
    ExpandListParameter(parameters);
  } else {
    // Walking backwards keeps the indexes still to be visited valid when a vanished value is
    // erased.
    for (size_t i = m_values.size(); i-- > 0;) {
      if (!BindParametersOfOperand(m_values[i], parameters, status, bRequired)) return nullptr;
      if (!m_values[i]) m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return m_values.empty() ? nullptr : this;
}

}  // namespace sql

namespace sql {

bool CSqlInListNode::WriteSql(std::u16string& out, int32_t mode) {
  if (!WriteOperandSql(m_left, out, mode)) return false;
  // No space is put before IN, unlike in WriteText: any separation has to come from what the
  // operand wrote.
  out += bIsNot() ? u"NOT IN (" : u"IN (";
  for (size_t i = 0; i < m_values.size(); ++i) {
    if (i > 0) out += u", ";
    if (!WriteOperandSql(m_values[i], out, mode)) return false;
  }
  out += u") ";
  return true;
}

void CSqlInListNode::WriteText(std::u16string& out) {
  WriteOperandText(m_left, out);
  out += bIsNot() ? u" NOT IN (" : u" IN (";
  for (size_t i = 0; i < m_values.size(); ++i) {
    if (i > 0) out += u" ,";
    WriteOperandText(m_values[i], out);
  }
  out += u")";
}

}  // namespace sql

namespace sql {

void CSqlInListNode::SortValues() {
  if (m_flagsB & kNodeSortedValues) return;
  const bool bCollated = m_left && bIsCollatedItemType(m_left->GetItemType());
  std::vector<CTypedValue> current(m_values.size());
  std::vector<size_t> order(m_values.size());
  for (size_t i = 0; i < m_values.size(); ++i) {
    m_values[i]->Evaluate(current[i], 0);
    order[i] = i;
  }
  // Positions are sorted, not nodes, so each value is evaluated just once. Nulls come before all
  // other values and are equal among themselves; the stable sort keeps equal values in their
  // written order.
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    if (current[x].bIsNull() || current[y].bIsNull()) return !current[x].bIsNull() ? false : !current[y].bIsNull();
    bool bLess = false;
    if (bCollated)
      nCollationLess(*m_left, current[x], current[y], &bLess);
    else
      nSqlLess(current[x], current[y], &bLess);
    return bLess;
  });
  // The new order is built aside and swapped in, so a failed allocation leaves the list as it was.
  // The references move along with the pointers, and no count changes.
  std::vector<CSqlQueryNode*> sorted;
  sorted.reserve(order.size());
  for (size_t at : order) sorted.push_back(m_values[at]);
  m_values.swap(sorted);
  m_flagsB |= kNodeSortedValues;
  if (bCollated) m_flagsB |= kNodeCollation;
}

}  // namespace sql
