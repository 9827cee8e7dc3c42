#include "compiler/statements/ForEach.h"

#include <vector>

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Constants.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/ListCode.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/statements/Conditionals.h"
#include "compiler/statements/ForLoops.h"
#include "compiler/statements/Loops.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/StatementCompiler.h"
#include "compiler/statements/StatementMessages.h"

namespace {

enum : uint8_t {
  kOpForEachStart = 129,
  kFormSubstrings = 2,
  kFormPositions = 3,
};

// Flags of the header: the variables stored at each iteration.
enum : uint16_t {
  kStoresFirst = 0x40,  // the substring or the position
  kStoresIndex = 0x10,
  kStoresCounter = 0x20,
};

const CLeaf* pAt(const CNod* node) noexcept { return node ? pPositionLeaf(node) : nullptr; }
int32_t nKindOf(const CNod* node) noexcept { return node && node->child[0] ? node->child[0]->nKind() : 0; }

// The loop variables of a header, in the order the machine stores them.
struct EachVariables {
  std::vector<CInstrList*> lists;
  bool ok = true;

  ~EachVariables() {
    for (CInstrList* list : lists)
      if (list) list->Release();
  }
  void Resolve(CCodeGenerator& generator, const CNod* designator) {
    CInstrList* list = designator ? pResolveEachVariable(generator, designator) : nullptr;
    if (designator && !list) ok = false;
    lists.push_back(list);
  }
  uint16_t nStoreFlags(const uint16_t (&flags)[3]) const noexcept {
    uint16_t stored = 0;
    for (std::size_t i = 0; i < lists.size() && i < 3; ++i)
      if (lists[i]) stored |= flags[i];
    return stored;
  }
};

// The header's text operands (the variables exist: empty names), the exit
// placeholder, then the loop with the stores at the top of each iteration.
void CompileEachLoop(CCodeGenerator& generator, CLoopBlock& loop, const EachVariables& variables, const CNod* body,
                     bool withHeader) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  const CCurrentLoop current(generator, loop);
  if (withHeader) {
    for (std::size_t i = 0; i < variables.lists.size(); ++i) EmitStringOperand(generator, u"", true);
    EmitPlaceholder(generator, loop.exitList);
  }
  loop.loopStart = code.nLength();
  if (withHeader) {
    for (CInstrList* list : variables.lists)
      if (list) EmitReferenceForm(generator, list, 0);
  }
  CompileLoopBody(generator, body ? body->child[0] : nullptr, body ? body->child[1] : nullptr, loop);
  if (withHeader) CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

}  // namespace

CInstrList* pResolveEachVariable(CCodeGenerator& generator, const CNod* designator) noexcept {
  CInstrList* list = pResolveLoopVariable(generator, designator, designator);
  if (!list) return nullptr;
  const int32_t kind = list->nCount() ? list->Entry(list->nCount() - 1).nKind : 0;
  if (kind == IK_LOCAL_VARIABLE) return list;
  generator.ReportMessage(kErrNotALoopVariable, pAt(designator));
  list->Release();
  return nullptr;
}

void CompileForEach(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* header = statement->child[1];
  switch (nKindOf(header)) {
    case KW_SEPAREE:
      return CompileForEachSubstring(generator, header, statement->child[2]);
    case KW_POSITION:
      return CompileForEachPosition(generator, header, statement->child[2]);
    default:
      generator.ReportMessage(kErrNoCodeGenerator, statement->child[0]->leaf);
      return;
  }
}

void CompileForEachSubstring(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept {
  const CNod* names = header->child[1];
  const CNod* operands = header->child[2];
  EachVariables variables;
  for (int i = 0; i < 3; ++i) variables.Resolve(generator, names ? names->child[i] : nullptr);
  const CNod* text = operands ? operands->child[0] : nullptr;
  const CNod* separator = operands ? operands->child[1] : nullptr;
  TypeExpression(generator, text, nullptr);
  if (separator) TypeExpression(generator, separator, nullptr);
  CLoopBlock loop;
  InitLoopBlock(loop, BK_EACH_SUBSTRING);
  if (variables.ok) {
    CGrowBuffer& code = generator.CodeBuffer();
    CompileExpression(generator, text, 0);
    if (separator) {
      CompileExpression(generator, separator, 0);
    } else {
      EmitStringConstant(generator, u"\t", nullptr);
    }
    code.AppendByte(kOpPushEmpty);
    code.AppendByte(kOpForEachStart);
    code.AppendByte(kFormSubstrings);
    code.AppendInt16(variables.nStoreFlags({kStoresFirst, kStoresIndex, kStoresCounter}));
  }
  CompileEachLoop(generator, loop, variables, body, variables.ok);
}

void CompileForEachPosition(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept {
  const CNod* names = header->child[1];
  const CNod* operands = header->child[2];
  const CNod* order = header->child[3];
  EachVariables variables;
  for (int i = 0; i < 2; ++i) variables.Resolve(generator, names ? names->child[i] : nullptr);
  const CNod* searchedIn = operands ? operands->child[0] : nullptr;
  const CNod* searched = operands ? operands->child[1] : nullptr;
  const CNod* third = order ? order->child[1] : nullptr;
  for (const CNod* node : {searchedIn, searched, third})
    if (node) TypeExpression(generator, node, nullptr);
  CLoopBlock loop;
  InitLoopBlock(loop, BK_EACH_POSITION);
  if (variables.ok) {
    CGrowBuffer& code = generator.CodeBuffer();
    CompileExpression(generator, searchedIn, 0);
    CompileExpression(generator, searched, 0);
    if (third)
      CompileExpression(generator, third, 0);
    else
      code.AppendByte(kOpPushEmpty);
    code.AppendByte(kOpForEachStart);
    code.AppendByte(kFormPositions);
    code.AppendInt16(variables.nStoreFlags({kStoresFirst, kStoresCounter, 0}));
  }
  CompileEachLoop(generator, loop, variables, body, variables.ok);
}
