#pragma once
// CInputMask: what every mask does between the value a field stores and the
// text it shows and types; IMaskClient: what a mask may ask of its field.
// Every query of the client has an answer of its own, so a mask works
// without a client too.
#include <cstdint>
#include <string>

class CTypedValue;

// A field's own number format: decimals, separators and the place of the
// sign (negative layout 0-4).
struct SMaskNumberFormat {
  int32_t decimals = 2;
  std::u16string decimalSeparator = u",", thousandsSeparator = u" ";
  int32_t negativeLayout = 1;
};

// A field's own currency format: positive layout 0-3, negative 0-15.
struct SMaskCurrencyFormat {
  int32_t decimals = 2;
  std::u16string decimalSeparator = u",", thousandsSeparator = u" ";
  int32_t positiveLayout = 3, negativeLayout = 8;
  std::u16string symbol;
};

class IMaskClient {
 public:
  virtual ~IMaskClient() = default;
  // The time format: designators and time mask (empty: not given).
  virtual void GetTimeFormat(std::u16string* morning, std::u16string* afternoon, std::u16string* mask) noexcept {
    morning->clear(), afternoon->clear(), mask->clear();
  }
  // The date format: date mask, ';' lists of the day names (Monday first)
  // and of the month names.
  virtual void GetDateFormat(std::u16string* mask, std::u16string* days, std::u16string* months) noexcept {
    mask->clear(), days->clear(), months->clear();
  }
  virtual bool bDatesFollowRegion() noexcept { return true; }
  // The client's version, and its relative-date text of an index (0-23;
  // empty: the library's own), taken from version 7 on.
  virtual int32_t nVersion() noexcept { return 0; }
  virtual std::u16string RelativeDateText(int32_t) noexcept { return {}; }
  virtual bool bTimesFollowRegion() noexcept { return true; }
  // The field's duration mask; false when the field offers no duration
  // format.
  virtual bool bGetDurationFormat(std::u16string*) noexcept { return false; }
  // Numbers and money follow the device's regional settings, or the
  // field's own formats below.
  virtual bool bNumbersFollowRegion() noexcept { return true; }
  virtual bool bMoneyFollowsRegion() noexcept { return true; }
  virtual void GetNumberFormat(SMaskNumberFormat*) noexcept {}
  virtual void GetCurrencyFormat(SMaskCurrencyFormat*) noexcept {}
  // A space as thousands separator of a field's own number format is
  // shown as U+FFA0.
  virtual bool bSpaceAsFFA0() noexcept { return false; }
  // The field's names of the size units, bytes first, separated by ';'
  // (empty: the library's own).
  virtual std::u16string SizeUnitsText() noexcept { return {}; }
};

class CInputMask {
 public:
  static constexpr int32_t kNoLimit = 2147483647;
  static constexpr uint32_t kDefaultMessage = 5851;

  virtual ~CInputMask() = default;
  virtual bool IsInactive() noexcept { return false; }
  virtual void FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept = 0;
  virtual void SetBounds(const CTypedValue&, const CTypedValue&) noexcept {}
  virtual bool IsValidText(const std::u16string&) noexcept { return true; }
  virtual bool IsAcceptable(const std::u16string&) noexcept { return true; }
  virtual void FormatForEdit(const std::u16string& value, std::u16string* out) noexcept = 0;
  virtual void Normalize(const std::u16string& text, std::u16string* out) noexcept { *out = text; }
  // A typed character with the selection and the edit text. False refuses
  // it; `changed` tells that the mask rewrote the text and the selection.
  virtual bool OnChar(char16_t* character, int32_t* selStart, int32_t* selEnd, std::u16string* text,
                      bool* changed) noexcept = 0;
  virtual bool WantsDeleteKeys() noexcept { return false; }
  // Backspace (true) or delete; true when the mask changed the text.
  virtual bool OnDelete(bool, int32_t*, int32_t*, std::u16string*) noexcept { return true; }
  virtual int32_t GetMaxLength() noexcept { return nMaxLength; }
  virtual bool HandlesAllKeys() noexcept { return false; }
  virtual void ValueFromText(const std::u16string& text, std::u16string* out) noexcept { *out = text; }
  virtual void SetMasks(const std::u16string&, const std::u16string&) noexcept {}
  virtual int32_t GetPredefinedId() noexcept { return 0; }
  virtual bool UsesTemplateFormat() noexcept { return false; }
  virtual void Attach(IMaskClient* client, uint32_t, uint32_t codePage) noexcept {
    pClient = client;
    nCodePage = codePage;
  }
  virtual bool HasSignOrSections() noexcept { return false; }
  virtual void GetEditMaskText(std::u16string*) noexcept {}
  virtual bool HasKeyHelper() noexcept { return false; }
  virtual uint32_t GetMessageNumber() noexcept { return nMessage; }
  virtual void GetMaskText(std::u16string*) noexcept {}

  int32_t nMaxLength = kNoLimit;
  // 1 while the key typed is the keypad's minus.
  uint32_t nKeyFlag = 0;
  uint32_t nMessage = kDefaultMessage;
  // The field that owns the mask (it outlives it); may be null.
  IMaskClient* pClient = nullptr;
  uint32_t nCodePage = 0;
};
