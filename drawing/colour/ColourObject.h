#pragma once
// A value of the language type "Couleur": an RGB colour with its opacity,
// read and changed through eight properties, optionally the colour of
// something else (an owner told of every change). Freed colour objects go
// back to a pool of at most 10 for reuse; the pool is the one state of the
// component shared by threads, guarded by a spin lock. The machine holds
// the colours of its "Couleur" values by count: the last release destroys.
#include <atomic>
#include <cstdint>

#include "common/values/CTypedValue.h"

// The owner of a colour: told of each change with its two words, and when
// the colour goes.
class IColourOwner {
 public:
  virtual void ColourChanged(uint32_t first, uint32_t second, uint32_t colour, uint8_t alpha) noexcept = 0;
  virtual void ColourGone(uint32_t first, uint32_t second) noexcept = 0;

 protected:
  ~IColourOwner() = default;
};

// Properties by their order in the type's property table.
enum ColourProperty : uint32_t {
  kPropertyRed = 1,
  kPropertyGreen = 2,
  kPropertyBlue = 3,
  kPropertyAlpha = 4,
  kPropertyHue = 5,
  kPropertySaturation = 6,
  kPropertyLightness = 7,
  kPropertyColour = 8,
};

inline constexpr uint32_t kColourPoolLimit = 10;

class CColourObject final : public IValueInterface {
 public:
  // A colour (black, opaque) with one count, taken from the pool first;
  // null when memory runs out.
  static CColourObject* pCreate() noexcept;
  // The object behind the interface the machine holds.
  static CColourObject* pFrom(void* object) noexcept {
    return static_cast<CColourObject*>(static_cast<IValueInterface*>(object));
  }
  int32_t AddRef() noexcept override { return m_references.fetch_add(1) + 1; }
  // The last release destroys the colour.
  int32_t Release() noexcept override;
  // Ends the owner link and gives the object back to the pool, or to
  // memory when the pool is full.
  void Destroy() noexcept;

  uint32_t nColour() const noexcept { return m_colour; }
  uint8_t nAlpha() const noexcept { return m_alpha; }
  // The property's value; 0 for an unknown order.
  int32_t nGet(uint32_t property) const noexcept;
  // Sets the property and tells the owner.
  void Set(uint32_t property, int32_t value) noexcept;
  // Copies colour and alpha of another colour (the owner is told).
  void Assign(const CColourObject& source) noexcept;
  // The contents released: black and opaque, the owner link ended.
  void Clear() noexcept;

  void Link(IColourOwner* owner, uint32_t first, uint32_t second) noexcept;

  // The objects kept for reuse (tests).
  static uint32_t nPooled() noexcept;
  static void EmptyPool() noexcept;

 private:
  CColourObject() noexcept = default;
  ~CColourObject() = default;
  void Reset() noexcept;
  void Tell() noexcept;
  void Unlink() noexcept;

  CColourObject* m_next = nullptr;  // the pool's list
  std::atomic<int32_t> m_references{1};
  uint32_t m_colour = 0;
  uint8_t m_alpha = 255;
  IColourOwner* m_owner = nullptr;
  uint32_t m_ownerWords[2] = {0, 0};
};
