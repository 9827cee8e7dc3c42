#pragma once
// The progress the code shows in the status bar of the current window (or
// of the main one): a value out of a maximum, with a text beside the gauge.
#include <cstdint>
#include <optional>
#include <string>

// The value is kept between 0 and the maximum (at least 1); an empty text
// becomes the percentage, "%d %". Windows without a status bar ignore it.
// A given colour becomes the gauge's bar colour.
void SetWindowProgress(int32_t value, int32_t maximum, const std::u16string& text,
                       std::optional<uint32_t> colour = std::nullopt) noexcept;
