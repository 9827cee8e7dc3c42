#pragma once
// A text result made of pieces (parts of other texts, runs of one unit),
// written into one block of the final size. When memory runs out the result
// keeps the part built so far: the leading pieces that could be held.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/strings/RefStringBlock.h"
#include "common/values/TypeCodes.h"

template <typename Ch>
class CTextPieces {
 public:
  // The parts are read when the result is written: they must outlive it.
  void Add(std::basic_string_view<Ch> part) noexcept {
    if (!part.empty()) Push({part.data(), part.size(), Ch(0)});
  }
  void AddRun(Ch unit, size_t count) noexcept {
    if (count > 0) Push({nullptr, count, unit});
  }

  // Writes the result into out: 0, or the string error when the whole
  // result could not be had (out then holds its leading pieces that fit).
  int nWriteTo(CRefString* out) const noexcept {
    out->Release();
    const int r = nWritePieces(out, m_pieces.size());
    if (r == 0) return m_bOutOfMemory ? kResultNoMemory : 0;
    size_t fits = 0, fails = m_pieces.size();
    while (fails - fits > 1) {
      const size_t middle = fits + (fails - fits) / 2;
      CRefString attempt;
      if (nWritePieces(&attempt, middle) == 0) fits = middle, *out = attempt;
      else fails = middle;
    }
    return r;
  }

 private:
  struct SPiece {
    const Ch* data;  // null: a run of the unit
    size_t size;
    Ch unit;
  };

  void Push(const SPiece& piece) noexcept {
    if (m_bOutOfMemory) return;
    try {
      m_pieces.push_back(piece);
    } catch (...) {
      m_bOutOfMemory = true;
    }
  }

  // The first count pieces into out.
  int nWritePieces(CRefString* out, size_t count) const noexcept {
    uint64_t bytes = 0;
    for (size_t i = 0; i < count; ++i) bytes += uint64_t(m_pieces[i].size) * sizeof(Ch);
    if (bytes == 0) return out->Release(), 0;
    if (bytes > kRefStringMaxLength) return kResultTooLong;
    CRefString result;
    if (const int r = result.nAllocBytes(int32_t(bytes), nullptr, 0)) return r;
    Ch* at = reinterpret_cast<Ch*>(result.pText());
    for (size_t i = 0; i < count; ++i) {
      const SPiece& piece = m_pieces[i];
      if (piece.data) std::memcpy(at, piece.data, piece.size * sizeof(Ch));
      else std::fill_n(at, piece.size, piece.unit);
      at += piece.size;
    }
    if (const int r = result.nSetLength(int32_t(bytes))) return r;
    *out = result;
    return 0;
  }

  std::vector<SPiece> m_pieces;
  bool m_bOutOfMemory = false;
};
