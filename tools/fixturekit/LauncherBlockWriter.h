#pragma once
// Writers of the data that makes a copy of the launcher program one
// application's program: the application record, and the resources appended
// after the program image behind a directory and a trailer. Written from the
// documented layouts, independently of the launcher's reader.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct LauncherTextStyle {
  int32_t left = 0, top = 0;
  std::u16string face;
  uint32_t pointSize = 0, bold = 0, colour = 0, rightAligned = 0;
};

// The fields of the 4288-byte application record; reserved fields are 0.
struct LauncherRecord {
  uint64_t externalOffset = 0;
  std::u16string vmFileName = u"kp200vm.dll";
  std::u16string imageFileName = u"kp200img.dll";
  std::u16string containerPath;
  uint64_t containerOffset = 0;
  uint32_t containerSize = 0, containerEnd = 0;
  uint32_t besideProgramOnly = 0, libraryListSize = 0, externalSize = 0, severalInstances = 0;
  std::u16string applicationName;
  uint64_t splashOffset = 0;
  uint32_t splashSize = 0;
  std::u16string splashImageName;
  int32_t language = 0;
  uint32_t registrySearch = 0;
  std::u16string requiredVersion;
  LauncherTextStyle splashStyle;
  std::u16string splashText;
  LauncherTextStyle secondStyle, versionStyle;
  std::u16string versionText;
  uint32_t splashWithTexts = 0, fullScreenSplash = 0, launcherParameter = 0;
};

inline constexpr uint32_t kLauncherRecordBytes = 4288;

// Texts longer than their field are cut to keep their terminator.
Bytes WriteLauncherRecord(const LauncherRecord& record);

// One appended resource: type text (at most 16 ASCII characters), number, bytes.
struct LauncherResource {
  std::string type;
  uint32_t name = 0;
  Bytes bytes;
};

// The resource bytes, directory and trailer that follow `startOffset` bytes
// of program file (the image and the appended blocks before them).
Bytes WriteLauncherResources(uint64_t startOffset, const std::vector<LauncherResource>& resources);

// One entry of the library list block handed to the machine.
struct LibraryBlockEntry {
  uint8_t flags = 0;
  std::string name;  // 8-bit text
  uint16_t component = 0;
  uint16_t libraryIndex = 0;
};
// "***KSL list***", version, flags, the entries (with the 4-byte fields the
// version carries, zero) and the end mark 0x80.
Bytes WriteLibraryListBlock(uint16_t version, uint16_t flags, const std::vector<LibraryBlockEntry>& entries);

// A UTF-16LE text with its terminator, as the text resources hold it.
Bytes Utf16TextResource(std::u16string_view text);

}  // namespace fixture
