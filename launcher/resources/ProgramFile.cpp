/*
 * Reads what belongs to a launcher program: blocks at given offsets, resources found through the
 * directory at the file's end, and values from the settings file beside it. ProgramResources keeps
 * just the directory entries and the path they came from, so bLoad has to succeed before bFind or
 * Text can return anything. Each lookup opens that file again and reads the one resource asked
 * for.
 */
#include "launcher/resources/ProgramFile.h"

#include "common/bytebuffer/LittleEndian.h"
#include "common/profile/ProfileFile.h"
#include "common/streams/FileStream.h"
#include "platform/Files.h"

namespace launcher {

namespace {

constexpr char16_t kSectionFramework[] = u"FRAMEWORK";
constexpr char16_t kKeyVmPath[] = u"VMPATH";
constexpr char16_t kKeyDownload[] = u"DOWNLOAD";
constexpr char16_t kSectionRun[] = u"RUN";
constexpr char16_t kKeyNoUserInterface[] = u"NO_USER_INTERFACE";

bool bOpenForReading(CFileStream& stream, const std::u16string& path) {
  return stream.bOpen(path.c_str(), platform::kFileAccessRead, platform::kFileShareRead | platform::kFileShareWrite,
                      platform::kOpenExisting, 0, nullptr);
}

// Compares by subtraction because offset + size could overflow. With a length of 100, offset 90
// and size 20, only 10 bytes remain and the read is refused. A size of 0 succeeds without touching
// `buffer`, which may then be null.
bool bReadAt(CFileStream& stream, uint64_t offset, uint32_t size, uint8_t* buffer) {
  const int64_t length = stream.nGetLength();
  if (length < 0 || offset > uint64_t(length) || uint64_t(length) - offset < size) return false;
  uint32_t read = 0;
  return size == 0 || (stream.bReadAt(int64_t(offset), buffer, size, &read) && read == size);
}

}  // namespace

bool bReadProgramBlock(std::u16string_view path, uint64_t offset, uint32_t size, uint8_t* buffer) {
  CFileStream stream;
  if (!bOpenForReading(stream, std::u16string(path))) return false;
  const bool read = bReadAt(stream, offset, size, buffer);
  stream.Close();
  return read;
}

bool ProgramResources::bLoad(std::u16string_view programPath) {
  const std::u16string path(programPath);
  // The suffix goes after the whole name, so "app.exe" is paired with "app.exe.kxr". The side file
  // is tried whenever the program's own directory cannot be read, for whatever reason.
  return bLoadFrom(path) || bLoadFrom(path + kSideResourceSuffix);
}

// Reads the trailer first to learn where the directory starts, then the directory and trailer
// together in one block. `entries_` and `file_` change only on success, so they always describe
// the same file.
bool ProgramResources::bLoadFrom(const std::u16string& path) {
  CFileStream stream;
  if (!bOpenForReading(stream, path)) return false;
  const int64_t length = stream.nGetLength();
  bool loaded = false;
  uint8_t tail[kResourceTrailerSize];
  ResourceTrailer trailer;
  // The length is tested first, since subtracting the trailer size from a shorter or negative
  // length would wrap.
  if (length >= kResourceTrailerSize && bReadAt(stream, uint64_t(length) - kResourceTrailerSize, sizeof tail, tail) &&
      bReadResourceTrailer(tail, sizeof tail, uint64_t(length), &trailer)) {
    // An accepted trailer has at most 256 entries, so this is at most 256 * 32 + 24 = 8216 bytes
    // and the cast to 32 bits below loses nothing.
    std::vector<uint8_t> directory(uint64_t(length) - trailer.directoryOffset);
    loaded = bReadAt(stream, trailer.directoryOffset, uint32_t(directory.size()), directory.data()) &&
             bReadResourceDirectory(directory.data(), directory.size(), uint64_t(length), &entries_);
  }
  stream.Close();
  if (loaded) file_ = path;
  return loaded;
}

bool ProgramResources::bFind(std::string_view type, uint32_t name, std::vector<uint8_t>* bytes) const {
  const ResourceEntry* entry = FindResourceEntry(entries_, type, name);
  if (!entry) return false;
  // Read into a local buffer, so `bytes` keeps its contents when the read fails.
  std::vector<uint8_t> read(entry->size);
  if (!bReadProgramBlock(file_, entry->offset, entry->size, read.data())) return false;
  *bytes = std::move(read);
  return true;
}

std::u16string ProgramResources::Text(std::string_view type, uint32_t name) const {
  std::vector<uint8_t> bytes;
  std::u16string text;
  if (!bFind(type, name, &bytes)) return text;
  // An odd last byte is ignored: 5 bytes give at most two characters.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t c = LoadU16(bytes.data() + i);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

std::u16string SettingsFilePath(std::u16string_view programPath) {
  const size_t nameStart = programPath.find_last_of(u"\\/") + 1;  // npos + 1 is 0
  const size_t dot = programPath.rfind(u'.');
  // A dot before the file name belongs to a folder. "C:\a.b\run" has its name at 7 and its dot at
  // 4, so it becomes "C:\a.b\run.kx"; "C:\a.b\run.exe" gives the same path.
  std::u16string path(programPath.substr(0, dot != std::u16string_view::npos && dot >= nameStart ? dot : programPath.size()));
  return path + u".kx";
}

std::u16string ReadFrameworkSetting(std::u16string_view programPath, const char16_t* key) {
  char16_t value[kMaxSettingChars + 1] = {};
  const std::u16string settings = SettingsFilePath(programPath);
  nGetProfileString(kSectionFramework, key, u"", value, kMaxSettingChars + 1, settings.c_str());
  return value;
}

std::u16string ReadVmPathSetting(std::u16string_view programPath) { return ReadFrameworkSetting(programPath, kKeyVmPath); }

bool bDownloadEnabledSetting(std::u16string_view programPath) {
  const std::u16string settings = SettingsFilePath(programPath);
  // Only the value 1 turns it on; any other number counts as off.
  return nGetProfileInt(kSectionFramework, kKeyDownload, 0, settings.c_str()) == 1;
}

bool bNoUserInterfaceSetting(std::u16string_view programPath) {
  const std::u16string settings = SettingsFilePath(programPath);
  return nGetProfileInt(kSectionRun, kKeyNoUserInterface, 0, settings.c_str()) == 1;
}

}  // namespace launcher
