#pragma once
// Opening the stream of one of a local file's part files (data, index,
// memo): shared for reading and writing with other users of the file.
#include <cstdint>
#include <string>

class CStreamProxy;

// Opens the stream on the path with the disposition (the platform's
// create or open modes), read-only or for writing; a failure raises the
// stream's error with the path.
void OpenPartFileStream(CStreamProxy& stream, const std::u16string& path, uint32_t disposition, bool readOnly);
