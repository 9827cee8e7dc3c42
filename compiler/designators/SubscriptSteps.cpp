#include "compiler/designators/SubscriptSteps.h"

#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/designators/BitSteps.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/NestedResolution.h"
#include "compiler/designators/PropertySteps.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/AssocArrayTypes.h"
#include "compiler/types/TypeDescriptors.h"
#include "compiler/syntax/TreeQueries.h"

namespace {

constexpr uint16_t kTypeFixedArray = 34;
constexpr uint16_t kTypeDynamicArray = 4130;
constexpr uint16_t kTypeAssociative = 62;
constexpr uint16_t kTypeComponentObject = 111;

// The declared type of a local, without the flag comparisons ignore.
uint16_t nLocalCode(const CInstrRecord& local) noexcept {
  const auto* declared = static_cast<const CDeclaredName*>(local.pElement);
  return declared ? uint16_t(declared->type.code & 0xFEFF) : 0;
}

// Whether the local holds an array (an undetermined value may be one) or
// an object of a component's type, which the machine indexes through the
// type's collection member.
bool bHoldsArray(const CInstrRecord& local) noexcept {
  const uint16_t code = nLocalCode(local);
  return code == kInstrUntyped || code == kTypeFixedArray || code == kTypeDynamicArray || code == kTypeAssociative ||
         code == kTypeComponentObject;
}

// The type the count of indexes reaches in the local's array, null when
// its descriptor does not tell: a fixed array's dimensions and an
// associative array's keys are walked, a dynamic array gives its element
// type.
const CCompiledType* pLocalElementType(CCodeGenerator& generator, const CInstrRecord& local, int32_t count) noexcept {
  const uint16_t code = nLocalCode(local);
  const CCompiledType* type = code == kInstrUntyped ? nullptr : pDeclaredLocalType(generator, local);
  int32_t outcome = 0;
  if (type && code == kTypeAssociative && type->associative)
    return pWalkAssociativeIndexes(*type->associative, count, &outcome);
  if (!type || !type->array) return nullptr;
  return code == kTypeFixedArray ? pWalkArrayIndexes(*type->array, count, &outcome) : &type->array->elementType;
}

// The index counts an element of the local's array accepts (0: any).
uint32_t nLocalIndexRange(CCodeGenerator& generator, const CInstrRecord& local) noexcept {
  const uint16_t code = nLocalCode(local);
  if (code != kTypeFixedArray && code != kTypeDynamicArray) return 0;
  const CCompiledType* type = pDeclaredLocalType(generator, local);
  return type && type->array ? nArrayIndexRange(*type->array) : 0;
}
// A subscript is a list of indexes, or a range in single brackets.
bool bIndexList(const CNod* indexes) noexcept {
  return !bEmptyNode(indexes) && !bEmptyNode(indexes->child[0]) && !bRangeIndexes(indexes);
}


// The kinds whose value the indexes reach by the value's type: elements
// found by name and values the run time types.
bool bUntypedIndexedKind(int32_t kind) noexcept {
  switch (kind) {
    case 49: case 50: case 55: case 69: case 77: case 110: case 111: case 112: case 137: return true;
    default: return false;
  }
}

// The value types whose element the machine finds from the indexes.
bool bIndexedByArguments(uint16_t code) noexcept {
  switch (code) {
    case 31: case 50: case 54: case 58: case 64: case 82: case 138: return true;
    default: return false;
  }
}

// What an element of a value of the type is: a character of a text list,
// an integer of an integer list, an object of an object list; undetermined
// otherwise.
uint16_t nIndexedResultType(uint16_t code) noexcept {
  switch (code) {
    case 58: return 16;
    case 64: return 8;
    case 82: return 31;
    default: return kInstrUntyped;
  }
}

// The count of the indexes, their chain typed by the first call of the pass.
int32_t nIndexCount(CCodeGenerator& generator, const CNod* indexes, IndexCount& count) noexcept {
  if (!count) count = nCompileArgumentChain(generator, indexes);
  return *count;
}

// The machine takes the count of indexes in one byte.
bool bCountFitsInByte(int32_t count) noexcept { return count <= UINT8_MAX; }

// Appends the element of the value at the indexes, of the type, spanning
// the subscript; false, and nothing appended, for more indexes than the
// machine's one-byte count takes.
bool bAppendIndexedValue(CCodeGenerator& generator, CInstrList& list, const CNod* indexes, const CSourceSpan& span,
                         CInstrType type, IndexCount& count) noexcept {
  const int32_t indexCount = nIndexCount(generator, indexes, count);
  if (!bCountFitsInByte(indexCount)) return false;
  CInstrRecord& record = AppendInstruction(list, IK_ARRAY_ELEMENT, u"", indexes);
  record.nNumber = indexCount;
  record.ResultType = type;
  record.Span = span;
  return true;
}

// An element of a local fixed or dynamic array, which a further subscript
// continues.
bool bLocalArrayElement(const CInstrList& list) noexcept {
  if (nCurrentKind(list) != IK_ARRAY_ELEMENT || list.nCurrent() < 1) return false;
  const CInstrRecord& local = list.Entry(list.nCurrent() - 1);
  const uint16_t code = local.nKind == IK_LOCAL_VARIABLE ? nLocalCode(local) : 0;
  return code == kTypeFixedArray || code == kTypeDynamicArray;
}

// Gives the element the type the count of indexes reaches in the local's
// array (a structure's description with it); undetermined when the
// array's descriptor does not tell.
void SetElementType(CCodeGenerator& generator, CInstrRecord& record, const CInstrRecord& local,
                    int32_t count) noexcept {
  const CCompiledType* element = pLocalElementType(generator, local, count);
  record.ResultType = element ? CInstrType{element->code, element->parameter} : CInstrType{};
  record.pExtra = element && element->composite ? element : nullptr;
}

// The subscript's indexes follow those of the local array's element, which
// then spans the subscript; false, and the element unchanged, for more
// indexes than the machine's one-byte count takes.
bool bContinueElement(CCodeGenerator& generator, CInstrList& list, const CNod* indexes, const CSourceSpan& span,
                      IndexCount& count) noexcept {
  CInstrRecord& record = *list.pCurrentEntry();
  const int32_t total = nIndexTotal(record) + nIndexCount(generator, indexes, count);
  if (!bCountFitsInByte(total)) return false;
  list.AddPair(uint32_t(total), indexes);
  SetElementType(generator, record, list.Entry(list.nCurrent() - 1), total);
  record.Span.lastLine = span.lastLine;
  record.Span.lastColumn = span.lastColumn;
  list.SetFlags(list.nFlags() | kListModified);
  return true;
}

}  // namespace

int32_t nIndexTotal(const CInstrRecord& element) noexcept {
  return element.pIndexPairs.empty() ? element.nNumber : int32_t(element.pIndexPairs.back().second);
}

int32_t nCompileArgumentChain(CCodeGenerator& generator, const CNod* chain) noexcept {
  int32_t count = 0;
  for (const CNod* link = chain; link && !bEmptyNode(link->child[0]); link = link->child[1], ++count)
    TypeExpression(generator, link->child[0], nullptr);
  return count;
}

bool bRangeIndexes(const CNod* indexes) noexcept {
  if (bEmptyNode(indexes) || bEmptyNode(indexes->child[0])) return false;
  const int32_t head = indexes->child[0]->nKind();
  return head == KW_ON || head == KW_TO;
}

void ResolveArrayIndexes(CCodeGenerator& generator, CCandidateSet& set, const CNod* indexes,
                         const CSourceSpan& span, IndexCount& count) noexcept {
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (list && bLocalArrayElement(*list)) {
      if (bContinueElement(generator, *list, indexes, span, count)) set.Admit(i);
      continue;
    }
    if (!list || nCurrentKind(*list) != IK_LOCAL_VARIABLE) continue;
    if (!bHoldsArray(*list->pCurrentEntry())) continue;
    const int32_t indexCount = nIndexCount(generator, indexes, count);
    const CSourceSpan start = list->pCurrentEntry()->Span;
    const uint32_t range = nLocalIndexRange(generator, *list->pCurrentEntry());
    CInstrRecord& record = AppendInstruction(*list, IK_ARRAY_ELEMENT, u"", indexes);
    record.nNumber = indexCount;
    record.nFlags = int32_t(range);
    SetElementType(generator, record, list->Entry(list->nCurrent() - 1), indexCount);
    record.Span = start;
    record.Span.lastLine = span.lastLine;
    record.Span.lastColumn = span.lastColumn;
    set.Admit(i);
  }
}

void ResolveIndexedElements(CCodeGenerator& generator, CCandidateSet& set, const CNod* indexes,
                            const CSourceSpan& span, IndexCount& count) noexcept {
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    const int32_t kind = list ? nCurrentKind(*list) : IK_NONE;
    if (kind != IK_GENERIC_PROPERTY && kind != IK_NESTED_GENERIC_PROPERTY) continue;
    if (bAppendIndexedValue(generator, *list, indexes, span, CInstrType{}, count)) set.Admit(i);
  }
}

void ResolveIndexedObjects(CCodeGenerator& generator, CCandidateSet& set, const CNod* indexes,
                           const CSourceSpan& span, IndexCount& count) noexcept {
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    if (!list || nCurrentKind(*list) != IK_NAME_AS_TEXT) continue;
    const int32_t indexCount = nIndexCount(generator, indexes, count);
    if (!bCountFitsInByte(indexCount)) continue;
    CInstrRecord& member = *list->pCurrentEntry();
    member.nKind = IK_AUTOMATION_INDEXED;
    member.nNumber = indexCount;
    member.pElement = indexes;
    member.Span = span;
    member.ResultType = CInstrType{};
    list->SetFlags(list->nFlags() | kListModified);
    set.Admit(i);
  }
}

void ResolveIndexedValues(CCodeGenerator& generator, CCandidateSet& set, const CNod* indexes,
                          const CSourceSpan& span, IndexCount& count) noexcept {
  auto& pending = set.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    CInstrList* list = pending[i];
    const int32_t kind = list ? nCurrentKind(*list) : IK_NONE;
    // The routine's parameters take the indexes as their form.
    if (kind == IK_ARGUMENT_REFERENCE && list->pCurrentEntry()->nNumber == 0) {
      if (nCompileIndexForm(generator, *list, indexes)) set.Admit(i);
      continue;
    }
    // A local and a class's data member are indexed by their declared type.
    if (kind != IK_LOCAL_VARIABLE && kind != IK_MEMBER_VARIABLE && !bUntypedIndexedKind(kind)) continue;
    const uint16_t code = nResultTypeCode(*list, list->nCurrent(), generator.bEightBitTexts()) & 0xFEFF;
    if (bIntegerType(code)) {
      AppendIntegerBits(generator, *list, indexes, span);
      set.Admit(i);
    } else if (kind != IK_LOCAL_VARIABLE && bIndexedByArguments(code) && bIndexList(indexes) &&
               bAppendIndexedValue(generator, *list, indexes, span, CInstrType{nIndexedResultType(code)}, count)) {
      set.Admit(i);
    }
  }
}

bool ResolveSubscript(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept {
  const CNod* indexes = element->child[1];
  const CLeaf* at = element->child[0] ? element->child[0]->leaf : nullptr;
  const bool list = bIndexList(indexes);
  if (!list && !bRangeIndexes(indexes)) {
    set.SetDiagnostic(generator.Environment().pMakeMessageAt(kErrConstructRefused, kPositionLineColumn,
                                                             at ? &at->span : nullptr, {}));
    return false;
  }
  const CNestedResolution nesting(generator, indexes);
  if (!nesting.bAccepted()) return false;
  set.BeginPass();
  const CSourceSpan span = at ? at->span : CSourceSpan{};
  IndexCount count;
  if (list) {
    ResolveArrayIndexes(generator, set, indexes, span, count);
    ResolveIndexedElements(generator, set, indexes, span, count);
    ResolveIndexedObjects(generator, set, indexes, span, count);
  }
  ResolveIndexedValues(generator, set, indexes, span, count);
  set.EndPass();
  if (bPassHasOutcome(set)) return true;
  const CLeaf* first = pPositionLeaf(indexes->child[0]);
  set.SetDiagnostic(generator.Environment().pMakeMessageAt(kErrNoSubscript, kPositionLineColumn,
                                                           first ? &first->span : nullptr, {}));
  return false;
}
