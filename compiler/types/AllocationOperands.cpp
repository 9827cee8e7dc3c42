/*
 * Works out the type an allocation produces from the form of its operand. An array head goes to
 * the dynamic array compiler, a class name is looked up, and a name that is no class can still
 * give an object typed when the code runs. The output starts as the error type with the unknown
 * classification, so a form that no branch accepts comes out that way. The masked code is read
 * from the output last, after the branches have settled it.
 */
#include "compiler/types/AllocationOperands.h"

#include "compiler/classes/ClassDeclarations.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/designators/InstrList.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/ArrayTypes.h"
#include "compiler/types/CompiledType.h"
#include "compiler/types/TypeRequest.h"

namespace {

// Gives an empty text, not null, when a link of the chain is missing, so callers need only test
// the first character.
const char16_t* pszAllocatedName(const CNod* operand) noexcept {
  const CNod* name = operand->child[1] ? operand->child[1]->child[1] : nullptr;
  return name && name->leaf && name->leaf->text ? name->leaf->text : u"";
}

// An object whose class is known only when the code runs.
void SetRunTimeObject(CCompiledType* output, int32_t* classification) noexcept {
  output->Set(kTypeCodeDynamicObject);
  *classification = kAllocatesObject;
}

}  // namespace

CInstrList* pAllocatedClassNameList(CCodeGenerator& generator, const CNod* operand) noexcept {
  if (!operand || !operand->child[1] || operand->child[3]) return nullptr;
  const char16_t* text = pszAllocatedName(operand);
  CCompiledType found;
  if (!*text || FindClassByName(generator, text, &found)) return nullptr;
  CInstrList* list = pCompileNameList(generator, operand->child[1]);
  // The reference goes to the caller only on this path; a list that is empty or of an implicit
  // kind is released below.
  if (list && list->nCount() && !bImplicitNameKind(nCurrentKind(*list))) return list;
  if (list) list->Release();
  return nullptr;
}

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
      // A refusal can come after the output was already made a dynamic array, for example when
      // only an attribute clause failed, so it is reset.
      output->Set(kTypeCodeError);
    }
  }
  if (head == KW_DYNAMIC || head == KIND_NAMED_ALLOCATION) {
    const char16_t* text = pszAllocatedName(operand);
    if (*text && FindClassByName(generator, text, output)) {
      *classification = kAllocatesObject;
    } else if (head == KIND_NAMED_ALLOCATION) {
      // This head needs no further proof: a name that is no class, even an empty one, is enough.
      SetRunTimeObject(output, classification);
    } else if (CInstrList* name = pAllocatedClassNameList(generator, operand)) {
      // Only the existence of the reading matters here, so the reference is given back at once.
      name->Release();
      SetRunTimeObject(output, classification);
    }
  }
  // The allocations of Automation objects and by a class-name expression
  // are typed when the code runs.
  *code = output->nMasked();
}
