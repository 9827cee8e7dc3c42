#pragma once
// A value of the language type "Palette": an ordered list of colour
// objects it owns, with the list operations of the machine's arrays of
// values (add at a place, insert, remove, clear, count, element access)
// and assignment from another palette, element by element. The palette
// holds one count on each of its colours; the machine holds its "Palette"
// values by count, and the last release of one made by pCreate destroys it.
// The machine indexes, counts and edits a palette through its list face.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/component/ListCollectionFace.h"
#include "common/values/CTypedValue.h"

class CColourObject;

// Answers of the list operations.
inline constexpr uint32_t kPaletteDone = 0;
inline constexpr uint32_t kPaletteNoColour = 0x80000001;
inline constexpr uint32_t kPaletteNoElement = 0x80000004;

class CPaletteObject final : public IValueInterface, public IListCollectionFace {
 public:
  CPaletteObject() = default;
  CPaletteObject(const CPaletteObject&) = delete;
  CPaletteObject& operator=(const CPaletteObject&) = delete;
  ~CPaletteObject() { Clear(); }

  // An empty palette with one count; null when memory runs out.
  static CPaletteObject* pCreate() noexcept;
  static CPaletteObject* pFrom(void* object) noexcept {
    return static_cast<CPaletteObject*>(static_cast<IValueInterface*>(object));
  }
  int32_t AddRef() noexcept override { return m_references.fetch_add(1) + 1; }
  int32_t Release() noexcept override;

  // A new black, opaque colour at `position` (the later ones move up; a
  // place past the end appends).
  uint32_t Add(size_t position) noexcept;
  // The colour object made by the caller, taken over, at `position`.
  uint32_t Insert(CColourObject* colour, size_t position) noexcept;
  // The colour at `position` goes (the later ones move down); false outside.
  bool bRemoveAt(size_t position) noexcept;
  // Every colour is released.
  void Clear() noexcept override;
  size_t nCount() const noexcept { return m_colours.size(); }
  // Null outside the list.
  CColourObject* pAt(size_t position) const noexcept;
  // Replaces the list by new colours equal to the source's, in order;
  // false (the list then holds the copies made so far) when memory runs out.
  bool bAssign(const CPaletteObject& source) noexcept;

  // The list face: 0-based positions; an element handed out has a count.
  int32_t nElementCount() noexcept override { return int32_t(nCount()); }
  void* pElement(int32_t position) noexcept override;
  bool bInsertNew(int32_t position) noexcept override { return position >= 0 && Add(size_t(position)) == kPaletteDone; }
  // The new colour copies the given colour's colour and alpha.
  bool bInsertCopy(int32_t position, void* colour) noexcept override;
  bool bRemoveElement(int32_t position) noexcept override { return position >= 0 && bRemoveAt(size_t(position)); }

 private:
  std::atomic<int32_t> m_references{1};
  std::vector<CColourObject*> m_colours;
};
