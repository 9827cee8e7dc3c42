#pragma once
// CStatic: the field of control type 3 that shows a caption in its window:
// a label, or a value shown through a display mask (number, date, time,
// currency, duration). It is never in the tab order, keeps the caption its
// description gave so that it can return to it, and shows the null value
// as the application's display text 3.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/text/StyleFont.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "controls/standard/masks/MaskHost.h"

class CStyleDesc;

class CStatic : public CField, public IMaskHost {
 public:
  static constexpr uint32_t kControlType = 3;
  static constexpr int32_t kWrittenVersion = 9, kNewestVersion = 101;
  // The common part's version from which the static's own record follows.
  static constexpr int32_t kFirstCommonWithRecord = 607;
  enum DisplayMode : int32_t { kNone = 0, kNumeric = 1, kDate = 2, kTime = 3, kCurrency = 4, kDuration = 5 };

  CStatic() noexcept;
  ~CStatic() override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  const char16_t* pszWindowClassName() noexcept override { return u"STATIC"; }
  MadeAppearance CreateAppearance() noexcept override;
  int32_t nInitialise() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  // The caption is laid out again in the field's new client area.
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  bool bCanTakeFocus() noexcept override { return false; }
  std::u16string KindText() noexcept override { return pszCaption; }
  void SetKindText(const std::u16string& text) noexcept override { SetCaption(text); }

  // IMaskHost: the display mode, currency answered as numeric.
  int32_t nMaskKind() noexcept override { return nDisplayMode == kCurrency ? int32_t(kMaskNumeric) : nDisplayMode; }
  bool bIsCurrency() noexcept override { return nDisplayMode == kCurrency; }
  void OnMaskChanged() noexcept override { Redraw(); }
  std::u16string MaskStorageFormat() noexcept override { return storageFormat_; }

  bool bHasMask() const noexcept;
  void SetCaption(const std::u16string& text) noexcept;
  // Puts the caption the description gave back.
  void RestoreLoadedCaption() noexcept;
  // The caption shown before the reset becomes the one to return to.
  void ResetValue(int32_t how) noexcept override;
  void SetValue(CTypedValue* value) noexcept;
  // Modes outside 0..5 and the current one are ignored.
  void SetDisplayMode(int32_t mode) noexcept;
  void SetMask(const CTypedValue& mask) noexcept;
  // What the field shows: through its mask, the null text, or the caption.
  std::u16string GetDisplayText() noexcept;
  bool bIsNull() const noexcept { return bNull != 0; }
  int32_t nGetDisplayMode() const noexcept { return nDisplayMode; }
  const CTypedValue& DisplayMask() const noexcept { return displayMask_; }
  const std::u16string& LoadedCaption() const noexcept { return loadedCaption_; }
  CTextStyle& CaptionStyle() noexcept;
  // The field's own font is its caption style's font.
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  // Where the caption is drawn: the client area it was last laid out in.
  const platform::ui::Rect& CaptionRect() const noexcept { return captionRect_; }

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty16(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty16(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty40(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty40(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty41(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty41(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty42(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty42(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty46(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty61(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty61(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty65(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty75(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty75(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty142(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty142(CTypedValue* out) noexcept override;

  // Stored and handed to the caption text style.
  uint32_t nCaptionTextOption = 0;
  uint32_t nCaptionOption = 0;
  uint32_t nWord142 = 0;
  // The appearance's caption mode: 1 when made, 3 once initialised.
  int32_t nCaptionMode = 1;
  uint32_t bStoredFormat = 1;

 private:
  // The images the caption's markup loaded leave the window's image list
  // when another caption replaces it.
  void ForgetCaptionImages(const std::u16string& next) noexcept;
  void Redraw() noexcept;
  bool bStorageFormatApplies() const noexcept;
  void ReadOwnRecord(CBinaryStream& stream) noexcept;
  bool bApplyMask(const CTypedValue& mask) noexcept;

  std::u16string loadedCaption_;
  int32_t bNull = 0;
  int32_t nDisplayMode = kNone;
  CTypedValue displayMask_;
  // The storage format of dates, times and durations.
  std::u16string storageFormat_;
  CInputMask* mask_ = nullptr;
  CStyleDesc* style_ = nullptr;  // the appearance's description
  CStyleFont captionFont_;
  platform::ui::Rect captionRect_{};
};

// Installs the creator of type 3 in the control factory.
void InstallStaticTextKind() noexcept;
