#pragma once
// Appearance descriptions: the named, reference-counted objects that
// describe the look of a control's elements. CStyleDesc holds a captioned
// frame and a number and writes its base record; CImagePairStyleDesc, the
// window's description, adds two image settings around a frame.
#include <cstdint>
#include <new>
#include <string>

#include "controls/appearance/base/AppearanceObject.h"
#include "controls/appearance/captions/CaptionedFrame.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/appearance/images/ImageSettings.h"
#include "controls/objectmodel/fields/FieldAppearance.h"

class CImageInterface;

class CStyleDesc : public CAppearanceObject {
 public:
  static constexpr int32_t kVersionWritten = 7005;
  static constexpr int32_t kOldestVersion = 7000;
  static constexpr int32_t kFirstRefused = 7102;
  static constexpr int32_t kLastVersioned = 8000;
  static constexpr uint32_t kTailLength = 12;

  virtual bool bWrite(CBinaryStream& stream) noexcept;
  // A version of 7102 to 8000 becomes the pending description error.
  virtual void Read(CBinaryStream& stream) noexcept;
  // Gives the owning field (and an image, or none to load by name) to
  // every frame of the description.
  virtual void SetImage(CField* owner, CImageInterface* image) noexcept { Frame.SetImage(owner, image); }
  // Descriptions that embed others pass the number on.
  virtual void SetNumber(int32_t number) noexcept { nNumber = number; }
  // The rectangle of the element described: the captioned frame lays its
  // caption out in it; descriptions with inner parts place them too.
  virtual void SetRect(const platform::ui::Rect& rect) noexcept { Frame.SetOuterRect(rect); }
  // The frames of the description take the plain shape.
  virtual void ResetFramesToPlain() noexcept { Frame.SetShape(CFrameStyle::kBackgroundOnly); }
  // The colour a field's background colour reads and sets (base: the
  // frame's background).
  virtual uint32_t& MainColour() noexcept { return Frame.nBackground; }

  std::u16string pszName;
  CCaptionedFrame Frame;
  int32_t nNumber = 1;
  int32_t nVersionRead = 0;
};

class CImagePairStyleDesc : public CStyleDesc {
 public:
  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void SetImage(CField* owner, CImageInterface* image) noexcept override {
    CStyleDesc::SetImage(owner, image);
    ImageFrame.SetImage(owner, image);
  }

  CImageSettings FirstImage;
  CFrameStyle ImageFrame{CFrameStyle::kBackgroundOnly};
  CImageSettings SecondImage;
  uint32_t nWord = 0;
};

// The appearance of a field kind that is a description: its record is the
// kind's part, its frame gives the insets and the background, its caption
// style the text colour.
class CDescAppearance final : public IFieldAppearance {
 public:
  explicit CDescAppearance(CStyleDesc* description) noexcept : Description(description) {}
  ~CDescAppearance() override { delete Description; }
  CDescAppearance(const CDescAppearance&) = delete;
  CDescAppearance& operator=(const CDescAppearance&) = delete;

  bool bWrite(CBinaryStream& stream) noexcept override { return Description->bWrite(stream); }
  void Read(CBinaryStream& stream) noexcept override { Description->Read(stream); }
  void InnerRect(platform::ui::Rect& rect) noexcept override { Description->Frame.GetInnerRect(rect, &rect); }
  uint32_t nTextColour() noexcept override { return Description->Frame.CaptionStyle.nFontColour; }
  uint32_t nBackColour() noexcept override { return Description->MainColour(); }
  void SetTextColour(uint32_t colour) noexcept override { Description->Frame.CaptionStyle.nFontColour = colour; }
  void SetBackColour(uint32_t colour) noexcept override { Description->MainColour() = colour; }
  // The frame's image loads through the field that shows it.
  void Apply(CField& field) noexcept override { Description->SetImage(&field, nullptr); }
  const CFrameStyle* pFrame() const noexcept override { return &Description->Frame; }
  void ResetFramesToPlain() noexcept override { Description->ResetFramesToPlain(); }
  // The description takes the field's new rectangle; a nine-part image
  // frame redraws the bands the new size moves.
  void Resized(CField& field, int32_t oldWidth, int32_t oldHeight, int32_t width, int32_t height) noexcept override {
    Description->SetRect({0, 0, width, height});
    CFrameStyle& frame = Description->Frame;
    if (frame.nShape == CFrameStyle::kImage && frame.pImageFrame)
      frame.pImageFrame->InvalidateForResize(field, oldWidth, oldHeight, width, height);
  }

  CStyleDesc* Description;  // owned
};

// A kind's appearance over a new description of type Desc; style, when
// given, receives the description the appearance owns. Null when memory
// runs out.
template <class Desc = CStyleDesc, class Kept = CStyleDesc>
IFieldAppearance* pMakeDescAppearance(Kept** style = nullptr) noexcept {
  auto* description = new (std::nothrow) Desc;
  if (!description) return nullptr;
  auto* appearance = new (std::nothrow) CDescAppearance(description);
  if (!appearance) delete description;
  else if (style) *style = description;
  return appearance;
}
