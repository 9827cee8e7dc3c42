#pragma once
// The plain texts of the virtual machine's message table, sorted by number;
// the table stores them scrambled (VmMessages.cpp). Inserts follow the
// message format of the error objects (%1, %2!d! ...).
#include <cstdint>
#include <span>

struct SVmMessageText {
  uint16_t number;
  uint8_t kind;
  const char16_t* text;
};

std::span<const SVmMessageText> VmMessageTexts() noexcept;
