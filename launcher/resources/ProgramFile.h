#pragma once
// Reading the launcher's own program file: its appended blocks (by offset and
// size, as the application record gives them), its resources (through the
// directory at its end, or a side file "<program>.kxr" of the same layout
// when the program carries none), and the program settings file beside it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/resources/ResourceDirectory.h"

namespace launcher {

// Reads `size` bytes at `offset` of the device file into `buffer`; false when
// the file does not open, the offset lies past its end or fewer bytes are there.
bool bReadProgramBlock(std::u16string_view path, uint64_t offset, uint32_t size, uint8_t* buffer);

// The resources of a program file.
class ProgramResources {
 public:
  // False when neither the program nor its side file carries a directory.
  bool bLoad(std::u16string_view programPath);
  // The bytes of the resource; false when it is missing or unreadable.
  bool bFind(std::string_view type, uint32_t name, std::vector<uint8_t>* bytes) const;
  // A UTF-16 text resource up to its first zero character; empty when missing.
  std::u16string Text(std::string_view type, uint32_t name) const;

 private:
  bool bLoadFrom(const std::u16string& path);
  std::u16string file_;
  std::vector<ResourceEntry> entries_;
};

inline constexpr char16_t kSideResourceSuffix[] = u".kxr";
inline constexpr uint32_t kMaxSettingChars = 260;

// The program's path with its extension replaced by ".kx" (appended when its
// file name has none).
std::u16string SettingsFilePath(std::u16string_view programPath);
// A key of section "FRAMEWORK" of the settings file (at most kMaxSettingChars
// characters); empty when missing.
std::u16string ReadFrameworkSetting(std::u16string_view programPath, const char16_t* key);
// The "VMPATH" key of section "FRAMEWORK" of the settings file; empty when missing.
std::u16string ReadVmPathSetting(std::u16string_view programPath);
// Whether the settings file turns the framework download on ("DOWNLOAD" = 1
// in section "FRAMEWORK"); off by default.
bool bDownloadEnabledSetting(std::u16string_view programPath);
// Whether the settings file makes the program run without user interface
// ("NO_USER_INTERFACE" = 1 in section "RUN", as the machine reads it).
bool bNoUserInterfaceSetting(std::u16string_view programPath);

}  // namespace launcher
