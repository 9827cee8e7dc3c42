#include "compiler/statements/RecordLoops.h"

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Constants.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/statements/Loops.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/StatementMessages.h"
#include "compiler/syntax/TreeQueries.h"

namespace {

enum : uint8_t {
  kOpLoopNext = 244,
  // The browse starts, forward then backward.
  kStartByKey = 0,
  kStartByKeyBackward = 8,
  kStartWhere = 1,
  kStartWhereBackward = 29,
  kStartByKeyWhere = 2,
  kStartByKeyWhereBackward = 30,
  kStartFrom = 3,
  kStartFromBackward = 31,
  kStartTo = 4,
  kStartToBackward = 32,
  kStartBetween = 5,
  kStartBetweenBackward = 33,
  kStartEqual = 6,
  kStartEqualBackward = 9,
  kStartPrefix = 37,
  kStartPrefixBackward = 38,
};

// What a walk pushes after the file's name, in order: item names as texts
// and values.
struct SWalkOperand {
  const char16_t* name = nullptr;
  const CNod* value = nullptr;
};
struct SRecordWalk {
  SWalkOperand operands[3];
  int count = 0;
  uint8_t start = kStartByKey;
  bool ok = true;
  void Add(SWalkOperand operand) noexcept {
    if (!operand.name && !operand.value) ok = false;
    operands[count++] = operand;
  }
};

// The text of the one named leaf under a node: a file or an item written
// as a bare name; null for anything else.
const char16_t* pBareName(const CNod* node, int* named) noexcept {
  if (!node) return nullptr;
  const char16_t* found = nullptr;
  if (node->leaf && node->leaf->text && node->leaf->kind == TK_IDENTIFIER) {
    found = node->leaf->text;
    ++*named;
  } else if (node->leaf && node->leaf->text) {
    *named += 2;
  }
  for (const CNod* child : node->child)
    if (const char16_t* text = pBareName(child, named)) found = text;
  return found;
}

const char16_t* pBareName(const CNod* node) noexcept {
  int named = 0;
  const char16_t* text = pBareName(node, &named);
  return named == 1 ? text : nullptr;
}

// The value types of the data sources a walk may name.
constexpr uint16_t kTypeDataSource = 20;
constexpr uint16_t kTypeDataSourceObject = 134;

// Whether a value of the type may name a file or an item: texts, numbers,
// data sources and what only the run time knows. An object only in a
// variable: a designator no step typed has that code too, and the value
// it reads (an item's, say) names nothing.
bool bNamingType(uint16_t code, bool variable) noexcept {
  switch (code & 0xFEFF) {
    case kTypeInt32: case kTypeString: case kTypeOwnAnsiText: case kTypeAnsiString: case kTypeDataSource:
    case kTypeVariant: case kTypeOwnWideText: case kTypeDataSourceObject:
      return true;
    case kTypeCountedObject:
      return variable;
    default:
      return false;
  }
}

// A file or an item walked: a name written bare that no variable holds
// stands for itself; a value of a naming type is pushed as it is; anything
// else gets a message (an empty operand).
SWalkOperand RecordName(CCodeGenerator& generator, const CNod* node) noexcept {
  ExpressionType type;
  TypeExpression(generator, node, &type);
  const char16_t* name = pBareName(node);
  if (name && bImplicitNameKind(type.detail)) return {name, nullptr};
  if (bNamingType(uint16_t(type.type), name != nullptr)) return {nullptr, node};
  generator.ReportMessage(kErrNotARecordName, pPositionLeaf(node));
  return {};
}

// The operand's code: the name as a text, else the value.
void EmitWalkOperand(CCodeGenerator& generator, const SWalkOperand& operand) noexcept {
  if (operand.name)
    EmitStringConstant(generator, operand.name, nullptr);
  else
    CompileExpression(generator, operand.value, 0);
}

// The operands, the start, the body and the next step; without usable
// operands only the body is compiled.
void CompileRecordLoop(CCodeGenerator& generator, const CNod* file, const SRecordWalk& walk,
                       const CNod* body) noexcept {
  const SWalkOperand fileName = RecordName(generator, file);
  const bool ok = (fileName.name || fileName.value) && walk.ok;
  CGrowBuffer& code = generator.CodeBuffer();
  CLoopBlock loop;
  InitLoopBlock(loop, BK_EACH_RECORD);
  const CCurrentLoop current(generator, loop);
  if (ok) {
    EmitWalkOperand(generator, fileName);
    for (int i = 0; i < walk.count; ++i) EmitWalkOperand(generator, walk.operands[i]);
    code.AppendByte(kOpLoopNext);
    code.AppendByte(walk.start);
    EmitPlaceholder(generator, loop.exitList);
  }
  loop.loopStart = code.nLength();
  CompileLoopBody(generator, body ? body->child[0] : nullptr, body ? body->child[1] : nullptr, loop);
  if (ok) CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

// A value the walk is restricted to.
SWalkOperand Value(CCodeGenerator& generator, const CNod* node) noexcept {
  TypeExpression(generator, node, nullptr);
  return {nullptr, node};
}

// A condition text: of a text type, or of a type only the run time knows.
SWalkOperand ConditionText(CCodeGenerator& generator, const CNod* condition) noexcept {
  ExpressionType type;
  TypeExpression(generator, condition, &type);
  switch (uint16_t(type.type) & 0xFEFF) {
    case kTypeString: case kTypeOwnAnsiText: case kTypeAnsiString: case kTypeVariant: case kTypeCountedObject:
    case kTypeOwnWideText: case 0:
      return {nullptr, condition};
    default:
      generator.ReportMessage(kErrRecordConditionType, pPositionLeaf(condition));
      return {};
  }
}

// "item = value", "item [= value", "item <= value", "item >= value":
// the item's name and the value.
void AddComparedItem(CCodeGenerator& generator, const CNod* comparison, SRecordWalk& walk) noexcept {
  walk.Add(RecordName(generator, comparison->child[1]));
  walk.Add(Value(generator, comparison->child[2]));
}

// The token of a comparison operator's node.
int32_t nOperatorKind(const CNod* node) noexcept { return node ? node->nKind() : 0; }

// "low <= item <= high": the item's name, then both bounds.
void AddItemRange(CCodeGenerator& generator, const CNod* range, SRecordWalk& walk) noexcept {
  const CNod* comparisons = range->child[1];
  const CNod* operands = range->child[2];
  if (!comparisons || !operands || nOperatorKind(comparisons->child[0]) != TK_LESS_EQUAL ||
      nOperatorKind(comparisons->child[1]) != TK_LESS_EQUAL) {
    generator.ReportMessage(kErrRecordRangeComparison, pPositionLeaf(range));
    walk.ok = false;
    return;
  }
  walk.Add(RecordName(generator, operands->child[1]));
  walk.Add(Value(generator, operands->child[0]));
  walk.Add(Value(generator, operands->child[2]));
}

// A condition that restricts the walk to values of an item: its browse
// start, or 0 when the condition is a condition text.
uint8_t nValueWalkStart(int32_t kind, bool forward) noexcept {
  switch (kind) {
    case TK_EQUAL: return forward ? kStartEqual : kStartEqualBackward;
    case TK_LBRACKET_EQUAL: return forward ? kStartPrefix : kStartPrefixBackward;
    case TK_LESS_EQUAL: return forward ? kStartTo : kStartToBackward;
    case TK_GREATER_EQUAL: return forward ? kStartFrom : kStartFromBackward;
    case TK_SCAN_THREE: case TK_SCAN_SEPARATED: return forward ? kStartBetween : kStartBetweenBackward;
    default: return 0;
  }
}

// A walk restricted to values of an item; the key of the walk is then
// the condition's item, and may not be written as well.
SRecordWalk ValueWalk(CCodeGenerator& generator, const CNod* key, const CNod* condition, uint8_t start) noexcept {
  SRecordWalk walk;
  walk.start = start;
  if (key) {
    generator.ReportMessage(kErrKeyWithValueRange, pPositionLeaf(key));
    walk.ok = false;
  }
  const int32_t kind = nKindOf(condition);
  if (kind == TK_SCAN_SEPARATED && nOperatorKind(condition->child[1]) != TK_EQUAL) {
    // The expression's typing says that a range is written with "=".
    TypeExpression(generator, condition, nullptr);
    walk.ok = false;
  } else if (kind == TK_SCAN_SEPARATED) {
    AddItemRange(generator, condition->child[2], walk);
  } else if (kind == TK_SCAN_THREE) {
    AddItemRange(generator, condition, walk);
  } else {
    AddComparedItem(generator, condition, walk);
  }
  return walk;
}

}  // namespace

void CompileKeyedRecordLoop(CCodeGenerator& generator, const CNod* file, const CNod* key, const CNod* body,
                            bool forward) noexcept {
  SRecordWalk walk;
  walk.start = forward ? kStartByKey : kStartByKeyBackward;
  walk.Add(key ? RecordName(generator, key) : SWalkOperand{u"", nullptr});
  CompileRecordLoop(generator, file, walk, body);
}

void CompileFilteredRecordLoop(CCodeGenerator& generator, const CNod* file, const CNod* key, const CNod* condition,
                               const CNod* body, bool forward) noexcept {
  if (const uint8_t start = nValueWalkStart(nKindOf(condition), forward))
    return CompileRecordLoop(generator, file, ValueWalk(generator, key, condition, start), body);
  SRecordWalk walk;
  walk.start = key ? (forward ? kStartByKeyWhere : kStartByKeyWhereBackward)
                   : (forward ? kStartWhere : kStartWhereBackward);
  if (key) walk.Add(RecordName(generator, key));
  walk.Add(ConditionText(generator, condition));
  CompileRecordLoop(generator, file, walk, body);
}
