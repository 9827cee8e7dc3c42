#pragma once
// A named value with two texts and a geographic position, as the field
// functions that take two coordinates use it. The position is an object of
// the machine's position type (the one the link object's element check
// found), made by the machine interface's create operation, which the
// caller hands in.
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"

class IGeoPosition {
 public:
  virtual void Release() noexcept = 0;
  // Takes the other position's coordinates.
  virtual void CopyCoordinates(const IGeoPosition& source) noexcept = 0;

 protected:
  ~IGeoPosition() = default;
};

// A new empty position of the type (one reference for the caller), or null.
using GeoPositionMaker = IGeoPosition* (*)(void* type) noexcept;

class CPositionedValue {
 public:
  // Named by the decimal text of its own address; its value an empty text
  // without the null and marker flags; no position.
  CPositionedValue() noexcept;
  CPositionedValue(const CPositionedValue&) = delete;
  CPositionedValue& operator=(const CPositionedValue&) = delete;
  ~CPositionedValue() { SetPosition(nullptr); }

  // Takes the source's name, texts and value, and its position: a new
  // position of the position type with the source's coordinates; when the source has
  // none, this object's position is reset from an empty one. When no
  // position can be made this object is left without one, so it never keeps
  // coordinates the source does not have; false when the source's position
  // was lost that way.
  bool bCopyFrom(const CPositionedValue& source, GeoPositionMaker make) noexcept;

  IGeoPosition* pPosition() const noexcept { return m_position; }
  // Takes over the caller's reference (null: no position).
  void SetPosition(IGeoPosition* position) noexcept;

  CRefString name;
  CRefString firstText;
  CRefString secondText;
  CTypedValue value;

 private:
  IGeoPosition* m_position = nullptr;
};
