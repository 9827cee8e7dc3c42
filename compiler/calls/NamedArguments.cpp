/*
 * Compiles a call's arguments when some of them are given by name. A chain without a named
 * argument goes to EmitPlainArguments. Otherwise one pass splits the chain at the first named
 * argument and counts both sides, the positional values are compiled, a service opcode packs them
 * into a record, and the named values are entered in it one by one. The callee is then told of a
 * single argument, the record.
 */
#include "compiler/calls/NamedArguments.h"

#include <new>
#include <string>

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/calls/CallEmission.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/CodeWriters.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/designators/ListCode.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

enum : uint8_t {
  kOpResultSlot = 11,
  kOpService = 7,
  kServiceArgumentRecord = 87,  // the positional count, the named count
  kServiceNameArgument = 88,    // the named slot, its name
  kOpArgumentCount = 163,
};
// The most positional arguments and named slots the record's bytes count.
constexpr uint32_t kMaxNamedSlots = 255;

// A named argument is a TK_COLON node: child[1] leads to the name's leaf, child[2] is the value.
bool bNamed(const CNod* argument) noexcept {
  return argument && argument->child[0] && argument->child[0]->nKind() == TK_COLON;
}

// The name written between the angle brackets.
std::u16string NameOf(const CNod* argument) {
  const CNod* name = argument->child[1];
  const CLeaf* leaf = name && name->child[1] ? name->child[1]->leaf : nullptr;
  return leaf && leaf->text ? leaf->text : u"";
}

}  // namespace

bool bHasNamedArguments(const CNod* arguments) noexcept {
  for (const CNod* cell = arguments; cell && cell->child[0]; cell = cell->child[1])
    if (bNamed(cell->child[0])) return true;
  return false;
}

void EmitNamedArguments(CCodeGenerator& generator, const CNod* arguments) noexcept {
  if (!bHasNamedArguments(arguments)) {
    EmitPlainArguments(generator, arguments);
    return;
  }
  CGrowBuffer& code = generator.CodeBuffer();
  EmitByte(code, kOpResultSlot);
  uint32_t positional = 0;
  uint32_t total = 0;
  const CNod* firstNamed = nullptr;
  for (const CNod* cell = arguments; cell && cell->child[0]; cell = cell->child[1], ++total) {
    if (!firstNamed && bNamed(cell->child[0])) firstNamed = cell;
    if (!firstNamed) ++positional;
  }
  // Both counts are written as one byte, so this must come before the casts: 256 would be written
  // as 0. firstNamed is not null here, since bHasNamedArguments found one.
  if (positional > kMaxNamedSlots || total - positional > kMaxNamedSlots) {
    generator.ReportMessage(kErrTooManyParameters, pPositionLeaf(firstNamed->child[0]), {});
    return;
  }
  for (const CNod* cell = arguments; cell != firstNamed; cell = cell->child[1])
    CompileExpression(generator, cell->child[0], kExprReference);
  EmitByte(code, kOpService);
  EmitByte(code, kServiceArgumentRecord);
  EmitByte(code, uint8_t(positional));
  EmitByte(code, uint8_t(total - positional));
  uint32_t slot = 0;
  // The slot number advances with the cell, even when an empty name skips its code.
  for (const CNod* cell = firstNamed; cell && cell->child[0]; cell = cell->child[1], ++slot) {
    const CNod* argument = cell->child[0];
    if (!bNamed(argument)) {
      generator.ReportMessage(kErrPositionalAfterNamed, pPositionLeaf(argument), {});
      return;
    }
    // The string may throw on allocation, and this function is noexcept: an escaping exception
    // would end the process.
    try {
      const std::u16string name = NameOf(argument);
      if (name.empty()) continue;
      CompileExpression(generator, argument->child[2], kExprReference);
      EmitByte(code, kOpService);
      EmitByte(code, kServiceNameArgument);
      EmitByte(code, uint8_t(slot));
      EmitNames(generator, name);
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  // The positional values went into the record, so the count is 1 however many arguments were
  // written.
  EmitByte(code, kOpArgumentCount);
  EmitDword(code, 1);
}
