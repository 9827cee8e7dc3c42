/*
 * Turns the stored bytes of the application record into an InfoExeRecord, one field at a time from
 * fixed byte offsets. bReadInfoExeRecord checks the size once; the small readers below it check
 * nothing themselves and rely on that. Numbers go through the little-endian loaders, texts through
 * TextAt, and the three text styles through StyleAt, which adds its own offsets to the style's
 * start.
 */
#include "launcher/resources/InfoExeRecord.h"

#include "common/bytebuffer/LittleEndian.h"

namespace launcher {

namespace {

uint32_t U32At(const uint8_t* bytes, uint32_t offset) { return LoadU32(bytes + offset); }
uint64_t U64At(const uint8_t* bytes, uint32_t offset) { return LoadU64(bytes + offset); }

// Stops at the first zero or after `chars` characters, so a field filled to its end needs no
// terminator. The field occupies 2 * `chars` bytes whatever the text's length: vmFileName starts
// at 0x008, takes 261 * 2 = 522 bytes and ends at 0x212, where imageFileName begins.
std::u16string TextAt(const uint8_t* bytes, uint32_t offset, uint32_t chars) {
  std::u16string text;
  for (uint32_t i = 0; i < chars; ++i) {
    const char16_t c = LoadU16(bytes + offset + 2 * i);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

TextStyle StyleAt(const uint8_t* bytes, uint32_t offset) {
  TextStyle style;
  style.left = int32_t(U32At(bytes, offset + kStyleLeft));
  style.top = int32_t(U32At(bytes, offset + kStyleTop));
  style.face = TextAt(bytes, offset + kStyleFace, kRecordPathChars);
  style.pointSize = U32At(bytes, offset + kStylePointSize);
  style.bold = U32At(bytes, offset + kStyleBold);
  style.colour = U32At(bytes, offset + kStyleColour);
  style.rightAligned = U32At(bytes, offset + kStyleRightAligned);
  return style;
}

}  // namespace

bool bReadInfoExeRecord(const uint8_t* bytes, size_t size, InfoExeRecord* record) {
  // This is the only bounds check for all the reads below. The last field starts at 0x10b8 (4280)
  // and ends at 4284, within the 4288 bytes required; a field added beyond that needs a larger
  // kInfoExeRecordSize.
  if (!bytes || size < kInfoExeRecordSize || !record) return false;
  InfoExeRecord r;
  r.externalOffset = U64At(bytes, kOffsetExternalOffset);
  r.vmFileName = TextAt(bytes, kOffsetVmFileName, kRecordPathChars);
  r.imageFileName = TextAt(bytes, kOffsetImageFileName, kRecordPathChars);
  r.containerPath = TextAt(bytes, kOffsetContainerPath, kRecordPathChars);
  r.containerOffset = U64At(bytes, kOffsetContainerOffset);
  r.containerSize = U32At(bytes, kOffsetContainerSize);
  r.containerEnd = U32At(bytes, kOffsetContainerEnd);
  r.besideProgramOnly = U32At(bytes, kOffsetBesideProgramOnly);
  r.libraryListSize = U32At(bytes, kOffsetLibraryListSize);
  r.externalSize = U32At(bytes, kOffsetExternalSize);
  r.severalInstances = U32At(bytes, kOffsetSeveralInstances);
  r.applicationName = TextAt(bytes, kOffsetApplicationName, kRecordPathChars);
  r.splashOffset = U64At(bytes, kOffsetSplashOffset);
  r.splashSize = U32At(bytes, kOffsetSplashSize);
  r.splashImageName = TextAt(bytes, kOffsetSplashImageName, kRecordImageNameChars);
  r.language = int32_t(U32At(bytes, kOffsetLanguage));
  r.registrySearch = U32At(bytes, kOffsetRegistrySearch);
  r.requiredVersion = TextAt(bytes, kOffsetRequiredVersion, kRecordVersionChars);
  r.splashStyle = StyleAt(bytes, kOffsetSplashStyle);
  r.splashText = TextAt(bytes, kOffsetSplashText, kRecordSplashTextChars);
  r.secondStyle = StyleAt(bytes, kOffsetSecondStyle);
  r.versionStyle = StyleAt(bytes, kOffsetVersionStyle);
  r.versionText = TextAt(bytes, kOffsetVersionText, kRecordSplashTextChars);
  r.splashWithTexts = U32At(bytes, kOffsetSplashWithTexts);
  r.fullScreenSplash = U32At(bytes, kOffsetFullScreenSplash);
  r.launcherParameter = U32At(bytes, kOffsetLauncherParameter);
  *record = std::move(r);
  return true;
}

}  // namespace launcher
