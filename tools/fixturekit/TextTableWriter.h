#pragma once
// Writer of an element's stored text table of one language (versions 1 to
// 7): from version 4 on packed and enciphered with the text-table password,
// from version 5 on in sized blocks, from version 6 on with wide texts.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct TextTableSpec {
  uint32_t version = 7;
  uint32_t subVersion = 7;
  uint64_t resourceId = 0x1122334455667788ull;
  uint32_t base = 100;
  uint32_t highest = 3;
  uint32_t codePage = 0;
  std::vector<std::pair<uint32_t, std::u16string>> texts;
  // The number of texts the table states (default: as many as it holds).
  std::optional<uint32_t> count = std::nullopt;
};

Bytes WriteTextTable(const TextTableSpec& spec);

// A table of the numbered texts, its highest number their highest.
TextTableSpec TextTableOf(std::vector<std::pair<uint32_t, std::u16string>> texts);

}  // namespace fixture
