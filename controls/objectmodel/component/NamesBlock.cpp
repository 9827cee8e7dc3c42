#include "controls/objectmodel/component/NamesBlock.h"

#include <vector>

#include "common/component/NamesBlockWriter.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/properties/PropertyNames.h"
#include "controls/objectmodel/properties/PropertyTable.h"

namespace {

// The functions' names by their name number (the element + 1).
std::vector<const ControlsFunctionRow*> FunctionsByNameNumber() {
  std::vector<const ControlsFunctionRow*> rows(kControlsFunctionCount + 1, nullptr);
  for (ControlsFunctionTopic topic : ControlsFunctionTopics())
    for (const ControlsFunctionRow& row : topic())
      if (row.element < kControlsFunctionCount && (!row.french.empty() || !row.english.empty()))
        rows[row.element + 1] = &row;
  return rows;
}

// Elements of the library that have no names yet keep an empty list.
std::vector<uint8_t> BuildSealed() {
  const std::vector<const ControlsFunctionRow*> functions = FunctionsByNameNumber();
  CNamesBlockWriter writer(kNamedElementCount);
  for (uint32_t element = 1; element <= kNamedElementCount; ++element) {
    writer.NextNumber();
    if (element < functions.size() && functions[element]) {
      writer.AddName(kNameFrench, functions[element]->french);
      writer.AddName(kNameEnglish, functions[element]->english);
    }
    if (element >= kFirstPropertyNameNumber && element < kFirstPropertyNameNumber + kPropertyCount)
      for (uint8_t column = 0; column < kNameColumnCount; ++column) {
        std::u16string_view name = PropertyNameIn(element - kFirstPropertyNameNumber, NameColumn(column));
        if (!name.empty()) writer.AddName(column, name);
      }
  }
  return writer.Sealed();
}

}  // namespace

std::span<const uint8_t> ControlsNamesBlock() noexcept {
  static const std::vector<uint8_t> sealed = [] {
    try {
      return BuildSealed();
    } catch (...) {
      return std::vector<uint8_t>{};
    }
  }();
  return sealed;
}
