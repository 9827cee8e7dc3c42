#pragma once
// COption: one option of a check box (control type 50) or of a radio
// button (type 51, the radio option). It is a language object of its own,
// reached by index through its owner field: a caption, a check value
// (checked, unchecked, indeterminate), a state, a stored text (the radio
// button's value text), a description text drawn under the caption, and
// the rectangles its owner's layout gives it. Its look (1 to 12) follows
// the check value and the hot and pressed marks.
#include <cstdint>
#include <string>

#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Types.h"

class CBinaryStream;
class CCheckBox;
class CTypedValue;

class COption : public CLanguageObject, public IFieldWindowPart {
 public:
  static constexpr uint32_t kCheckOptionType = 50, kRadioOptionType = 51;
  static constexpr uint32_t kCheckOptionKindText = 1242, kRadioOptionKindText = 1241;
  enum CheckValue : int32_t { kChecked = 1, kUnchecked = 2, kIndeterminate = 3 };
  enum State : int32_t { kActive = 0, kExcluded = 2, kGreyed = 4 };
  static constexpr int32_t kWrittenVersion = 14;
  static constexpr int32_t kSquareMetric = 13;
  // The look an option takes when made.
  static constexpr int32_t kFirstLook = 5;

  // An option of an owner (null: none) at its index.
  COption(CCheckBox* owner, int32_t state, int32_t checkValue, int32_t index, bool radio) noexcept;
  // The creators of types 50 and 51: an option without owner, state 0,
  // indeterminate.
  static int32_t nCreate(IFieldWindowPart** out) noexcept;
  static int32_t nCreateRadio(IFieldWindowPart** out) noexcept;

  ILanguageObject* pGetLanguageObject() noexcept override { return nAddReference(); }
  void AddReference() noexcept override { nAddReference(); }
  void Release() noexcept override { nReleaseReference(); }
  uint32_t nGetControlType() noexcept override { return radio_ ? kRadioOptionType : kCheckOptionType; }
  uint32_t nTypeNameMessage() noexcept override { return radio_ ? kRadioOptionKindText : kCheckOptionKindText; }
  bool bIsRadio() const noexcept { return radio_; }

  // Computes the look from the check value, the state and the marks; true
  // when it changed.
  bool UpdateLook(bool hot, bool pressed, bool third) noexcept;
  // The check value a value gives: a text starting with O/o is true and
  // N/n false, a number its integer, -1 the third state (error 10091 when
  // three states are not allowed: answers 0), null unchecked; with three
  // states, the indeterminate number 255 the third state too.
  int32_t ParseValue(CTypedValue* value) noexcept;
  // The same reading without the option's settings: kNullNumber for -1.
  static constexpr int32_t kNullNumber = -1;
  static int32_t CheckValueOf(CTypedValue* value) noexcept;
  // A number (or a text of one) equal to what an indeterminate option reads as.
  static bool bIsIndeterminateNumber(CTypedValue* value) noexcept;

  // Drawing, in the owner's client coordinates.
  platform::gdi::Size Measure(platform::ui::Hdc dc, int32_t widthLimit, int32_t mode) noexcept;
  void Layout(platform::ui::Hdc dc, const platform::ui::Rect& cell, int32_t offset) noexcept;
  void Paint(platform::ui::Hdc dc, bool disabled) noexcept;
  void DrawSquare(platform::ui::Hdc dc, const platform::ui::Rect& rect, bool disabled) noexcept;

  // The option record inside its owner's.
  bool WriteDescription(CBinaryStream& stream) noexcept;
  void ReadDescription(CBinaryStream& stream) noexcept;

  bool bTakesPlace() const noexcept { return state != kExcluded && visible != 0; }
  bool bIsActiveAndVisible() const noexcept { return state == kActive && visible != 0; }
  CCheckBox* pOwner() const noexcept { return owner_; }
  int32_t nIndex() const noexcept { return index_; }
  int32_t nLook() const noexcept { return look_; }

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  // The value (property 1) as a text: its number, empty when null.
  std::u16string ValueText() noexcept;
  ILanguageObject* SetProperty4(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty4(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty5(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty5(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty10(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty10(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty22(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty45(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty45(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty73(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty73(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty90(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty90(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty163(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty163(CTypedValue* out) noexcept override;

  int32_t state = kActive;
  int32_t visible = 1;
  int32_t checkValue = kIndeterminate;
  std::u16string caption = u"Option";
  std::u16string storedText;
  int32_t threeState = 0;
  int32_t reservedWord = 0;
  std::u16string descriptionText;
  std::u16string imageName;
  int32_t heightSetting = 0;
  std::u16string groups;
  int32_t hot = 0, focus = 0, pressed = 0;
  int32_t valueIsNull = 0;
  platform::ui::Rect captionRect{}, descriptionRect{}, squareRect{}, optionRect{}, hitRect{};

 private:
  ~COption() override = default;
  // After a property write: the look again, the option repainted, the
  // owner's value check.
  void AfterChange(bool relayout) noexcept;
  int32_t nSquareSide() noexcept;
  // The owner's name followed by "[n]", n the option's rank.
  std::u16string FullName() const;

  CCheckBox* owner_;
  int32_t index_;
  bool radio_;
  int32_t look_ = kFirstLook;
};

