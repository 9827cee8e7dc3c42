#pragma once
// IFieldAppearance: what the field base asks of a kind's appearance object
// (its frame, text style and colours): its own part of the description, the
// insets of its frame, its colours, and applying itself to the field. A
// field without one has no appearance part and no insets.
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/ui/Types.h"

class CBinaryStream;
class CField;
class CFrameStyle;

inline constexpr uint32_t kNoColour = 0xFF000000;
inline constexpr uint32_t kNoColourAlt = 0xFFFFFFFF;

class IFieldAppearance {
 public:
  virtual ~IFieldAppearance() = default;
  virtual bool bWrite(CBinaryStream& stream) noexcept = 0;
  // Reads its part and leaves the stream after it.
  virtual void Read(CBinaryStream& stream) noexcept = 0;
  // Shrinks a rectangle to the area inside the frame.
  virtual void InnerRect(platform::ui::Rect& rect) noexcept = 0;
  virtual uint32_t nTextColour() noexcept = 0;
  virtual uint32_t nBackColour() noexcept = 0;
  virtual void SetTextColour(uint32_t colour) noexcept = 0;
  virtual void SetBackColour(uint32_t colour) noexcept = 0;
  virtual void Apply(CField& field) noexcept = 0;
  // The field's client area changed size: parts that depend on it redraw.
  virtual void Resized(CField&, int32_t /*oldWidth*/, int32_t /*oldHeight*/, int32_t /*width*/,
                       int32_t /*height*/) noexcept {}
  // The frame drawn around the field; null when the appearance has none.
  virtual const CFrameStyle* pFrame() const noexcept { return nullptr; }
  // Every frame layer of the appearance takes the plain shape (background
  // only, no border).
  virtual void ResetFramesToPlain() noexcept {}
};

// What a kind's maker of its appearance object gives: the object, null when
// memory ran out, or none for a kind that has no appearance object.
struct MadeAppearance {
  MadeAppearance(IFieldAppearance* made) noexcept : object(made) {}
  static MadeAppearance None() noexcept {
    MadeAppearance none(nullptr);
    none.bNone = true;
    return none;
  }
  IFieldAppearance* object;
  bool bNone = false;
};

// Sets a field's appearance object aside for as long as it lives, while a
// description is written or read in the form of another kind: one that
// keeps none, or one whose appearance the stand-in (owned) is.
class CAppearanceSetAside {
 public:
  explicit CAppearanceSetAside(IFieldAppearance*& slot, IFieldAppearance* standIn = nullptr) noexcept
      : slot_(slot), kept_(std::exchange(slot, standIn)), standIn_(standIn) {}
  ~CAppearanceSetAside() { slot_ = kept_; }
  CAppearanceSetAside(const CAppearanceSetAside&) = delete;
  CAppearanceSetAside& operator=(const CAppearanceSetAside&) = delete;

 private:
  IFieldAppearance*& slot_;
  IFieldAppearance* kept_;
  std::unique_ptr<IFieldAppearance> standIn_;
};
