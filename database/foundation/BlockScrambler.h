#pragma once
// The 16-byte block scrambler of the engine: the common library's stream
// cipher run over a buffer in place with a 16-byte key. A data file's
// password check value is a fixed text scrambled with its record key.
#include <cstdint>

void ScrambleBlock16(uint8_t* buffer, uint32_t length, const uint8_t key[16]) noexcept;
