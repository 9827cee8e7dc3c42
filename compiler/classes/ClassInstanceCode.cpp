#include "compiler/classes/ClassInstanceCode.h"

#include <string>

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/calls/CallEmission.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/classes/ClassDeclarations.h"
#include "compiler/designators/InstrList.h"
#include "compiler/designators/ListCode.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/designators/NameCalls.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/CompiledType.h"

namespace {

enum : uint8_t {
  kOpLocalToCurrentObject = 223,  // the instance a local holds as the current object
  kOpCurrentObjectMember = 14,    // the current object's member named by a text
  kOpBaseConstructor = 67,        // the constructor of a base part of the current object
  kOpPushEmpty = 11,
  kOpIntegerConstant = 163,
  kOpCreate = 222,
};
constexpr uint16_t kCreateNamedClass = 37;    // the class named by the operand
constexpr uint16_t kCreateClassOnStack = 74;  // the class named by the text on the stack
constexpr uint16_t kReferenceForm = 0x1000;

}  // namespace

void EmitBaseConstructions(CCodeGenerator& generator, uint16_t slot, const std::vector<uint32_t>& parts) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  for (uint32_t part : parts) {
    // The result slot and no argument.
    code.AppendByte(kOpPushEmpty);
    code.AppendByte(kOpIntegerConstant);
    code.AppendInt32(0);
    code.AppendByte(kOpLocalToCurrentObject);
    code.AppendInt16(slot);
    code.AppendByte(kOpBaseConstructor);
    code.AppendInt32(part);
  }
}

bool bEmitClassInstanceStep(CCodeGenerator& generator, const CInstrRecord& local, uint16_t slot, uint16_t type,
                            const CInstrRecord& next, bool value) noexcept {
  if (local.nKind != IK_LOCAL_VARIABLE || (type != kTypeCodeObject && type != (kTypeCodeObject | kReferenceForm)))
    return false;
  if (next.nKind != IK_SUB_ELEMENT_BY_NAME && next.nKind != IK_SUB_ELEMENT_CALL) return false;
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpLocalToCurrentObject);
  code.AppendInt16(slot);
  if (next.nKind == IK_SUB_ELEMENT_BY_NAME) {
    code.AppendByte(kOpCurrentObjectMember);
    EmitStringOperand(generator, next.pszName.c_str(), false);
    return true;
  }
  // The result slot, the arguments and their count are written before.
  EmitCallByName(generator, next.pszName.c_str(), generator.nMode() != 0 || (value && (next.nFlags & 0x2)) ? 2 : 0);
  return true;
}

namespace {

// The machine's creation runs the constructor with no argument: arguments
// are refused.
bool bNoConstructorArguments(CCodeGenerator& generator, const CNod* arguments) noexcept {
  if (!arguments || !arguments->child[0]) return true;
  generator.ReportMessage(kErrNoCodeGenerator, pPositionLeaf(arguments), {});
  return false;
}

void EmitCreateNamedClass(CCodeGenerator& generator, const std::u16string& name) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpCreate);
  code.AppendInt16(kCreateNamedClass);
  EmitNames(generator, name);
}

}  // namespace

bool EmitClassAllocation(CCodeGenerator& generator, const char16_t* name, const CNod* arguments,
                         const CLeaf* position) noexcept {
  CCompiledType found;
  if (!name || !*name || !FindClassByName(generator, name, &found)) return false;
  if (!bNoConstructorArguments(generator, arguments)) return true;
  CheckClassInstantiable(generator, found.typeName, position);
  // Nor does it run the constructors of the base parts.
  if (!BaseConstructorParts(generator, found.typeName).empty()) {
    generator.ReportMessage(kErrNoCodeGenerator, position, {});
    return true;
  }
  EmitCreateNamedClass(generator, found.typeName);
  return true;
}

void EmitAllocationByText(CCodeGenerator& generator, const char16_t* name, const CNod* arguments,
                          const CLeaf* position) noexcept {
  if (EmitClassAllocation(generator, name, arguments, position)) return;
  if (bNoConstructorArguments(generator, arguments)) EmitCreateNamedClass(generator, name ? name : u"");
}

void EmitAllocationOfNamedClass(CCodeGenerator& generator, const CNod* arguments) noexcept {
  if (!bNoConstructorArguments(generator, arguments)) return;
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpCreate);
  code.AppendInt16(kCreateClassOnStack);
}
