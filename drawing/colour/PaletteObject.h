#pragma once
// A value of the language type "Palette": an ordered list of colour
// objects it owns, with the list operations of the machine's arrays of
// values (add at a place, insert, remove, clear, count, element access)
// and assignment from another palette, element by element.
#include <cstddef>
#include <cstdint>
#include <vector>

class CColourObject;

// Answers of the list operations.
inline constexpr uint32_t kPaletteDone = 0;
inline constexpr uint32_t kPaletteNoColour = 0x80000001;
inline constexpr uint32_t kPaletteNoElement = 0x80000004;

class CPaletteObject {
 public:
  CPaletteObject() = default;
  CPaletteObject(const CPaletteObject&) = delete;
  CPaletteObject& operator=(const CPaletteObject&) = delete;
  ~CPaletteObject() { Clear(); }

  // A new black, opaque colour at `position` (the later ones move up; a
  // place past the end appends).
  uint32_t Add(size_t position) noexcept;
  // The colour object made by the caller, taken over, at `position`.
  uint32_t Insert(CColourObject* colour, size_t position) noexcept;
  // The colour at `position` goes (the later ones move down); false outside.
  bool bRemoveAt(size_t position) noexcept;
  // Every colour goes.
  void Clear() noexcept;
  size_t nCount() const noexcept { return m_colours.size(); }
  // Null outside the list.
  CColourObject* pAt(size_t position) const noexcept;
  // Replaces the list by new colours equal to the source's, in order;
  // false (the list then holds the copies made so far) when memory runs out.
  bool bAssign(const CPaletteObject& source) noexcept;

 private:
  std::vector<CColourObject*> m_colours;
};
