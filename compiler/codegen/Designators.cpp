#include "compiler/codegen/Designators.h"

#include <unordered_map>

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Constants.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/OperatorKinds.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

enum : uint8_t {
  kOpExternalElement = 80,
  kOpDereference = 36,
};

bool bEmptyNode(const CNod* node) noexcept {
  return !node || (!node->leaf && !node->child[0] && !node->child[1] && !node->child[2] && !node->child[3]);
}

}  // namespace

namespace {

bool bHasSpan(const CLeaf* leaf) noexcept {
  return leaf && (leaf->span.firstLine || leaf->span.lastLine || leaf->span.firstColumn || leaf->span.lastColumn);
}

// The first leaf under the node that satisfies the test, depth first.
template <class Test>
const CLeaf* pFindLeaf(const CNod* node, int depth, Test test) noexcept {
  if (!node || depth > kPositionSearchDepth) return nullptr;
  if (test(node->leaf)) return node->leaf;
  for (const CNod* child : node->child)
    if (const CLeaf* found = pFindLeaf(child, depth + 1, test)) return found;
  return nullptr;
}

}  // namespace

const CLeaf* pPositionLeaf(const CNod* node) noexcept {
  // Kind leaves made without a position hold a zero span, which a first
  // line's first column holds too: a leaf with a span wins, any leaf else.
  if (const CLeaf* placed = pFindLeaf(node, 0, bHasSpan)) return placed;
  return pFindLeaf(node, 0, [](const CLeaf* leaf) { return leaf != nullptr; });
}

DesignatorResolution ResolveDesignator(CCodeGenerator& generator, const CNod* operand, bool report) noexcept {
  DesignatorResolution resolution;
  const CNod* reference = operand ? operand->child[1] : nullptr;
  const CNod* nameNode = reference ? reference->child[1] : nullptr;
  const bool plainReference = reference && reference->child[0] && reference->child[0]->nKind() == KIND_REFERENCE;
  const bool plainName = nameNode && nameNode->child[0] && nameNode->child[0]->nKind() == TK_IDENTIFIER &&
                         nameNode->child[1] && nameNode->child[1]->leaf && nameNode->child[1]->leaf->text;
  if (!plainReference || !plainName || !bEmptyNode(reference->child[2])) {
    // Members, subscripts and calls are resolved by the path steps, not
    // built in this compiler yet.
    const CLeaf* at = reference && reference->child[2] ? pPositionLeaf(reference->child[2]) : nullptr;
    if (report) generator.ReportMessage(kErrConstructRefused, at ? at : pPositionLeaf(operand), {});
    return resolution;
  }
  const CLeaf* leaf = nameNode->child[1]->leaf;
  resolution.name = leaf->text;
  resolution.position = leaf;
  const int32_t special =
      generator.pTables() ? generator.pTables()->nLookupSpecialName(leaf->text, nullptr) : 0;
  if (special == kInstrNullConstant) {
    resolution.kind = kInstrNullConstant;
  } else if (special) {
    // The other built-in names (MySelf, MyWindow...) name objects of the
    // running application, which an expression compiled here cannot reach.
    if (report) generator.ReportMessage(kErrConstructRefused, leaf, {});
  } else {
    resolution.kind = kInstrImplicitName;
  }
  return resolution;
}

void EmitDesignatorValue(CCodeGenerator& generator, const CNod* operand, uint32_t flags) noexcept {
  const DesignatorResolution resolution = ResolveDesignator(generator, operand, true);
  CGrowBuffer& code = generator.CodeBuffer();
  switch (resolution.kind) {
    case kInstrNullConstant:
      EmitNullConstant(generator);
      return;
    case kInstrImplicitName: {
      const int32_t index =
          generator.ExternalReferences().nAddExternalName(kExternalDeclaration, resolution.name, nullptr);
      if (index < 0) {
        generator.ReportMessage(kErrConstructRefused, resolution.position, {});
        return;
      }
      code.AppendByte(kOpExternalElement);
      code.AppendInt16(uint16_t(index));
      if (!(flags & kExprReference)) code.AppendByte(kOpDereference);
      return;
    }
    default:
      return;
  }
}
