#include "compiler/codegen/ModuleWriter.h"

#include <new>
#include <string>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/bytebuffer/LittleEndian.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/codegen/TaggedBlocks.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/declarations/DescriptionBlocks.h"
#include "compiler/declarations/ProcedureParameters.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/types/TypeDescriptors.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/statements/Exits.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/InternalProcedures.h"
#include "compiler/statements/Labels.h"
#include "compiler/statements/StatementCompiler.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

constexpr uint8_t kOpEnd = 0;
constexpr uint8_t kPadding = 0xAA;
// Location words of origins whose element name the header leaves empty.
constexpr int32_t kNamelessLocations[] = {1, 257, 4097, 65537};
// Tags of the two blocks of the type description.
constexpr uint32_t kTypeInnerTag = 1;
constexpr uint32_t kTypeOuterTag = 2;
constexpr uint32_t kEmptySizedBlock = 4;
constexpr uint8_t kRoutineKindProcedure = 1;
constexpr uint16_t kTypeValueList = 139;
constexpr uint8_t kRoutineExtraArguments = 4;  // takes more arguments than its parameters
// The parameter index of a variable that is no parameter.
constexpr uint16_t kNoParameter = 0xFFFF;

// The statement list of a routine's body, in the block that stands for the
// routine.
void CompileRoutineBody(CCodeGenerator& generator, const CNod* list) noexcept {
  CPlainBlock routine;
  CompileStatementList(generator, list, routine, -1);
  ResolveGotos(generator);
}

class CModuleWriter {
 public:
  explicit CModuleWriter(CCodeGenerator& generator) noexcept : g(generator), code(generator.CodeBuffer()) {}

  void WriteModuleHeader() noexcept;
  void OpenCodeBlock() noexcept;
  void CloseCodeBlock() noexcept { g.PatchWord(g.m_codeMarkerAt + 2, code.nLength() - g.m_codeMarkerAt); }
  void WriteEmptyRoutineTables() noexcept;
  void CompileRoutine(const CNod* root) noexcept;
  void WriteRoutineTables() noexcept;
  // The written globals' names and types, for the generator's owner.
  void KeepWrittenGlobals() noexcept;
  // A variable name's folded form as a text operand.
  void EmitFoldedName(const std::u16string& name) noexcept;
  void PatchInt16(uint32_t offset, uint16_t value) noexcept;
  void WriteThirdBufferBlock() noexcept;
  void WriteExternalRefBlock() noexcept;
  void WriteCallRefBlock() noexcept;
  void WriteTypeBlock() noexcept;
  void WriteLineBlock() noexcept;
  void WriteLiteralBlock() noexcept;
  void WriteInternalProcedureBlock() noexcept;
  void WriteEndMarker() noexcept;

 private:
  void Slot(uint32_t slot) noexcept {
    g.SetSlotAt(slot, code.nLength());
    code.AppendInt32(0);
  }
  void Pad4() noexcept {
    while (code.nLength() % 4) code.AppendByte(kPadding);
  }
  void Pad2() noexcept {
    for (uint32_t guard = 0; code.nLength() % 4 != 2 && guard < 4; ++guard) code.AppendByte(kPadding);
  }
  const char16_t* HeaderName() const noexcept;

  CCodeGenerator& g;
  CGrowBuffer& code;
};

const char16_t* CModuleWriter::HeaderName() const noexcept {
  const CompileOrigin* origin = g.pOrigin();
  if (!origin || !origin->elementName) return u"";
  for (int32_t location : kNamelessLocations)
    if (origin->locationWord2 == location) return u"";
  return origin->elementName;
}

void CModuleWriter::WriteModuleHeader() noexcept {
  const CompileOrigin* origin = g.pOrigin();
  code.AppendInt16(kModuleMagic);
  code.AppendInt16(kModuleVersion);
  for (uint32_t slot = kSlotCode; slot <= kSlotEnd; ++slot) Slot(slot);
  EmitStringOperand(g, HeaderName(), true);
  code.AppendInt32(origin ? uint32_t(origin->identifier1) : 0);
  code.AppendInt32(origin ? uint32_t(origin->identifier2) : 0);
  code.AppendInt32(origin ? uint32_t(origin->identifier3) : 0);
  code.AppendInt32(0xFFFFFFFFu);
  code.AppendInt32(0xFFFFFFFFu);
  for (uint32_t slot = kSlotCallRefs; slot <= kSlotInternals; ++slot) Slot(slot);
  code.AppendInt32(0);  // slot 13
  code.AppendInt32(0);
  code.AppendInt32(0);
}

void CModuleWriter::OpenCodeBlock() noexcept {
  g.SetSlotHere(kSlotCode);
  g.m_codeMarkerAt = code.nLength();
  code.AppendInt16(kMarkCode);
  code.AppendInt32(0);
  g.m_bodyStart = code.nLength();
}

void CModuleWriter::WriteEmptyRoutineTables() noexcept {
  code.AppendInt16(kMarkRoutineOpen);
  code.AppendInt16(0);  // locals
  code.AppendInt32(0);  // routine word
  code.AppendInt16(0);  // globals
  code.AppendInt32(0);  // their storage
  code.AppendByte(0);   // required parameters
  code.AppendByte(0);   // parameters
  code.AppendByte(0);   // routine kind
  code.AppendInt16(kMarkLocals);
  code.AppendInt16(kMarkTableEnd);
  code.AppendInt16(kMarkGlobalsEnd);
  code.AppendInt16(kMarkRoutinesClosed);
}

void CModuleWriter::CompileRoutine(const CNod* root) noexcept {
  g.m_bodyStart = code.nLength();
  // The parameters' default value blocks come first.
  if (root) CompileParameterList(g, root->child[0]);
  if (root) DeclareInternalProcedures(g, root->child[2]);
  CompileRoutineBody(g, root ? root->child[2] : nullptr);
  // A procedure being compiled places the lines itself.
  if (!g.Environment().procedure.name) g.Lines().push_back({kEndOfRoutineLine, code.nLength() - g.m_bodyStart});
  code.AppendByte(kOpEnd);
}

void CModuleWriter::WriteRoutineTables() noexcept {
  CloseCodeBlock();
  code.AppendInt16(kMarkRoutineOpen);
  code.AppendInt16(uint16_t(g.LocalVariables().size()));
  code.AppendInt32(0);  // routine word
  // The globals' count and storage are patched once they are written:
  // with none they stay 0.
  const uint32_t globalsAt = code.nLength();
  code.AppendInt16(0);
  code.AppendInt32(0);
  const CParameterState& parameters = g.ParameterState();
  code.AppendByte(uint8_t(parameters.count - parameters.optional));
  code.AppendByte(uint8_t(parameters.count));
  code.AppendByte(kRoutineKindProcedure | (parameters.variadic ? kRoutineExtraArguments : 0));
  code.AppendInt16(kMarkLocals);
  for (const auto& local : g.LocalVariables()) {
    EmitStringOperand(g, local->name.c_str(), true);
    EmitFoldedName(local->name);
    code.AppendInt32(0);
    code.AppendInt16(local->parameter < 0 ? kNoParameter : uint16_t(local->parameter));
    WriteDescriptionBlock(g.Buffers(), *local);
  }
  code.AppendInt16(kMarkTableEnd);
  uint32_t storage = 0;
  for (const auto& global : g.GlobalVariables()) {
    code.AppendInt16(kNoParameter);
    EmitStringOperand(g, global->name.c_str(), true);
    EmitFoldedName(global->name);
    code.AppendInt16(kNoParameter);
    WriteDescriptionBlock(g.Buffers(), *global);
    storage += nMachineStorageSize(global->type);
  }
  if (!g.GlobalVariables().empty()) {
    PatchInt16(globalsAt, uint16_t(g.GlobalVariables().size()));
    g.PatchWord(globalsAt + 2, storage);
  }
  KeepWrittenGlobals();
  g.GlobalVariables().clear();
  code.AppendInt16(kMarkGlobalsEnd);
}

void CModuleWriter::KeepWrittenGlobals() noexcept {
  try {
    for (const auto& global : g.GlobalVariables()) g.WrittenGlobals().push_back({global->name, global->type.code});
  } catch (const std::bad_alloc&) {
    g.WrittenGlobals().clear();  // the elements after it know none of them
  }
}

void CModuleWriter::EmitFoldedName(const std::u16string& name) noexcept {
  std::u16string folded(name.size() + 1, u'\0');
  const int32_t length = nMapText(kTextUpperCase | kTextIgnoreAccents, folded.data(), int32_t(folded.size()),
                                  name.c_str(), int32_t(name.size()));
  folded.resize(size_t(length < 0 ? 0 : length));
  EmitStringOperand(g, folded.c_str(), true);
}

void CModuleWriter::PatchInt16(uint32_t offset, uint16_t value) noexcept {
  if (offset + 2 > code.nLength()) return;
  StoreU16(const_cast<uint8_t*>(code.pData()) + offset, value);
}

void CModuleWriter::WriteThirdBufferBlock() noexcept {
  const CGrowBuffer& third = g.Buffers().work;
  if (third.nLength()) {
    g.SetSlotHere(kSlotThirdBuffer);
    code.AppendInt16(kMarkThirdBuffer);
    code.Append(third.pData(), third.nLength());
  }
  code.AppendInt16(kMarkThirdBufferEnd);
}

void CModuleWriter::WriteExternalRefBlock() noexcept {
  Pad4();
  g.SetSlotHere(kSlotExternals);
  code.AppendInt16(kMarkExternals);
  const auto& entries = g.ExternalReferences().Entries();
  if (!entries.empty()) {
    code.AppendInt16(uint16_t(entries.size()));
    for (const CExternalRef& entry : entries) {
      code.AppendInt32(uint32_t(entry.nCategory));
      switch (entry.nForm) {
        case kExternalByName:
          EmitStringOperand(g, entry.name.c_str(), true);
          EmitStringOperand(g, entry.text ? entry.text->c_str() : nullptr, true);
          break;
        case kExternalByNumber:
          code.AppendInt32(uint32_t(entry.nFirst));
          code.AppendInt32(uint32_t(uint64_t(entry.nFirst) >> 32));
          EmitStringOperand(g, entry.name.c_str(), true);
          break;
        case kExternalPair:
          code.AppendInt32(uint32_t(entry.nFirst));
          code.AppendInt32(uint32_t(uint64_t(entry.nFirst) >> 32));
          code.AppendInt32(uint32_t(entry.nSecond));
          code.AppendInt32(uint32_t(uint64_t(entry.nSecond) >> 32));
          break;
        default:
          for (int i = 0; i < 4; ++i) code.AppendInt32(0);
      }
    }
  }
  code.AppendInt16(kMarkExternalsEnd);
  g.ExternalReferences().Clear();
}

// Each entry: its kind word, its three numbers, its two names and a word
// pair in which the machine keeps the procedure it found.
void CModuleWriter::WriteCallRefBlock() noexcept {
  Pad4();
  g.SetSlotHere(kSlotCallRefs);
  code.AppendInt16(kMarkCallRefs);
  const CallRefTable& entries = g.CallReferences();
  if (!entries.empty()) {
    code.AppendInt16(uint16_t(entries.size()));
    for (const CCallRef& entry : entries) {
      code.AppendInt32(entry.kind);
      code.AppendInt32(entry.code);
      code.AppendInt32(entry.component);
      code.AppendInt32(entry.element);
      EmitStringOperand(g, entry.name.c_str(), true);
      EmitStringOperand(g, entry.second.c_str(), true);
      code.AppendInt32(0);
      code.AppendInt32(0);
    }
  }
  code.AppendInt16(kMarkCallRefsEnd);
  g.CallReferences().clear();
}

void CModuleWriter::WriteTypeBlock() noexcept {
  // Written through the scratch stream: the outer tagged block holds the
  // inner one with the routine's return type (none, or a list of types:
  // the empty type code);
  // the element's attribute list follows it in its absent form (an empty
  // sized block and no item), where the machine's reader takes it.
  CBinaryStream& scratch = g.Buffers().scratch;
  scratch.Clear();
  TaggedBlockWriter outer, inner;
  BeginTaggedBlock(outer, scratch, kTypeOuterTag);
  BeginTaggedBlock(inner, scratch, kTypeInnerTag);
  const CScopeHeader* scope = g.pScope();
  if (scope && scope->returnType.code != 0 && scope->returnType.nMasked() != kTypeValueList)
    WriteDescribedType(scratch, scope->returnType);
  else
    scratch.WriteInt16(0);
  scratch.nEndSizedBlock(inner.start);
  scratch.nEndSizedBlock(outer.start);
  scratch.WriteInt32(kEmptySizedBlock);
  scratch.WriteInt32(0);
  const uint32_t length = scratch.nPosition();
  g.SetSlotHere(kSlotTypes);
  code.AppendInt16(kMarkTypes);
  code.AppendInt32(length);
  code.Append(scratch.pData(), length);
  code.AppendInt16(kMarkTypesEnd);
}

void CModuleWriter::WriteLineBlock() noexcept {
  const CompileOrigin* origin = g.pOrigin();
  g.SetSlotHere(kSlotLines);
  code.AppendInt16(kMarkLines);
  for (const auto& [line, offset] : g.Lines()) {
    code.AppendInt32(line);
    code.AppendInt32(offset);
  }
  code.AppendInt32(kLinesEnd);
  code.AppendInt32(origin ? uint32_t(origin->identifier1) : 0);
  code.AppendInt32(origin ? uint32_t(origin->identifier2) : 0);
  code.AppendInt32(origin ? uint32_t(origin->identifier3) : 0);
  code.AppendInt32(origin ? uint32_t(origin->locationWord2) : 0);
  const char16_t* element = origin && origin->elementName ? origin->elementName : u"";
  const char16_t* display = origin && origin->displayName && *origin->displayName ? origin->displayName : element;
  EmitStringOperand(g, display, true);
  EmitStringOperand(g, element, true);
  code.AppendInt16(kMarkLinesEnd);
}

void CModuleWriter::WriteLiteralBlock() noexcept {
  Pad4();
  const CGrowBuffer& pool = g.Buffers().literals;
  if (pool.nLength()) {
    g.SetSlotHere(kSlotLiterals);
    code.AppendInt16(kMarkLiterals);
    code.Append(pool.pData(), pool.nLength());
  }
  code.AppendInt32(kLiteralsEnd);
  code.AppendInt16(kMarkTableEnd);
}

// The modules of the routine's internal procedures, in their numbers'
// order, each at the offset the block's table gives; absent without one.
void CModuleWriter::WriteInternalProcedureBlock() noexcept {
  Pad4();
  CNameTable* names = g.pLocalNames();
  if (!names || names->ChildScopes().empty()) return;
  auto& procedures = names->ChildScopes();
  g.SetSlotHere(kSlotInternals);
  code.AppendInt16(kMarkInternals);
  code.AppendInt32(uint32_t(procedures.size()));
  uint32_t at = code.nLength() + 4 * uint32_t(procedures.size());
  for (const auto& procedure : procedures) {
    code.AppendInt32(at);
    at += uint32_t(procedure->module.size());
  }
  for (const auto& procedure : procedures) code.Append(procedure->module.data(), uint32_t(procedure->module.size()));
  code.AppendInt16(kMarkInternalsEnd);
}

void CModuleWriter::WriteEndMarker() noexcept {
  Pad2();
  g.SetSlotHere(kSlotEnd);
  code.AppendInt16(kMarkModuleEnd);
}

// The blocks after the routine tables, in the order of the layout; the
// type block and the internal procedure block only where the mode has them.
void WriteModuleBlocks(CModuleWriter& writer, bool withTypes, bool withInternals) noexcept {
  writer.WriteThirdBufferBlock();
  writer.WriteExternalRefBlock();
  writer.WriteCallRefBlock();
  if (withTypes) writer.WriteTypeBlock();
  writer.WriteLineBlock();
  writer.WriteLiteralBlock();
  if (withInternals) writer.WriteInternalProcedureBlock();
  writer.WriteEndMarker();
}

}  // namespace

int32_t CompileExpressionModule(CCodeGenerator& generator, const CNod* root) noexcept {
  CModuleWriter writer(generator);
  writer.WriteModuleHeader();
  writer.OpenCodeBlock();
  TypeExpression(generator, root, nullptr);
  CompileExpression(generator, root, generator.nMode() == kGenerateWatch ? kExprWatchValue : kExprReference);
  generator.CodeBuffer().AppendByte(kOpEnd);
  writer.CloseCodeBlock();
  writer.WriteEmptyRoutineTables();
  WriteModuleBlocks(writer, false, false);
  return 0;
}

int32_t CompileStatementModule(CCodeGenerator& generator, const CNod* root) noexcept {
  CModuleWriter writer(generator);
  writer.WriteModuleHeader();
  writer.OpenCodeBlock();
  CompileRoutineBody(generator, root);
  generator.CodeBuffer().AppendByte(kOpEnd);
  writer.CloseCodeBlock();
  writer.WriteEmptyRoutineTables();
  WriteModuleBlocks(writer, true, false);
  return 0;
}

int32_t CompileElementModule(CCodeGenerator& generator, const CNod* root) noexcept {
  CModuleWriter writer(generator);
  writer.WriteModuleHeader();
  writer.OpenCodeBlock();
  writer.CompileRoutine(root);
  writer.WriteRoutineTables();
  generator.CodeBuffer().AppendInt16(kMarkRoutinesClosed);
  WriteModuleBlocks(writer, true, true);
  FinishResultType(generator);
  return 0;
}
