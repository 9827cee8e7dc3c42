#pragma once
// CSliderField: the field of control type 12, a track with a thumb that
// stands for an integer value between a minimum and a maximum, laid out
// across or down the field. The value maps to the thumb's pixel and back
// over one travel (start and end pixels); a press or a drag on the track
// moves the thumb and sets the value as the user's, running event 28.
// The track and the thumb are drawn with their pictures when they load.
#include <cstdint>
#include <string>

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/images/FieldImageRef.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Types.h"

class CImageInterface;
class CStyleDesc;

class CSliderField : public CField {
 public:
  static constexpr uint32_t kControlType = 12;
  static constexpr uint32_t kKindText = 7366;
  static constexpr uint32_t kEventUserValue = 28;
  static constexpr int32_t kWrittenVersion = 6, kOldestVersion = 1, kNewestVersion = 103;
  static constexpr int32_t kTrackThickness = 5;
  // The built-in thumb: 7 pixels along the slider, 20 across.
  static constexpr int32_t kThumbLength = 7, kThumbThickness = 20;
  static constexpr int32_t kDelaySetting = 300, kUnsetDelay = 250, kUnsetInterval = 32;

  CSliderField() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindText; }
  MadeAppearance CreateAppearance() noexcept override;
  int32_t nInitialise() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  void OnClientSize(int32_t, int32_t) noexcept override { Relayout(); }
  // A stored remembered value is followed by the user-value event.
  bool StoreRememberedValue() noexcept override;
  // The pictures not yet loaded from their names loaded, then the travel
  // and the base layout.
  CField* UpdateLayoutFromParent() noexcept override;
  // Both pictures loaded again from their files.
  void ReloadImages() noexcept override;
  // The pictures play their frames: those loaded before the window was
  // made start with it.
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  // The thumb offset; a vertical slider has none.
  int32_t nGetOptionStyle() noexcept override { return vertical ? 0 : thumbOffset; }

  // The thumb's length along the slider and its thickness across: those of
  // the thumb picture (its left half in thumb mode 2), else the built-in
  // thumb's.
  struct ThumbExtent {
    int32_t along, across;
  };
  ThumbExtent GetThumbExtent() noexcept;
  CImageInterface* pTrackImage() noexcept { return track_.pGetImage(); }
  CImageInterface* pThumbImage() noexcept { return thumb_.pGetImage(); }

  // The mappings between a value and a pixel of the travel.
  static int32_t ValueToPixel(int32_t value, int32_t minimum, int32_t maximum, int32_t start, int32_t end) noexcept;
  static int32_t PixelToValue(int32_t pixel, int32_t minimum, int32_t maximum, int32_t start, int32_t end) noexcept;

  // The travel and the track for the client size, then the thumb.
  void Relayout() noexcept;
  void PlaceThumb() noexcept;
  // A value given by the user: clamped; when it changed, stored, event 28
  // and the thumb moved.
  void SetValueFromUser(int32_t number) noexcept;
  void SetValue(int32_t number) noexcept;
  void SetMinimum(int32_t number) noexcept;
  void SetMaximum(int32_t number) noexcept;

  // The pointer: a press on the thumb drags it, one beside it steps
  // towards the point on the repeat timer; a release ends both.
  static constexpr uint32_t kRepeatTimer = 1777;
  int32_t OnButtonDown(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnMouseMove(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnButtonUp(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnRepeatTimer(uint32_t id, int32_t lParam) noexcept;
  // The arrow keys of the slider's direction step, home and end give the
  // ends, the page keys move by the page step; then default processing.
  int32_t nOnKey(uint32_t key, int32_t lParam, uint32_t message) noexcept override;
  bool bDragging() const noexcept { return dragging_; }
  bool bRepeating() const noexcept { return repeating_; }

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty49(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty49(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty50(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty50(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty51(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty51(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty53(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty53(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty54(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty54(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty57(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty57(CTypedValue* out) noexcept override;

  int32_t value = 0, maximum = 100, minimum = 0, vertical = 0, step = 10;
  int32_t sideWord1 = 1, sideWord2 = 1;
  int32_t thumbKind = 1;
  int32_t extraWord = 0;
  std::u16string trackPicture;
  int32_t word10 = 1;
  std::u16string thumbPicture;
  int32_t thumbMode = 2;
  int32_t repeatDelay = kDelaySetting, repeatInterval = kDelaySetting;
  int32_t repeatDelaySetting = kDelaySetting, repeatIntervalSetting = kDelaySetting;
  int32_t word18 = 0;
  int32_t thumbOffset = 1;
  // The computed layout: the travel, the track and the thumb (in client
  // coordinates), the previous thumb.
  int32_t travelStart = 0, travelEnd = 0;
  platform::ui::Rect trackRect{}, thumbRect{};

 private:
  void ReadOwnRecord(CBinaryStream& stream) noexcept;
  int32_t nPointerPixel(int32_t lParam) const noexcept;
  int32_t nValueAt(int32_t pixel) const noexcept;
  bool bAcceptsPointer() noexcept;
  void MoveBy(int64_t delta) noexcept;
  void StopRepeating() noexcept;
  int32_t Clamped(int32_t number) const noexcept;
  void LoadPicture(CFieldImageRef& picture, const std::u16string& name) noexcept;
  void RefreshPicture(CFieldImageRef& picture, const std::u16string& name) noexcept;
  // The picture named again and read again, whatever it holds.
  void ReloadPicture(CFieldImageRef& picture, const std::u16string& name) noexcept;
  // The thumb picture's part that the thumb shows.
  platform::gdi::Rect ThumbSource() noexcept;
  void PaintPictures(platform::ui::Hdc dc) noexcept;
  CStyleDesc* style_ = nullptr;  // the appearance's description
  CFieldImageRef track_{this}, thumb_{this};
  // The pointer's state: dragging the thumb (grabbed that far from its
  // pixel), or stepping in a direction towards a target value.
  static constexpr uint32_t kInvalidateFlags = 65;
  bool dragging_ = false, repeating_ = false;
  int32_t grabOffset_ = 0, direction_ = 1, target_ = 0;
};

// Installs the creator of type 12 in the control factory.
void InstallSliderKind() noexcept;
