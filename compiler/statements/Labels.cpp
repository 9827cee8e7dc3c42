/*
 * Writes GOTO jumps before their targets are known and fills them in afterwards. CompileGoto emits
 * a jump with two zero operands and queues a fixup holding the levels and paths current at that
 * point; CompileLabel records the same state beside the label's code offset. ResolveGotos has to
 * run after the body is compiled, since a label may follow its GOTO, and compares the two states
 * to refuse, rewrite or simply patch the jump. CPushedWithSubject keeps the WITH part of that
 * state in LabelState.
 */
#include "compiler/statements/Labels.h"

#include <new>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/text/NameKey.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/StatementCompiler.h"
#include "compiler/statements/StatementMessages.h"

namespace {

enum : uint8_t {
  kOpGoto = 120,
  kOpGotoLeavingLevels = 121,
};

const char16_t* pNameText(const CNod* name) noexcept {
  const CLeaf* leaf = name ? pPositionLeaf(name) : nullptr;
  return leaf && leaf->text ? leaf->text : u"";
}

std::vector<int32_t> CurrentPath(const StatementState& state) {
  const auto length = std::size_t(state.scopeDepth + 1);
  return {state.scopeCounters.begin(), state.scopeCounters.begin() + std::min(length, state.scopeCounters.size())};
}

}  // namespace

void CompileGoto(CCodeGenerator& generator, const CNod* name) noexcept {
  StatementState& state = generator.Statements();
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpGoto);
  // ResolveGotos finds the rest from this offset: the opcode one byte before it, the displacement
  // four bytes after it.
  const uint32_t at = code.nLength();
  code.AppendInt32(0);
  code.AppendInt32(0);
  const CLeaf* leaf = name ? pPositionLeaf(name) : nullptr;
  try {
    state.labels.fixups.push_back({FoldedNameKey(pNameText(name)), pNameText(name), leaf ? leaf->span : CSourceSpan{},
                                   at, state.runtimeLevels, state.labels.withDepth, CurrentPath(state),
                                   state.labels.withPath});
  } catch (const std::bad_alloc&) {
    // Not resolved: the jump goes on at the next instruction.
  }
}

void CompileLabel(CCodeGenerator& generator, const CNod* name, const CNod* statements) noexcept {
  StatementState& state = generator.Statements();
  const char16_t* text = pNameText(name);
  if (*text) {
    try {
      const std::u16string folded = FoldedNameKey(text);
      // A repeated label is not recorded, so jumps go to the first one; its statements are still
      // compiled below.
      if (pFindLabel(generator, folded))
        generator.ReportMessage(kErrLabelRepeated, name ? pPositionLeaf(name) : nullptr, {text});
      else
        state.labels.labels.push_back({folded, false, state.runtimeLevels, state.labels.withDepth, CurrentPath(state),
                                       generator.CodeBuffer().nLength(), state.labels.withPath});
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  CPlainBlock block(BK_PLAIN);
  CompileStatementList(generator, statements, block, -1);
}

// Expects a folded name. The pointer goes into the vector, so recording another label may
// invalidate it.
CLabelSymbol* pFindLabel(CCodeGenerator& generator, const std::u16string& name) noexcept {
  for (CLabelSymbol& label : generator.Statements().labels.labels)
    if (label.name == name) return &label;
  return nullptr;
}

void ResolveGotos(CCodeGenerator& generator) noexcept {
  LabelState& labels = generator.Statements().labels;
  CGrowBuffer& code = generator.CodeBuffer();
  for (CGotoFixup& fixup : labels.fixups) {
    CLeaf at{fixup.span, nullptr, 0, nullptr};
    CLabelSymbol* label = pFindLabel(generator, fixup.name);
    if (!label) {
      generator.ReportMessage(kErrLabelUnknown, &at, {fixup.display.c_str()});
      continue;
    }
    label->used = true;
    // The label's paths must be prefixes of the GOTO's: a label at {0, 2} is reached from {0, 2,
    // 1}, but not from {0, 3}, a sibling block.
    bool inside = label->path.size() <= fixup.path.size() && label->withPath.size() <= fixup.withPath.size();
    for (std::size_t i = 0; inside && i < label->path.size(); ++i) inside = label->path[i] == fixup.path[i];
    for (std::size_t i = 0; inside && i < label->withPath.size(); ++i) inside = label->withPath[i] == fixup.withPath[i];
    if (!inside) {
      generator.ReportMessage(kErrGotoIntoLevel, &at, {fixup.display.c_str()});
      continue;
    }
    if (label->runtimeLevels != fixup.runtimeLevels || label->withDepth != fixup.withDepth) {
      const_cast<uint8_t*>(code.pData())[fixup.operandAt - 1] = kOpGotoLeavingLevels;
      // Run-time levels go in the low half, WITH subjects in the high half: from 3 levels and 2
      // subjects to a label at 1 and 0, the word is 0x00020002.
      generator.PatchWord(fixup.operandAt, uint32_t(uint16_t(fixup.runtimeLevels - label->runtimeLevels)) |
                                               (uint32_t(fixup.withDepth - label->withDepth) << 16));
    }
    // Counted from the end of both operands: with operandAt 101 and the label at 150, 150 - 101 -
    // 8 = 41.
    generator.PatchWord(fixup.operandAt + 4, uint32_t(int64_t(label->offset) - fixup.operandAt - 8));
  }
  labels.fixups.clear();
}

CPushedWithSubject::CPushedWithSubject(LabelState& labels) noexcept : m_labels(labels) {
  try {
    // Serials are not reused, so two WITH blocks that follow each other at the same depth still
    // differ in the path.
    labels.withPath.push_back(++labels.withSerial);
    m_counted = true;
  } catch (const std::bad_alloc&) {
  }
  ++labels.withDepth;
}

CPushedWithSubject::~CPushedWithSubject() {
  --m_labels.withDepth;
  // The depth is counted even when the push failed, but the path then holds no entry of this block
  // to remove.
  if (m_counted) m_labels.withPath.pop_back();
}
