/*
 * Gives the machine plain functions through which it creates, copies, reads and writes CodeBarres
 * values. Getters pass the address of a value to Give, which hands it to the execution context
 * found in the access record; setters read the machine's raw value and call the object's own
 * setter. The property rows tie each pair of routines to its number and type code, and
 * BarcodeTypeRecord.cpp turns them into records.
 */
#include "barcodes/language/BarcodeTypeRoutines.h"

#include <cstring>
#include <iterator>

#include "barcodes/values/BarcodeValue.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"

namespace barcodes {

namespace {

// Answers false when there is no access record or context, and otherwise what the context answers,
// so a getter can fail even with a good object.
bool Give(SAccessRecord* access, const void* value, uint32_t code) {
  IExecContext* context = access ? static_cast<IExecContext*>(access->pContext) : nullptr;
  return context && context->SetCallResult(access, value, code);
}

// Nothing checks the class here: the pointer must be that of a CBarcodeValue, as
// pConstructBarcodeValue returns it.
CBarcodeValue* ValueOf(void* object) { return static_cast<CBarcodeValue*>(object); }

int32_t IntOf(const void* value) {
  int32_t word = 0;
  std::memcpy(&word, value, sizeof word);
  return word;
}

// An integer property: its reading and its writing.
template <int32_t (CBarcodeValue::*Get)() const noexcept, void (CBarcodeValue::*Set)(int32_t) noexcept>
struct IntProperty {
  // Static, so that its address fits the plain function pointer type BarcodeGetter. The member to
  // call is fixed by the template argument.
  static bool bGet(void* object, SAccessRecord* access, CXError*) {
    if (!object) return false;
    const int32_t value = (ValueOf(object)->*Get)();
    return Give(access, &value, kTypeInt32);
  }
  static bool bSet(void* object, const void* value, uintptr_t, CXError*) {
    if (!object || !value) return false;
    (ValueOf(object)->*Set)(IntOf(value));
    return true;
  }
};

// The options are a word of bits passed through a signed integer. The casts keep the bits:
// 0x80000000 is read as -2147483648 and written back as 0x80000000.
int32_t nOptionsWord(const CBarcodeValue& value) { return int32_t(value.nOptions()); }
struct OptionsProperty {
  static bool bGet(void* object, SAccessRecord* access, CXError*) {
    if (!object) return false;
    const int32_t value = nOptionsWord(*ValueOf(object));
    return Give(access, &value, kTypeInt32);
  }
  static bool bSet(void* object, const void* value, uintptr_t, CXError*) {
    if (!object || !value) return false;
    ValueOf(object)->SetOptions(uint32_t(IntOf(value)));
    return true;
  }
};

// Hands over the address of the content inside the object, without a copy made here.
bool bGetContent(void* object, SAccessRecord* access, CXError*) {
  return object && Give(access, &ValueOf(object)->Content(), kTypeVariant);
}
bool bSetContent(void* object, const void* value, uintptr_t, CXError*) {
  if (!object || !value) return false;
  ValueOf(object)->SetContent(*static_cast<const CTypedValue*>(value));
  return true;
}

bool bGetText(void* object, SAccessRecord* access, CXError*) {
  if (!object) return false;
  const std::u16string& text = ValueOf(object)->Text();
  // This string ends with the function, so its address is good only during the call to Give.
  CRefString value;
  value.nAssignWide(text.data(), int32_t(text.size()));
  return Give(access, &value, kTypeString);
}
bool bSetText(void* object, const void* value, uintptr_t, CXError*) {
  if (!object || !value) return false;
  const auto* text = static_cast<const CRefString*>(value);
  const char16_t* chars = text->pszGet();
  // A null character pointer becomes an empty text, so that no view is built on null with a
  // length.
  ValueOf(object)->SetText(chars ? std::u16string_view(chars, text->nWideLength()) : std::u16string_view());
  return true;
}

using Kind = IntProperty<&CBarcodeValue::nContentKind, &CBarcodeValue::SetContentKind>;
using Type = IntProperty<&CBarcodeValue::nBarcodeType, &CBarcodeValue::SetBarcodeType>;
using Level = IntProperty<&CBarcodeValue::nErrorCorrectionLevel, &CBarcodeValue::SetErrorCorrectionLevel>;

const BarcodePropertyRow kProperties[] = {
    {57, kTypeInt32, false, Kind::bGet, Kind::bSet},
    {58, kTypeInt32, false, Type::bGet, Type::bSet},
    {59, 73, false, bGetContent, bSetContent},
    {60, kTypeString, false, bGetText, bSetText},
    {61, kTypeInt32, true, Level::bGet, Level::bSet},
    {62, kTypeInt32, true, OptionsProperty::bGet, OptionsProperty::bSet},
};
// Records copies these rows into an array of kBarcodePropertyCount without a bounds check, so an
// extra row would write past its end.
static_assert(std::size(kProperties) == kBarcodePropertyCount);

}  // namespace

std::span<const BarcodePropertyRow> BarcodeValueProperties() noexcept { return kProperties; }

void* pConstructBarcodeValue() { return CBarcodeValue::pCreate(); }

// Overwrites the target, which must already be a constructed value.
bool bCopyBarcodeValue(void* target, const void* source, SAccessRecord*, CXError*) {
  if (!target || !source) return false;
  ValueOf(target)->CopyFrom(*static_cast<const CBarcodeValue*>(source));
  return true;
}

}  // namespace barcodes
