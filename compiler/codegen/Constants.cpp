#include "compiler/codegen/Constants.h"

#include <cstring>
#include <string>

#include "common/bytebuffer/GrowBuffer.h"
#include "common/values/CTypedValue.h"
#include "common/values/NumericLink.h"
#include "common/values/TypeCodes.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/LiteralPool.h"
#include "compiler/codegen/TextOperands.h"
#include "compiler/messages/CompileMessageTexts.h"

namespace {

// The word after the type code of a typed constant: what follows.
constexpr uint16_t kOwnLayout = 0;
constexpr uint16_t kTenByteField = 1;
constexpr uint32_t kFieldBytes = 10;

void EmitTypedHeader(CGrowBuffer& code, uint16_t type, uint16_t form) noexcept {
  code.AppendByte(kOpTypedConstant);
  code.AppendInt16(type);
  code.AppendInt16(form);
}

void EmitTenByteField(CGrowBuffer& code, const CTypedValue& value) noexcept {
  uint8_t field[kFieldBytes] = {};
  uint32_t size = 0;
  if (value.nGetDataSize(&size) == kResultOk && size <= kFieldBytes) {
    uint8_t data[32] = {};
    if (size <= sizeof data && value.nCopyData(data) == kResultOk) std::memcpy(field, data, size);
  }
  EmitTypedHeader(code, value.nLowType(), kTenByteField);
  code.Append(field, kFieldBytes);
}

void EmitNumeric(CGrowBuffer& code, const CTypedValue& value) noexcept {
  uint8_t image[kNumericStoredSize] = {};
  void* numeric = nullptr;
  std::memcpy(&numeric, value.pData(), sizeof numeric);
  const SNumericLink& numerics = BoundNumerics();
  if (numeric && numerics.Store) numerics.Store(numeric, image);
  EmitTypedHeader(code, kTypeNumeric, kOwnLayout);
  code.Append(image, kNumericStoredSize);
}

void EmitBuffer(CGrowBuffer& code, CTypedValue& value) noexcept {
  uint32_t length = 0;
  const void* bytes = nullptr;
  if (value.nGetContentSize(&length) != kResultOk || value.nGetContentPtr(&bytes) != kResultOk || !bytes) length = 0;
  EmitTypedHeader(code, kTypeBuffer, kOwnLayout);
  code.AppendInt32(length);
  if (length) code.Append(bytes, length);
}

}  // namespace

void EmitNullConstant(CCodeGenerator& generator) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  const uint8_t field[kFieldBytes] = {};
  EmitTypedHeader(code, kNullConstantType, kTenByteField);
  code.Append(field, kFieldBytes);
}

void EmitConstant(CCodeGenerator& generator, const CTypedValue* value, const CLeaf* position) noexcept {
  if (!value || value->bIsNull()) {
    EmitNullConstant(generator);
    return;
  }
  CGrowBuffer& code = generator.CodeBuffer();
  // The text and buffer readers are not const: they may make the content.
  CTypedValue& readable = const_cast<CTypedValue&>(*value);
  switch (value->nLowType()) {
    case kTypeEmpty:
      code.AppendByte(kOpPushEmpty);
      return;
    case kTypeInt32: {
      int32_t number = 0;
      value->nGetInt32(&number);
      code.AppendByte(kOpPushInt32);
      code.AppendInt32(uint32_t(number));
      return;
    }
    case kTypeNumeric:
      EmitNumeric(code, *value);
      return;
    case kTypeString:
    case kTypeOwnWideText: {
      const char16_t* text = nullptr;
      if (readable.nGetTextW(&text) != kResultOk) text = nullptr;
      EmitStringConstant(generator, text, position);
      return;
    }
    case kTypeOwnAnsiText:
    case kTypeAnsiString: {
      const char* text = nullptr;
      if (readable.nGetTextA(&text) != kResultOk) text = nullptr;
      EmitAnsiStringConstant(generator, text);
      return;
    }
    case kTypeBuffer:
      EmitBuffer(code, readable);
      return;
    default:
      EmitTenByteField(code, *value);
  }
}

void EmitBooleanConstant(CCodeGenerator& generator, bool truth) noexcept {
  CTypedValue value;
  value.SetBoolean(truth ? 1 : 0);
  EmitConstant(generator, &value, nullptr);
}

void EmitStringConstant(CCodeGenerator& generator, const char16_t* text, const CLeaf* position) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  if (generator.bAnsiTexts()) {
    code.AppendByte(kOpAnsiTextConstant);
    EmitAnsiStringOperand(generator, text, position);
    return;
  }
  code.AppendByte(kOpWideTextConstant);
  EmitStringOperand(generator, text, true);
}

void EmitAnsiStringConstant(CCodeGenerator& generator, const char* text) noexcept {
  CGrowBuffer& code = generator.CodeBuffer();
  code.AppendByte(generator.bAnsiTexts() ? kOpAnsiTextConstant : kOpAnsiTextInWideCode);
  if (!text || !*text) {
    code.AppendInt32(0);
    code.AppendInt32(0);
    return;
  }
  const size_t size = std::strlen(text) + 1;
  if (size >= kLiteralSizeLimit) {
    generator.ReportError(kErrTextTooLongForLiteral, 0, nullptr, {});
    return;
  }
  EmitLiteralOperand(generator, text, kLiteralAnsiText, uint32_t(size));
}
