#include "compiler/types/AllocationOperands.h"

#include "compiler/classes/ClassDeclarations.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/ArrayTypes.h"
#include "compiler/types/CompiledType.h"
#include "compiler/types/TypeRequest.h"

void CompileAllocationOperandType(CCodeGenerator& generator, const CNod* operand, CCompiledType* output,
                                  uint16_t* code, int32_t* classification) noexcept {
  output->Set(kTypeCodeError);
  *classification = kAllocatesUnknown;
  const int32_t head = operand && operand->child[0] ? operand->child[0]->nKind() : 0;
  if (head == KW_ARRAY) {
    CTypeRequest request;
    request.typeNode = operand;
    request.position = pPositionLeaf(operand);
    request.output = output;
    if (CompileDynamicArrayType(generator, request, 1) == kTypeDone) {
      *classification = kAllocatesArray;
    } else {
      output->Set(kTypeCodeError);
    }
  }
  if (head == KW_DYNAMIC) {
    const CNod* name = operand->child[1] ? operand->child[1]->child[1] : nullptr;
    const char16_t* text = name && name->leaf && name->leaf->text ? name->leaf->text : u"";
    if (*text && FindClassByName(generator, text, output)) *classification = kAllocatesObject;
  }
  // The allocations of objects named at run time and of Automation
  // objects are typed when the code runs.
  *code = output->nMasked();
}
