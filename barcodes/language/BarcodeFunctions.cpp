/*
 * Carries out the component's language functions: each handler unpacks its raw argument pointers,
 * does the work and puts one result on the machine's stack through the call's context. Errors go
 * to the library's error object, and a text or CodeBarres result is still handed over after a
 * refusal, so the call has a value either way. The check-digit handlers share CheckDigitText,
 * which encodes the text in a temporary barcode and takes the check text from it.
 */
#include "barcodes/language/BarcodeFunctions.h"

#include <cstring>
#include <string>

#include "barcodes/component/BarcodeMessages.h"
#include "barcodes/component/BarcodeModule.h"
#include "barcodes/language/BarcodeNames.h"
#include "barcodes/language/BarcodeTypeRecord.h"
#include "barcodes/object/Barcode.h"
#include "barcodes/object/BarcodeDescription.h"
#include "barcodes/qrcode/QrReader.h"
#include "barcodes/values/BarcodeValue.h"
#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

namespace barcodes {

namespace {

// Types whose symbols carry no check digit.
constexpr int32_t kFirstTypeWithoutCheckDigit = 21, kLastTypeWithoutCheckDigit = 23;

CXError* pErrorOf(CComponentBase* library) noexcept { return library ? library->pGetError() : nullptr; }

// The result goes to stack position nArgCount. Without a call or a context it is dropped silently.
void Return(CElementCallRecord* call, const void* value, uint32_t code) noexcept {
  IExecContext* context = call ? call->pContext : nullptr;
  if (context) context->SetStackValue(call->nArgCount, value, code);
}

void ReturnText(CElementCallRecord* call, const std::u16string& text) noexcept {
  CRefString result;
  result.nAssignWide(text.data(), int32_t(text.size()));
  Return(call, &result, kTypeString);
}

// A CodeBarres value (the machine takes a count of its own), then released.
void ReturnValue(CElementCallRecord* call, CBarcodeValue* value) noexcept {
  // The machine is given the address of a variable holding the object pointer, not the object
  // itself. The release must follow Return, since this reference keeps the object alive until
  // then.
  void* object = value;
  Return(call, &object, kCodeBarresCode);
  if (value) value->Release();
}

// An argument pointer leads to the value's storage. A missing argument reads as 0.
int32_t nIntArgument(void** arguments, uint32_t i) noexcept {
  int32_t value = 0;
  if (arguments && arguments[i]) std::memcpy(&value, arguments[i], sizeof value);
  return value;
}

// Here the storage holds a pointer to the characters, so that pointer is copied out. The result is
// never null: a missing text becomes the empty one.
const char16_t* pszTextArgument(void** arguments, uint32_t i) noexcept {
  const char16_t* text = nullptr;
  if (arguments && arguments[i]) std::memcpy(&text, arguments[i], sizeof text);
  return text ? text : u"";
}

// The check-digit text, or empty after raising 51 or 50.
std::u16string CheckDigitText(CXError* error, int32_t type, const char16_t* text, uint32_t options) noexcept {
  // The constant table gives these numbers to cbDataMatrix (21), cbPDF417 (22) and cbQRCode (23).
  // The message takes the type as decimal digits.
  if (type >= kFirstTypeWithoutCheckDigit && type <= kLastTypeWithoutCheckDigit) {
    const std::string digits = std::to_string(type);
    const std::u16string insert(digits.begin(), digits.end());
    if (error) error->SetError(BarcodeModuleInfo(), kMsgNoCheckDigit, insert.c_str());
    return {};
  }
  CBarcode barcode(kBarcodeForLanguage);
  // In language mode an all-zero rectangle makes Init stop once the text is encoded, so no layout
  // can fail for want of space.
  const int32_t rectangle[4] = {0, 0, 0, 0};
  if (barcode.Init(type, text, rectangle, options, 0, 0) != kBarcodeOk) {
    if (error) {
      error->SetError(BarcodeModuleInfo(), kMsgCheckDigitRefused);
      error->AppendMessage(barcode.GetLastErrorMessage());
    }
    return {};
  }
  return barcode.GetCheckDigitText();
}

}  // namespace

void CreateBarcodeHandler(CElementCallRecord* call, CComponentBase* library, void**) {
  if (CXError* error = pErrorOf(library))
    error->SetError(BarcodeModuleInfo(), kMsgNotAvailable, pszBarcodeElementName(1));
  ReturnValue(call, CBarcodeValue::pCreate());
}

void ReadQRCodeHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  const CTypedValue* image = arguments ? static_cast<const CTypedValue*>(arguments[0]) : nullptr;
  ReturnValue(call, image ? ReadQRCode(*image, pErrorOf(library)) : CBarcodeValue::pCreate());
}

void CheckDigitOfValueHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  IValueInterface* object = nullptr;
  if (arguments && arguments[0]) std::memcpy(&object, arguments[0], sizeof object);
  // The cast gives null for a null object and for an object of another class, and both take the
  // refusal path with an empty reason.
  const auto* value = dynamic_cast<const CBarcodeValue*>(object);
  CBarcodeDescription description;
  std::u16string refusal;
  CXError* error = pErrorOf(library);
  if (!value || !CopyToDescription(*value, &description, &refusal)) {
    if (error) {
      error->SetError(BarcodeModuleInfo(), kMsgCheckDigitRefused);
      error->AppendMessage(refusal.c_str());
    }
    ReturnText(call, {});
    return;
  }
  ReturnText(call, CheckDigitText(error, description.GetType(), description.GetText(), description.GetOptions()));
}

template <uint32_t Count>
void CheckDigitHandler(CElementCallRecord* call, CComponentBase* library, void** arguments) {
  // Count is the number of declared parameters, so the form with two never reads a third pointer
  // and uses options 0.
  const uint32_t options = Count > 2 ? uint32_t(nIntArgument(arguments, 2)) : 0;
  ReturnText(call, CheckDigitText(pErrorOf(library), nIntArgument(arguments, 0), pszTextArgument(arguments, 1),
                                  options));
}

// The template body is visible in this file only. A syntax with another count needs its own line
// here, or its table entry will not link.
template void CheckDigitHandler<2>(CElementCallRecord*, CComponentBase*, void**);
template void CheckDigitHandler<3>(CElementCallRecord*, CComponentBase*, void**);

}  // namespace barcodes
