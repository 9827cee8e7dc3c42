#pragma once
// The soft-key menu of the handheld windows the library makes without a
// description (the full-screen editor and drop-down): one option a
// command, in order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CField;

using SoftKeyOption = std::pair<std::u16string, uint32_t>;

// A menu field holding the options, or null when it cannot be made.
CField* pMakeSoftKeyMenu(const std::vector<SoftKeyOption>& options) noexcept;
