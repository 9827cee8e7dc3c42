/*
 * Turns return, result, error-section, exception and stop statements into bytecode, and works out
 * the type a routine gives back. Values are typed, checked against the declared result and pushed;
 * their types are merged over the returns, and FinishResultType settles the outcome once the
 * routine is compiled. Exits met before the end label are written as unfinished jumps whose
 * offsets are kept, and CompileEndLabel later patches them. The RoutineExitState held by the
 * generator links these steps, so the order of the calls matters: its flags decide whether an exit
 * jumps or returns, and which sections are still accepted.
 */
#include "compiler/statements/Exits.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/bytebuffer/LittleEndian.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "compiler/classes/ClassDeclarations.h"
#include "compiler/classes/CompiledClassDesc.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/codegen/ModuleWriter.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/InstrList.h"
#include "compiler/types/AssocArrayTypes.h"
#include "compiler/types/TypeDescriptors.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/statements/Conditionals.h"
#include "compiler/statements/StatementBlocks.h"
#include "compiler/statements/StatementCompiler.h"
#include "compiler/statements/StatementMessages.h"
#include "vm/types/values/ValueExports.h"

namespace {

// Opcodes and operand bytes share this enum, so equal values are told apart by position only: 5 is
// kOpReturnValue as an opcode, but kLeaveHandler right after kOpExceptionControl. The kStop values
// likewise only have a meaning after kOpStop.
enum : uint8_t {
  kOpReturnValue = 5,
  kOpReturn = 6,
  kOpJump = 20,
  kOpExceptionControl = 30,
  kOpenConstruct = 0,
  kLeaveProtected = 3,
  kEnterHandler = 4,
  kLeaveHandler = 5,
  kRaiseAgain = 6,
  kEnterCaseError = 7,
  kLeaveCaseError = 8,
  kOpSetResult = 85,
  kOpMakeResult = 101,
  kOpStop = 240,
  kStopNow = 0,
  kStopIfOpen = 1,
  kStopIfTest = 2,
};

// Stands for a result that is not exactly one value. The types of the values go to the subtypes,
// which stay empty when they cannot be listed.
inline constexpr int16_t kTypeList = 139;
// Routine kind word: the routine-wide handler is of the second mode.
inline constexpr uint32_t kRoutineKindWideHandler = 0x8;

// The place of messages about the statement as a whole; child[0] must exist, as it is not tested.
const CLeaf* pKindLeaf(const CNod* statement) noexcept { return statement->child[0]->leaf; }
RoutineExitState& Exits(CCodeGenerator& generator) noexcept { return generator.Statements().exits; }

// The offset of the current end of the code from the start of the
// routine's code.
uint32_t nRoutineOffset(CCodeGenerator& generator) noexcept {
  return generator.CodeBuffer().nLength() - generator.m_bodyStart;
}

void Control(CCodeGenerator& generator, uint8_t operation) noexcept {
  generator.CodeBuffer().AppendByte(kOpExceptionControl);
  generator.CodeBuffer().AppendByte(operation);
}

// Overwrites one byte already emitted, so the length of the code and the offsets recorded
// elsewhere stay valid. An offset past the end is ignored.
void PatchByte(CCodeGenerator& generator, uint32_t offset, uint8_t value) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  if (offset < code.nLength()) const_cast<uint8_t*>(code.pData())[offset] = value;
}

// Two types are given back as another one, with or without bit 0x100: 18 and 274 (18 + 256) become
// 19, 110 and 366 (110 + 256) become 16. Other codes pass unchanged, that bit included.
int16_t nReturnedTypeOf(const ExpressionType& type) noexcept {
  switch (uint16_t(type.type)) {
    case 18: case 274: return 19;
    case 110: case 366: return 16;
    default: return type.type;
  }
}

// One value of a return: its node, type, detail word, constant and, for a
// local, its declared type.
struct ReturnedValue {
  const CNod* node;
  // Already mapped by nReturnedTypeOf, so checking and merging see the type given back and not the
  // one of the expression.
  int16_t type;
  int32_t detail;
  const CAny* constant;
  const CCompiledType* described;
};

// The declared type of the local the value is, or null.
const CCompiledType* pValueDescriptor(CCodeGenerator& generator, const CNod* node) noexcept {
  // The last record decides: a local followed by a further record gives null. Null makes the
  // class, name and element checks pass, so only the type codes are then compared.
  const CInstrList* list = pCachedDesignatorList(node);
  const CInstrRecord* last = list && list->nCount() ? &list->Entry(list->nCount() - 1) : nullptr;
  return last && last->nKind == IK_LOCAL_VARIABLE ? pDeclaredLocalType(generator, *last) : nullptr;
}

// The declared result when the routine declares one value.
const CCompiledType* pDeclaredDescriptor(CCodeGenerator& generator) noexcept {
  const CScopeHeader* scope = generator.pScope();
  // Bit 0x100 is masked out before the comparison. A list has no single descriptor to offer, so it
  // answers null like a missing scope.
  return scope && (scope->returnType.code & 0xFEFF) != kTypeList ? &scope->returnType : nullptr;
}

// The returned type of the values (a list of types for several).
CReturnedType TypeOfValues(CCodeGenerator& generator, const CNod* statement, const std::vector<ReturnedValue>& values) {
  CReturnedType result;
  RoutineExitState& exits = Exits(generator);
  bool multiple = false;
  // Tests the low byte. One value that is itself a list makes the total unknown, so the result
  // becomes a list without subtypes, and neither the count nor the types are checked.
  for (const ReturnedValue& value : values) multiple = multiple || (value.type & 0xFEFF & 0xFF) == kTypeList;
  if (values.empty() || multiple) {
    result.code = kTypeList;
    return result;
  }
  const CReturnedType& declared = exits.declared;
  const std::size_t declaredCount = nValueCount(declared);
  bool check = true;
  if (values.size() != declaredCount) {
    // A routine that declares nothing shows here as a count of 1 with code 0, and may return any
    // number of values: two values then give no message. Any other difference is reported, and
    // either way the checks by type are skipped.
    if (declaredCount != 1 || declared.code != 0) generator.ReportMessage(kErrReturnCount, pKindLeaf(statement));
    check = false;
  }
  if (values.size() == 1) {
    const ReturnedValue& value = values.front();
    result.code = value.type;
    // The counts agree here, so the declared code is that of this one value. This is the only
    // check given descriptors, and so the only one that can compare classes, names and elements.
    if (check)
      nCheckReturnedType(generator, true, declared.code, value.type, value.detail, value.constant,
                         pPositionLeaf(value.node), {pDeclaredDescriptor(generator), value.described});
    if (value.type == 0) generator.ReportMessage(kErrValueWithoutType, pPositionLeaf(value.node));
    return result;
  }
  result.code = kTypeList;
  for (std::size_t i = 0; i < values.size(); ++i) {
    result.subtypes.push_back(values[i].type);
    // A count that differs from the declared one was reported: the values
    // have no declared type each to be checked against.
    if (!check) continue;
    const int16_t against = declaredCount > 1 ? declared.subtypes[i] : declared.code;
    // No descriptors are passed for several values, so each is judged by its codes and its
    // constant alone.
    nCheckReturnedType(generator, true, against, values[i].type, values[i].detail, values[i].constant,
                       pPositionLeaf(values[i].node));
  }
  return result;
}

// Merges the type of one return into the routine's returned type.
void MergeReturnedType(CCodeGenerator& generator, const CNod* statement, int32_t mode, CReturnedType type) {
  // The first return sets the state and the type; later ones can only make the type less precise.
  // After a return without value the clash is reported and nothing is merged.
  RoutineExitState& exits = Exits(generator);
  switch (exits.resultState) {
    case kNoReturnYet:
      exits.resultState = mode;
      exits.returned = std::move(type);
      return;
    case kReturnsWithoutValue:
      generator.ReportMessage(kErrReturnsMixed, pKindLeaf(statement));
      return;
    default:
      break;
  }
  CReturnedType& returned = exits.returned;
  if (!returned.code) {
    returned = std::move(type);
    return;
  }
  // Returns of different counts have no common list of types: two values in one and three in
  // another leave a list with no subtypes.
  if (returned.subtypes.size() != type.subtypes.size()) {
    returned.code = kTypeList;
    returned.subtypes.clear();
    return;
  }
  // Single values that disagree give the unknown type: 19 in one return and 16 in another.
  if (returned.subtypes.empty()) {
    if (returned.code != type.code) returned.code = kTypeUnknown;
    return;
  }
  // Lists of the same length are merged place by place: (19, 16) and (19, 19) give 19 followed by
  // the unknown type.
  for (std::size_t i = 0; i < returned.subtypes.size(); ++i)
    if (returned.subtypes[i] != type.subtypes[i]) returned.subtypes[i] = kTypeUnknown;
}

// Whether the constant converts to the integer 0.
bool bZeroConstant(const CAny* constant) noexcept {
  if (!constant) return false;
  // Starts at 1 so that a conversion that writes nothing is not taken for a zero.
  int32_t value = 1;
  return nConversion(constant->value.pData(), constant->value.nType(), &value, 8) < 100 && value == 0;
}

// Whether one class is the other or derives from it, either way; true
// when either class is not known.
bool bRelatedClasses(CCodeGenerator& generator, const SReturnedDescriptors& d) noexcept {
  if (!d.declared || !d.value || d.declared->typeName.empty() || d.value->typeName.empty()) return true;
  const std::shared_ptr<CCompiledClassDesc> declared = pKnownClass(generator, d.declared->typeName);
  const std::shared_ptr<CCompiledClassDesc> value = pKnownClass(generator, d.value->typeName);
  if (!declared || !value) return true;
  uint8_t access = 0;
  return pFindBaseByName(*value, declared->Name(), &access) || pFindBaseByName(*declared, value->Name(), &access);
}

// Named types are the same when their names are (case and accents
// ignored); true when either is not known.
bool bSameNamedType(const SReturnedDescriptors& d) noexcept {
  if (!d.declared || !d.value || d.declared->typeName.empty() || d.value->typeName.empty()) return true;
  return nCompareText(d.declared->typeName.c_str(), d.value->typeName.c_str(), kTextUpperCase | kTextIgnoreAccents) == 0;
}

bool bSameElementType(const CCompiledType& a, const CCompiledType& b) noexcept {
  return a.nMasked() == b.nMasked() && a.parameter == b.parameter;
}

// Arrays, associative arrays and containers of the same element type;
// true when either descriptor is missing. Dynamic arrays that both give
// their dimensions give as many.
bool bSameElements(const SReturnedDescriptors& d) noexcept {
  if (!d.declared || !d.value) return true;
  const CCompiledType& a = *d.declared;
  const CCompiledType& b = *d.value;
  if (a.array && b.array) {
    // A dimension count of 0 means not given and matches anything: 2 against 0 fits, 2 against 3
    // does not.
    const uint32_t da = a.array->dimensionCount, db = b.array->dimensionCount;
    return bSameElementType(a.array->elementType, b.array->elementType) && (!da || !db || da == db);
  }
  if (a.associative && b.associative) return bSameElementType(a.associative->elementType, b.associative->elementType);
  if (a.container && b.container) return bSameElementType(a.container->elementType, b.container->elementType);
  // Reached when the two do not share a form. The callers compare the type codes first, so nothing
  // more is refused here.
  return true;
}

// Takes the low byte of a type code. Two codes of this family fit each other in the default case
// of nCheckReturnedType, so a declared 19 takes a 16.
bool bSimpleFamily(int32_t low) noexcept {
  return (low >= 1 && low <= 31) || low == 73 || low == 81 || low == 110 || low == 128 || low == 129;
}

// Compiles one handler part inside its block.
void CompilePart(CCodeGenerator& generator, const CNod* list, int32_t kind, int32_t endLine) noexcept {
  if (kind == BK_PROTECTED || kind == BK_CATCH) {
    CExceptionPartBlock block(kind);
    CompileStatementList(generator, list, block, endLine);
    return;
  }
  CPlainBlock block(kind);
  CompileStatementList(generator, list, block, endLine);
}

// Callers whose part ends just before the next one pass 0 and subtract 1, so that a missing line
// comes to -1, the fallback used elsewhere.
int32_t nLineOf(const CNod* lines, int child, int32_t fallback) noexcept {
  const CNod* node = lines ? lines->child[child] : nullptr;
  return nFirstLine(node, fallback);
}

}  // namespace

// All values are typed and checked before the first is compiled, and a refused type is reported
// without stopping the code. The values are left pushed: leaving the routine is a separate step,
// done by EmitRoutineExit.
void CompileReturnValues(CCodeGenerator& generator, const CNod* statement, int32_t mode) noexcept {
  const CNod* given = statement->child[1];
  if (!given) return generator.ReportMessage(kErrReturnWithoutValue, pKindLeaf(statement));
  try {
    std::vector<ReturnedValue> values;
    auto add = [&](const CNod* node) {
      ExpressionType type;
      const CAny* constant = TypeExpression(generator, node, &type);
      // The value is typed first, because this entry is built from the type and constant that
      // typing gives.
      values.push_back({node, nReturnedTypeOf(type), type.detail, constant, pValueDescriptor(generator, node)});
    };
    // The list is a chain of cells: child[0] holds the value and child[1] the next cell. A cell
    // without a value ends it, so an empty list gives no values at all.
    if (given->nKind() == KIND_VALUE_LIST)
      for (const CNod* cell = given; cell && cell->child[0]; cell = cell->child[1]) add(cell->child[0]);
    else
      add(given);
    CReturnedType type = TypeOfValues(generator, statement, values);
    for (const ReturnedValue& value : values) CompileExpression(generator, value.node, 0);
    // A single value stays as it was pushed. Any other count is followed by the opcode and the
    // count: three values end with the bytes 101, 3, an empty list with 101, 0.
    if (values.size() != 1) {
      generator.CodeBuffer().AppendByte(kOpMakeResult);
      generator.CodeBuffer().AppendByte(uint8_t(values.size()));
    }
    MergeReturnedType(generator, statement, mode, std::move(type));
  } catch (const std::bad_alloc&) {
    // The values are not compiled: the compilation already lacks memory.
  }
}

bool nCheckReturnedType(CCodeGenerator& generator, bool check, int16_t declared, int16_t value, int32_t detail,
                        const CAny* constant, const CLeaf* position,
                        const SReturnedDescriptors& descriptors) noexcept {
  if (!check) return true;
  // Bit 0x100 is cleared on both sides, so 293 is compared as 37 and 367 as 111.
  const int32_t d = uint16_t(declared) & 0xFEFF;
  const int32_t v = uint16_t(value) & 0xFEFF;
  bool fits;
  switch (d) {
    // These declared types accept any value; 0 is a routine that declares none.
    case 0: case 31: case 50: fits = true; break;
    case 36: case 61: case 65: case 141: fits = v == d; break;
    // An object also takes a constant that converts to 0, whatever its own type and class. The
    // other cases that call bZeroConstant follow the same rule.
    case 37:
      fits = ((v == 37 || v == 293 || v == 4133 || v == 4389) && bRelatedClasses(generator, descriptors)) ||
             bZeroConstant(constant);
      break;
    case 62: fits = v == 62 && bSameElements(descriptors); break;
    case 72: fits = v == 72 || v == 4168 || bZeroConstant(constant); break;
    case 137: fits = v == 137 || v == 4233 || bZeroConstant(constant); break;
    case 111:
      fits = ((v == 111 || v == 367 || v == 4207 || v == 4463) && bSameNamedType(descriptors)) || bZeroConstant(constant);
      break;
    case 113: fits = v == 113 && bSameElements(descriptors); break;
    case 4130: fits = (v == 4130 && bSameElements(descriptors)) || bZeroConstant(constant); break;
    default:
      // Works on low bytes for the simple types, so their higher bits do not matter. A declared
      // 134 takes any simple value although it is not in the family itself.
      fits = v == 50 || v == 135 || v == 136 || (bSimpleFamily(v & 0xFF) && (bSimpleFamily(d & 0xFF) || (d & 0xFF) == 134));
      break;
  }
  // A value of unknown type is let through, as its real type is not known here, except with detail
  // 70. That exception counts only for the cases above that do not accept 50 by themselves: a
  // declared 37 refuses it, a declared 19 does not.
  if (fits || (v == kTypeUnknown && detail != 70)) return true;
  generator.ReportMessage(kErrOperandTypeRefused, position);
  return false;
}

// Must run after the last return has been merged, since it reads the final state. A routine
// without value returns leaves the scope untouched.
void FinishResultType(CCodeGenerator& generator) noexcept {
  RoutineExitState& exits = Exits(generator);
  CScopeHeader* scope = generator.pScope();
  const bool declared = scope && scope->returnType.code != 0;
  if (exits.resultState == kNoReturnYet || exits.resultState == kReturnsWithoutValue) {
    if (declared) generator.ReportMessage(kErrNoValueReturned, generator.m_declaredTypeAt);
    return;
  }
  CReturnedType& returned = exits.returned;
  if (!returned.code) {
    returned.code = kTypeUnknown;
    returned.subtypes.clear();
  }
  if (!scope || declared) return;
  // Only the code reaches the scope; the types of a list stay in the exit state.
  scope->returnType.Set(uint16_t(returned.code));
  scope->resultType = {uint16_t(returned.code), 0};
}

void CompileReturn(CCodeGenerator& generator, const CNod* statement) noexcept {
  RoutineExitState& exits = Exits(generator);
  if (statement->child[1]) return generator.ReportMessage(kErrValueForPlainReturn, pKindLeaf(statement));
  // The first plain return fixes the state, so that a later return with values is refused by
  // MergeReturnedType. The opposite order is caught by the next branch, and the exit is still
  // emitted after that message.
  if (exits.resultState == kNoReturnYet) {
    exits.resultState = kReturnsWithoutValue;
    exits.returned = {};
  } else if (exits.resultState == kReturnsWithValues) {
    generator.ReportMessage(kErrReturnsMixed, pKindLeaf(statement));
  }
  EmitRoutineExit(generator, 0);
}

// Before the end label the target is unknown, so the exit is written with room for a jump and its
// offset is kept. Sections still open are left first.
void EmitRoutineExit(CCodeGenerator& generator, int32_t withValue) noexcept {
  RoutineExitState& exits = Exits(generator);
  CGrowBuffer& code = generator.CodeBuffer();
  if (exits.caseErrorOpen) {
    Control(generator, kLeaveCaseError);
    exits.caseErrorOpen = false;
  }
  if (exits.caseExceptionOpen) {
    Control(generator, kLeaveHandler);
    exits.caseExceptionOpen = false;
  }
  // With the end label behind, the exit is a real return of one byte and needs no patch.
  if (exits.endLabelPassed) {
    code.AppendByte(withValue ? kOpReturnValue : kOpReturn);
    return;
  }
  // Taken after the leave operations above, so it is the offset of the return opcode itself, the
  // byte CompileEndLabel replaces.
  const uint32_t at = code.nLength();
  try {
    (withValue ? exits.valueReturns : exits.plainReturns).push_back(at);
  } catch (const std::bad_alloc&) {
    // Not patched: the return leaves at once.
  }
  // Takes six bytes: 5, 20 and an empty four-byte distance. Patching turns the 5 into 85 and makes
  // the 20 a live jump; unpatched, the leading opcode returns at once and the rest is not reached.
  if (withValue) {
    code.AppendByte(kOpReturnValue);
    code.AppendByte(kOpJump);
  } else {
    // Takes five bytes: 6 and an empty distance. Patching turns the 6 into the jump opcode, which
    // then owns that distance.
    code.AppendByte(kOpReturn);
  }
  code.AppendInt32(0);
}

void CompileEndLabel(CCodeGenerator& generator) noexcept {
  RoutineExitState& exits = Exits(generator);
  const uint32_t here = generator.CodeBuffer().nLength();
  // The slot receives an offset from the start of the routine, while the exits patched below
  // receive distances.
  generator.PatchWord(generator.nSlotAt(kSlotRoutineEnd), nRoutineOffset(generator));
  for (uint32_t at : exits.valueReturns) {
    PatchByte(generator, at, kOpSetResult);
    // The distance counts from the byte after the word. With the exit at 100 and the label at 150,
    // the word at 102 gets 150 - 100 - 6 = 44, and 106 + 44 is 150.
    generator.PatchWord(at + 2, here - at - 6);
  }
  for (uint32_t at : exits.plainReturns) {
    PatchByte(generator, at, kOpJump);
    // One byte shorter than the value form: for the same offsets the word at 101 gets 45, counted
    // from 105.
    generator.PatchWord(at + 1, here - at - 5);
  }
  // From here on exits return directly and the two CASE sections are refused.
  exits.endLabelPassed = true;
}

void CompileCaseError(CCodeGenerator& generator, const CNod* statement) noexcept {
  RoutineExitState& exits = Exits(generator);
  if (exits.endLabelPassed) return generator.ReportMessage(kErrSectionAfterEndLabel, pKindLeaf(statement));
  if (exits.caseErrorSeen) return;
  exits.caseErrorSeen = true;
  // Keeps the code before the section from running into it, and leaves the other section if that
  // one is still open. It must come before the slot is patched, so that the slot leads to the
  // enter operation.
  EmitRoutineExit(generator, 0);
  generator.PatchWord(generator.nSlotAt(kSlotCaseError), nRoutineOffset(generator));
  Control(generator, kEnterCaseError);
  // Set only after the exit above, which would otherwise leave this section before it is entered.
  exits.caseErrorOpen = true;
}

void CompileCaseException(CCodeGenerator& generator, const CNod* statement) noexcept {
  RoutineExitState& exits = Exits(generator);
  if (exits.endLabelPassed) return generator.ReportMessage(kErrSectionAfterEndLabel, pKindLeaf(statement));
  // A second section is ignored without a message, and the slot keeps leading to the first one.
  if (exits.caseExceptionSeen) return;
  exits.caseExceptionSeen = true;
  // Same order as in CompileCaseError: exit, slot, enter operation, then the open flag.
  EmitRoutineExit(generator, 0);
  generator.PatchWord(generator.nSlotAt(kSlotCaseException), nRoutineOffset(generator));
  Control(generator, kEnterHandler);
  exits.caseExceptionOpen = true;
}

// The presence of child[0] of the construct chooses the form: with it, a protected part followed
// by its handler; without it, a handler for the whole routine. Both share one list of jumps to the
// end, patched last.
void CompileWhenException(CCodeGenerator& generator, const CNod* statement) noexcept {
  StatementState& state = generator.Statements();
  RoutineExitState& exits = state.exits;
  const CNod* when = statement->child[1];
  if (!when) return;
  const CNod* protectedPart = when->child[0];
  const CNod* handler = when->child[1];
  const CNod* noException = when->child[2] && when->child[2]->child[0] ? when->child[2] : nullptr;
  const CNod* lines = when->child[3];
  // Owned here: it stays on constructEnds while the parts are compiled, and is popped, patched and
  // deleted at the bottom. A return added in between would leave the entry on that stack.
  auto* end = new (std::nothrow) JumpList;
  if (!end) return;
  state.constructEnds.push_back(end);
  exits.modeByteAt = 0;
  CGrowBuffer& code = generator.CodeBuffer();
  const int32_t handlerEnd = nLineOf(lines, 2, nFirstLine(statement->child[0], -1));
  // After the message the parts are still compiled, so that their own errors are reported, but
  // without control operations. The state of the enclosing construct is kept.
  if (exits.exceptionState != kNoExceptionConstruct) {
    generator.ReportMessage(kErrNestedWhenException, pKindLeaf(statement));
    if (protectedPart) {
      CompilePart(generator, protectedPart, BK_PROTECTED, nLineOf(lines, 0, 0) - 1);
      CompilePart(generator, handler, BK_CATCH, nLineOf(lines, 1, 0) - 1);
      if (noException) CompilePart(generator, noException, BK_NO_EXCEPTION, nLineOf(lines, 2, -1));
    } else {
      CompilePart(generator, handler, BK_HANDLER, handlerEnd);
    }
  } else if (protectedPart) {
    exits.exceptionState = kWhenExceptionIn;
    code.AppendByte(kOpExceptionControl);
    exits.modeByteAt = code.nLength();
    code.AppendByte(kOpenConstruct);
    // The four bytes after the mode byte are filled once the handler's place is known, with its
    // offset from the start of the routine and not with a distance.
    const uint32_t handlerAt = code.nLength();
    code.AppendInt32(0);
    CompilePart(generator, protectedPart, BK_PROTECTED, nLineOf(lines, 0, 0) - 1);
    generator.RecordNoLine();
    // Reached when the protected part ends normally: protection is dropped, then the jump passes
    // over the handler.
    Control(generator, kLeaveProtected);
    code.AppendByte(kOpJump);
    // With a third part, the normal path jumps to it over the handler, and the handler jumps over
    // it to the end. Without one, the normal path jumps straight to the end and the handler runs
    // on into it.
    if (noException) {
      JumpList toNoException;
      EmitPlaceholder(generator, toNoException);
      generator.PatchWord(handlerAt, nRoutineOffset(generator));
      Control(generator, kEnterHandler);
      CompilePart(generator, handler, BK_CATCH, nLineOf(lines, 1, 0) - 1);
      generator.RecordNoLine();
      Control(generator, kLeaveHandler);
      code.AppendByte(kOpJump);
      bEmitPlaceholder(generator, end);
      // Patched after the handler's closing jump, so the normal path lands on the first byte of
      // the third part.
      PatchPlaceholders(generator, toNoException);
      CompilePart(generator, noException, BK_NO_EXCEPTION, nLineOf(lines, 2, -1));
    } else {
      bEmitPlaceholder(generator, end);
      generator.PatchWord(handlerAt, nRoutineOffset(generator));
      Control(generator, kEnterHandler);
      CompilePart(generator, handler, BK_CATCH, nLineOf(lines, 2, -1));
      generator.RecordNoLine();
      Control(generator, kLeaveHandler);
    }
    exits.exceptionState = kNoExceptionConstruct;
  } else if (state.currentLoop) {
    // The form for the whole routine is refused inside a loop, yet its handler is compiled so that
    // errors in it are still found.
    generator.ReportMessage(kErrRoutineHandlerInLoop, pKindLeaf(statement));
    CompilePart(generator, handler, BK_HANDLER, handlerEnd);
  } else {
    const bool wide = (exits.routineKindWord & kRoutineKindWideHandler) != 0;
    code.AppendByte(kOpExceptionControl);
    exits.modeByteAt = code.nLength();
    // The mode byte is 2 for a wide routine and 1 otherwise. Here the word that follows leads past
    // the handler, which starts right after it; in the protected form the word leads to the
    // handler.
    code.AppendByte(wide ? 2 : 1);
    exits.exceptionState = wide ? kRoutineHandlerWide : kRoutineHandler;
    bEmitPlaceholder(generator, end);
    Control(generator, kEnterHandler);
    CompilePart(generator, handler, BK_HANDLER, handlerEnd);
    Control(generator, kLeaveHandler);
    exits.exceptionState = kNoExceptionConstruct;
  }
  exits.modeByteAt = 0;
  // Popped before the patching and the deletion, so the stack never holds a freed list. The jumps
  // collected then lead to the code after the construct.
  state.constructEnds.pop_back();
  PatchPlaceholders(generator, *end);
  delete end;
}

void CompileRaiseAgain(CCodeGenerator& generator) noexcept {
  // Outside a construct nothing is emitted and nothing is reported.
  if (Exits(generator).exceptionState != kNoExceptionConstruct) Control(generator, kRaiseAgain);
}

void CompileStop(CCodeGenerator& generator) noexcept {
  generator.CodeBuffer().AppendByte(kOpStop);
  generator.CodeBuffer().AppendByte(kStopNow);
}

void CompileConditionalStop(CCodeGenerator& generator, const CNod* condition) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  // The layout is 240, 1 and a jump word, the condition, then 240, 2. The word leads past the
  // second stop, so the first one can pass over the condition altogether.
  code.AppendByte(kOpStop);
  code.AppendByte(kStopIfOpen);
  JumpList skip;
  EmitPlaceholder(generator, skip);
  ExpressionType type;
  TypeExpression(generator, condition, &type);
  CompileExpression(generator, condition, 0);
  if (bAcceptedCondition(type)) {
    code.AppendByte(kOpStop);
    code.AppendByte(kStopIfTest);
  } else {
    generator.ReportMessage(kErrLogicalOperandRefused, pPositionLeaf(condition));
  }
  // Done for a refused condition too, so the word of the first stop is filled in either case.
  PatchPlaceholders(generator, skip);
}
