/*
 * Decides which variable types and procedures the single attributes go on, and supplies the tables
 * of values that integer attributes accept. Most type checks compare the masked type code and fall
 * back to bRefuseType, which reports and answers false. The growth check does more than answer: it
 * writes the recorded mode into the array's descriptor, so the value must have been applied before
 * it runs. The tables reach the shared integer code through Allowed().
 */
#include "compiler/attributes/AttributeClasses.h"

#include <iterator>

#include "common/values/TypeCodes.h"
#include "compiler/attributes/AttributeMessages.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/types/TypeDescriptors.h"

namespace {

constexpr uint16_t kDynamicArray = 0x1022;
constexpr uint16_t kObject = 37;

// The growth mode bits of a dynamic array's descriptor: one element at a
// time (1), by the count the code gives (2).
constexpr uint32_t kGrowthBits = 0x6;

// The name N stands for the value 2, so writing N and writing the number 2 record the same mode.
constexpr AllowedValue kGrowthValues[] = {
    {{u"0", u"0", u"0"}, 0}, {{u"1", u"1", u"1"}, 1}, {{u"N", u"N", u"N"}, 2}};
constexpr AllowedValue kConventionValues[] = {
    {{u"CDECL", u"CDECL", u"CDECL"}, 1}, {{u"STDCALL", u"STDCALL", u"STDCALL"}, 2}};
constexpr AllowedValue kInternalOptionValues[] = {{{u"1", u"1", u"1"}, 1}};

// Takes the count from the array's type, so a table can grow without a second place to update. The
// result only points at the entries, which must outlive it; the constant tables above do.
template <size_t N>
AllowedValues Table(int32_t kind, const AllowedValue (&entries)[N]) noexcept {
  return {kind, entries, uint32_t(N)};
}

// The simple types an XML attribute may hold.
bool bSimpleType(uint16_t code) noexcept {
  // Both ranges include their ends: 14 and 21 pass, while 15, 18 and 20 match nothing and are
  // refused.
  if (code >= 1 && code <= 14) return true;
  if (code >= 21 && code <= 28) return true;
  switch (code) {
    case 16: case 17: case 19: case 31: case 81: case 128: case 129: case 135: case 136: return true;
    default: return false;
  }
}

}  // namespace

bool CAttrElementName::bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept {
  const uint16_t code = type.nMasked();
  return code == kTypeString || code == kTypeAnsiString || bRefuseType(ctx, type);
}

bool CAttrKeepMemory::bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept {
  return type.nMasked() == kDynamicArray || bRefuseType(ctx, type);
}

bool CAttrXmlAttribute::bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept {
  return bSimpleType(type.nMasked()) || bRefuseType(ctx, type);
}

// Answers false in both cases; the flag only decides whether a message is reported here.
bool CAttrObjC::bCheckProcedure(CCodeGenerator* ctx, bool flag) noexcept {
  if (flag) bRefuse(ctx, kErrAttributeObjCProcedure);
  return false;
}

bool CAttrAssociated::bCheckVariable(CCompiledType&, CCodeGenerator* ctx) noexcept {
  // Reported whenever there is a generator, with or without a position.
  if (ctx) ctx->ReportMessage(kErrAttributeAssociatedVariable, nullptr, {});
  return false;
}

bool CAttrPresentation::bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept {
  // Looks at the low byte of the unmasked code, so bits above it do not matter: 0x1025 passes as
  // well as 0x25, which is 37.
  return (type.code & 0xFF) == kObject || bRefuseType(ctx, type);
}

bool CAttrWeak::bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept {
  const uint16_t code = type.nMasked();
  // Both codes have the object code 37 (0x25) in the low byte and differ in the bits above it. A
  // plain 37 is refused.
  return code == 0x1025 || code == 0x4025 || bRefuseType(ctx, type);
}

bool CAttrForceDestructor::bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept {
  // Compares the whole masked code, so an object code with higher bits left after masking, such as
  // 0x1025, is refused here although CAttrPresentation takes it.
  return type.nMasked() == kObject || bRefuseType(ctx, type);
}

AllowedValues CAttrInternalOptions::Allowed() const noexcept { return Table(kAllowedBits, kInternalOptionValues); }

bool CAttrGrowth::bCheckVariable(CCompiledType& type, CCodeGenerator* ctx) noexcept {
  // The descriptor is tested as well as the code, because the lines below write through it.
  if (type.nMasked() != kDynamicArray || !type.array) return bRefuseType(ctx, type);
  uint32_t& flags = type.array->flags;
  // Both mode bits are cleared first so that an earlier mode cannot remain beside the new one.
  // Flags of 0x7 with mode 2 become 0x1 and then 0x5; mode 0 leaves both bits clear.
  flags &= ~kGrowthBits;
  const int32_t mode = Value().nGetInt();
  if (mode == 1) flags |= 0x2;
  if (mode == 2) flags |= 0x4;
  return true;
}

AllowedValues CAttrGrowth::Allowed() const noexcept { return Table(kAllowedOne, kGrowthValues); }

AllowedValues CAttrCallingConvention::Allowed() const noexcept { return Table(kAllowedOne, kConventionValues); }

bool CAttrSerialize::bApplyValue(const CTypedValue& value, CCodeGenerator* ctx, const CLeaf* position) noexcept {
  const uint8_t type = value.nLowType();
  // Starts at 1 so that only a successful conversion that yields 0 counts as false. A boolean that
  // is true falls through to the text test below.
  int32_t truth = 1;
  if (type == kTypeBoolean && value.nGetInt32(&truth) == 0 && truth == 0) {
    Value().SetAny(value);
    return true;
  }
  if (type != kTypeString && type != kTypeOwnAnsiText && type != kTypeAnsiString && type != kTypeOwnWideText)
    return bRefuseValue(ctx, position);
  // Converts a copy, since the caller's value is const, and records the result, so the different
  // text types are all stored as kTypeString.
  CTypedValue text(value);
  if (text.nConvert(kTypeString, 0, nullptr) != 0) return bRefuseValue(ctx, position);
  Value().SetAny(text);
  return true;
}
