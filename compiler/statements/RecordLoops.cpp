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

// The name of a file or key written as a bare name; null after a message
// for anything else.
const char16_t* pRecordName(CCodeGenerator& generator, const CNod* node) noexcept {
  const char16_t* name = pBareName(node);
  if (!name) generator.ReportMessage(kErrNotARecordName, pPositionLeaf(node));
  return name;
}

// The operands, the start, the body and the next step; without usable
// operands only the body is compiled.
void CompileRecordLoop(CCodeGenerator& generator, const CNod* file, const CNod* key, const CNod* condition,
                       const CNod* body, uint8_t start) noexcept {
  const char16_t* fileName = pRecordName(generator, file);
  const char16_t* keyName = key ? pRecordName(generator, key) : u"";
  if (condition) TypeExpression(generator, condition, nullptr);
  const bool ok = fileName && keyName;
  CGrowBuffer& code = generator.CodeBuffer();
  CLoopBlock loop;
  InitLoopBlock(loop, BK_EACH_RECORD);
  const CCurrentLoop current(generator, loop);
  if (ok) {
    EmitStringConstant(generator, fileName, nullptr);
    // A walk without a condition names its key, empty for none.
    if (key || !condition) EmitStringConstant(generator, keyName, nullptr);
    if (condition) CompileExpression(generator, condition, 0);
    code.AppendByte(kOpLoopNext);
    code.AppendByte(start);
    EmitPlaceholder(generator, loop.exitList);
  }
  loop.loopStart = code.nLength();
  CompileLoopBody(generator, body ? body->child[0] : nullptr, body ? body->child[1] : nullptr, loop);
  if (ok) CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

}  // namespace

void CompileKeyedRecordLoop(CCodeGenerator& generator, const CNod* file, const CNod* key, const CNod* body,
                            bool forward) noexcept {
  CompileRecordLoop(generator, file, key, nullptr, body, forward ? kStartByKey : kStartByKeyBackward);
}

void CompileFilteredRecordLoop(CCodeGenerator& generator, const CNod* file, const CNod* key, const CNod* condition,
                               const CNod* body, bool forward) noexcept {
  const uint8_t start = key ? (forward ? kStartByKeyWhere : kStartByKeyWhereBackward)
                            : (forward ? kStartWhere : kStartWhereBackward);
  CompileRecordLoop(generator, file, key, condition, body, start);
}
