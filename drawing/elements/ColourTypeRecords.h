#pragma once
// The records of the drawing component's two native language types,
// "Couleur" and "Palette", that the machine reads through InfoComposante
// (29 and 30): each with its creator, its assign and release routines and
// the routine that keeps the type's handle; the colour type also with its
// eight properties (red, green, blue, alpha, hue, saturation, lightness and
// the whole colour), read and written as integers, the palette type with
// its element access (a list of colours the machine indexes and edits).
#include <cstdint>

struct STypeRecord;

inline constexpr uint32_t kColourTypeRecordCount = 2;
// Record ids: the types' names in the names block.
inline constexpr uint32_t kColourTypeName = 80, kPaletteTypeName = 99;

// The records in type order.
const STypeRecord* const* ColourTypeRecords() noexcept;
// The handles the machine gave the two types when it registered them; 0
// before.
uintptr_t nColourTypeHandle() noexcept;
uintptr_t nPaletteTypeHandle() noexcept;
