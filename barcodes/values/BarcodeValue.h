#pragma once
// CBarcodeValue, the value behind the language's barcode type `CodeBarres`:
// what a barcode holds (type number, raw text, error-correction level,
// options) and the content parsed from its text. Values are counted; the
// last release destroys them.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/CTypedValue.h"

class CBarcodeDescription;

// The descriptor by which the machine knows the type.
inline constexpr char kCodeBarresDescriptor[] = "+:040:0:BARC:CodeBarres";
// The barcode type of a QR Code read from an image.
inline constexpr int32_t kBarcodeTypeQrCode = 23;
// The type code of an object value.
inline constexpr uint16_t kTypeObjectValue = 111;
// Message 33: a content that cannot be written as text.
inline constexpr uint32_t kMsgContentNotText = 33;

class CBarcodeValue final : public IValueInterface {
 public:
  // An empty value with one reference; null when memory runs out.
  static CBarcodeValue* pCreate() noexcept;

  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;

  // Resets the value, keeps the text and level, parses the content and
  // stores its kind and the barcode type.
  void FillFromText(std::u16string_view text, int32_t level, int32_t type) noexcept;

  int32_t nContentKind() const noexcept { return m_contentKind; }
  int32_t nBarcodeType() const noexcept { return m_barcodeType; }
  const CTypedValue& Content() const noexcept { return m_content; }
  const std::u16string& Text() const noexcept { return m_text; }
  int32_t nErrorCorrectionLevel() const noexcept { return m_errorCorrectionLevel; }
  uint32_t nOptions() const noexcept { return m_options; }

  // The properties of the language type; a text that cannot be stored
  // leaves the old one.
  void SetContentKind(int32_t kind) noexcept { m_contentKind = kind; }
  void SetBarcodeType(int32_t type) noexcept { m_barcodeType = type; }
  void SetContent(const CTypedValue& content) noexcept { m_content = content; }
  void SetText(std::u16string_view text) noexcept;
  void SetErrorCorrectionLevel(int32_t level) noexcept { m_errorCorrectionLevel = level; }
  void SetOptions(uint32_t options) noexcept { m_options = options; }
  // The language type's copy: type, content kind and value, text, level
  // and options.
  void CopyFrom(const CBarcodeValue& source) noexcept;

 private:
  CBarcodeValue() noexcept;
  ~CBarcodeValue() = default;
  void Reset() noexcept;

  std::atomic<int32_t> m_references{1};
  int32_t m_contentKind = 0;
  int32_t m_barcodeType = 0;
  CTypedValue m_content;
  std::u16string m_text;
  int32_t m_errorCorrectionLevel = -1;
  uint32_t m_options = 0;  // 0 and 0x80000000: none given
};

// Passes the value's type, level, options and content kind (what was given
// of them) to the description, then its content as the text. False with
// the message's text when the content is not text.
bool CopyToDescription(const CBarcodeValue& value, CBarcodeDescription* description, std::u16string* error) noexcept;
// The description's text becomes the content as text; when it is none,
// the text is emptied and false answered with message 33's text.
bool SetDescriptionText(CBarcodeDescription* description, const CTypedValue& content, std::u16string* error) noexcept;
// The barcode value held by a language value of type 111, null for any
// other value.
const CBarcodeValue* pBarcodeValueOf(const CTypedValue& value) noexcept;
