#include "compiler/calls/CallEmission.h"

#include <vector>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/component/ResultArguments.h"
#include "compiler/calls/CallReferences.h"
#include "compiler/calls/CallResolution.h"
#include "compiler/calls/ElementDictionary.h"
#include "compiler/calls/TargetAvailability.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/CodeWriters.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/NameCalls.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

enum : uint8_t {
  kOpResultSlot = 11,   // the slot the call's result goes to
  kOpCallElement = 32,  // component, element, overload, value byte, call word
  kOpArgumentCount = 163,
  kOpCallThroughTable = 90,  // the call-reference entry, the call word
  kOpIndirect = 27,          // an operation on an object of another component model:
  kIndirectCallRead = 11,    //   call its method named by the text, its result read
  kIndirectCall = 10,        //   the same, its result dropped
  kOpService = 7,
  kServiceCallValue = 66,    // the procedure value below the arguments
  kOpSkipIfPassed = 4,       // jumps over a default value block
  kOpInitVariable = 3,       // gives the local its first value
  kOpCallInternal = 113,     // the internal procedure's number, the call word
  kOpCallByName = 18,        // the current object's method named by a text
  kOpMethodByName = 105,     // the same with the method block after the name
  kServiceManyArguments = 61,  // the count of a long argument list, before its result slot
};

// The guard services, by the function they stand before.
enum : uint8_t {
  kGuardFunction133 = 14,
  kGuardFunctions268 = 70,
  kGuardComponent54 = 51,
};
constexpr uint32_t kGuardedComponent = 54;
// Longest argument list written without its count first.
constexpr uint32_t kPlainArgumentCount = 40;

// The guard service of the machine's function, 0 for none.
uint8_t nGuardService(const CFunctionParts& parts) noexcept {
  if (parts.component == kGuardedComponent) return kGuardComponent54;
  if (parts.component != 0) return 0;
  if (parts.index == 133) return kGuardFunction133;
  if ((parts.index >= 268 && parts.index <= 273) || parts.index == 303) return kGuardFunctions268;
  return 0;
}

uint32_t nArgumentCount(const CNod* arguments) noexcept {
  uint32_t count = 0;
  for (const CNod* cell = arguments; cell && cell->child[0]; cell = cell->child[1]) ++count;
  return count;
}

// Kind words of call-reference entries (encoding operations 52 and 56):
// found by name, on an object, and with the result read.
constexpr uint32_t kRefByName = 0x40000001;
constexpr uint32_t kRefOnObjectByName = 0xC0000001;
constexpr uint32_t kRefResultRead = 0x10000000;

// A parameter code whose index (high 16 bits) names an extended code, and
// the flag that passes the argument by reference whatever its kind.
constexpr uint32_t kExtendedCode = 132;
constexpr uint32_t kByReference = 0x4000;

struct FlagRange {
  uint8_t first, last;
  uint32_t flags;
};

// The value kind 30 keeps its designator: an item given where an item
// object is also taken (record.Name) reaches the run-time choice as
// itself.
constexpr FlagRange kKindFlags[] = {
    {15, 15, 0x1},       {20, 20, 0x80},     {30, 30, 0x1},      {38, 38, 0x4B},      {39, 39, 0x1041},   {40, 46, 0x1},
    {47, 48, 0x81},      {49, 49, 0x11},     {50, 55, 0x1},       {56, 56, 0x81},     {57, 58, 0x1},
    {59, 59, 0x209},     {60, 60, 0x1},      {61, 61, 0x400001},  {62, 62, 0x1},      {63, 63, 0x2041},
    {64, 66, 0x1},       {67, 67, 0x209},    {68, 68, 0x249},     {69, 69, 0x81},     {70, 76, 0x1},
    {82, 83, 0x1},       {84, 84, 0x81},     {85, 85, 0x41},      {86, 90, 0x1},      {91, 91, 0x1041},
    {92, 94, 0x1},       {95, 95, 0x249},    {96, 96, 0x1},       {97, 97, 0x4B},     {98, 98, 0x80209},
    {99, 100, 0x1},      {101, 101, 0x41},   {102, 102, 0x1041},  {103, 103, 0x1},    {105, 106, 0x81},
    {107, 109, 0x1},     {111, 113, 0x1},    {114, 114, 0x41},    {115, 115, 0x8041}, {116, 116, 0x81},
    {117, 117, 0x41},    {118, 118, 0x81},   {119, 119, 0x1},     {120, 120, 0x41},   {123, 125, 0x1},
    {132, 133, 0x1},     {134, 134, 0x80},   {137, 140, 0x1},     {141, 141, 0x400001}, {145, 145, 0xA49},
    {146, 146, 0x4000000},
};

uint32_t nExtendedKindFlags(uint32_t index) noexcept {
  if (index == 1) return 0x609;
  if (index == 6) return 0x1000001;
  if (index >= 7 && index <= 11) return 0x81;
  return 0;
}

// The operation-51 byte of a value flag: the modes other than whole
// elements always read the result.
uint8_t nValueByte(const CCodeGenerator& generator, bool value) noexcept {
  return generator.nMode() != 0 || value ? 1 : 0;
}

}  // namespace

uint32_t nParameterKindFlags(uint32_t code) noexcept {
  if ((code & 0xFFFF) == kExtendedCode) return nExtendedKindFlags(code >> 16);
  const uint32_t low = code & 0xFF;
  for (const FlagRange& range : kKindFlags)
    if (low >= range.first && low <= range.last) return range.flags;
  return 0;
}

void EmitCallFlags(CCodeGenerator& generator, uint32_t word, uint32_t callFlags) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  PendingCallWord& pending = generator.PendingCall();
  if (callFlags & kCallWordFinal) {
    pending = PendingCallWord{};
    EmitDword(code, word | kCallWordNoRetry);
    return;
  }
  pending = PendingCallWord{2, word, code.nLength()};
  EmitDword(code, word);
}

void EmitProcCall(CCodeGenerator& generator, const SElementRecord& record, uint32_t overload, bool value,
                  uint32_t callFlags) noexcept {
  const CFunctionParts parts = FunctionParts(record);
  CGrowBuffer& code = generator.CodeBuffer();
  EmitByte(code, kOpCallElement);
  EmitByte(code, uint8_t(parts.component));
  EmitWord(code, uint16_t(parts.index));
  EmitByte(code, uint8_t(overload));
  EmitByte(code, nValueByte(generator, value));
  EmitCallFlags(generator, 0, callFlags);
}

uint16_t EmitArgumentList(CCodeGenerator& generator, const CNod* arguments, const uint32_t* codes,
                          uint32_t codeCount, bool useKindFlags, bool countWanted) noexcept {
  uint32_t count = 0;
  generator.m_argumentsForwarded = false;
  const int32_t outerIndex = generator.m_argumentIndex;
  for (const CNod* cell = arguments; cell && cell->child[0]; cell = cell->child[1], ++count) {
    if (generator.m_argumentsForwarded) {
      generator.ReportMessage(kErrArgumentAfterParameters, pPositionLeaf(cell->child[0]));
      break;
    }
    uint32_t flags = kExprReference;
    if (codes && count < codeCount) {
      const uint32_t parameter = codes[count];
      flags = nParameterKindFlags(parameter);
      if (!useKindFlags || (parameter & kByReference)) flags |= kExprReference;
    }
    generator.m_argumentIndex = int32_t(count);
    CompileExpression(generator, cell->child[0], flags);
  }
  generator.m_argumentIndex = outerIndex;
  // Forwarded parameters are counted by the machine, which adds the
  // arguments before them.
  if (countWanted && !generator.m_argumentsForwarded) {
    EmitByte(generator.CodeBuffer(), kOpArgumentCount);
    EmitDword(generator.CodeBuffer(), count);
  }
  generator.m_argumentsForwarded = false;
  return uint16_t(count);
}

void EmitOverloadArguments(CCodeGenerator& generator, const CInstrRecord& call) noexcept {
  const auto* record = static_cast<const SElementRecord*>(call.pElement);
  const CFunctionParts parts = FunctionParts(*record);
  // An ambiguous call is compiled for the best overload.
  const uint32_t chosen = call.nNumber == int32_t(kNoOverload) ? uint32_t(call.nFlags) : uint32_t(call.nNumber);
  COverloadShape shape;
  if (chosen < parts.overloadCount) shape = OverloadShape(parts.overloads[chosen]);
  const auto* arguments = static_cast<const CNod*>(call.pExtra);
  CGrowBuffer& code = generator.CodeBuffer();
  if (const uint32_t count = nArgumentCount(arguments); count > kPlainArgumentCount) {
    EmitByte(code, kOpService);
    EmitByte(code, kServiceManyArguments);
    EmitDword(code, count);
  }
  EmitByte(code, kOpResultSlot);
  // An argument that receives the procedure's result is given as a reference.
  const uint32_t* parameters = shape.parameters;
  std::vector<uint32_t> codes;
  if (bHasResultArgument(parts.component, parts.index)) {
    codes.assign(shape.parameters, shape.parameters + shape.parameterCount);
    for (uint32_t& parameter : codes)
      if (bIsResultArgument(parts.component, parts.index, parameter)) parameter |= kByReference;
    parameters = codes.data();
  }
  EmitArgumentList(generator, arguments, parameters, shape.parameterCount, true, true);
}

void EmitChainGuard(CCodeGenerator& generator, const SElementRecord& record, JumpList& placeholders) noexcept {
  const uint8_t service = nGuardService(FunctionParts(record));
  if (!service) return;
  EmitByte(generator.CodeBuffer(), kOpService);
  EmitByte(generator.CodeBuffer(), service);
  EmitPlaceholder(generator, placeholders);
}

bool EmitDefaultCall(CCodeGenerator& generator, const CInstrRecord& call, bool value) noexcept {
  const auto* record = static_cast<const SElementRecord*>(call.pElement);
  if (!record) return false;
  ICompileMessage* diagnostic = nullptr;
  nCheckElementCall(generator, call, call.pszName.c_str(), &diagnostic);
  generator.EmitDeferredRaise(diagnostic);
  const int32_t overload = nOverloadWithoutParameters(*record);
  if (overload < 0) return false;
  CGrowBuffer& code = generator.CodeBuffer();
  EmitByte(code, kOpResultSlot);
  EmitByte(code, kOpArgumentCount);
  EmitDword(code, 0);
  EmitProcCall(generator, *record, uint32_t(overload), value, 0);
  return true;
}

void EmitPlainArguments(CCodeGenerator& generator, const CNod* arguments) noexcept {
  EmitByte(generator.CodeBuffer(), kOpResultSlot);
  EmitArgumentList(generator, arguments, nullptr, 0, false, true);
}

void EmitNamedAccess(CCodeGenerator& generator, const CInstrRecord& call, uint32_t listFlags, bool value) noexcept {
  const bool read = value || !(listFlags & kListForWrite);
  CGrowBuffer& code = generator.CodeBuffer();
  EmitByte(code, kOpIndirect);
  EmitByte(code, read ? kIndirectCallRead : kIndirectCall);
  EmitStringOperand(generator, call.pszName.c_str(), false);
}

bool EmitExternalCall(CCodeGenerator& generator, const CInstrRecord& call, bool value) noexcept {
  // The run-time compiler's modes other than whole elements always read
  // the result.
  const bool read = generator.nMode() != 0 || (value && (call.nFlags & 0x2));
  const uint32_t kind = (call.nKind == IK_SUB_ELEMENT_CALL ? kRefOnObjectByName : kRefByName) |
                        (read ? kRefResultRead : 0);
  const int32_t entry = nFindOrAddNamedRef(generator, kind, call.pszName.c_str());
  if (entry < 0) return false;
  CGrowBuffer& code = generator.CodeBuffer();
  EmitByte(code, kOpCallThroughTable);
  EmitDword(code, uint32_t(entry));
  EmitCallFlags(generator, 0, 0);
  return true;
}

void EmitCallByName(CCodeGenerator& generator, const char16_t* name, uint32_t flags) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  EmitByte(code, kOpCallByName);
  EmitStringOperand(generator, name, false);
  EmitDword(code, flags & 1);
  EmitCallFlags(generator, flags & 2, 0);
}

void EmitMethodCall(CCodeGenerator& generator, const CInstrRecord& call, uint32_t flags) noexcept {
  // The method records of this compiler's classes are all called through
  // the method's name on the current object.
  CGrowBuffer& code = generator.CodeBuffer();
  EmitByte(code, kOpMethodByName);
  EmitStringOperand(generator, call.pszName.c_str(), false);
  EmitQword(code, 0, 0);
  EmitDword(code, 0);
  EmitDword(code, 0);
  EmitQword(code, 0, 0);
  EmitDword(code, flags & 1);
  EmitCallFlags(generator, flags & 2, 0);
}

void EmitProcedureValueCall(CCodeGenerator& generator, bool value) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  EmitByte(code, kOpService);
  EmitByte(code, kServiceCallValue);
  EmitCallFlags(generator, generator.nMode() != 0 || value ? 2 : 0, 0);
}

bool EmitInternalProcedureCall(CCodeGenerator& generator, const CInstrRecord& call, bool value) noexcept {
  if (call.nNumber < 0 || call.nNumber > 0xFF) return false;
  CGrowBuffer& code = generator.CodeBuffer();
  EmitByte(code, kOpCallInternal);
  EmitByte(code, uint8_t(call.nNumber));
  EmitCallFlags(generator, generator.nMode() != 0 || (value && (call.nFlags & 0x2)) ? 2 : 0, 0);
  return true;
}

uint32_t EmitDefaultValueBlock(CCodeGenerator& generator, uint32_t parameter, const CNod* value) noexcept {
  if (!value) return 0;
  CGrowBuffer& code = generator.CodeBuffer();
  JumpList skip;
  EmitByte(code, kOpSkipIfPassed);
  EmitPlaceholder(generator, skip);
  TypeAndCompileExpression(generator, value, 0);
  EmitByte(code, kOpInitVariable);
  EmitWord(code, uint16_t(parameter));
  PatchPlaceholders(generator, skip);
  return code.nLength();
}
