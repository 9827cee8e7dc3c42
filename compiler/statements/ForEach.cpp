#include "compiler/statements/ForEach.h"

#include <new>
#include <string>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/values/TypeCodes.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Constants.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/LoopReadings.h"
#include "compiler/designators/ListCode.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/statements/ForLoops.h"
#include "compiler/statements/LoopOptions.h"
#include "compiler/statements/Loops.h"
#include "compiler/statements/RecordLoops.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/syntax/TreeQueries.h"
#include "compiler/types/TypeNames.h"

namespace {

enum : uint8_t {
  kOpForEachStart = 129,
  kFormSubstrings = 2,
  kFormPositions = 3,
  kFormRows = 4,
  kFormElements = 5,
  kOpEachFilter = 128,
};

// The header's flags word: the walk goes forward; the variables the body
// stores at each iteration.
enum : uint16_t {
  kEachForward = 0x01,
  kStoresPart = 0x40,
  kStoresIndex = 0x10,
  kStoresCounter = 0x20,
  kEachFiltered = 0x08,
  kEachSelected = 0x02,  // a row walk takes the selected rows only
};

// The direction bit of a header's flags word: forward, unless the order
// its options name is the walk from the end.
bool bFromEnd(const CNod* header) noexcept { return !bNameNotOfKind145(header ? header->child[3] : nullptr); }
uint16_t nDirection(const CNod* header) noexcept { return bFromEnd(header) ? 0 : kEachForward; }

// A text walk takes no filter and no member name: each is refused (1108)
// where it stands.
bool bTextWalkOptionsAccepted(CCodeGenerator& generator, const CNod* header, bool takesThirdOperand) noexcept {
  const CNod* options = header->child[3];
  bool accepted = true;
  for (int i = takesThirdOperand ? 2 : 1; options && i <= 2; ++i) {
    if (!options->child[i]) continue;
    generator.ReportMessage(kErrUnexpectedLoopOption, pPositionLeaf(options->child[i]));
    accepted = false;
  }
  return accepted;
}

// The value types whose rows may be walked: a value only the run time
// knows, and a control.
constexpr int16_t kTypeControl = 138;

// A variable the machine does not give its value through a local's slot.
constexpr uint16_t kNoSlot = 0xFFFF;

// The loop variables of a header in the order the body stores them (the
// machine pushes the first one last). A variable not written is absent; a
// name nothing declares is declared as the loop's own variable, named in
// the header and read from the loop's state; a variable that exists is
// stored at each iteration.
class CEachVariables {
 public:
  CEachVariables() = default;
  CEachVariables(const CEachVariables&) = delete;
  CEachVariables& operator=(const CEachVariables&) = delete;
  ~CEachVariables() {
    for (CInstrList* list : m_lists)
      if (list) list->Release();
  }
  // A variable of a text walk.
  void Resolve(CCodeGenerator& generator, const CNod* designator, const CLoopVariableDeclaration& declaration) noexcept {
    const int i = m_count++;
    if (designator) Keep(i, pResolveLoopVariable(generator, designator, designator, &declaration, &m_names[i]));
  }
  // A variable of an element walk: one that exists is a local, whose slot
  // goes to the header.
  void ResolveEach(CCodeGenerator& generator, const CNod* designator,
                   const CLoopVariableDeclaration& declaration) noexcept {
    const int i = m_count++;
    if (designator) Keep(i, pResolveEachVariable(generator, designator, &m_slots[i], declaration, &m_names[i]));
  }
  // Declared here: read from the loop, never stored.
  void Keep(int i, CInstrList* list) noexcept {
    m_lists[i] = list;
    if (!list) m_ok = false;
    if (list && !m_names[i].empty()) DropStore(i);
  }
  bool bDeclared(int i) const noexcept { return !m_names[i].empty(); }
  bool bStored(int i) const noexcept { return m_lists[i] != nullptr; }
  // The local's slot of a variable that exists, else none.
  uint16_t nSlot(int i) const noexcept { return m_slots[i] < 0 ? kNoSlot : uint16_t(m_slots[i]); }
  // A variable the machine gives its value through its slot: no store.
  void DropStore(int i) noexcept {
    if (m_lists[i]) m_lists[i]->Release();
    m_lists[i] = nullptr;
  }
  bool bOk() const noexcept { return m_ok; }
  void Refuse() noexcept { m_ok = false; }
  uint16_t nStoreFlags(const uint16_t (&flags)[3]) const noexcept {
    uint16_t stored = 0;
    for (int i = 0; i < m_count; ++i)
      if (m_lists[i]) stored |= flags[i];
    return stored;
  }
  // One text operand per variable: the declared name, else empty.
  void EmitNames(CCodeGenerator& generator) const noexcept {
    for (int i = 0; i < m_count; ++i) EmitStringOperand(generator, m_names[i].c_str(), true);
  }
  void EmitStores(CCodeGenerator& generator) const noexcept { EmitStore(generator, 0, m_count); }
  void EmitStore(CCodeGenerator& generator, int from, int to) const noexcept {
    for (int i = from; i < to && i < m_count; ++i)
      if (m_lists[i]) EmitReferenceForm(generator, m_lists[i], 0);
  }

 private:
  CInstrList* m_lists[3] = {};
  int32_t m_slots[3] = {-1, -1, -1};
  std::u16string m_names[3];
  int m_count = 0;
  bool m_ok = true;
};

// After the header's own operands: the names, the exit, the loop start,
// the stores, the body and the loop's end. Without a header (the
// statement is not ok) only the body is compiled.
// The top of each pass: the stores, and for an element walk its filter.
using EachPassTop = void (*)(CCodeGenerator& generator, CLoopBlock& loop, const CEachVariables& variables,
                             const CNod* filter);

void StoreEachVariable(CCodeGenerator& generator, CLoopBlock&, const CEachVariables& variables, const CNod*) noexcept {
  variables.EmitStores(generator);
}

void CompileEachLoop(CCodeGenerator& generator, CLoopBlock& loop, const CEachVariables& variables, const CNod* body,
                     bool withHeader, EachPassTop passTop = StoreEachVariable, const CNod* filter = nullptr,
                     void (*beforeStart)(CCodeGenerator&, const CEachVariables&) = nullptr) noexcept {
  const CCurrentLoop current(generator, loop);
  if (withHeader) {
    variables.EmitNames(generator);
    EmitPlaceholder(generator, loop.exitList);
    if (beforeStart) beforeStart(generator, variables);
  }
  loop.loopStart = generator.CodeBuffer().nLength();
  if (withHeader) passTop(generator, loop, variables, filter);
  CompileLoopBody(generator, body ? body->child[0] : nullptr, body ? body->child[1] : nullptr, loop);
  if (withHeader) CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

}  // namespace

void CompileForEach(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* header = statement->child[1];
  const CNod* kindNode = header ? header->child[0] : nullptr;
  switch (kindNode ? kindNode->nKind() : 0) {
    case KW_SEPAREE: return CompileForEachSubstring(generator, header, statement->child[2]);
    case KW_POSITION: return CompileForEachPosition(generator, header, statement->child[2]);
    case KW_ELEMENT: return CompileForEachElementOf(generator, header, statement->child[2]);
    case KW_ALL: return CompileForEachRecord(generator, header, statement->child[2]);
    case KW_LIGNE:
    case KW_SELECTIONNEE: return CompileForEachRow(generator, statement);
    default: return;
  }
}

void CompileForEachSubstring(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept {
  const CNod* names = header->child[1];
  const CNod* operands = header->child[2];
  const int32_t firstLine = nFirstLine(header->child[0]);
  const int32_t lastLine = nFirstLine(body ? body->child[1] : nullptr);
  const uint16_t partType = generator.bAnsiTexts() ? kTypeAnsiString : kTypeString;
  const CLoopVariableDeclaration declarations[3] = {
      {IK_LOOP_PART, {partType, 0}, firstLine, lastLine},
      {IK_LOOP_POSITION, {kTypeInt32, 0}, firstLine, lastLine},
      {IK_LOOP_TAKEN, {kTypeInt32, 0}, firstLine, lastLine},
  };
  CEachVariables variables;
  for (int i = 0; i < 3; ++i) variables.Resolve(generator, names ? names->child[i] : nullptr, declarations[i]);
  if (!bTextWalkOptionsAccepted(generator, header, false)) variables.Refuse();
  const CNod* text = operands ? operands->child[0] : nullptr;
  const CNod* separator = operands ? operands->child[1] : nullptr;
  TypeExpression(generator, text, nullptr);
  if (separator) TypeExpression(generator, separator, nullptr);
  CLoopBlock loop;
  InitLoopBlock(loop, BK_EACH_SUBSTRING);
  if (variables.bOk()) {
    CGrowBuffer& code = generator.CodeBuffer();
    CompileExpression(generator, text, 0);
    if (separator)
      CompileExpression(generator, separator, 0);
    else
      EmitStringConstant(generator, u"\t", nullptr);
    code.AppendByte(kOpPushEmpty);
    code.AppendByte(kOpForEachStart);
    code.AppendByte(kFormSubstrings);
    code.AppendInt16(nDirection(header) | variables.nStoreFlags({kStoresPart, kStoresIndex, kStoresCounter}));
  }
  CompileEachLoop(generator, loop, variables, body, variables.bOk());
}

void CompileForEachPosition(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept {
  const CNod* names = header->child[1];
  const CNod* operands = header->child[2];
  const CNod* option = header->child[3] ? header->child[3]->child[1] : nullptr;
  const int32_t firstLine = nFirstLine(header->child[0]);
  const int32_t lastLine = nFirstLine(body ? body->child[1] : nullptr);
  // A position the loop declares is its element, read from the loop.
  const CLoopVariableDeclaration declarations[2] = {
      {IK_LOOP_PART, {kTypeInt32, 0}, firstLine, lastLine},
      {IK_LOOP_TAKEN, {kTypeInt32, 0}, firstLine, lastLine},
  };
  CEachVariables variables;
  for (int i = 0; i < 2; ++i) variables.Resolve(generator, names ? names->child[i] : nullptr, declarations[i]);
  if (!bTextWalkOptionsAccepted(generator, header, true)) variables.Refuse();
  const CNod* text = operands ? operands->child[0] : nullptr;
  const CNod* sought = operands ? operands->child[1] : nullptr;
  TypeExpression(generator, text, nullptr);
  TypeExpression(generator, sought, nullptr);
  if (option) TypeExpression(generator, option, nullptr);
  CLoopBlock loop;
  InitLoopBlock(loop, BK_EACH_POSITION);
  if (variables.bOk()) {
    CGrowBuffer& code = generator.CodeBuffer();
    CompileExpression(generator, text, 0);
    CompileExpression(generator, sought, 0);
    if (option)
      CompileExpression(generator, option, 0);
    else
      code.AppendByte(kOpPushEmpty);
    code.AppendByte(kOpForEachStart);
    code.AppendByte(kFormPositions);
    code.AppendInt16(nDirection(header) | variables.nStoreFlags({kStoresPart, kStoresCounter, 0}));
  }
  CompileEachLoop(generator, loop, variables, body, variables.bOk());
}

void CompileForEachRecord(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept {
  const CNod* conditions = header->child[2];
  const CNod* key = conditions && !bEmptyNode(conditions->child[0]) ? conditions->child[0] : nullptr;
  const CNod* condition = conditions && !bEmptyNode(conditions->child[1]) ? conditions->child[1] : nullptr;
  const bool forward = !bFromEnd(header);
  if (condition)
    CompileFilteredRecordLoop(generator, header->child[1], key, condition, body, forward);
  else
    CompileKeyedRecordLoop(generator, header->child[1], key, body, forward);
}

void CompileForEachRow(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* header = statement->child[1];
  const CNod* body = statement->child[2];
  const CNod* names = header->child[1];
  const CNod* control = header->child[2];
  const bool selected = header->child[0]->nKind() == KW_SELECTIONNEE;
  ExpressionType type;
  TypeExpression(generator, control, &type);
  const bool isControl = type.type == kTypeUnknown || type.type == kTypeControl;
  if (!isControl) generator.ReportMessage(kErrRowsOfNoControl, pPositionLeaf(control));
  const int32_t firstLine = nFirstLine(header->child[0]);
  const int32_t lastLine = nFirstLine(body ? body->child[1] : nullptr);
  // A row the loop declares is its element, read from the loop.
  const CLoopVariableDeclaration declarations[2] = {
      {IK_LOOP_PART, {kTypeInt32, 0}, firstLine, lastLine},
      {IK_LOOP_TAKEN, {kTypeInt32, 0}, firstLine, lastLine},
  };
  CEachVariables variables;
  for (int i = 0; i < 2; ++i) variables.Resolve(generator, names ? names->child[i] : nullptr, declarations[i]);
  const bool ok = isControl && variables.bOk();
  CLoopBlock loop;
  InitLoopBlock(loop, BK_EACH_ROW);
  if (ok) {
    CGrowBuffer& code = generator.CodeBuffer();
    CompileExpression(generator, control, kExprReference);
    code.AppendByte(kOpForEachStart);
    code.AppendByte(kFormRows);
    code.AppendInt16(kEachForward | (selected ? kEachSelected : 0) |
                     variables.nStoreFlags({kStoresIndex, kStoresCounter, 0}));
  }
  CompileEachLoop(generator, loop, variables, body, ok);
}

namespace {

// The element, stored from what the machine pushes when it was written in
// parentheses, and the position; then the filter, which sends a refused
// element to the next pass; then the count of the accepted elements.
void ElementPassTop(CCodeGenerator& generator, CLoopBlock& loop, const CEachVariables& variables,
                    const CNod* filter) noexcept {
  variables.EmitStore(generator, 0, 2);
  if (filter) {
    StatementState& state = generator.Statements();
    PushBlock(state, loop);
    CompileExpression(generator, filter, 0);
    PopBlock(state);
    generator.CodeBuffer().AppendByte(kOpEachFilter);
    EmitPlaceholder(generator, loop.nextList);
  }
  variables.EmitStore(generator, 2, 3);
}

// What the walk takes of the collection: the member it names, else the
// value of its second expression, else the collection itself (empty).
void EmitWalkedPart(CCodeGenerator& generator, const CNod* member, const CNod* second) noexcept {
  if (const char16_t* name = member ? pszNodeText(member) : nullptr)
    EmitStringConstant(generator, name, member->leaf);
  else if (second)
    CompileExpression(generator, second, 0);
  else
    generator.CodeBuffer().AppendByte(kOpPushEmpty);
}

// A counter stored under a filter starts from 0 before the first pass.
void ClearFilteredCounter(CCodeGenerator& generator, const CEachVariables& variables) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpPushInt32);
  code.AppendInt32(0);
  variables.EmitStore(generator, 2, 3);
}

}  // namespace

void CompileForEachElementOf(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept {
  const CNod* names = header->child[1];
  const CNod* written = names ? names->child[0] : nullptr;
  // Written in parentheses, the element is pushed and stored by the body.
  bool parenthesised = false;
  const CNod* element = nKindOf(written) != TK_LPAREN ? pDesignatorBody(written, &parenthesised) : nullptr;
  if (!element) {
    if (const CLeaf* marker = pConstructPairLeaf(written)) return generator.ReportMessage(kErrMarkerAsLoopElement, marker);
    return generator.ReportMessage(kErrInvalidLiteral, pPositionLeaf(written ? written : header->child[0]), {u""});
  }
  CompileForEachElement(generator, header, element, body, parenthesised);
}

void CompileForEachElement(CCodeGenerator& generator, const CNod* header, const CNod* element, const CNod* body,
                           bool parenthesised) noexcept {
  const CNod* names = header->child[1];
  const CNod* operands = header->child[2];
  const CNod* conditions = header->child[3];
  const CNod* collection = operands ? operands->child[0] : nullptr;
  const CNod* filter = conditions ? conditions->child[1] : nullptr;
  const CNod* member = conditions ? conditions->child[2] : nullptr;
  const CNod* second = operands ? operands->child[2] : nullptr;
  const int32_t firstLine = nFirstLine(header->child[0]);
  const int32_t lastLine = nFirstLine(body ? body->child[1] : nullptr);
  ExpressionType collectionType;
  TypeExpression(generator, collection, &collectionType);
  // A designated collection gives the types of its elements and their
  // keys when its declaration tells them; else both are untyped.
  CInstrType elementType{kInstrUntyped, 0};
  CInstrType keyType{kInstrUntyped, 0};
  std::u16string structure;
  if (const CInstrList* walked = pCachedDesignatorList(collection)) {
    bGetIterationTypes(generator, *walked, &elementType, &keyType);
    const CCompiledType* described = pIterationElement(generator, *walked);
    if (described && described->composite) structure = described->typeName;
  }
  const CLoopVariableDeclaration declarations[3] = {
      {IK_LOOP_ELEMENT, elementType, firstLine, lastLine, structure},
      {IK_LOOP_POSITION, keyType, firstLine, lastLine},
      {IK_LOOP_TAKEN, {kTypeInt32, 0}, firstLine, lastLine},
  };
  CEachVariables variables;
  uint32_t options = 0;
  for (const CNod* cell = operands ? operands->child[1] : nullptr; cell && cell->child[0]; cell = cell->child[1])
    if (!bLoopRowStateOptions(generator, cell->child[0], &options)) variables.Refuse();
  // A boolean or a number holds no elements.
  if (collectionType.type >= kTypeBoolean && collectionType.type <= kTypeInt32Alias) {
    generator.ReportMessage(kErrNotIterableCollection, pPositionLeaf(collection));
    variables.Refuse();
  }
  variables.ResolveEach(generator, element, declarations[0]);
  if (parenthesised && variables.bDeclared(0)) {
    generator.ReportMessage(kErrNotALoopVariable, pPositionLeaf(element));
    variables.Refuse();
  }
  // Not in parentheses, the element the machine gives through its slot.
  if (!parenthesised) variables.DropStore(0);
  for (int i = 1; i < 3; ++i) variables.ResolveEach(generator, names->child[i], declarations[i]);
  if (filter) TypeExpression(generator, filter, nullptr);
  if (second && !member) TypeExpression(generator, second, nullptr);
  CLoopBlock loop;
  InitLoopBlock(loop, BK_EACH_ELEMENT);
  if (variables.bOk()) {
    CGrowBuffer& code = generator.CodeBuffer();
    CompileExpression(generator, collection, kExprReference);
    EmitWalkedPart(generator, member, second);
    code.AppendByte(kOpForEachStart);
    code.AppendByte(kFormElements);
    code.AppendInt16(nDirection(header) | (parenthesised ? kStoresPart : 0) | (filter ? kEachFiltered : 0) |
                     variables.nStoreFlags({0, kStoresIndex, kStoresCounter}));
    code.AppendInt32(options);
    code.AppendInt16(variables.nSlot(0));
    code.AppendInt16(variables.nSlot(1));
  }
  const bool clearsCounter = filter && variables.bStored(2);
  CompileEachLoop(generator, loop, variables, body, variables.bOk(), ElementPassTop, filter,
                  clearsCounter ? ClearFilteredCounter : nullptr);
}

namespace {

// A local of another type than the walk gives: message 56, naming the
// type the walk gives.
void ReportLoopVariableType(CCodeGenerator& generator, const CNod* designator,
                            const CLoopVariableDeclaration& declaration) noexcept {
  try {
    const std::u16string insert = u" (" + FormatValueTypeName(declaration.type.code, declaration.typeName) + u")";
    generator.ReportMessage(kErrLoopVariableOfOtherType, pPositionLeaf(designator), {insert.c_str()});
  } catch (const std::bad_alloc&) {
    generator.ReportMessage(kErrLoopVariableOfOtherType, pPositionLeaf(designator), {u""});
  }
}

}  // namespace

CInstrList* pResolveEachVariable(CCodeGenerator& generator, const CNod* designator, int32_t* slot,
                                 const CLoopVariableDeclaration& declaration, std::u16string* declaredName) noexcept {
  *slot = -1;
  CInstrList* list = pResolveLoopVariable(generator, designator, designator, &declaration, declaredName);
  if (!list || !declaredName->empty()) return list;
  const int32_t kind = nLastKind(*list);
  if (kind == IK_LOCAL_VARIABLE) {
    const CDeclaredName* local = pDeclaredLocal(*list);
    const CInstrType expected = declaration.type;
    if (local && (expected.code == kInstrUntyped || bSameLinkedType(local->type, expected))) {
      *slot = local->slot;
      return list;
    }
    ReportLoopVariableType(generator, designator, declaration);
    list->Release();
    return nullptr;
  }
  if (kind == IK_LOOP_COUNTER || (kind >= IK_LOOP_ELEMENT && kind <= IK_LOOP_PART)) return list;
  generator.ReportMessage(kErrNotALoopVariable, pPositionLeaf(designator));
  list->Release();
  return nullptr;
}

bool bSameLinkedType(CInstrType a, CInstrType b) noexcept {
  constexpr uint16_t kMask = 0xFEFF;  // the flag comparisons ignore
  constexpr uint16_t kObject = 37, kClassInstance = 111, kDynamicClassInstance = 4207, kDynamicObject = 4133,
                     kAnyObject = 16421;
  const uint16_t given = uint16_t(a.code & kMask);
  const bool sameDescription = a.parameter == b.parameter;
  switch (uint16_t(b.code & kMask)) {
    case kObject:
      if (given != kObject && given != kDynamicObject) return given == kAnyObject;
      return sameDescription;
    case kClassInstance:
    case kDynamicClassInstance:
      return (given == kClassInstance || given == kDynamicClassInstance) && sameDescription;
    case kDynamicObject:
      if (given != kDynamicObject) return given == kAnyObject;
      return sameDescription;
    case kAnyObject:
      return given == kDynamicObject || given == kAnyObject;
    default:
      return given == (b.code & kMask) && sameDescription;
  }
}
