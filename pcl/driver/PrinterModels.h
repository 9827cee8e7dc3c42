#pragma once
// The printer models the driver knows: each model name chooses the kit's
// printer type. A lower-case "x" in a model name stands for any character.
#include <cstdint>
#include <span>
#include <string_view>

class CRefString;

struct PrinterModel {
  int32_t printerType;
  const char16_t* maker;
  const char16_t* model;
};

inline constexpr int32_t kUniversalPclType = 28;

std::span<const PrinterModel> PrinterModels() noexcept;
// The printer type of the first row that matches the name; -1 for none.
int32_t nFindPrinterType(std::u16string_view name) noexcept;
// Every row as "model<TAB>maker<CR><LF>", in table order.
int ListPrinterModels(CRefString* text) noexcept;
