#pragma once
// The object that components read a nation's regional settings through:
// the record's values and blocks, their setters, the number and currency
// masks and formats, and the reset of a part, in the order of their slots.
// The project description's list holds one reference to each.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/component/RegionalInputMasks.h"
#include "vm/code/project/RegionalMasks.h"
#include "vm/code/project/RegionalSettings.h"

class CRegionalSettings : public SRegionalSettings {
 public:
  CRegionalSettings() = default;
  CRegionalSettings(const CRegionalSettings&) = delete;
  CRegionalSettings& operator=(const CRegionalSettings&) = delete;

  virtual uint32_t nObjectKind() const noexcept { return 7; }           // 1
  virtual void AddRef() noexcept { ++m_nReferences; }                   // 2
  virtual void Release() noexcept;                                      // 3
  virtual uint32_t nSlot4() const noexcept { return 2; }                // 4
  virtual uint32_t nNation() const noexcept { return nation; }          // 5
  virtual uint32_t nCharacterSet() const noexcept { return characterSet; }  // 6
  virtual uint32_t nWordG1() const noexcept { return wordG1; }          // 7
  virtual SNumberFormat* pNumberBlock() noexcept { return &number; }    // 8
  virtual SNumberFormat* pNumberBlock9() noexcept { return &number; }   // 9
  virtual SCurrencyFormat* pCurrencyBlock() noexcept { return &currency; }    // 10
  virtual SCurrencyFormat* pCurrencyBlock11() noexcept { return &currency; }  // 11
  virtual SCurrencyFormat* pCurrencyBlock12() noexcept { return &currency; }  // 12
  // Blocks C and E are fields of the record itself.
  virtual SRegionalSettings* pBlockC() noexcept { return this; }        // 13
  virtual SRegionalSettings* pBlockC14() noexcept { return this; }      // 14
  virtual SDateFormat* pDateBlock() noexcept { return &date; }          // 15
  virtual SDateFormat* pDateBlock16() noexcept { return &date; }        // 16
  virtual uint32_t nNumberFlag() const noexcept { return blockFlags[0]; }    // 17
  virtual uint32_t nCurrencyFlag() const noexcept { return blockFlags[1]; }  // 18
  virtual uint32_t nBlockCFlag() const noexcept { return blockFlags[2]; }    // 19
  virtual uint32_t nDateFlag() const noexcept { return blockFlags[3]; }      // 20
  virtual uint32_t nGeneralFlag() const noexcept { return blockFlags[4]; }   // 21
  // Null when empty.
  virtual const char16_t* pszSizeUnits() const noexcept;                // 22
  // The masks into a buffer of size characters, always terminated; the
  // length written.
  virtual uint32_t nNumberMask(char16_t* buffer, uint32_t size) const noexcept;    // 23
  virtual uint32_t nCurrencyMask(char16_t* buffer, uint32_t size) const noexcept;  // 24
  virtual SRegionalSettings* pBlockE() noexcept { return this; }        // 25
  virtual SRegionalSettings* pBlockE26() noexcept { return this; }      // 26
  virtual void SetCharacterSet(uint32_t value) noexcept { characterSet = value; }  // 27
  virtual void SetSizeUnits(const char16_t* text) noexcept { bReplaceText(&sizeUnits, text); }  // 28
  virtual void SetWordG1(uint32_t value) noexcept { wordG1 = value; }   // 29
  virtual SNumberFormat* pNumberBlock30() noexcept { return &number; }  // 30
  virtual SRegionalSettings* pBlockC31() noexcept { return this; }      // 31
  virtual SRegionalSettings* pBlockE32() noexcept { return this; }      // 32
  virtual SDateFormat* pDateBlock33() noexcept { return &date; }        // 33
  // The number text formatted into a new heap string (the caller frees it
  // with HStrFree); null when the text is no number.
  virtual char16_t* pszFormatNumber(const char16_t* text) const noexcept;    // 34
  virtual char16_t* pszFormatCurrency(const char16_t* text) const noexcept;  // 35
  virtual void SetNumberFlag(uint32_t value) noexcept { blockFlags[0] = value; }    // 36
  virtual void SetCurrencyFlag(uint32_t value) noexcept { blockFlags[1] = value; }  // 37
  virtual void SetBlockCFlag(uint32_t value) noexcept { blockFlags[2] = value; }    // 38
  virtual void SetDateFlag(uint32_t value) noexcept { blockFlags[3] = value; }      // 39
  virtual void SetGeneralFlag(uint32_t value) noexcept { blockFlags[4] = value; }   // 40
  // The setter of the record's texts: the text replaces the one given.
  virtual bool bReplaceText(std::u16string* target, const char16_t* text) noexcept;  // 41
  // The masks into a heap string (freed by the caller); null on failure.
  virtual char16_t* pszNumberMask() const noexcept;                     // 42
  virtual void Slot43() noexcept {}                                     // 43
  virtual char16_t* pszCurrencyMask() const noexcept;                   // 44
  virtual void ResetPart(uint32_t part) noexcept { ResetRegionalPart(*this, part); }  // 45
  virtual uint32_t nSlot46() const noexcept { return 0; }               // 46
  virtual void Slot47() noexcept {}                                     // 47
  virtual uint32_t nSlot48() const noexcept { return 0; }               // 48
  virtual uint32_t nLocaleId() const noexcept { return localeId; }      // 49
  virtual void SetLocaleId(uint32_t value) noexcept { localeId = value; }  // 50
  virtual const char16_t* pszLocaleString() const noexcept { return localeString.c_str(); }  // 51
  virtual void SetLocaleString(const char16_t* text) noexcept { bReplaceText(&localeString, text); }  // 52
  virtual uint32_t nLocaleWord() const noexcept { return localeWord; }  // 53
  virtual void Slot54() noexcept {}                                     // 54
  // The text of the number, or null when the number is absent.
  virtual const char16_t* pszNumberedText(uint32_t textNumber) const noexcept;  // 55
  virtual uint32_t nSlot56() const noexcept { return 0; }               // 56
  virtual ~CRegionalSettings() = default;                               // 57

  // The code page and the default masks of the input fields: the number
  // and currency masks, the date format and the time text.
  void FillInputMasks(SRegionalInputMasks& out) const noexcept;

 private:
  uint32_t m_nReferences = 1;
};

// The list's one reference: released, not deleted.
struct SRegionalRelease {
  void operator()(CRegionalSettings* settings) const noexcept { settings->Release(); }
};
using RegionalSettingsRef = std::unique_ptr<CRegionalSettings, SRegionalRelease>;

// u32 count, then the records, each a new object with one reference; the
// list is emptied first (each old record released).
bool bReadRegionalSettingsList(CDescriptionInput& input, std::vector<RegionalSettingsRef>& list);
