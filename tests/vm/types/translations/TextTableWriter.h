#pragma once
// Stored text tables for the tests, written by the fixture kit.
#include <cstdint>
#include <vector>

#include "tools/fixturekit/TextTableWriter.h"

namespace texts_test {

using TableSpec = fixture::TextTableSpec;

inline std::vector<uint8_t> WriteTable(const TableSpec& spec) { return fixture::WriteTextTable(spec); }

}  // namespace texts_test
