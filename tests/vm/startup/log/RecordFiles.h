#pragma once
// The records of a log or audit file, as its writer frames them: each a
// 16-bit little-endian length and that many bytes. A cut record fails the
// test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

inline std::vector<std::vector<uint8_t>> RecordsOfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::vector<uint8_t>> records;
  for (size_t at = 0; at + 2 <= bytes.size();) {
    const size_t length = bytes[at] | size_t(bytes[at + 1]) << 8;
    at += 2;
    if (at + length > bytes.size()) {
      ADD_FAILURE() << "a record is cut";
      break;
    }
    records.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at + length));
    at += length;
  }
  return records;
}
