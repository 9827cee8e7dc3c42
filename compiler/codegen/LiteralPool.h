#pragma once
// The literal pool of a compilation: each distinct literal is stored once,
// and the sites that use it form a chain through their code operands. An
// entry is a header word (the length in its low 24 bits, the kind flags in
// the top byte), the most recent reference to the literal, its bytes, and
// zero bytes up to the next multiple of 4.
#include <cstdint>

struct CompilerWorkBuffers;

// Kind flags of text literals.
inline constexpr uint32_t kLiteralAnsiText = 0x10000000;
inline constexpr uint32_t kLiteralWideText = 0x20000000;

// Stores the reference as the literal's most recent one and answers the
// previous reference of an equal literal (kind flags not compared), or 0
// when the literal is new. A new literal that does not fit in the pool is
// not stored (0 too).
uint32_t nAddLiteral(CompilerWorkBuffers& buffers, const void* bytes, uint32_t kindFlags, uint32_t length,
                     uint32_t reference) noexcept;
