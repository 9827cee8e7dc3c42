#pragma once
// CCheckBox: the field of control type 5. It shows one or more options
// (COption), each a square with a caption, laid out in columns; each holds
// a check value, indeterminate only when the field allows three states.
// The same class is the base of the radio button (type 6) and of the
// check box that tables draw their check-box cells with.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/objectmodel/text/StyleFont.h"
#include "controls/standard/interactive/InteractiveField.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Types.h"

class CStyleDesc;
class CTextStyle;
class COption;

class CCheckBox : public CInteractiveField {
 public:
  static constexpr uint32_t kControlType = 5;
  static constexpr int32_t kWrittenVersion = 13, kOldestVersion = 2, kNewestVersion = 104;
  static constexpr int32_t kNoOption = -1, kNoHot = -2;
  // The remember switch of the context menu: its caption and command.
  static constexpr uint32_t kRememberCaption = 4637, kCommandRemember = 31938;
  // The restore command; a radio button takes it as forcing its value.
  static constexpr uint32_t kCommandRestore = 31948;
  // The context-menu commands: check all, uncheck all, check one alone.
  static constexpr uint32_t kCommandCheckAll = 32112, kCommandUncheckAll = 32113, kCommandCheckOnly = 32114;
  // The value-changed event.
  static constexpr uint32_t kEventValueChanged = 17;
  // The library message that names the kind in error texts.
  static constexpr uint32_t kKindText = 754;

  // The factory makes a check box of no option in two columns.
  static constexpr int32_t kFactoryOptions = 0, kFactoryColumns = 2;

  explicit CCheckBox(int32_t optionCount = kFactoryOptions, int32_t columnCount = kFactoryColumns) noexcept;
  ~CCheckBox() override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindText; }
  // The events of the kind: registered, entry, exit, value changed.
  const int32_t* pElementList0() noexcept override;
  const char16_t* pszWindowClassName() noexcept override { return u"BUTTON"; }
  MadeAppearance CreateAppearance() noexcept override;
  int32_t nInitialise() noexcept override;
  bool WriteKindDescription(CBinaryStream& stream) noexcept override;
  void ReadKindDescription(CBinaryStream& stream) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  bool bCanTakeFocus() noexcept override;
  void OnClientSize(int32_t, int32_t) noexcept override { Relayout(); }
  // After the base layout: no parent to follow while the parent object
  // reports itself not shown (ancestorHidden set).
  CField* UpdateLayoutFromParent() noexcept override;
  // Widens a proposed rectangle until every column and row fits.
  void AdjustToMinimumExtent(platform::ui::Rect& rect) noexcept override;
  uint32_t nGetElementCount() noexcept override { return uint32_t(options_.size()); }
  ILanguageObject* pSubElementAt(uint32_t index) noexcept override;
  // Option `number` (from 1) with one reference; error 10038 outside
  // 1..option count.
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override;
  std::u16string GetSavedValueText() noexcept override;
  // A stored remembered value is followed by the field's event 17.
  bool StoreRememberedValue() noexcept override;
  // A check box of several options offers to check or uncheck them all;
  // any check box may offer to remember its value.
  bool bHasMultiOptionCommands() noexcept;
  bool bHasAutoOptions() noexcept override;
  void AddAutoOptions(platform::ui::Hmenu menu) noexcept override;
  bool bRunCommand(uint32_t command) noexcept override;
  void SetSavedValueText(const std::u16string& text) noexcept override;
  // The style word the description keeps for the options.
  int32_t nGetOptionStyle() noexcept override { return optionStyle; }
  // With several options of their own values, option n is bound to
  // element n of the item.
  bool bReadLink(IItemValues& values, CXError* error) noexcept override;
  bool bWriteLink(IItemValues& values, CXError* error) noexcept override;

  // The kind's operations (the radio button answers its own).
  virtual int32_t ValidateSelection(int32_t index) noexcept { return index; }
  // Whether each option holds a value of its own (a radio button's options
  // share one).
  virtual bool IsMultiValue() noexcept { return true; }
  virtual int32_t GetNewOptionState() noexcept { return 0; }
  virtual int32_t GetNewOptionValue() noexcept { return 2; }
  virtual COption* CreateOption(int32_t index) noexcept;
  virtual void CycleOptionValue(int32_t index) noexcept;
  // The field's value as the language reads and writes it.
  virtual void ReadValue(CTypedValue* out) noexcept;
  virtual void WriteValue(CTypedValue* value) noexcept;

  // The options' places and drawing again, and the window repainted.
  virtual void Relayout() noexcept;

  // Operations of the event handler.
  int32_t HitTestOption(platform::ui::Point point, bool acceptGreyed) noexcept;
  void InvalidateOption(int32_t index) noexcept;
  int32_t NextActiveOption(int32_t index) noexcept;
  int32_t PreviousActiveOption(int32_t index) noexcept;
  int32_t OptionOneColumnLeft(int32_t index) noexcept;
  int32_t OptionOneColumnRight(int32_t index) noexcept;
  void SetHotOption(int32_t index, bool pressed, bool notify) noexcept;
  void SetOptionValue(int32_t index, int32_t value) noexcept;
  void NotifyValueChanged() noexcept;
  // Whether the field takes the pointer and the keys now.
  bool bAcceptsInput() noexcept;

  // Option counts, columns and the captions of a caption text.
  int32_t nOptionCount() const noexcept { return int32_t(options_.size()); }
  COption* pOption(int32_t index) const noexcept;
  void SetOptionCount(int32_t count) noexcept;
  void SetOptionCaptions(const std::u16string& text) noexcept;
  void SetThreeState(bool on) noexcept;
  CTextStyle& CaptionStyle() noexcept;
  // The field's own font is its caption style's font.
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty4(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty4(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty5(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty26(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty90(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty90(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty104(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty104(CTypedValue* out) noexcept override;

  int32_t columnCount = 1;
  int32_t alignColumns = 1;
  int32_t descriptionVersion = kWrittenVersion;
  int32_t focusIndex = -1;
  int32_t hotIndex = -1;
  int32_t spreadSingleRow = 1;
  int32_t threeState = 0;
  int32_t tabBetweenOptions = 1;
  int32_t rightMargin = 5;
  int32_t bottomMargin = 5;
  int32_t valueIsNull = 0;
  int32_t reserved1 = 0, reserved2 = 0;
  // The parent object reported itself not shown at the last layout.
  int32_t ancestorHidden = 0;
  int32_t useSecondRect = 0;
  int32_t valueByText = 0;
  int32_t reserved3 = 1;
  int32_t spreadRows = 1;
  int32_t reserved4 = 0;
  int32_t optionStyle = 1;
  int32_t skipHidden = 1;
  int32_t checkOnlyIndex = -1;

 protected:
  // The kind's part of the description after the common part.
  void ReadOwnRecord(CBinaryStream& stream) noexcept;
  std::vector<COption*> options_;  // one reference each
  CStyleDesc* style_ = nullptr;    // the appearance's description
  CStyleFont captionFont_;

 private:
  struct Placed {
    COption* option;
    platform::gdi::Size size;
  };
  // The columns of the placed options: each one's widest option, the sum
  // of its options' heights and its first option.
  struct Columns {
    int32_t count = 1, rows = 0;
    std::vector<int32_t> widths, heights, firsts;
  };
  std::vector<Placed> MeasureOptions(platform::ui::Hdc dc) noexcept;
  Columns ColumnsOf(const std::vector<Placed>& placed) const noexcept;
  void PlaceOptions(platform::ui::Hdc dc) noexcept;
};

// Installs the creators of types 5, 6, 50 and 51 in the control factory.
void InstallOptionKinds() noexcept;
