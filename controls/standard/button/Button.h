#pragma once
// CButton: the push button, the field of control type 4. It keeps its
// visual state (normal, hovered, pressed, pressed with the pointer
// outside) and its caption, takes the pen and the keys through its event
// handler, paints through its painter and runs its click event. The
// window's default button answers the dialog-code request for Enter.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/appearance/frames/FrameStyle.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/objectmodel/text/StyleFont.h"

class CButtonEventHandler;
class CButtonPainter;
class CImageInterface;
class CStateImageAnimator;
class CStyleDesc;

class CButton : public CField {
 public:
  static constexpr uint32_t kControlType = 4;
  enum VisualState : int32_t { kNormal = 0, kHovered = 2, kPressed = 4, kPressedOutside = 5 };
  static constexpr uint32_t kEventClick = 18;

  CButton() noexcept;
  ~CButton() override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kTypeNameButton; }
  // The events a button takes: entry and click.
  const int32_t* pElementList0() noexcept override;
  const char16_t* pszWindowClassName() noexcept override { return u"BUTTON"; }
  MadeAppearance CreateAppearance() noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  // The button's own part of the description, after the common part.
  bool WriteKindDescription(CBinaryStream& stream) noexcept override;
  void ReadKindDescription(CBinaryStream& stream) noexcept override;
  // Besides its shortcut: Enter triggers the window's default button,
  // Escape a cancel button and F1 a help button.
  bool bKeyMatches(uint32_t key, uint32_t keyFlags) noexcept override;

  // The handler and the painter, made on first need; owned.
  CButtonEventHandler* pEventHandler() noexcept;
  CButtonPainter* pPainter() noexcept;
  // Changes the visual state and repaints when it changed. A button held
  // down, or a toggle button that is down, stays pressed.
  void SetVisualState(int32_t state) noexcept;
  // Sets the held-down mark; its release shows the hovered look while the
  // pointer is over the button, else the normal one.
  void SetHeldDown(bool down) noexcept;
  // Whether a point of the button's client area lies on it.
  bool bCoversPoint(int32_t x, int32_t y) const noexcept {
    return x >= 0 && y >= 0 && x < nClientWidth && y < nClientHeight;
  }
  int32_t nVisualState() const noexcept { return visualState_; }
  // Runs the click event; a validation button's only when the window's
  // edit fields accept their contents. A toggle button goes down or up
  // first.
  void Click() noexcept;
  CStyleDesc& Style() noexcept { return *style_; }
  // The field's own font is its caption style's font.
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;

  // The image of the states, a row of images per state: named by the
  // language (property 52), its number of states set by property 53.
  CStateImageAnimator* pStateImages() noexcept { return stateImages_.get(); }
  CImageInterface* pStateImage() const noexcept { return stateImage_; }
  const std::u16string& StateImageName() const noexcept { return stateImageName_; }
  // The state of the image grid shown for the visual state (from 1):
  // disabled 3 (whatever the state), pressed 2, hovered 5, focused or
  // default 4, else normal 1, each when the grid has it.
  int32_t nImageState() noexcept;
  // The same for a strip of the given number of pictures.
  int32_t nStatePicture(int32_t pictures) noexcept;
  // The value given to the button: an image file name or a picture's bytes
  // become its pictogram (shown before the caption), any other value its
  // caption.
  void AssignValue(CTypedValue* value) noexcept override;
  CImageInterface* pPictogram() const noexcept { return pictogram_; }
  // The width of one state picture of the pictogram (0 without one).
  int32_t nGetPictogramWidth() const noexcept;
  ILanguageObject* SetProperty52(CTypedValue* name) noexcept override;
  ILanguageObject* GetProperty52(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty53(CTypedValue* count) noexcept override;
  ILanguageObject* GetProperty53(CTypedValue* out) noexcept override;

  // What the button stands for in its window: 1 for a validation button
  // (the OK command presses it), 3 for a cancel button (Escape presses it),
  // 4 for a help button (F1 presses it).
  static constexpr int32_t kValidationButton = 1, kCancelButton = 3, kHelpButton = 4;
  int32_t nButtonKind = 0;
  // A click takes the focus except on a button without key (kind 2), a
  // cancel or a help button.
  bool bClickTakesFocus() const noexcept;
  // The pictogram shown beside the caption: its name and state count,
  // kept and written back with the description.
  std::u16string pszPictogramName;
  int32_t nPictogramStates = 1;
  // The steps of the change from one state picture to the next.
  int32_t nTransitionSteps = 1;
  // The window's default button (Enter presses it while its window is
  // enabled).
  bool bDefault = false;
  bool bIsDefaultButton() noexcept;
  // An enabled validation button whose visible flag is set.
  bool bIsDefaultCandidate() noexcept override;
  // A validation button made active becomes the default push button,
  // unless another button is the window's current field.
  void SetState(int32_t state) noexcept override;
  // Makes the button its window's default push button: the buttons beside
  // it lose that role.
  void MakeDefault() noexcept;
  // A toggle button keeps its pressed look while checked.
  bool bToggle = false;
  bool bChecked = false;
  bool bFocused = false;

 private:
  void UseStateImage(const std::u16string& name) noexcept;
  void LoadStateImage() noexcept;
  void ReadOwnRecord(CBinaryStream& stream, int32_t version) noexcept;
  CImageInterface* pLoadImageFromValue(CTypedValue& value, ImageSize* size, std::u16string* name) noexcept;
  // The pictogram by its name (none for an empty name or a failed load).
  void LoadPictogram() noexcept;
  // Takes the image's reference in place of the pictogram held.
  void UsePictogram(CImageInterface* image, const ImageSize& size) noexcept;

  int32_t visualState_ = kNormal;
  // Two state words kept and written back, not interpreted.
  int32_t stateWords_[2] = {2, 0};
  CFrameStyle frame_{CFrameStyle::kBackgroundOnly};
  std::unique_ptr<CButtonEventHandler> handler_;
  std::unique_ptr<CButtonPainter> painter_;
  CStyleDesc* style_ = nullptr;  // the appearance's description
  CStyleFont captionFont_;
  std::u16string stateImageName_;
  int32_t stateImageCount_ = 1;
  CImageInterface* stateImage_ = nullptr;  // one reference
  CImageInterface* pictogram_ = nullptr;   // one reference
  ImageSize pictogramSize_;
  std::unique_ptr<CStateImageAnimator> stateImages_;
};

void InstallButtonKind() noexcept;

// Whether a text names an image file: at most 260 characters, one colon at
// most, and an extension other than ".kvp", ".kpp" and ".tlp".
bool bIsImageFileName(const std::u16string& text) noexcept;
// Whether a value is a buffer of 5 bytes or more starting with the PNG
// signature.
bool bIsPngBuffer(CTypedValue& value) noexcept;
