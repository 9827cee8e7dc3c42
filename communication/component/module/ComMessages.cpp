#include <array>
#include <iterator>
#include <vector>

#include "common/component/MessageTable.h"
#include "common/component/WideMessageTable.h"
#include "communication/component/module/ComErrorRows.h"
#include "communication/component/module/ComModule.h"

namespace {

constexpr auto Texts() noexcept {
  std::array<WideMessageText, std::size(kComErrorRows)> texts{};
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = {kComErrorRows[i].message, kComErrorRows[i].text};
  return texts;
}

constexpr auto kTexts = Texts();

}  // namespace

const CMessageTable& ComMessageTable() noexcept {
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}
