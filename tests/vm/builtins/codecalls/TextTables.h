#pragma once
// A text table of the numbered texts for the running project's libraries,
// its highest number their highest.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/fixturekit/TextTableWriter.h"

inline fixture::TextTableSpec Table(std::vector<std::pair<uint32_t, std::u16string>> texts) {
  fixture::TextTableSpec table;
  for (const auto& text : texts) table.highest = std::max(table.highest, text.first);
  table.texts = std::move(texts);
  return table;
}
