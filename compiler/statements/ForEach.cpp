#include "compiler/statements/ForEach.h"

#include <string>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/values/TypeCodes.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Constants.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/LoopReadings.h"
#include "compiler/designators/ListCode.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/statements/ForLoops.h"
#include "compiler/statements/Loops.h"
#include "compiler/statements/StatementBlocks.h"

namespace {

enum : uint8_t {
  kOpForEachStart = 129,
  kFormSubstrings = 2,
};

// The header's flags word: the walk goes forward; the variables the body
// stores at each iteration.
enum : uint16_t {
  kEachForward = 0x01,
  kStoresPart = 0x40,
  kStoresIndex = 0x10,
  kStoresCounter = 0x20,
};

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
  void Resolve(CCodeGenerator& generator, const CNod* designator, const CLoopVariableDeclaration& declaration) noexcept {
    const int i = m_count++;
    if (!designator) return;
    m_lists[i] = pResolveLoopVariable(generator, designator, designator, &declaration, &m_names[i]);
    if (!m_lists[i]) {
      m_ok = false;
    } else if (!m_names[i].empty()) {
      // Declared here: read from the loop, never stored.
      m_lists[i]->Release();
      m_lists[i] = nullptr;
    }
  }
  bool bOk() const noexcept { return m_ok; }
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
  void EmitStores(CCodeGenerator& generator) const noexcept {
    for (int i = 0; i < m_count; ++i)
      if (m_lists[i]) EmitReferenceForm(generator, m_lists[i], 0);
  }

 private:
  CInstrList* m_lists[3] = {};
  std::u16string m_names[3];
  int m_count = 0;
  bool m_ok = true;
};

// After the header's own operands: the names, the exit, the loop start,
// the stores, the body and the loop's end. Without a header (the
// statement is not ok) only the body is compiled.
void CompileEachLoop(CCodeGenerator& generator, CLoopBlock& loop, const CEachVariables& variables, const CNod* body,
                     bool withHeader) noexcept {
  const CCurrentLoop current(generator, loop);
  if (withHeader) {
    variables.EmitNames(generator);
    EmitPlaceholder(generator, loop.exitList);
  }
  loop.loopStart = generator.CodeBuffer().nLength();
  if (withHeader) variables.EmitStores(generator);
  CompileLoopBody(generator, body ? body->child[0] : nullptr, body ? body->child[1] : nullptr, loop);
  if (withHeader) CloseLoop(generator, loop);
  PatchPlaceholders(generator, loop.exitList);
}

}  // namespace

void CompileForEach(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* header = statement->child[1];
  const CNod* kindNode = header ? header->child[0] : nullptr;
  const int32_t kind = kindNode ? kindNode->nKind() : 0;
  // A walk in the order a name gives, or under a condition, is not
  // compiled yet.
  if (kind == KW_SEPAREE && !header->child[3])
    return CompileForEachSubstring(generator, header, statement->child[2]);
  generator.ReportMessage(kErrNoCodeGenerator, statement->child[0]->leaf, {});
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
    code.AppendInt16(kEachForward | variables.nStoreFlags({kStoresPart, kStoresIndex, kStoresCounter}));
  }
  CompileEachLoop(generator, loop, variables, body, variables.bOk());
}
