#pragma once
// The description record a shared painter keeps: eight leading words, a
// text and a list of 20-byte entries.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PainterEntry {
  std::array<uint32_t, 5> words{};
};
static_assert(sizeof(PainterEntry) == 20);

struct PainterRecord {
  std::array<uint32_t, 8> words{};
  std::u16string text;
  std::vector<PainterEntry> entries;
};

// Copies the words, the text and the entries (the destination's list is
// emptied and refilled entry by entry). A record copied onto itself stays
// as it is. False when there was no room (the destination keeps what was
// copied before).
bool CopyPainterRecord(PainterRecord& destination, const PainterRecord& source) noexcept;
