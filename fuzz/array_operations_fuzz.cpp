// Arrays driven by arbitrary shapes, indices and texts: dimensioning,
// element access, growth, row operations, sorts with criteria texts and
// splits and list literals stay within the storage and keep the element count equal to the
// product of the sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayAggregates.h"
#include "vm/variables/arrays/ArraySort.h"

namespace {

struct SReader {
  const uint8_t* p;
  size_t n;
  uint8_t Byte() { return n ? (--n, *p++) : 0; }
  int32_t Int() {
    int32_t v = 0;
    for (int i = 0; i < 4; ++i) v = int32_t(uint32_t(v) << 8 | Byte());
    // Mostly small values, sometimes sizes and indices far beyond what
    // storage can hold (never allocated: refused before allocation).
    return (v & 0x100) ? int32_t(uint32_t(v) | 0x40000000u) : v % 9 - 1;
  }
  std::u16string Text() {
    std::u16string text;
    for (uint8_t n = Byte() % 16; n > 0; --n) text += char16_t(u";,+-0123456789x"[Byte() % 15]);
    return text;
  }
};

// A nested list literal from the input: at each level a list of 0 to 3
// items that are integers or lists again, up to 12 levels (beyond what an
// array can take), held by the arena.
CStackEntry ListFrom(SReader& in, std::deque<std::vector<CStackEntry>>& arena, uint32_t nLevel) {
  auto& items = arena.emplace_back(size_t(in.Byte() % 4));
  for (CStackEntry& item : items) {
    if (nLevel < 12 && (in.Byte() & 1))
      item = ListFrom(in, arena, nLevel + 1);
    else
      item.SetInt32(in.Int());
  }
  CStackEntry list;
  list.SetEmpty();
  list.m_type.SetCode(kSlotList);  // a run of stack entries, held by the arena
  list.Put(items.empty() ? nullptr : items.data());
  list.Put(uint32_t(items.size()), 4);
  return list;
}

// The same shape as a list of typed values (83), the form the machine
// makes of a list held in a value.
void ValueListFrom(SReader& in, CTypedValue* pOut, uint32_t nLevel) {
  std::vector<CTypedValue> items(size_t(in.Byte() % 4));
  for (CTypedValue& item : items) {
    if (nLevel < 12 && (in.Byte() & 1))
      ValueListFrom(in, &item, nLevel + 1);
    else
      item.SetInt32(in.Int());
  }
  pOut->SetType(kTypeValueArray);
  if (pOut->nSetContent(items.data(), uint32_t(items.size())) != 0) pOut->SetType(kTypeEmpty);
}

void AssignListFrom(SReader& in, CArray& array, CExecContext& context, CXError& error) {
  const bool bKeep = in.Byte() & 1, bStrict = in.Byte() & 1;
  if (in.Byte() & 1) {
    CTypedValue value;
    ValueListFrom(in, &value, 1);
    CStackEntry held;
    if (held.bFromTypedValue(value)) array.bAssignList(held, bKeep, bStrict, u"", &context, &error);
    held.Clear(nullptr);
    return;
  }
  std::deque<std::vector<CStackEntry>> arena;
  const CStackEntry list = ListFrom(in, arena, 1);
  array.bAssignList(list, bKeep, bStrict, u"", &context, &error);
}

void CheckShape(const CArray& array) {
  if (array.nStamp() != kArrayStampValid) return;
  uint64_t nCount = array.nDimensions() ? 1 : 0;
  for (uint32_t i = 0; i < array.nDimensions(); ++i) nCount *= uint64_t(array.nSize(i));
  if (nCount != array.nCount() || array.nCount() > array.nCapacity()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SReader in{data, size};
  CExecContext context;
  CXError error;
  const uint16_t nCode = (in.Byte() & 1) ? 16 : 8;
  CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(nCode, 0));
  int32_t anSizes[12];
  const uint32_t nDimensions = in.Byte() % 12;
  for (uint32_t i = 0; i < nDimensions; ++i) anSizes[i] = in.Int();
  pArray->bInitDimensions(nDimensions, anSizes, kArrayWorkingCopy, nullptr, &context, &error);
  pArray->SetGrowthMode(in.Byte() & 6);
  while (in.n) {
    CheckShape(*pArray);
    switch (in.Byte() % 11) {
      case 0: {
        int32_t anIndices[12];
        const uint32_t nIndices = in.Byte() % 12;
        for (uint32_t i = 0; i < nIndices; ++i) anIndices[i] = in.Int();
        if (uint8_t* p = pArray->pElementAt(nIndices, anIndices, in.Byte() & 1, &context, &error)) {
          if (p < pArray->pData() || p >= pArray->pData() + size_t(pArray->nCount()) * pArray->nElementSize()) abort();
        }
        break;
      }
      case 1: {
        for (uint32_t i = 0; i < pArray->nDimensions(); ++i) anSizes[i] = in.Int();
        pArray->bRedimension(pArray->nDimensions(), anSizes, &context, &error);
        break;
      }
      case 2: pArray->pInsertRows(in.Int(), in.Byte() % 4, &context, &error); break;
      case 3: pArray->bDeleteRow(in.Int(), &context, &error); break;
      case 4: pArray->bSwapRows(in.Int(), in.Int(), &error); break;
      case 5: pArray->bMoveRow(in.Int(), in.Int(), &error); break;
      case 6:
        // Appending the array to itself doubles it: bounded so that a long
        // input cannot ask for gigabytes that the array would rightly hold.
        if (pArray->nCount() < (1u << 16)) pArray->bAppendArray(*pArray, in.Int(), &context, &error);
        break;
      case 7: pArray->bCopyRange(*pArray, in.Int(), in.Int(), u"", &context, &error); break;
      case 9: AssignListFrom(in, *pArray, context, error); break;
      case 8: bSortByCriteriaText(*pArray, in.Text().c_str(), 0, in.Byte() & 1, &context, &error); break;
      default: bSplit(*pArray, in.Text(), u",", u";", &context, &error); break;
    }
  }
  CheckShape(*pArray);
  pArray->Release(&context);
  return 0;
}
