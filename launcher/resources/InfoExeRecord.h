#pragma once
// The application record that the development environment writes into a
// launcher: where the appended blocks lie, which machine library to load,
// the framework version the application needs, and the splash texts. It is
// read field by field from its stored little-endian bytes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace launcher {

// Bytes of the record that the launcher copies (the stored one may be longer).
inline constexpr uint32_t kInfoExeRecordSize = 4288;
inline constexpr uint32_t kTextStyleSize = 546;
// Characters of the fixed text fields, terminator included.
inline constexpr uint32_t kRecordPathChars = 261;
inline constexpr uint32_t kRecordVersionChars = 23;
inline constexpr uint32_t kRecordSplashTextChars = 101;
inline constexpr uint32_t kRecordImageNameChars = 4;

// Where a text is drawn over the splash image, and how.
struct TextStyle {
  int32_t left = 0;
  int32_t top = 0;
  std::u16string face;  // empty: "Arial"
  uint32_t pointSize = 0;  // 0: 8
  uint32_t bold = 0;
  uint32_t colour = 0;  // red in the low byte
  uint32_t rightAligned = 0;
};

struct InfoExeRecord {
  uint64_t externalOffset = 0;
  std::u16string vmFileName;
  std::u16string imageFileName;
  std::u16string containerPath;  // empty: the launcher's own file
  uint64_t containerOffset = 0;
  uint32_t containerSize = 0;
  uint32_t containerEnd = 0;
  uint32_t besideProgramOnly = 0;
  uint32_t libraryListSize = 0;
  uint32_t externalSize = 0;
  uint32_t severalInstances = 0;
  std::u16string applicationName;
  uint64_t splashOffset = 0;
  uint32_t splashSize = 0;
  std::u16string splashImageName;
  int32_t language = 0;
  uint32_t registrySearch = 0;
  std::u16string requiredVersion;
  TextStyle splashStyle;
  std::u16string splashText;
  TextStyle secondStyle;
  TextStyle versionStyle;
  std::u16string versionText;
  uint32_t splashWithTexts = 0;
  uint32_t fullScreenSplash = 0;
  uint32_t launcherParameter = 0;
};

// Byte offsets of the record's fields.
enum InfoExeOffset : uint32_t {
  kOffsetExternalOffset = 0x000,
  kOffsetVmFileName = 0x008,
  kOffsetImageFileName = 0x212,
  kOffsetContainerPath = 0x41c,
  kOffsetContainerOffset = 0x626,
  kOffsetContainerSize = 0x62e,
  kOffsetContainerEnd = 0x632,
  kOffsetBesideProgramOnly = 0x63a,
  kOffsetLibraryListSize = 0x642,
  kOffsetExternalSize = 0x646,
  kOffsetSeveralInstances = 0x64e,
  kOffsetApplicationName = 0x652,
  kOffsetSplashOffset = 0x85c,
  kOffsetSplashSize = 0x864,
  kOffsetSplashImageName = 0x868,
  kOffsetLanguage = 0x874,
  kOffsetRegistrySearch = 0x878,
  kOffsetRequiredVersion = 0x87c,
  kOffsetSplashStyle = 0x8aa,
  kOffsetSplashText = 0xacc,
  kOffsetSecondStyle = 0xb96,
  kOffsetVersionStyle = 0xdb8,
  kOffsetVersionText = 0xfda,
  kOffsetSplashWithTexts = 0x10a4,
  kOffsetFullScreenSplash = 0x10ac,
  kOffsetLauncherParameter = 0x10b8,
};

// Byte offsets inside a text style.
enum TextStyleOffset : uint32_t {
  kStyleLeft = 0,
  kStyleTop = 4,
  kStyleFace = 8,
  kStylePointSize = 530,
  kStyleBold = 534,
  kStyleColour = 538,
  kStyleRightAligned = 542,
};

// Reads the first kInfoExeRecordSize bytes; false (and `record` untouched)
// when fewer bytes are given. A text field ends at its first zero character
// or at the end of its field.
bool bReadInfoExeRecord(const uint8_t* bytes, size_t size, InfoExeRecord* record);

}  // namespace launcher
