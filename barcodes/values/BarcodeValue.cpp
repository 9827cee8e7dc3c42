/*
 * Keeps a reference-counted barcode value and hands it on to a barcode description. FillFromText
 * builds a value from raw text through ParseContent, and CopyToDescription passes on the
 * properties that were given, then the content converted to text. Running out of memory while
 * storing text is caught here, because these methods are noexcept.
 */
#include "barcodes/values/BarcodeValue.h"

#include <cstring>
#include <new>

#include "barcodes/component/BarcodeMessages.h"
#include "barcodes/object/BarcodeDescription.h"
#include "barcodes/values/ContentParser.h"

namespace {

constexpr uint32_t kOptionsNotGiven = 0x80000000u;

// The type is set first, so the content is an empty text rather than a value of no type.
void SetEmptyText(CTypedValue* value) noexcept {
  value->SetType(kTypeOwnWideText);
  value->nSetTextWZ(u"");
}

// The content as text: texts as they are, other kinds converted; false when
// no conversion exists.
bool ContentText(const CTypedValue& content, std::u16string* text) noexcept {
  // Works on a copy, as the conversion changes the value in place.
  CTypedValue copy(content);
  const uint8_t type = copy.nLowType();
  if (type != kTypeString && type != kTypeOwnWideText && type != kTypeEmpty &&
      IsFailure(copy.nConvert(kTypeString, 0, nullptr)))
    return false;
  // An empty value counts as empty text, not as a failure.
  if (copy.nLowType() == kTypeEmpty) {
    text->clear();
    return true;
  }
  const char16_t* wide = nullptr;
  if (IsFailure(copy.nGetTextW(&wide))) return false;
  *text = wide ? wide : u"";
  return true;
}

}  // namespace

CBarcodeValue::CBarcodeValue() noexcept { SetEmptyText(&m_content); }

CBarcodeValue* CBarcodeValue::pCreate() noexcept { return new (std::nothrow) CBarcodeValue; }

int32_t CBarcodeValue::AddRef() noexcept { return ++m_references; }

int32_t CBarcodeValue::Release() noexcept {
  // The count is kept in a local because the object may be gone by the return. The decrement is
  // atomic, so just one caller sees 0.
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return left;
}

// Restores the state of a new value but leaves the reference count alone.
void CBarcodeValue::Reset() noexcept {
  m_contentKind = 0;
  m_barcodeType = 0;
  SetEmptyText(&m_content);
  m_text.clear();
  m_errorCorrectionLevel = -1;
  m_options = 0;
}

void CBarcodeValue::SetText(std::u16string_view text) noexcept {
  try {
    m_text = text;
  } catch (...) {
    // Out of memory: the old text stays.
  }
}

void CBarcodeValue::CopyFrom(const CBarcodeValue& source) noexcept {
  if (&source == this) return;
  m_barcodeType = source.m_barcodeType;
  m_contentKind = source.m_contentKind;
  m_content = source.m_content;
  SetText(source.m_text);
  m_errorCorrectionLevel = source.m_errorCorrectionLevel;
  m_options = source.m_options;
}

// `text` must not be a view of this value's own text, which Reset clears first. Options end up as
// 0.
void CBarcodeValue::FillFromText(std::u16string_view text, int32_t level, int32_t type) noexcept {
  Reset();
  try {
    m_text = text;
    m_errorCorrectionLevel = level;
    const BarcodeContent content = ParseContent(text);
    m_content.SetString(content.text.c_str());
    m_contentKind = content.kind;
    m_barcodeType = type;
  } catch (const std::bad_alloc&) {
    // Drops whatever was stored before the failure, so no half-filled value remains.
    Reset();
  }
}

bool SetDescriptionText(CBarcodeDescription* description, const CTypedValue& content, std::u16string* error) noexcept {
  std::u16string text;
  if (ContentText(content, &text)) {
    description->SetText(text.c_str());
    return true;
  }
  // Clears any earlier text, so that the description does not keep content belonging to another
  // value.
  description->SetText(u"");
  if (error) *error = FormatBarcodeMessage(kMsgContentNotText, {});
  return false;
}

// A property not given leaves the description's own setting: a type outside 1 to 23, level -1,
// options 0 or kOptionsNotGiven, kind 0. The properties are already set when a content that is not
// text makes this return false.
bool CopyToDescription(const CBarcodeValue& value, CBarcodeDescription* description, std::u16string* error) noexcept {
  if (value.nBarcodeType() >= 1 && value.nBarcodeType() <= kBarcodeTypeQrCode)
    description->SetType(value.nBarcodeType());
  if (value.nErrorCorrectionLevel() != -1) description->SetErrorCorrectionLevel(value.nErrorCorrectionLevel());
  if (value.nOptions() != 0 && value.nOptions() != kOptionsNotGiven) description->SetOptions(value.nOptions());
  // The content kind is passed only to descriptions of version 3 and up.
  if (value.nContentKind() != 0 && description->nVersion() > 2) description->SetContentKind(value.nContentKind());
  return SetDescriptionText(description, value.Content(), error);
}

// The result is borrowed: no reference is added, so it must not outlive the one `value` holds.
const CBarcodeValue* pBarcodeValueOf(const CTypedValue& value) noexcept {
  if (value.nType() != kTypeObjectValue) return nullptr;
  IValueInterface* object = nullptr;
  std::memcpy(&object, value.pData(), sizeof object);
  // Type 111 covers other objects too; the cast answers null for those and for a null pointer.
  return dynamic_cast<const CBarcodeValue*>(object);
}
