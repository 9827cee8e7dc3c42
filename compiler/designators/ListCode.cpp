#include "compiler/designators/ListCode.h"

#include <string>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "compiler/calls/CallEmission.h"
#include "compiler/calls/NamedArguments.h"
#include "compiler/classes/MemberRecords.h"
#include "compiler/classes/ClassInstanceCode.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Constants.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/designators/BitSteps.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/ElementNames.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/LoopReadings.h"
#include "compiler/designators/NameCalls.h"
#include "compiler/designators/PropertySteps.h"
#include "compiler/designators/SubstringSteps.h"
#include "compiler/designators/SubscriptSteps.h"
#include "compiler/designators/MemberAccess.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

enum : uint8_t {
  kOpExternalElement = 80,
  kOpWithSubject = 104,      // the innermost WITH subject
  kOpDereference = 36,
  kOpAddressOf = 72,
  kOpIntegerConstant = 163,
  kOpSpecialConstant = 75,   // a constant of a special type (its code, then 0)
  kOpComputedElement = 24,   // the element the name and the second part before it give
  kOpSubElement = 74,        // the sub-element named by NAMES of the value before it
  kOpMemberValue = 82,       // the value of the member named by NAMES
  kOpMemberReference = 99,   // a reference to it
  kOpLocalToCurrent = 223,   // the instance a local holds made the current object
  kOpReadMember = 93,        // the current object's member at an offset, read
  kOpWriteMember = 94,       // the same, written from the top
  kOpOwnObject = 59,         // the object whose code runs
  kOpAccessForm = 117,       // read through its access form
  kOpContext = 239,          // the context of the watched code:
  kContextGlobalMember = 0,  //   its global member named by the text after
  kContextSelf = 1,          //   the object it runs for, pushed
  kContextOfWatch = 2,       //   the object the watched code runs for
  kContextWithSubject = 3,   //   the innermost WITH subject of the watched code
  kOpIndirect = 27,     // an operation on an object of another component model:
  kIndirectStore = 7,   // store into its member named by the text before it
  kIndirectMember = 8,  // its member named by the text before it (at the indexes
                        // before the text, their count after the operation)
  kIndirectStoreCall = 9,  // store into its method named by the text, called with the arguments
  kOpStore = 37,        // store the value under the reference into it
  kOpRangeReference = 35,  // a reference to the part of the form after it
  kOpRangeValue = 96,      // the part's value
  kOpRangeStore = 97,      // store into the part
  kOpPrefixed = 7,
  kPrefixedStoreAccessForm = 24,  // store through the access form of the own object
  kPrefixedPropertyOfValue = 60,  // the value under the reference, then its property
  kPrefixedComponentVariable = 200,  // a component's variable (component, identifier), then its access
  kOpProperty = 107,              // the property of the value before it, by its described operand
  kOpBits = 83,           // the bits of an integer, by the operation and the index form after it:
  kBitsValue = 6,         //   their value
  kBitsStore = 7,         //   store the value under the reference into them
  kBitsReference = 8,     //   a reference to them
  // Local variables, by their slot.
  kOpLocalReference = 64,  // a reference to the local (a 32-bit word, 0, before the slot)
  kOpLocalStore = 158,
  kOpLocalCopy = 154,  // the source's slot, then the target's
  kOpLocalValue = 157,
  kOpLocalInteger = 162,
  kOpLocalCurrency = 214,
  kOpLocalReal = 213,
  kOpLocalWideText = 2,
  kOpLocalAnsiText = 215,
  kOpLocalText = 10,
  kOpLocalIncrement = 159,
  kOpLocalIncrementInteger = 216,
  kOpLocalIncrementReal = 217,
  kOpLocalIncrementCurrency = 218,
  kOpLocalDecrement = 160,
  kOpLocalDecrementInteger = 219,
  kOpLocalDecrementReal = 220,
  kOpLocalDecrementCurrency = 221,
  kOpIncrementInPlace = 38,
  kOpDecrementInPlace = 39,
  // Array elements, at the count of indexes after the opcode.
  kOpElementReference = 34,
  kOpElementValue = 234,
  kOpElementToCurrent = 236,  // the element made the current object
  kOpSlotToCurrent = 58,      // the value on top made the current object
  kOpElementStore = 235,
  // A part of a text or buffer local read or replaced in place: the
  // operation byte counts the forms by four kinds of local after the base.
  kOpLocalPart = 233,
  kLocalPartReadBase = 14,
  kLocalPartReplaceBase = 34,
};

// Fused access kinds of a local's part, by the local's type.
enum : int32_t {
  kFusedWideText = 2,
  kFusedBuffer = 4,
};
inline constexpr int32_t kPartForms = 5;
// The parameter at the position on top: its value (one more: itself).
inline constexpr uint8_t kServiceParameterValue = 40;
inline constexpr uint8_t kServiceStoreParameter = 49;
// A member's offset is given for each of the eight character modes.
inline constexpr uint8_t kMemberOffsetCount = 8;

// The slot and the type of a local variable's instruction.
uint16_t nLocalSlot(const CInstrRecord& record) noexcept {
  const auto* declared = static_cast<const CDeclaredName*>(record.pElement);
  return declared && declared->slot >= 0 ? uint16_t(declared->slot) : 0;
}
uint16_t nLocalType(const CInstrRecord& record) noexcept {
  const auto* declared = static_cast<const CDeclaredName*>(record.pElement);
  return declared ? uint16_t(declared->type.code & 0xFEFF) : 0;
}

// The fused kind of a part of a local of that type (0: none). The machine
// refuses the in-place part of an 8-bit text local (error 1053), which
// keeps its part through its reference.
int32_t nFusedPartKind(uint16_t type) noexcept {
  switch (type) {
    case 16: return kFusedWideText;
    case 28: return kFusedBuffer;
    default: return 0;
  }
}

// A local of the routine declared without attributes, that is not a
// parameter and whose type has no size: its storage is the text itself.
bool bPlainLocal(CCodeGenerator& generator, const CInstrRecord& record) noexcept {
  const auto* declared = static_cast<const CDeclaredName*>(record.pElement);
  if (!declared || declared->slot < 0 || declared->type.parameter != 0) return false;
  const auto& locals = generator.LocalVariables();
  if (size_t(declared->slot) >= locals.size()) return false;
  const CVariableRecord& variable = *locals[size_t(declared->slot)];
  return variable.declared == declared && variable.attributeFlags == 0 && variable.parameter < 0;
}

// A local whose part ends the list is read or replaced in place by the
// final form: the fusion record receives the fused kind and the slot, and
// the local gets no code of its own. A value form fuses only when neither
// the form nor the list asks for a reference.
bool bFuseLocalPart(CCodeGenerator& generator, const CInstrList& list, int32_t at, CFusedAccess* fused,
                    uint32_t flags) noexcept {
  if (!fused || at + 2 != list.nCount()) return false;
  const CInstrRecord& local = list.Entry(at);
  const CInstrRecord& part = list.Entry(at + 1);
  if (local.nKind != IK_LOCAL_VARIABLE || part.nKind != IK_SUBSTRING || part.nNumber < 1 || part.nNumber > kPartForms)
    return false;
  if (fused->form == 0 && ((flags & kFormReferenceWanted) || (list.nFlags() & kListForWrite))) return false;
  const int32_t kind = nFusedPartKind(nLocalType(local));
  if (!kind || !bPlainLocal(generator, local)) return false;
  fused->kind = kind;
  fused->slot = nLocalSlot(local);
  return true;
}

// The fused read (base kLocalPartReadBase) or replacement of the part.
void EmitLocalPart(CGrowBuffer& code, const CFusedAccess& fused, int32_t form, uint8_t base) noexcept {
  code.AppendByte(kOpLocalPart);
  code.AppendByte(uint8_t(base + fused.kind + 4 * (form - 1)));
  code.AppendInt16(uint16_t(fused.slot));
}

void EmitLocalReference(CGrowBuffer& code, const CInstrRecord& record) noexcept {
  code.AppendByte(kOpLocalReference);
  code.AppendInt32(0);
  code.AppendInt16(nLocalSlot(record));
}

// Pushes the indexes of the element's subscripts in source order; their
// count.
uint8_t nEmitIndexChains(CCodeGenerator& generator, const CInstrRecord& record) noexcept {
  auto emit = [&](const CNod* chain) {
    for (const CNod* link = chain; link && link->child[0]; link = link->child[1])
      CompileExpression(generator, link->child[0], 0);
  };
  emit(static_cast<const CNod*>(record.pElement));
  for (const auto& [chain, count] : record.pIndexPairs) emit(chain);
  return uint8_t(nIndexTotal(record));
}

std::u16string DecimalText(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// An index count outside what the array accepts (its dimension count to
// the dimensions through its nested arrays, in the element's flags) is
// reported; the code is written all the same.
void CheckIndexCount(CCodeGenerator& generator, const CInstrRecord& record, int32_t count) noexcept {
  const int32_t low = int32_t(uint32_t(record.nFlags) & 0xFFFF);
  const int32_t high = int32_t(uint32_t(record.nFlags) >> 16);
  const int32_t limit = low != 0 && count < low ? low : high != 0 && high < count ? high : 0;
  if (!limit) return;
  const std::u16string expected = DecimalText(limit), given = DecimalText(count);
  const CLeaf at{record.Span, nullptr, 0, nullptr};
  generator.ReportMessage(kErrIndexCount, &at, {expected.c_str(), given.c_str()});
}

// An array element's index code and its opcode (the reference by default).
void EmitArrayElement(CCodeGenerator& generator, const CInstrRecord& record, uint8_t op = kOpElementReference) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  const uint8_t count = nEmitIndexChains(generator, record);
  CheckIndexCount(generator, record, count);
  code.AppendByte(op);
  code.AppendByte(count);
}

// The opcode that pushes a local's value, by its type.
uint8_t nLocalValueOpcode(uint16_t type, bool ansi) noexcept {
  switch (type) {
    case 8: return kOpLocalInteger;
    case 10: return kOpLocalCurrency;
    case 12: return kOpLocalReal;
    case 16: return kOpLocalWideText;
    case 19: return ansi ? kOpLocalAnsiText : kOpLocalText;
    default: return kOpLocalValue;
  }
}

// The opcode that steps a local in place (op 38 up, 39 down), by its type.
uint8_t nLocalStepOpcode(uint16_t type, bool up) noexcept {
  switch (type) {
    case 8: return up ? kOpLocalIncrementInteger : kOpLocalDecrementInteger;
    case 10: return up ? kOpLocalIncrementCurrency : kOpLocalDecrementCurrency;
    case 12: return up ? kOpLocalIncrementReal : kOpLocalDecrementReal;
    default: return up ? kOpLocalIncrement : kOpLocalDecrement;
  }
}

void RefuseAt(CCodeGenerator& generator, const CInstrRecord& record, int32_t number = kErrConstructRefused,
              const std::u16string& insert = {}) noexcept {
  const CLeaf at{record.Span, nullptr, 0, nullptr};
  if (insert.empty()) generator.ReportMessage(number, &at, {});
  else generator.ReportMessage(number, &at, {insert.c_str()});
}

// The described operand of a property: its name, then its number for each
// of the nine storage kinds. The compiler has no property numbers: the
// machine finds the property by its name.
inline constexpr uint8_t kDescribedKinds = 9;
inline constexpr uint16_t kNoPropertyNumber = 0xFFFF;

void EmitDescribedOperand(CCodeGenerator& generator, const CInstrRecord& record) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  EmitStringOperand(generator, record.pszName.c_str(), false);
  code.AppendByte(kDescribedKinds);
  for (uint8_t i = 0; i < kDescribedKinds; ++i) code.AppendInt16(kNoPropertyNumber);
}

// An operation on a member of an outside object, with its index count.
void EmitIndirect(CGrowBuffer& code, uint8_t operation, uint8_t count) noexcept {
  code.AppendByte(kOpIndirect);
  code.AppendByte(operation);
  code.AppendByte(count);
}

// The bits of an integer: their bounds, then the operation on them.
void EmitBits(CCodeGenerator& generator, const CInstrRecord& record, uint8_t operation) noexcept {
  EmitBitOperands(generator, record);
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpBits);
  code.AppendByte(operation);
  code.AppendByte(uint8_t(record.nNumber));
}

// A language function named without arguments: its call without them.
void EmitLanguageDefaultCall(CCodeGenerator& generator, const CInstrRecord& record, bool value) noexcept {
  if (!EmitDefaultCall(generator, record, value)) RefuseAt(generator, record, kErrNoSyntaxFits, record.pszName);
}

// The kinds whose reading leaves a reference to the designated value, on
// which the store and the operations in place work directly.
bool bLeavesReference(int32_t kind) noexcept {
  switch (kind) {
    case IK_NAMED_ELEMENT_239: case IK_SUB_ELEMENT_BY_NAME: case IK_EXPRESSION_PAIR: case IK_IMPLICIT_NAME:
    case IK_IMPLICIT_NAME_WARNED: case 111: case IK_GENERIC_PROPERTY: case IK_NESTED_GENERIC_PROPERTY:
    case IK_LANGUAGE_VARIABLE:
      return true;
    default:
      return false;
  }
}

}  // namespace

void EmitNames(CCodeGenerator& generator, const std::u16string& name) noexcept {
  std::u16string folded(name.size() + 1, u'\0');
  const int32_t length =
      nMapText(kTextUpperCase | kTextIgnoreAccents, folded.data(), int32_t(folded.size()), name.c_str(), int32_t(name.size()));
  folded.resize(size_t(length < 0 ? 0 : length));
  EmitStringOperand(generator, folded.c_str(), false);
  EmitStringOperand(generator, name.c_str(), false);
}

namespace {

// The service of each form of the parameters' reference: one by its
// position (its value, or 1 more for the parameter itself), then the
// parameters passed on from a position, up to one, by a start and a count,
// between two, all of them.
uint8_t nParameterService(int32_t form) noexcept {
  switch (form) {
    case kIndexToEnd: return 44;
    case kIndexFirst: return 45;
    case kIndexStartLength: return 46;
    case kIndexBetween: return 47;
    case kIndexNone: return 48;
    default: return 43;  // all of them, from the list's first argument
  }
}

// The routine's parameters (kind 122) by the index form in nNumber: one
// parameter's value (or itself, with kFormReferenceWanted), or the
// parameters passed on as arguments of the list under compilation, which
// ends the list.
void EmitArgumentReference(CCodeGenerator& generator, const CInstrRecord& record, uint32_t flags) noexcept {
  const int32_t form = record.nNumber;
  CGrowBuffer& code = generator.CodeBuffer();
  if (form == kIndexSingle) {
    CompileExpression(generator, static_cast<const CNod*>(record.pElement)->child[0], 0);
    code.AppendByte(kOpPrefixed);
    code.AppendByte(uint8_t(kServiceParameterValue + (flags & kFormReferenceWanted)));
    return;
  }
  if (form < 0 || form > kIndexNone) {
    RefuseAt(generator, record);  // two indexes: no parameter has them
    return;
  }
  if (generator.m_argumentIndex < 0) {
    RefuseAt(generator, record, kErrParametersOutsideArguments);
    return;
  }
  if (form != 0 && form != kIndexNone) CompileExpression(generator, static_cast<const CNod*>(record.pElement), 0);
  if (form == kIndexStartLength || form == kIndexBetween)
    CompileExpression(generator, static_cast<const CNod*>(record.pExtra), 0);
  code.AppendByte(kOpPrefixed);
  code.AppendByte(nParameterService(form));
  code.AppendInt16(uint16_t(generator.m_argumentIndex));
  generator.m_argumentsForwarded = true;
}

// A data member of the current object (kind 48), by its offset in the
// object's data and its type (opcode: the read or the write); one offset
// for each of the eight character modes of the running code.
void EmitMemberAccess(CCodeGenerator& generator, const CInstrRecord& record, uint8_t opcode) noexcept {
  const auto& member = *static_cast<const CMemberRecord*>(record.pElement);
  CGrowBuffer& code = generator.CodeBuffer();
  const uint32_t o = member.position + uint32_t(record.nBase);
  code.AppendByte(opcode);
  code.AppendByte(kMemberOffsetCount);
  for (uint32_t offset : {o, o, 0u, o, 0u, 0u, o, o}) code.AppendInt32(int32_t(offset));
  code.AppendInt16(uint16_t(member.typeCode & 0xFEFF));
  code.AppendInt32(int32_t(member.typeParameter));
  code.AppendInt32(0);
}

// A reference to a member found by name in the current object; the member
// of a structure inside a structure is found through the names of the
// structures it lies in, each made the current object in turn.
void EmitMemberReference(CCodeGenerator& generator, const CInstrRecord& record) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  for (const std::u16string& outer : record.OuterMembers) {
    code.AppendByte(kOpMemberReference);
    EmitNames(generator, outer);
    code.AppendByte(kOpSlotToCurrent);
  }
  code.AppendByte(kOpMemberReference);
  EmitNames(generator, record.pszName);
}

// A structure member read or written whole: its offset access takes no
// description, so it is reached through its variable, found by name (true:
// the code is written, by the given final opcode).
bool bWholeCompositeMember(CCodeGenerator& generator, const CInstrRecord& record, uint8_t final) noexcept {
  const auto& member = *static_cast<const CMemberRecord*>(record.pElement);
  const uint16_t code = uint16_t(member.typeCode & 0xFEFF);
  if (code != kTypeCodeStructure && code != kTypeCodeComposed) return false;
  EmitMemberReference(generator, record);
  generator.CodeBuffer().AppendByte(final);
  return true;
}

// The kinds whose value (or reference) is made the current object by the
// separator after it.
bool bValueMadeCurrent(int32_t kind) noexcept {
  switch (kind) {
    case IK_MEMBER_BY_NAME: case IK_SUB_ELEMENT_BY_NAME: case IK_METHOD_CALL: case IK_TABLE_CALL: case IK_NAME_CALL:
    case IK_SUB_ELEMENT_CALL: case IK_PROCEDURE_VALUE_CALL: case IK_INTERNAL_PROCEDURE_CALL:
    case IK_NAMED_ELEMENT_239: case IK_ARGUMENT_REFERENCE: case IK_EXPRESSION_PAIR:
      return true;
    default:
      return false;
  }
}

// A call's result or a member read by name whose member follows ":" is
// made the current object; its separator is passed over.
void MakeCurrentBeforeSeparator(CCodeGenerator& generator, const CInstrList& list, int32_t& i) noexcept {
  if (!bValueMadeCurrent(list.Entry(i).nKind) || i + 1 >= list.nCount() || list.Entry(i + 1).nKind != IK_INSTANCE)
    return;
  // A computed element is found as a reference: its value is made current.
  if (list.Entry(i).nKind == IK_EXPRESSION_PAIR) generator.CodeBuffer().AppendByte(kOpDereference);
  generator.CodeBuffer().AppendByte(kOpSlotToCurrent);
  ++i;
}

// Whether the step reaches into the member before it (its elements, its
// members): the member is then taken as its object, since a reference to
// it has neither.
bool bStepsIntoMember(const CInstrRecord& step) noexcept {
  return step.nKind == IK_SUB_ELEMENT_BY_NAME || step.nKind == IK_ARRAY_ELEMENT;
}

// The code of one instruction (for the last one, up to its final part).
// The result of a call is read unless it ends a list whose reference is
// in the statement form (a call made as a statement).
void EmitInstruction(CCodeGenerator& generator, const CInstrRecord& record, const CInstrRecord* next,
                     uint32_t flags) noexcept {
  const bool last = !next;
  CGrowBuffer& code = generator.CodeBuffer();
  const bool value = !last || !(flags & kFormSecondValue);
  switch (record.nKind) {
    case IK_LANGUAGE_FUNCTION:
      // The last one is called by the value form only.
      if (!last && !(flags & kFormAddress)) EmitLanguageDefaultCall(generator, record, true);
      return;
    case IK_CONSTANT:
      if (record.pCounted) {
        const CLeaf at{record.Span, nullptr, 0, nullptr};
        EmitConstant(generator, &record.pCounted->value, &at);
      }
      return;
    case IK_SPECIAL_CONSTANT_52:
    case IK_SPECIAL_CONSTANT_51:
      code.AppendByte(kOpSpecialConstant);
      code.AppendInt16(record.nKind == IK_SPECIAL_CONSTANT_52 ? 52 : 51);
      code.AppendInt16(0);
      return;
    case IK_SPECIAL_CONSTANT_75:
    case IK_SPECIAL_CONSTANT_17:
      // The text type's code of the special constant, by the text width.
      code.AppendByte(kOpIntegerConstant);
      if (record.nKind == IK_SPECIAL_CONSTANT_75) code.AppendInt32(generator.bEightBitTexts() ? 19 : 16);
      else code.AppendInt32(generator.bEightBitTexts() ? 17 : 81);
      return;
    case IK_SUBSTRING:
      // The last one's operation is its form's.
      if (!last) {
        EmitSubstringOperands(generator, record);
        code.AppendByte(kOpRangeReference);
        code.AppendByte(uint8_t(record.nNumber));
      }
      return;
    case IK_LANGUAGE_FUNCTION_CALL:
    case IK_LANGUAGE_FUNCTION_VALUE:
      EmitProcCall(generator, *static_cast<const SElementRecord*>(record.pElement), uint32_t(record.nNumber),
                   value || record.nKind == IK_LANGUAGE_FUNCTION_VALUE, 0);
      return;
    case IK_ACCESS_FORM_115:
      code.AppendByte(kOpContext);
      code.AppendByte(kContextSelf);
      return;
    case IK_ACCESS_FORM_68:
      if (generator.bExpressionMode()) {
        code.AppendByte(kOpContext);
        code.AppendByte(kContextOfWatch);
      } else {
        code.AppendByte(kOpOwnObject);
        if (record.nNumber == 1) code.AppendByte(kOpAccessForm);
      }
      return;
    case IK_MEMBER_BY_NAME:
    case IK_MEMBER_VARIABLE:
      // An inner structure whose member is found by name is made the
      // current object; a structure's member has no reference for any
      // other step after it.
      if (!last && next->nKind == IK_INSTANCE && record.nKind == IK_MEMBER_VARIABLE) {
        EmitMemberReference(generator, record);
        code.AppendByte(kOpSlotToCurrent);
        return;
      }
      // A structure's member is found by name in the structures it lies in.
      if (!last && (record.nFlags & kInstrStructureMember)) {
        EmitMemberReference(generator, record);
        if (bStepsIntoMember(*next)) code.AppendByte(kOpDereference);
        return;
      }
      if (!last) {
        code.AppendByte(kOpMemberReference);
        EmitNames(generator, record.pszName);
        if (bStepsIntoMember(*next)) code.AppendByte(kOpDereference);
      }
      return;
    case IK_METHOD:
      return;  // named alone: the final form refuses it
    case IK_ARGUMENT_REFERENCE:
      if (!last) EmitArgumentReference(generator, record, kFormReferenceWanted);
      return;
    case IK_METHOD_CALL:
      EmitMethodCall(generator, record, generator.nMode() != 0 || (value && (record.nFlags & 0x2)) ? 2 : 0);
      return;
    case IK_NAMED_ELEMENT_239:
      code.AppendByte(kOpContext);
      code.AppendByte(kContextGlobalMember);
      EmitStringOperand(generator, record.pszName.c_str(), false);
      return;
    case IK_SUB_ELEMENT_BY_NAME:
      code.AppendByte(kOpSubElement);
      EmitNames(generator, record.pszName);
      return;
    case IK_EXPRESSION_PAIR:
      CompileExpression(generator, static_cast<const CNod*>(record.pElement), kExprReference);
      if (record.pExtra) {
        CompileExpression(generator, static_cast<const CNod*>(record.pExtra), 0);
      } else {
        code.AppendByte(kOpIntegerConstant);
        code.AppendInt32(0);
      }
      code.AppendByte(kOpComputedElement);
      return;
    case IK_NULL_CONSTANT:
      EmitNullConstant(generator);
      return;
    case IK_IMPLICIT_NAME:
    case IK_IMPLICIT_NAME_WARNED:
    case 111: {
      const int32_t index = generator.ExternalReferences().nAddExternalName(kExternalDeclaration, record.pszName.c_str(), nullptr);
      if (index < 0) {
        RefuseAt(generator, record);
        return;
      }
      code.AppendByte(kOpExternalElement);
      code.AppendInt16(uint16_t(index));
      // A global structure: its members are read at their offsets.
      if (next && next->nKind == IK_INSTANCE) code.AppendByte(kOpSlotToCurrent);
      return;
    }
    case IK_LANGUAGE_VARIABLE: {
      // A built-in variable of a component, by its component and identifier.
      const uint32_t id = static_cast<const SElementRecord*>(record.pElement)->id;
      code.AppendByte(kOpPrefixed);
      code.AppendByte(kPrefixedComponentVariable);
      code.AppendByte(uint8_t(nElementComponent(id)));
      code.AppendInt16(uint16_t(nElementIndex(id)));
      return;
    }
    case IK_AUTOMATION_OBJECT:
      return;  // the object is the value before it
    case IK_GENERIC_PROPERTY:
      code.AppendByte(kOpProperty);
      EmitDescribedOperand(generator, record);
      return;
    case IK_NESTED_GENERIC_PROPERTY:
      code.AppendByte(kOpPrefixed);
      code.AppendByte(kPrefixedPropertyOfValue);
      EmitDescribedOperand(generator, record);
      return;
    case IK_SKIP_TO:
      if (generator.bExpressionMode()) {
        code.AppendByte(kOpContext);
        code.AppendByte(kContextWithSubject);
      } else {
        code.AppendByte(kOpWithSubject);
      }
      return;
    case IK_TABLE_CALL:
    case IK_NAME_CALL:
    case IK_SUB_ELEMENT_CALL:
      if (!EmitExternalCall(generator, record, value)) RefuseAt(generator, record);
      return;
    case IK_PROCEDURE_VALUE_CALL:
      EmitProcedureValueCall(generator, value && (record.nFlags & 0x2));
      return;
    case IK_INTERNAL_PROCEDURE:
    case IK_INTERNAL_PROCEDURE_CALL:
      if (!EmitInternalProcedureCall(generator, record, value)) RefuseAt(generator, record);
      return;
    case IK_LOCAL_VARIABLE:
      // A last local is written by the final form.
      if (last) return;
      // The instance it holds is the object of the member after it.
      if (next->nKind == IK_INSTANCE) {
        code.AppendByte(kOpLocalToCurrent);
        code.AppendInt16(nLocalSlot(record));
        return;
      }
      // An array is indexed through its value, which shares the local's
      // elements; a procedure value is called as the value it holds.
      if (next->nKind == IK_ARRAY_ELEMENT || next->nKind == IK_PROCEDURE_VALUE_CALL) {
        code.AppendByte(kOpLocalValue);
        code.AppendInt16(nLocalSlot(record));
        return;
      }
      EmitLocalReference(code, record);
      return;
    case IK_ARRAY_ELEMENT:
      // The last one's operation is its form's; the element whose member
      // follows is made the current object.
      if (!last)
        EmitArrayElement(generator, record, next->nKind == IK_INSTANCE ? kOpElementToCurrent : kOpElementReference);
      return;
    case IK_INTEGER_BITS:
      // Bits end a designator; their operation is the form's.
      if (!last) RefuseAt(generator, record);
      return;
    case IK_LOOP_COUNTER:
      EmitLoopStateOperation(generator, record, kOpLoopCounter);
      return;
    case IK_LOOP_ELEMENT:
    case IK_LOOP_PART:
      // The last one's read is its form's. A step into the element (its
      // members, its elements) takes the element as its object: a
      // reference to it has neither.
      if (last) return;
      EmitLoopStateOperation(generator, record, bStepsIntoMember(*next) || next->nKind == IK_INSTANCE
                                                    ? kOpLoopElement : kOpLoopElementReference);
      // A structure element whose member follows is made the current object.
      if (next->nKind == IK_INSTANCE) code.AppendByte(kOpSlotToCurrent);
      return;
    case IK_LOOP_POSITION:
      EmitLoopStateOperation(generator, record, kOpLoopPosition);
      return;
    case IK_LOOP_TAKEN:
      EmitLoopStateOperation(generator, record, kOpLoopTaken);
      return;
    case IK_NAME_AS_TEXT: {
      const CLeaf at{record.Span, nullptr, 0, nullptr};
      EmitStringConstant(generator, record.pszName.c_str(), &at);
      return;
    }
    case IK_AUTOMATION_METHOD:
      // Its call is the final form's; nothing steps past it.
      if (!last) RefuseAt(generator, record);
      return;
    case IK_AUTOMATION_METHOD_VALUE:
      EmitNamedAccess(generator, record, 0, true);
      return;
    case IK_AUTOMATION_MEMBER: {
      const CLeaf at{record.Span, nullptr, 0, nullptr};
      EmitStringConstant(generator, record.pszName.c_str(), &at);
      EmitIndirect(code, kIndirectMember, 0);
      return;
    }
    case IK_AUTOMATION_INDEXED: {
      const uint8_t count = nEmitIndexChains(generator, record);
      const CLeaf at{record.Span, nullptr, 0, nullptr};
      EmitStringConstant(generator, record.pszName.c_str(), &at);
      if (!last) EmitIndirect(code, kIndirectMember, count);
      return;
    }
    default:
      // The built-in objects of the running application and the elements
      // reached through paths are not written by this compiler.
      RefuseAt(generator, record);
      return;
  }
}

// The calls of the machine's functions, which some need a guard before.
bool bLanguageCall(int32_t kind) noexcept {
  return kind == IK_LANGUAGE_FUNCTION || kind == IK_LANGUAGE_FUNCTION_CALL || kind == IK_LANGUAGE_FUNCTION_VALUE;
}

// The argument blocks of the calls of names and values, from the last
// instruction to the first: they come before the code of the chain.
bool bArgumentsFirst(int32_t kind) noexcept {
  switch (kind) {
    case IK_TABLE_CALL: case IK_NAME_CALL: case IK_SUB_ELEMENT_CALL: case IK_PROCEDURE_VALUE_CALL:
    case IK_INTERNAL_PROCEDURE: case IK_INTERNAL_PROCEDURE_CALL: case IK_AUTOMATION_METHOD:
    case IK_AUTOMATION_METHOD_VALUE:
      return true;
    default: return false;
  }
}

}  // namespace

void EmitCodeFromInstrList(CCodeGenerator& generator, const CInstrList& list, CFusedAccess* fused,
                           uint32_t flags) noexcept {
  JumpList guards;
  for (int32_t i = list.nCount(); i-- > 0;) {
    const CInstrRecord& record = list.Entry(i);
    const auto* arguments = static_cast<const CNod*>(record.pExtra);
    if (bLanguageCall(record.nKind) && record.pElement)
      EmitChainGuard(generator, *static_cast<const SElementRecord*>(record.pElement), guards);
    // Calls of procedures and methods by name may name their arguments.
    if (record.nKind == IK_NAME_CALL || record.nKind == IK_SUB_ELEMENT_CALL || record.nKind == IK_METHOD_CALL)
      EmitNamedArguments(generator, arguments);
    else if (record.nKind == IK_LANGUAGE_FUNCTION_CALL || record.nKind == IK_LANGUAGE_FUNCTION_VALUE)
      EmitOverloadArguments(generator, record);
    else if (bArgumentsFirst(record.nKind))
      EmitPlainArguments(generator, arguments);
  }
  for (int32_t i = 0; i < list.nCount(); ++i) {
    const CInstrRecord& record = list.Entry(i);
    if (bFuseLocalPart(generator, list, i, fused, flags)) continue;
    if (record.nKind == IK_LOCAL_VARIABLE && i + 1 < list.nCount() &&
        bEmitClassInstanceStep(generator, record, nLocalSlot(record), nLocalType(record),
                               list.Entry(i + 1), i + 2 < list.nCount() || !(flags & kFormSecondValue))) {
      if (i + 2 < list.nCount() && list.Entry(i + 1).nKind == IK_SUB_ELEMENT_BY_NAME &&
          bStepsIntoMember(list.Entry(i + 2)))
        generator.CodeBuffer().AppendByte(kOpDereference);
      ++i;
      MakeCurrentBeforeSeparator(generator, list, i);
      continue;
    }
    EmitInstruction(generator, record, i + 1 < list.nCount() ? &list.Entry(i + 1) : nullptr, flags);
    // A local's instance or an element made current stands for the
    // separator after it.
    if ((record.nKind == IK_LOCAL_VARIABLE || record.nKind == IK_ARRAY_ELEMENT || record.nKind == IK_LOOP_ELEMENT ||
         record.nKind == IK_MEMBER_VARIABLE || bImplicitNameKind(record.nKind)) &&
        i + 1 < list.nCount() &&
        list.Entry(i + 1).nKind == IK_INSTANCE)
      ++i;
    MakeCurrentBeforeSeparator(generator, list, i);
    // The WITH subject stands for the instructions up to its number; it
    // is made the current object for the member after it.
    if (record.nKind == IK_SKIP_TO && record.nNumber > i && record.nNumber < list.nCount()) {
      i = record.nNumber;
      if (i + 1 < list.nCount() && list.Entry(i + 1).nKind == IK_INSTANCE) {
        generator.CodeBuffer().AppendByte(kOpSlotToCurrent);
        ++i;
      }
    }
  }
  PatchPlaceholders(generator, guards);
}

void EmitValueForm(CCodeGenerator& generator, const CInstrList* list, uint32_t flags) noexcept {
  if (!list || list->nCount() == 0) return;
  CFusedAccess fused;
  EmitCodeFromInstrList(generator, *list, &fused, flags);
  CGrowBuffer& code = generator.CodeBuffer();
  const CInstrRecord& last = list->Entry(list->nCount() - 1);
  const bool valueWanted = !(flags & kFormReferenceWanted);
  switch (last.nKind) {
    case IK_IMPLICIT_NAME:
    case IK_IMPLICIT_NAME_WARNED:
    case 111:
    case IK_NAMED_ELEMENT_239:
    case IK_SUB_ELEMENT_BY_NAME:
    case IK_EXPRESSION_PAIR:
    case IK_GENERIC_PROPERTY:
    case IK_NESTED_GENERIC_PROPERTY:
    case IK_LANGUAGE_VARIABLE:
      if (valueWanted) code.AppendByte(kOpDereference);
      return;
    case IK_ACCESS_FORM_68:
      code.AppendByte(kOpAccessForm);
      return;
    case IK_LOCAL_VARIABLE:
      if (!valueWanted) {
        EmitLocalReference(code, last);
        return;
      }
      code.AppendByte(nLocalValueOpcode(nLocalType(last), generator.bEightBitTexts()));
      code.AppendInt16(nLocalSlot(last));
      return;
    case IK_MEMBER_BY_NAME:
      code.AppendByte(valueWanted ? kOpMemberValue : kOpMemberReference);
      EmitNames(generator, last.pszName);
      return;
    case IK_MEMBER_VARIABLE:
      if (valueWanted && bWholeCompositeMember(generator, last, kOpDereference)) return;
      // A reference to a structure's member is its variable, found by name
      // in the current structure.
      if (valueWanted) EmitMemberAccess(generator, last, kOpReadMember);
      else EmitMemberReference(generator, last);
      return;
    case IK_LANGUAGE_FUNCTION:
      // Its result is read unless the call is made as a statement; a
      // function that needs arguments has said so on its reading.
      if (list->pError()) EmitDefaultCall(generator, last, !(flags & kFormSecondValue));
      else EmitLanguageDefaultCall(generator, last, !(flags & kFormSecondValue));
      return;
    case IK_METHOD:
      RefuseAt(generator, last, kErrMethodNotAValue);
      return;
    case IK_ARGUMENT_REFERENCE:
      EmitArgumentReference(generator, last, flags);
      return;
    case IK_NAME_AS_TEXT:
      EmitIndirect(code, kIndirectMember, 0);
      return;
    case IK_AUTOMATION_METHOD:
      EmitNamedAccess(generator, last, list->nFlags(), false);
      return;
    case IK_AUTOMATION_INDEXED:
      EmitIndirect(code, kIndirectMember, uint8_t(last.nNumber));
      return;
    case IK_SUBSTRING:
      EmitSubstringOperands(generator, last);
      if (valueWanted && fused.kind) {
        EmitLocalPart(code, fused, last.nNumber, kLocalPartReadBase);
        return;
      }
      code.AppendByte(valueWanted ? kOpRangeValue : kOpRangeReference);
      code.AppendByte(uint8_t(last.nNumber));
      return;
    case IK_ARRAY_ELEMENT:
      EmitArrayElement(generator, last, valueWanted ? kOpElementValue : kOpElementReference);
      return;
    case IK_INTEGER_BITS:
      EmitBits(generator, last, valueWanted ? kBitsValue : kBitsReference);
      return;
    case IK_LOOP_ELEMENT:
    case IK_LOOP_PART:
      EmitLoopStateOperation(generator, last, valueWanted ? kOpLoopElement : kOpLoopElementReference);
      return;
    default:
      return;
  }
}

void EmitReferenceForm(CCodeGenerator& generator, const CInstrList* list, uint32_t flags) noexcept {
  if (!list || list->nCount() == 0) return;
  CFusedAccess fused{1, 0, -1};
  EmitCodeFromInstrList(generator, *list, &fused, flags);
  CGrowBuffer& code = generator.CodeBuffer();
  const CInstrRecord& last = list->Entry(list->nCount() - 1);
  if (bLeavesReference(last.nKind)) {
    code.AppendByte(kOpStore);
    return;
  }
  switch (last.nKind) {
    case IK_LOCAL_VARIABLE:
      code.AppendByte(kOpLocalStore);
      code.AppendInt16(nLocalSlot(last));
      return;
    case IK_MEMBER_BY_NAME:
      code.AppendByte(kOpMemberReference);
      EmitNames(generator, last.pszName);
      code.AppendByte(kOpStore);
      return;
    case IK_MEMBER_VARIABLE:
      if (bWholeCompositeMember(generator, last, kOpStore)) return;
      EmitMemberAccess(generator, last, kOpWriteMember);
      return;
    case IK_METHOD:
      RefuseAt(generator, last, kErrNotStorable);
      return;
    case IK_METHOD_CALL:
      RefuseAt(generator, last, kErrCallNotStorable);
      return;
    case IK_ARGUMENT_REFERENCE:
      if (last.nNumber != kIndexSingle) {
        RefuseAt(generator, last, kErrNotStorable);
        return;
      }
      CompileExpression(generator, static_cast<const CNod*>(last.pElement)->child[0], 0);
      code.AppendByte(kOpPrefixed);
      code.AppendByte(kServiceStoreParameter);
      return;
    case IK_ACCESS_FORM_68:
      code.AppendByte(kOpPrefixed);
      code.AppendByte(kPrefixedStoreAccessForm);
      return;
    case IK_NAME_AS_TEXT:
      EmitIndirect(code, kIndirectStore, 0);
      return;
    case IK_AUTOMATION_METHOD:
      code.AppendByte(kOpIndirect);
      code.AppendByte(kIndirectStoreCall);
      EmitStringOperand(generator, last.pszName.c_str(), false);
      return;
    case IK_AUTOMATION_INDEXED:
      EmitIndirect(code, kIndirectStore, uint8_t(last.nNumber));
      return;
    case IK_NULL_CONSTANT:
    case IK_CONSTANT: case IK_SPECIAL_CONSTANT_52: case IK_SPECIAL_CONSTANT_51: case IK_SPECIAL_CONSTANT_75:
    case IK_SPECIAL_CONSTANT_17:
      RefuseAt(generator, last, kErrNotStorable);
      return;
    case IK_TABLE_CALL: case IK_NAME_CALL: case IK_SUB_ELEMENT_CALL: case IK_PROCEDURE_VALUE_CALL:
    case IK_INTERNAL_PROCEDURE: case IK_INTERNAL_PROCEDURE_CALL: case IK_LANGUAGE_FUNCTION:
    case IK_LANGUAGE_FUNCTION_CALL: case IK_LANGUAGE_FUNCTION_VALUE:
      RefuseAt(generator, last, kErrCallNotStorable);
      return;
    case IK_SUBSTRING:
      EmitSubstringOperands(generator, last);
      if (fused.kind) {
        EmitLocalPart(code, fused, last.nNumber, kLocalPartReplaceBase);
        return;
      }
      code.AppendByte(kOpRangeStore);
      code.AppendByte(uint8_t(last.nNumber));
      return;
    case IK_ARRAY_ELEMENT:
      EmitArrayElement(generator, last, kOpElementStore);
      return;
    case IK_INTEGER_BITS:
      EmitBits(generator, last, kBitsStore);
      return;
    case IK_LOOP_ELEMENT:
      EmitLoopStateOperation(generator, last, kOpLoopStoreElement);
      return;
    case IK_LOOP_COUNTER:
    case IK_LOOP_POSITION:
    case IK_LOOP_TAKEN:
    case IK_LOOP_PART:
      // What the loop itself counts or cuts is only read.
      RefuseAt(generator, last, kErrNotStorable);
      return;
    default:
      return;  // the kinds the list's code refused
  }
}

bool bEmitLocalCopy(CCodeGenerator& generator, const CInstrList& target, const CInstrList* value) noexcept {
  const auto bLoneLocal = [](const CInstrList* list) {
    return list && list->nCount() == 1 && list->Entry(0).nKind == IK_LOCAL_VARIABLE;
  };
  if (!bLoneLocal(&target) || !bLoneLocal(value)) return false;
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpLocalCopy);
  code.AppendInt16(nLocalSlot(value->Entry(0)));
  code.AppendInt16(nLocalSlot(target.Entry(0)));
  return true;
}

void EmitOperationForm(CCodeGenerator& generator, const CInstrList* list, uint8_t op, uint8_t second) noexcept {
  if (!list || list->nCount() == 0) return;
  EmitCodeFromInstrList(generator, *list, nullptr, 0);
  CGrowBuffer& code = generator.CodeBuffer();
  const CInstrRecord& last = list->Entry(list->nCount() - 1);
  switch (last.nKind) {
    case IK_ACCESS_FORM_68:
      return;  // nothing, not even the operation
    case IK_LOCAL_VARIABLE:
      if (op == kOpIncrementInPlace || op == kOpDecrementInPlace) {
        const uint16_t type = nResultTypeCode(*list, list->nCount() - 1, generator.bEightBitTexts());
        code.AppendByte(nLocalStepOpcode(uint16_t(type & 0xFEFF), op == kOpIncrementInPlace));
        code.AppendInt16(nLocalSlot(last));
        return;
      }
      EmitLocalReference(code, last);
      break;
    case IK_MEMBER_BY_NAME:
      code.AppendByte(kOpMemberReference);
      EmitNames(generator, last.pszName);
      break;
    case IK_MEMBER_VARIABLE:
      // A structure's member is operated on through its variable, found by
      // name in the current structure.
      EmitMemberReference(generator, last);
      break;
    case IK_ARRAY_ELEMENT:
      EmitArrayElement(generator, last);
      break;
    case IK_NULL_CONSTANT:
    case IK_NAME_AS_TEXT:
    case IK_AUTOMATION_INDEXED:
    case IK_AUTOMATION_OBJECT:
    case IK_CONSTANT: case IK_SPECIAL_CONSTANT_52: case IK_SPECIAL_CONSTANT_51: case IK_SPECIAL_CONSTANT_75:
    case IK_SPECIAL_CONSTANT_17: case IK_SUBSTRING:
    case IK_LOOP_COUNTER: case IK_LOOP_POSITION: case IK_LOOP_TAKEN: case IK_LOOP_PART:
    case IK_INTEGER_BITS:
      RefuseAt(generator, last, kErrNotStorable);
      return;
    case IK_METHOD:
      RefuseAt(generator, last, kErrNotStorable);
      return;
    case IK_ARGUMENT_REFERENCE:
      EmitArgumentReference(generator, last, kFormReferenceWanted);
      break;
    case IK_LOOP_ELEMENT:
      // The element the loop stands on, changed in place.
      EmitLoopStateOperation(generator, last, kOpLoopElementReference);
      break;
    case IK_TABLE_CALL: case IK_NAME_CALL: case IK_SUB_ELEMENT_CALL: case IK_PROCEDURE_VALUE_CALL:
    case IK_INTERNAL_PROCEDURE: case IK_INTERNAL_PROCEDURE_CALL: case IK_METHOD_CALL: case IK_AUTOMATION_METHOD:
    case IK_LANGUAGE_FUNCTION: case IK_LANGUAGE_FUNCTION_CALL: case IK_LANGUAGE_FUNCTION_VALUE:
      RefuseAt(generator, last, kErrCallNotStorable);
      return;
    default:
      if (!bLeavesReference(last.nKind)) return;  // refused by the list's code
      break;
  }
  code.AppendByte(op);
  if (op == kOpPrefixed) code.AppendByte(second);
}

void EmitExtendedForm(CCodeGenerator& generator, const CInstrList* list, uint8_t op, int32_t message,
                      const CLeaf* position) noexcept {
  if (!list || list->nCount() == 0) return;
  EmitCodeFromInstrList(generator, *list, nullptr, 0);
  CGrowBuffer& code = generator.CodeBuffer();
  const CInstrRecord& last = list->Entry(list->nCount() - 1);
  switch (last.nKind) {
    case IK_LOCAL_VARIABLE:
      EmitLocalReference(code, last);
      break;
    case IK_MEMBER_BY_NAME:
      code.AppendByte(kOpMemberReference);
      EmitNames(generator, last.pszName);
      break;
    case IK_MEMBER_VARIABLE:
      // A structure's member is operated on through its variable, found by
      // name in the current structure.
      EmitMemberReference(generator, last);
      break;
    case IK_ARRAY_ELEMENT:
      EmitArrayElement(generator, last);
      break;
    case IK_ACCESS_FORM_68:
      if (op != kExtendedCopyStore) {
        generator.ReportMessage(message, position, {});
        return;
      }
      code.AppendByte(kOpPrefixed);
      code.AppendByte(kPrefixedStoreAccessForm);
      return;
    default:
      if (!bLeavesReference(last.nKind)) {
        generator.ReportMessage(message, position, {});
        return;
      }
      break;
  }
  code.AppendByte(kOpPrefixed);
  code.AppendByte(op);
}

void EmitAddressForm(CCodeGenerator& generator, const CInstrList* list, const CLeaf* position) noexcept {
  if (!list || list->nCount() == 0) return;
  EmitCodeFromInstrList(generator, *list, nullptr, kFormAddress);
  CGrowBuffer& code = generator.CodeBuffer();
  const CInstrRecord& last = list->Entry(list->nCount() - 1);
  switch (last.nKind) {
    case IK_IMPLICIT_NAME:
    case IK_IMPLICIT_NAME_WARNED:
    case 111:
    case IK_NAMED_ELEMENT_239:
    case IK_EXPRESSION_PAIR:
      code.AppendByte(kOpAddressOf);
      return;
    case IK_LOCAL_VARIABLE:
      EmitLocalReference(code, last);
      code.AppendByte(kOpAddressOf);
      return;
    case IK_MEMBER_BY_NAME:
    case IK_MEMBER_VARIABLE:
      EmitMemberReference(generator, last);
      code.AppendByte(kOpAddressOf);
      return;
    case IK_ARRAY_ELEMENT:
      EmitArrayElement(generator, last);
      code.AppendByte(kOpAddressOf);
      return;
    default:
      generator.ReportMessage(kErrNoAddress, position, {});
      return;
  }
}
