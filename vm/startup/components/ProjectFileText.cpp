/*
 * Gathers everything after the file's header in memory, cuts it at the first zero byte and
 * converts it to UTF-16; exceptions such as a failed allocation end as nullopt.
 */
#include "vm/startup/components/ProjectFileText.h"

#include <vector>

#include "common/kvfile/KVFile.h"
#include "common/streams/IXStream.h"
#include "common/strings/CRefString.h"

namespace {

constexpr uint32_t kTextCodePage = 1252;
constexpr uint32_t kChunk = 4096;

}  // namespace

std::optional<std::u16string> ReadHeaderedFileText(const char16_t* path) noexcept {
  if (!path) return std::nullopt;
  try {
    CKVFile file;
    if (!file.bOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0)) return std::nullopt;
    std::vector<char> bytes;
    char chunk[kChunk];
    uint32_t read = 0;
    while (file.bRead(chunk, kChunk, &read) && read > 0) bytes.insert(bytes.end(), chunk, chunk + read);
    file.Close();
    // Bytes "AB", 0, "CD" give a length of 2; without a zero the length is the whole buffer.
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) ++length;
    CRefString text;
    // An empty text skips the conversion, so it comes back as "" and not as nullopt.
    if (length && text.nAssignMultiByte(bytes.data(), int32_t(length), kTextCodePage, 0) != 0) return std::nullopt;
    return std::u16string(length ? text.pszGet() : u"");
  } catch (...) {
    return std::nullopt;
  }
}
