#include "compiler/declarations/InferredDeclarations.h"

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/declarations/VariableDeclarations.h"
#include "compiler/declarations/VariableRecord.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/CompiledType.h"

namespace {

enum : uint8_t {
  kOpDeclare = 84,
  kStoreLocal = 4,
  kShareLocal = 5,
  kStoreGlobal = 132,
  kShareGlobal = 133,
};
constexpr uint16_t kDynamicBit = 0x1000;

const CLeaf* pNameLeaf(const CNod* name) noexcept {
  if (!name) return nullptr;
  return name->leaf && name->leaf->text ? name->leaf : pPositionLeaf(name);
}

}  // namespace

int32_t nInferDeclaredType(int32_t mode, CCompiledType* type, int32_t detail, bool ansi) noexcept {
  switch (detail) {
    case 71: case 135: case 148: case 182: type->Set(0); break;
    default: break;
  }
  const uint16_t code = type->nMasked();
  switch (code) {
    case 2: case 3: case 6: case 7:
      type->Set(kTypeCodeInteger);
      return 0;
    case 1: case 4: case 5: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 17: case 24: case 25:
    case 26: case 27: case 61: case 65: case 81: case 128: case 129:
      type->parameter = 0;
      return 0;
    case 18: case 19: case 21: case 22: case 23:
      type->Set(kTypeCodeAnsiText);
      return 0;
    case 28:
      type->Set(kTypeCodeBuffer);
      return 0;
    case 31: case 50: case 73: case 16421:
      type->Set(kTypeCodeError);
      return 0;
    case 72: case 137: case 4168: case 4233:
      if (mode == 1) {
        type->code = uint16_t(type->code & ~kDynamicBit);
        return 0;
      }
      type->Set(kTypeCodeError);
      return kErrObjectTypeByInitialValue;
    case 4132: case 4133: case 4207:
      type->code = uint16_t(type->code & ~kDynamicBit);
      return 0;
    case 75: case 121: case 122: case 126: case 127: case 130: case 131:
      type->Set(ansi ? kTypeCodeAnsiText : kTypeCodeWideText);
      return 0;
    case 16: case 110:
      type->Set(kTypeCodeWideText);
      return 0;
    case 139: {
      const bool several = type->parameter != 0;
      type->Set(kTypeCodeError);
      return several ? kErrTypeNotDeclarable : 0;
    }
    case 141:
      type->Set(61);
      return 0;
    case 4130: case 36: case 37: case 62: case 111: case 113: case 133: case 135: case 136: case 4128:
      return 0;
    default:
      type->Set(kTypeCodeError);
      return kErrTypeNotDeclarable;
  }
}

void DeclareInferredVariable(CCodeGenerator& generator, int32_t mode, const CNod* name, const CCompiledType& type,
                             int32_t detail, const CLeaf* position) noexcept {
  CCompiledType declared = type;
  if (const int32_t refused = nInferDeclaredType(mode, &declared, detail, generator.bEightBitTexts()))
    generator.ReportMessage(refused, position, {});
  const CLeaf* leaf = pNameLeaf(name);
  CVariableRecord* variable = nullptr;
  uint8_t store = 0;
  if (generator.nLocalCode() == 1) {
    variable = CreateLocalVariable(generator, leaf, declared, 0, -1);
    store = mode == 1 ? kShareLocal : kStoreLocal;
  } else {
    variable = CreateGlobalVariable(generator, leaf, declared);
    store = mode == 1 ? kShareGlobal : kStoreGlobal;
  }
  if (!variable) return;
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(kOpDeclare);
  code.AppendByte(store);
  code.AppendInt16(uint16_t(variable->index));
}

void CompileInferredDeclaration(CCodeGenerator& generator, int32_t mode, const CNod* name, const CNod* value,
                                const CLeaf* position) noexcept {
  ExpressionType type;
  TypeExpression(generator, value, &type);
  CompileExpression(generator, value, 0);
  CCompiledType inferred;
  inferred.Set(uint16_t(type.type));
  DeclareInferredVariable(generator, mode, name, inferred, type.detail, position);
}
