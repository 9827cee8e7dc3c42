/*
 * Answers numbered questions about the running project and lists its elements by kind.
 * ProjectInformation sends a number to the identity cache, the library container or the project
 * description; when the one it needs is absent, the value is empty. The listing functions all end
 * in EnumerateProjectElements, and the forms taking flags or kind bits decide which kinds it is
 * called with and in what order.
 */
#include "vm/startup/identity/ProjectInformation.h"

#include <array>
#include <cstdio>

#include "vm/code/project/ProjectDescription.h"

namespace {

SProjectInformationValue Text(std::u16string text) {
  SProjectInformationValue value;
  value.kind = SProjectInformationValue::kText;
  value.text = std::move(text);
  return value;
}

// Pads with zeros to the given width: 0x1A with 4 digits gives "001A". The value must fit the
// width, since exactly that many characters are kept from the left, and the width must stay below
// 16 to leave room for the terminator.
std::u16string Hex(uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return std::u16string(buffer, buffer + digits);
}

// The result has 32 digits without separators: 8 + 4 + 4 for the parts and 2 for each of the 8
// bytes.
std::u16string IdentifierText(const SContainerTexts& container) {
  std::u16string text = Hex(container.identifierPart1, 8) + Hex(container.identifierPart2, 4) +
                        Hex(container.identifierPart3, 4);
  for (uint8_t byte : container.identifierBytes) text += Hex(byte, 2);
  return text;
}

SProjectInformationValue ContainerValue(const SContainerTexts* container, uint32_t number) {
  if (!container) return {};
  switch (number) {
    case 4: case 6: return Text(container->descriptive[0]);
    case 5: case 7: return Text(container->descriptive[1]);
    case 8: case 9: return Text(container->descriptive[2]);
    case kInfoCountedText: return Text(container->counted);
    case 14: return Text(container->further[0]);
    case 15: return Text(container->further[1]);
    case kInfoContainerIdentifier: return Text(IdentifierText(*container));
    default: return {};
  }
}

SProjectInformationValue ProjectValue(CProjectDescription* project, uint32_t number, uint32_t nation) {
  if (!project) return {};
  const SProjectSettings& settings = project->Settings();
  switch (number) {
    case kInfoProjectName:
    case kInfoProjectNameAgain:
      return Text(project->Name());
    case kInfoDescriptionText:
      return Text(settings.infoString);
    case kInfoDataBaseName:
      // The file is reduced to its name without folder and extension; a path over 260 characters
      // gives an empty text.
      return Text(ProgramBaseName(project->AnalysisFile(true)));
    case kInfoTextByNation:
      // The first entry for the nation wins. Without one the answer is an empty text, not the
      // empty value that a missing project gives.
      for (const SNumberedText& entry : settings.textsByNation)
        if (entry.number == nation) return Text(entry.text);
      return Text(u"");
    case kInfoProjectWord: {
      SProjectInformationValue value;
      value.kind = SProjectInformationValue::kInteger;
      value.integer = static_cast<int32_t>(settings.w[19]);
      return value;
    }
    default:
      return {};
  }
}

}  // namespace

SProjectInformationValue ProjectInformation(const SProjectInformationSource& source, uint32_t number) {
  switch (number) {
    case kInfoRegistryKey:
      if (!source.identity || !source.identityCache) return {};
      return Text(kCurrentUserHive + source.identityCache->RegistryKey(*source.identity));
    case kInfoRunningText:
      return Text(source.runningText);
    case 4: case 5: case 6: case 7: case 8: case 9: case kInfoCountedText: case 14: case 15:
    case kInfoContainerIdentifier:
      return ContainerValue(source.container, number);
    default:
      // Unknown numbers also end here and come back empty.
      return ProjectValue(source.project, number, source.currentNation);
  }
}

void EnumerateProjectElements(const CProjectDescription& project, uint32_t kind, uint32_t value,
                              const std::function<void(const std::u16string&, uint32_t)>& visit) {
  project.ListElementsOfKind(false, kind, value, visit);
  // Goes down through components of components, each before its next sibling. No duplicates are
  // removed, so a name present in two components can be visited twice, and the components must not
  // form a cycle.
  for (const auto& component : project.Components()) EnumerateProjectElements(*component, kind, value, visit);
}

std::vector<SListedKind> ListedKindsOfFlags(uint32_t flags, int32_t runMode) {
  constexpr uint32_t kReport = 65538;
  std::array<uint32_t, 3> windows = {2, 8, 18};
  if (runMode == 6) windows = {258, 259, 260};
  // Kind 0 marks a window row as absent; the loop below skips it.
  if (runMode == 30) windows = {0, 0, 0};
  const struct {
    uint32_t flag;
    uint32_t kind;
    // The order of the rows is the order of the listing, not that of the bits: flags 0x24 in the
    // default mode give kind 8 before kind 3.
    uint32_t value;
  } table[] = {
      {0x2, windows[0], 0}, {0x20, windows[1], 0}, {0x100, windows[2], 0}, {0x10, kReport, 0},
      {0x80, kReport, 1},   {0x40, 65542, 0},      {0x200, 65541, 0},     {0x4, 3, 0},
      {0x400, 21, 0},       {0x8, 5, 0},
  };
  std::vector<SListedKind> kinds;
  for (const auto& row : table) {
    if (!(flags & row.flag) || row.kind == 0) continue;  // no window kind on this platform
    // Flags 0x80 alone give kind 65538 with value 1; flags 0x90 give that kind once, with value 0.
    if (row.flag == 0x80 && (flags & 0x10)) continue;    // the plain reports are asked
    kinds.push_back({row.kind, row.value});
  }
  return kinds;
}

void EnumerateProjectElementsOfFlags(const CProjectDescription& project, uint32_t flags, int32_t runMode,
                                     const std::function<void(const std::u16string&, uint32_t)>& visit) {
  for (const SListedKind& listed : ListedKindsOfFlags(flags, runMode))
    EnumerateProjectElements(project, listed.kind, listed.value, visit);
}

void EnumerateProjectElementsOfKinds(const CProjectDescription& project, uint32_t kinds,
                                     const std::function<void(const std::u16string&, uint32_t)>& visit) {
  constexpr uint32_t kKindBitCount = 32;
  // Stops at 32 because shifting a 32-bit one any further is undefined. Kinds 0x24 visit kind 2,
  // then kind 5; larger kinds such as 65541 can be reached through the flags only.
  for (uint32_t kind = 0; kind < kKindBitCount; ++kind)
    if (kinds & (1u << kind)) EnumerateProjectElements(project, kind, 0, visit);
}
