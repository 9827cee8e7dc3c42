/*
 * Keeps an ordered list of colour objects as plain pointers, with one count held per entry. New
 * entries come in through Insert: Add makes a colour and passes it there, while bAssign and
 * bInsertCopy go through Add and then overwrite the new colour. bRemoveAt and Clear give the
 * counts back.
 */
#include "drawing/colour/PaletteObject.h"

#include <algorithm>
#include <new>

#include "drawing/colour/ColourObject.h"

CPaletteObject* CPaletteObject::pCreate() noexcept { return new (std::nothrow) CPaletteObject; }

int32_t CPaletteObject::Release() noexcept {
  const int32_t left = m_references.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

uint32_t CPaletteObject::Add(size_t position) noexcept {
  CColourObject* colour = CColourObject::pCreate();
  if (!colour) return kPaletteNoColour;
  const uint32_t answer = Insert(colour, position);
  if (answer != kPaletteDone) colour->Release();
  return answer == kPaletteDone ? kPaletteDone : kPaletteNoColour;
}

// The list takes over the caller's count only when the answer is kPaletteDone; on failure the
// caller still has to release the colour, as Add does.
uint32_t CPaletteObject::Insert(CColourObject* colour, size_t position) noexcept {
  if (!colour) return kPaletteNoElement;
  try {
    m_colours.insert(m_colours.begin() + std::ptrdiff_t(std::min(position, m_colours.size())), colour);
  } catch (const std::bad_alloc&) {
    return kPaletteNoElement;
  }
  return kPaletteDone;
}

bool CPaletteObject::bRemoveAt(size_t position) noexcept {
  if (position >= m_colours.size()) return false;
  m_colours[position]->Release();
  m_colours.erase(m_colours.begin() + std::ptrdiff_t(position));
  return true;
}

void CPaletteObject::Clear() noexcept {
  for (CColourObject* colour : m_colours) colour->Release();
  m_colours.clear();
}

CColourObject* CPaletteObject::pAt(size_t position) const noexcept {
  return position < m_colours.size() ? m_colours[position] : nullptr;
}

bool CPaletteObject::bAssign(const CPaletteObject& source) noexcept {
  // Clear would otherwise empty the source before it is copied.
  if (&source == this) return true;
  Clear();
  for (const CColourObject* from : source.m_colours) {
    if (Add(m_colours.size()) != kPaletteDone) return false;
    m_colours.back()->Assign(*from);
  }
  return true;
}

void* CPaletteObject::pElement(int32_t position) noexcept {
  CColourObject* colour = position >= 0 ? pAt(size_t(position)) : nullptr;
  if (!colour) return nullptr;
  colour->AddRef();
  return static_cast<IValueInterface*>(colour);
}

bool CPaletteObject::bInsertCopy(int32_t position, void* colour) noexcept {
  if (position < 0 || !colour || Add(size_t(position)) != kPaletteDone) return false;
  // Add has already grown the list, so size() - 1 is its last place: position 9 in a list of 3
  // appends at index 3, and min(9, 4 - 1) finds that entry again.
  m_colours[std::min(size_t(position), m_colours.size() - 1)]->Assign(*CColourObject::pFrom(colour));
  return true;
}
