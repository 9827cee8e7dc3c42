#include "compiler/designators/ListCode.h"

#include "common/bytebuffer/GrowBuffer.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Constants.h"
#include "compiler/designators/InstrList.h"
#include "compiler/messages/CompileMessageTexts.h"

namespace {

enum : uint8_t {
  kOpExternalElement = 80,
  kOpDereference = 36,
  kOpAddressOf = 72,
  kOpIndirect = 27,     // an operation on an object of another component model:
  kIndirectMember = 8,  // its member named by the text before it
};

void RefuseAt(CCodeGenerator& generator, const CInstrRecord& record) noexcept {
  const CLeaf at{record.Span, nullptr, 0, nullptr};
  generator.ReportMessage(kErrConstructRefused, &at, {});
}

// The code of one instruction (for the last one, up to its final part).
void EmitInstruction(CCodeGenerator& generator, const CInstrRecord& record) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  switch (record.nKind) {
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
      return;
    }
    case IK_AUTOMATION_OBJECT:
      return;  // the object is the value before it
    case IK_NAME_AS_TEXT: {
      const CLeaf at{record.Span, nullptr, 0, nullptr};
      EmitStringConstant(generator, record.pszName.c_str(), &at);
      return;
    }
    default:
      // The built-in objects of the running application and the elements
      // reached through paths are not written by this compiler.
      RefuseAt(generator, record);
      return;
  }
}

}  // namespace

void EmitCodeFromInstrList(CCodeGenerator& generator, const CInstrList& list, CFusedAccess* /*fused*/,
                           uint32_t /*flags*/) noexcept {
  for (int32_t i = 0; i < list.nCount(); ++i) EmitInstruction(generator, list.Entry(i));
}

void EmitValueForm(CCodeGenerator& generator, const CInstrList* list, uint32_t flags) noexcept {
  if (!list || list->nCount() == 0) return;
  CFusedAccess fused;
  EmitCodeFromInstrList(generator, *list, &fused, flags);
  CGrowBuffer& code = generator.CodeBuffer();
  switch (list->Entry(list->nCount() - 1).nKind) {
    case IK_IMPLICIT_NAME:
    case IK_IMPLICIT_NAME_WARNED:
    case 111:
      if (!(flags & kFormReferenceWanted)) code.AppendByte(kOpDereference);
      return;
    case IK_NAME_AS_TEXT:
      code.AppendByte(kOpIndirect);
      code.AppendByte(kIndirectMember);
      code.AppendByte(0);
      return;
    default:
      return;
  }
}

void EmitAddressForm(CCodeGenerator& generator, const CInstrList* list, const CLeaf* position) noexcept {
  if (!list || list->nCount() == 0) return;
  EmitCodeFromInstrList(generator, *list, nullptr, kFormAddress);
  switch (list->Entry(list->nCount() - 1).nKind) {
    case IK_IMPLICIT_NAME:
    case IK_IMPLICIT_NAME_WARNED:
    case 111:
      generator.CodeBuffer().AppendByte(kOpAddressOf);
      return;
    default:
      generator.ReportMessage(kErrNoAddress, position, {});
      return;
  }
}
