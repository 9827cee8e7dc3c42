#pragma once
// CImageField: the field of control type 8 (also made for 92 and 93) that
// shows one image: a file named by the application or image data handed
// over in a buffer, or a part of it (a source rectangle), placed by its
// display mode. A clickable image answers clicks with its click event.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/images/ImageSettings.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/objectmodel/animation/AnimatedPicture.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/text/StyleFont.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "controls/standard/image/ImageDrawing.h"
#include "controls/standard/image/ImageLikeField.h"
#include "controls/standard/image/ImagePainter.h"
#include "platform/gdi/Geometry.h"

class CImageInterface;
class CImageStripAnimation;
class CStyleDesc;

class CImageField : public CField, public CImageLikeField, private IAnimationFrames {
 public:
  static constexpr uint32_t kControlType = 8;
  static constexpr uint32_t kButtonType = 30001;
  static constexpr uint32_t kKindNameMessage = 1384;
  static constexpr int32_t kWrittenVersion = 12, kNewestVersion = 105;
  // A value above this size holding binary content is image data, never a
  // file name; a text of kDataTextSize bytes or more is image data too.
  static constexpr uint32_t kLongestName = 260, kDataTextSize = 522;
  // Display modes of property 85: the low bits the mode, bits 16-21 flags.
  static constexpr uint32_t kModeBits = 0xFFFF, kFlag16 = 1u << 16, kFlag18 = 1u << 18, kFlag21 = 1u << 21;

  CImageField() noexcept;
  ~CImageField() override;

  // After the base's initialisation, the animation of the current kind.
  int32_t nInitialise() noexcept override;
  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  MadeAppearance CreateAppearance() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  void RunEvent14() noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  bool bCanTakeFocus() noexcept override { return false; }
  // A picture placed by the field's size (and markup) repaints whole;
  // otherwise a resize paints only the uncovered strips.
  bool bRepaintsWholeOnResize() noexcept override;
  // Whether the picture is placed by the field's size: an image frame, or
  // any display mode but the plain normal one and tiling.
  bool bPlacedByFieldSize() const noexcept;
  // A field grown wider or as wide keeps what was drawn on it at its new size.
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  uint64_t nGetFieldMemory(uint32_t flags) noexcept override;
  // Request 1 gives the click handler: a press and release on the image
  // runs its click event (18).
  CInteractionHandler* pCreateHandler(int32_t request) noexcept override;
  bool bHasClickBehaviour() noexcept override { return bClickable != 0; }

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  // The field's value (118): the name of its image, which another image
  // field given it loads; empty while the field shows a drawing, and for
  // no name or markup.
  void GetValueDirect(IValueReceiver* receiver) noexcept override;
  ILanguageObject* GetProperty2(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty5(CTypedValue* value) noexcept override;
  // The horizontal alignment of the field's text (41), its vertical one kept.
  ILanguageObject* SetProperty41(CTypedValue* value) noexcept override;
  // Animation on (78): switched on, the picture's strip starts playing.
  ILanguageObject* GetProperty78(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty78(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty82(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty82(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty85(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty85(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty86(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty87(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty88(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty88(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty89(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty89(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty105(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty106(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty106(CTypedValue* value) noexcept override;

  // The button option of the description, for a clickable image only.
  uint32_t nButtonOption() const noexcept { return bClickable ? uint32_t(nButtonOptionWord) : 0; }

  enum class OnFailure { kKeepOld, kClear };
  // A value of properties 1, 5 and 143 (and of table cells): image data,
  // or a name loaded as a file; false when nothing loaded.
  bool bAssignValue(CTypedValue* value, OnFailure failure) noexcept;
  // The image named (a file); escape markup is stored and not loaded.
  bool bLoadByName(const std::u16string& name, OnFailure failure) noexcept;
  // The image read from bytes in memory; the name is cleared.
  bool bLoadFromBuffer(const uint8_t* bytes, uint32_t size, OnFailure failure) noexcept;
  // Display mode of property 85 as given; false (error 10080) when unknown.
  bool bSetDisplayMode(uint32_t value) noexcept;
  // The shown part of the image in its pixels, clamped to its size.
  void ComputeShownRect() noexcept;
  // What the field would like its size to be.
  ImageSize NaturalFieldSize() noexcept;

  // Member 1 of the field as an element: the destination of the language's
  // drawing functions. Other numbers answer null.
  static constexpr uint32_t kDrawingMember = 1;
  void* pMember(uint32_t number) noexcept;
  // The same member with one reference, as the language's member
  // parameters take it.
  IDrawingDestination* pGetMember(uint32_t number) noexcept override;
  CImageDrawing& Drawing() noexcept { return drawing_; }
  // The end of the window's life ends drawing on the field: the drawing
  // component forgets it, the animation stops and the image is let go.
  void EndDrawing() noexcept;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;

  CImageInterface* pImage() const noexcept { return image_; }
  CImagePainter& Painter() noexcept { return painter_; }
  // The text style the field's markup is drawn in.
  CTextStyle& CaptionStyle() noexcept;
  // The field's own font is that style's font.
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  const platform::gdi::Rect& ShownRect() const noexcept { return shown_; }
  // The image drawn into `target` of the device context through the display
  // mode and the shown rectangle, clipped to `clip`.
  void DrawImage(platform::ui::Hdc dc, const platform::gdi::Rect& target, const platform::ui::Rect& clip) noexcept;

  // The animation of the picture: an image strip for kind 1 (none for
  // kind 0; other kinds keep the object in use). While animation is on and
  // the field has an image and a window, an image that animates itself
  // plays its frames, else the strip plays the settings' grid of images,
  // one a tick of the field's timer. The timer runs under an animation
  // number taken at the start and given back at the stop.
  void BuildAnimation() noexcept;
  void StartAnimation() noexcept;
  void StopAnimation() noexcept;
  // Animation on (property 78): a change starts or stops the animation;
  // the same setting again changes nothing.
  void SetAnimationOn(bool on) noexcept;
  // A new kind or a new setting value (by index, the base's settings
  // first) for the language: the animation stops, changes, starts again and
  // the field repaints. A setting index the animation has not is refused.
  void SetAnimationKind(int32_t kind) noexcept;
  bool bSetAnimationSetting(int32_t index, const CTypedValue& value) noexcept;
  // A tick of the animation's timer: the next image is shown; false when
  // the tick is not the animation's.
  bool bOnAnimationTimer(uint32_t timerId) noexcept;
  CAnimatedPicture* pAnimation() const noexcept { return animation_; }
  // The number of the running animation's timer, 0 when none runs.
  uint32_t nTimerId() const noexcept { return timerId_; }

  // CImageLikeField
  CControlPart* pControlPart() noexcept override { return &painter_; }
  void RelayoutForNaturalSize() noexcept override;
  void TakeTurnedImage(CImageInterface* image) noexcept override { KeepImage(image, {}); }

  int32_t bClickable = 1;
  int32_t nSourceX = 0, nSourceY = 0, nSourceWidth = -1, nSourceHeight = -1;
  std::u16string imageName;
  CImageSettings settings;
  int32_t nStoredAnimation = 0;
  int32_t nAnimationKind = 1;
  // The kind word of the description: 0 when it carried no record of the
  // animation's own.
  int32_t nDescribedKind = 0;
  int32_t bAnimationOn = 0;
  int32_t nButtonOptionWord = 0;
  CImageFrame imageFrame;
  int32_t bImageFrameOn = 0;
  int32_t nOptionA = 0, nOptionB = 0, nOptionC = 1000, nOptionD = 0;
  double dZoom = 100.0;
  int32_t bOrientationFix = 0;

 protected:
  // The appearance over a new description of type Desc, kept as the
  // field's description.
  template <class Desc>
  MadeAppearance MakeAppearanceOf() noexcept {
    return pMakeDescAppearance<Desc>(&style_);
  }

 private:
  void KeepImage(CImageInterface* loaded, const ImageSize& size) noexcept;
  // Markup given while the field shows a drawing is drawn onto the drawing
  // and kept as the name; false for any other value or without a drawing.
  bool bDrawMarkupOnDrawing(const std::u16string& text) noexcept;
  void ReleaseImage() noexcept;
  void Repaint() noexcept;
  bool bSetSourceWord(int32_t& word, CTypedValue* value, int32_t lowest, uint32_t error) noexcept;
  void ReadKindPart(CBinaryStream& stream) noexcept;
  void ReadLaterItems(CBinaryStream& stream, int32_t version) noexcept;
  void ReadOptionItems(CBinaryStream& stream, int32_t version) noexcept;
  CImageStripAnimation* pStrip() const noexcept;
  // IAnimationFrames: the shown image of the strip's grid.
  void SetSourceGrid(int32_t columns, int32_t rows) noexcept override;
  void SelectSourceImage(int32_t index) noexcept override;

  CImageInterface* image_ = nullptr;
  platform::gdi::Rect shown_{0, 0, 0, 0};
  CAnimatedPicture* animation_ = nullptr;
  uint32_t timerId_ = 0;
  int32_t gridColumns_ = 1, gridRows_ = 1, gridImage_ = 0;
  CImagePainter painter_{*this};
  CStyleDesc* style_ = nullptr;              // the field's appearance description
  CTextStyle plainStyle_;                    // the text style of a field without one
  CStyleFont captionFont_;
  std::unique_ptr<CStyleDesc> extraStyle_;   // the appearance sub-record of later versions
  CImageDrawing drawing_{*this};
};

// Installs the creator of types 8, 92 and 93 in the control factory.
void InstallImageFieldKind() noexcept;
