#include "common/profile/ProfileFile.h"

#include <cctype>
#include <cstdint>
#include <new>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "common/streams/FileStream.h"
#include "common/text/CodePages.h"

namespace {

constexpr uint32_t kLineBlock = 80;
constexpr uint32_t kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

bool bIsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool bIsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view TrimStart(std::string_view text) {
  while (!text.empty() && bIsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && bIsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool bSameText(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (ignoreCase) {
      x = static_cast<char>(std::toupper(static_cast<unsigned char>(x)));
      y = static_cast<char>(std::toupper(static_cast<unsigned char>(y)));
    }
    if (x != y) return false;
  }
  return true;
}

std::string ToAnsi(const char16_t* text) {
  if (!text) return {};
  int32_t n = nWideToMultiByte(kCodePage1252, text, -1, nullptr, 0);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  nWideToMultiByte(kCodePage1252, text, -1, out.data(), n);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// The next line as a string; false at the end of the file.
bool bNextLine(IXStream& stream, std::string& line, int64_t* start = nullptr) {
  if (start) *start = stream.nGetPosition();
  char* text = nullptr;
  uint32_t length = 0;
  int32_t consumed = nReadProfileLine(&text, &length, stream);
  line.assign(text ? text : "", text ? length : 0);
  HStrFreeAnsi(&text);
  return consumed >= 0;
}

// A section line "[name]" (after leading white space) naming the section.
bool bIsSectionLine(std::string_view line, std::string_view section, bool ignoreCase) {
  line = TrimStart(line);
  if (line.size() < section.size() + 2 || line[0] != '[' || line[section.size() + 1] != ']') return false;
  return bSameText(line.substr(1, section.size()), section, ignoreCase);
}

bool bStartsWithKey(std::string_view line, std::string_view key, bool ignoreCase) {
  if (line.size() < key.size() || !bSameText(line.substr(0, key.size()), key, ignoreCase)) return false;
  return line.size() == key.size() || !bIsNameChar(line[key.size()]);
}

// Appends text to a bounded output (size counts the terminator).
void AppendBounded(std::string& out, std::string_view text, uint32_t size) {
  if (size == 0 || out.size() >= size - 1) return;
  out.append(text.substr(0, size - 1 - out.size()));
}

std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += " = ";
  line += value;
  line += "\r\n";
  return line;
}

// Keeps the appended text on a line of its own when the file does not end
// with a line end.
bool bAppendAtEnd(IXStream& stream, const std::string& text) {
  int64_t length = stream.nSeekToEnd();
  if (length < 0) return false;
  std::string out = text;
  if (length > 0) {
    char last = 0;
    if (!stream.bReadAt(length - 1, &last, 1, nullptr)) return false;
    if (last != '\n') out.insert(0, "\r\n");
  }
  return stream.bWrite(out.data(), static_cast<uint32_t>(out.size()), nullptr);
}

}  // namespace

int32_t nReadProfileLine(char** line, uint32_t* length, IXStream& stream) {
  std::string text;
  int32_t consumed = 0;
  char block[kLineBlock + 1];
  for (;;) {
    uint32_t got = 0;
    if (!stream.bRead(block, kLineBlock, &got) || got == 0) {
      if (consumed == 0) return -1;
      break;
    }
    uint32_t n = got;
    if (n == kLineBlock && block[n - 1] == '\r') {
      uint32_t more = 0;
      if (stream.bRead(block + n, 1, &more)) n += more;
    }
    uint32_t end = 0;
    while (end < n && block[end] != '\r' && block[end] != '\n') ++end;
    if (end < n) {
      text.append(block, end);
      uint32_t after = end + 1;
      if (block[end] == '\r' && after < n && block[after] == '\n') ++after;
      consumed += static_cast<int32_t>(after);
      if (after < n) stream.bSeek(-static_cast<int64_t>(n - after), kSeekCurrent);
      break;
    }
    text.append(block, n);
    consumed += static_cast<int32_t>(n);
    if (got < kLineBlock) break;
  }
  // The heap text ends at a zero byte of the line: the length is what it holds.
  HStrAssignAnsiN(line, text.c_str(), static_cast<int32_t>(text.size()));
  if (length) *length = *line ? static_cast<uint32_t>(std::strlen(*line)) : 0;
  return consumed;
}

bool bFindProfileSection(IXStream& stream, const char* section) {
  std::string line;
  while (bNextLine(stream, line))
    if (bIsSectionLine(line, section ? section : "", true)) return true;
  return false;
}

void ReadProfileSectionNames(IXStream& stream, char* buffer, uint32_t size) {
  std::string out;
  std::string line;
  while (bNextLine(stream, line)) {
    std::string_view text = TrimStart(line);
    size_t close = text.find(']');
    if (text.empty() || text[0] != '[' || close == std::string_view::npos) continue;
    AppendBounded(out, text.substr(1, close - 1), size);
    AppendBounded(out, "\r\n", size);
  }
  if (size) std::memcpy(buffer, out.c_str(), out.size() + 1);
}

bool bReadProfileKey(IXStream& stream, const char* key, char* buffer, uint32_t size) {
  std::string out;
  std::string line;
  bool found = key == nullptr;
  while (!(key && found) && bNextLine(stream, line)) {
    std::string_view text = TrimStart(line);
    if (!text.empty() && text[0] == '[' && text.find(']') != std::string_view::npos) break;
    if (text.empty() || text[0] == ';') continue;
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    if (!key) {
      AppendBounded(out, TrimEnd(text.substr(0, equals)), size);
      AppendBounded(out, "\r\n", size);
    } else if (bStartsWithKey(text, key, true)) {
      std::string_view value = text.substr(equals + 1);
      while (!value.empty() && (value[0] == ' ' || value[0] == '\t')) value.remove_prefix(1);
      AppendBounded(out, value, size);
      found = true;
    }
  }
  if (size) std::memcpy(buffer, out.c_str(), out.size() + 1);
  return found;
}

bool bWriteProfileKeyLine(IXStream& stream, const char* key, const char* value) {
  if (!value) return true;
  std::string line = KeyLine(key ? key : "", value);
  return stream.bWrite(line.data(), static_cast<uint32_t>(line.size()), nullptr);
}

bool bReplaceProfileRange(IXStream& stream, int64_t start, int64_t end, const char* key, const char* value) {
  int64_t length = stream.nGetLength();
  if (length < 0 || end > length || start > end) return false;
  std::vector<char> kept(static_cast<size_t>(length - end));
  if (!kept.empty() && !stream.bReadAt(end, kept.data(), static_cast<uint32_t>(kept.size()), nullptr)) return false;
  if (!stream.bSeek(start, kSeekBegin) || !bWriteProfileKeyLine(stream, key, value)) return false;
  if (!kept.empty() && !stream.bWrite(kept.data(), static_cast<uint32_t>(kept.size()), nullptr)) return false;
  return stream.bSetLength(stream.nGetPosition(), 0);
}

bool DeleteProfileSectionContent(IXStream& stream) {
  int64_t start = stream.nGetPosition();
  std::string line;
  int64_t lineStart = 0;
  while (bNextLine(stream, line, &lineStart)) {
    std::string_view text = TrimStart(line);
    if (!text.empty() && text[0] == '[' && text.find(']') != std::string_view::npos)
      return bReplaceProfileRange(stream, start, lineStart, nullptr, nullptr);
  }
  return stream.bSetLength(start, 0);
}

uint32_t nGetProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                           char16_t* buffer, uint32_t size, const char16_t* path) {
  if (size == 0 || !buffer) return 0;
  std::vector<char> text(size, '\0');
  bool found = false;
  auto* stream = new (std::nothrow) CFileStream();
  if (stream && stream->bOpen(path, GENERIC_READ, kShare, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr)) {
    if (!section || !*section) {
      ReadProfileSectionNames(*stream, text.data(), size);
      found = true;
    } else if (bFindProfileSection(*stream, ToAnsi(section).c_str())) {
      found = key ? bReadProfileKey(*stream, ToAnsi(key).c_str(), text.data(), size)
                  : bReadProfileKey(*stream, nullptr, text.data(), size);
    }
    stream->Close();
  }
  if (stream) stream->Release();
  if (!found) {
    std::string fallback;
    AppendBounded(fallback, ToAnsi(defaultValue), size);
    std::memcpy(text.data(), fallback.c_str(), fallback.size() + 1);
  }
  int32_t bytes = static_cast<int32_t>(std::strlen(text.data()));
  int32_t n = bytes ? nMultiByteToWide(kCodePageSystem, text.data(), bytes, buffer, static_cast<int32_t>(size) - 1) : 0;
  buffer[n > 0 ? n : 0] = 0;
  return static_cast<uint32_t>(bytes);
}

int32_t nGetProfileInt(const char16_t* section, const char16_t* key, int32_t defaultValue, const char16_t* path) {
  std::string digits = std::to_string(defaultValue);
  std::u16string fallback(digits.begin(), digits.end());
  char16_t buffer[20];
  if (nGetProfileString(section, key, fallback.c_str(), buffer, 20, path) == 0) return defaultValue;
  // Leading white space, a sign and the digits, as the C library reads them.
  const char16_t* c = buffer;
  while (*c == u' ' || *c == u'\t') ++c;
  bool negative = *c == u'-';
  if (*c == u'-' || *c == u'+') ++c;
  int64_t value = 0;
  for (; *c >= u'0' && *c <= u'9' && value <= INT32_MAX; ++c) value = value * 10 + (*c - u'0');
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

bool bWriteProfileString(const char16_t* section, const char16_t* key, const char16_t* value, const char16_t* path) {
  std::string s = ToAnsi(section), k = ToAnsi(key), v = ToAnsi(value);
  return bWriteProfile(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr, value ? v.c_str() : nullptr, path);
}

bool bWriteProfile(const char* section, const char* key, const char* value, const char16_t* path) {
  if (!section) return false;
  auto* stream = new (std::nothrow) CFileStream();
  if (!stream) return false;
  if (!stream->bOpen(path, GENERIC_READ | GENERIC_WRITE, kShare, OPEN_ALWAYS, FILE_FLAG_RANDOM_ACCESS, nullptr)) {
    stream->Release();
    return false;
  }
  // The section is found as readers find it (case ignored), so a write in
  // another case does not add a second section.
  std::string line;
  bool sectionFound = false;
  while (!sectionFound && bNextLine(*stream, line)) sectionFound = bIsSectionLine(line, section, true);
  bool ok = true;
  if (sectionFound && key) {
    int64_t start = 0;
    bool done = false;
    while (!done && bNextLine(*stream, line, &start)) {
      if (bStartsWithKey(line, key, false)) {
        ok = bReplaceProfileRange(*stream, start, stream->nGetPosition(), key, value);
        done = true;
      } else if (line.empty() || line[0] == '[') {
        if (value) ok = bReplaceProfileRange(*stream, start, start, key, value);
        done = true;
      }
    }
    if (!done && value) ok = bAppendAtEnd(*stream, KeyLine(key, value));
  } else if (sectionFound) {
    ok = DeleteProfileSectionContent(*stream);
  } else if (key && value) {
    ok = bAppendAtEnd(*stream, "[" + std::string(section) + "]\r\n" + KeyLine(key, value));
  }
  // A failed write or close leaves the file without the change: say so.
  ok = stream->Close() && ok;
  stream->Release();
  return ok;
}
