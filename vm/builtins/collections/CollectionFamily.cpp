#include "vm/builtins/collections/CollectionFamily.h"

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/Source/StackEntry.h"
#include "vm/builtins/collections/ArrayTexts.h"
#include "vm/builtins/collections/CollectionFunctions.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/model/IVariable.h"

namespace {

// The array of the variable passed by reference in the first argument (no
// reference taken: the variable holds it), or null for any other argument.
CArray* pArrayArgument(void** arguments) noexcept {
  const auto* pSlot = static_cast<const CStackEntry*>(arguments[0]);
  if (!pSlot || (pSlot->nKind() != kSlotVariableRef && pSlot->nKind() != kSlotVariable))
    return nullptr;
  IVariable* pVariable = pSlot->Get<IVariable*>();
  const CValueType* pType = pVariable ? pVariable->pGetValueTypeRecord() : nullptr;
  void* pData = pVariable ? pVariable->pGetData() : nullptr;
  if (!pType || (pType->nCode() & 0xff) != kVtFixedArray || !pData)
    return nullptr;
  CArray* pArray = nullptr;
  std::memcpy(&pArray, pData, sizeof pArray);
  return pArray;
}

// Runs a collection function on the array argument.
template <class Function>
void OnArray(SBuiltinCall* call, CComponentBase* library, void** arguments, Function&& function) {
  CXError* pError = pCallError(library);
  CArray* pArray = pArrayArgument(arguments);
  CArrayCollection collection(pArray);
  function(SCollectionCall{collection, call->pContext, pError}, pArray);
}

void SetEntryResult(const SBuiltinCall& call, CStackEntry& value) noexcept {
  CStackEntry& result = ResultEntry(call);
  if (result.m_nOwns)
    result.Clear(call.pContext);
  result.Move(value);
}

void CountElements(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    int32_t count = 0;
    if (bCollectionCount(c, &count))
      SetIntResult(*call, count);
  });
}

void AddElement(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CStackEntry* pValue = nFurtherArgumentCount(*call, 1) ? &FurtherArgument(*call, 1, 0) : nullptr;
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    CStackEntry index{};
    if (bCollectionAdd(c, pValue, &index))
      SetEntryResult(*call, index);
    index.Clear(call->pContext);
  });
}

void DeleteElement(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t position = nIntArgument(arguments, 1);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    if (bCollectionDelete(c, position))
      SetIntResult(*call, 1);
  });
}

void DeleteAllElements(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { bCollectionDeleteAll(c); });
}

void ShuffleElements(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { bCollectionShuffle(c); });
}

void ArrayAsText(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString* pColumns = call->nSyntax >= 1 ? pTextArgument(arguments, 1) : nullptr;
  const CRefString* pLines = call->nSyntax >= 2 ? pTextArgument(arguments, 2) : nullptr;
  const std::u16string columns(pColumns && pColumns->pszGet() ? std::u16string_view(pColumns->pszGet())
                                                               : kDefaultColumnSeparator);
  const std::u16string lines(pLines && pLines->pszGet() ? std::u16string_view(pLines->pszGet()) : kDefaultLineSeparator);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray* pArray) {
    std::u16string text;
    if (!ArrayToText(pArray, columns, lines, &text, c.pContext, c.pError))
      return;
    CRefString result;
    result.nAssignWide(text.data(), int32_t(text.size()));
    SetTextResult(*call, result);
  });
}

// Element numbers of the rows.
enum : uint16_t {
  kAddElement = 102,
  kDeleteElement = 106,
  kDeleteAll = 107,
  kCountElements = 147,
  kArrayText = 180,
  kAddElementToo = 191,
  kDeleteElementToo = 197,
  kDeleteAllToo = 200,
  kShuffle = 322,
};

const SBuiltinNameRow kNames[] = {
    {kAddElement, u"CollectionAjoute", u"CollectionAdd"},
    {kDeleteElement, u"CollectionSupprime", u"CollectionDelete"},
    {kDeleteAll, u"CollectionVide", u"CollectionClear"},
    {kCountElements, u"CollectionCompte", u"CollectionCount"},
    {kArrayText, u"CollectionVersTexte", u"CollectionToText"},
    {kAddElementToo, u"CollectionAjoute191", u"CollectionAdd191"},
    {kDeleteElementToo, u"CollectionSupprime197", u"CollectionDelete197"},
    {kDeleteAllToo, u"CollectionVide200", u"CollectionClear200"},
    {kShuffle, u"CollectionMélange", u"CollectionShuffle"},
};

// "[16458]": a variable passed by reference (its stack slot).
const SBuiltinSyntaxRow kSyntaxes[] = {
    {kAddElement, "v:[16458]*", &AddElement},
    {kDeleteElement, "i:[16458]i", &DeleteElement},
    {kDeleteAll, "-:[16458]", &DeleteAllElements},
    {kCountElements, "i:[16458]", &CountElements},
    {kArrayText, "t:[16458]", &ArrayAsText},
    {kArrayText, "t:[16458]t", &ArrayAsText},
    {kArrayText, "t:[16458]tt", &ArrayAsText},
    {kAddElementToo, "v:[16458]*", &AddElement},
    {kDeleteElementToo, "i:[16458]i", &DeleteElement},
    {kDeleteAllToo, "-:[16458]", &DeleteAllElements},
    {kShuffle, "-:[16458]", &ShuffleElements},
};

}  // namespace

SBuiltinFamily CollectionFamily() noexcept { return {kNames, kSyntaxes}; }
