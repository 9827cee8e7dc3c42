#pragma once
// The device files a memo is taken from and written to: the whole content
// with the file's last write time in, the memo's bytes out. A file that
// cannot be opened, read or written raises its stream's error with the
// path as information item 8.
#include <cstdint>
#include <string>
#include <vector>

// The content of the file and its last write time (Unix seconds, 0 before
// 1970 or past 2106).
std::vector<uint8_t> ReadMemoSourceFile(const std::u16string& path, uint32_t* unixTime);
// The bytes into the file, made or emptied first; with a time the file's
// creation, access and write times become it.
void WriteMemoTargetFile(const std::u16string& path, const uint8_t* bytes, uint32_t length, const uint32_t* unixTime);
