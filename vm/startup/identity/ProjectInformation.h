#pragma once
// The facts about the running project that the language's
// project-information function returns, by number.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vm/startup/identity/ApplicationIdentity.h"

class CProjectDescription;

// The texts of the main library container that the function gives.
struct SContainerTexts {
  std::array<std::u16string, 3> descriptive;  // first, second and third descriptive texts
  std::u16string counted;                     // its reference-counted text
  std::array<std::u16string, 2> further;
  // The container's identifier: a 32-bit part, two 16-bit parts, 8 bytes.
  uint32_t identifierPart1 = 0;
  uint16_t identifierPart2 = 0, identifierPart3 = 0;
  std::array<uint8_t, 8> identifierBytes{};
};

struct SProjectInformationSource {
  const SIdentitySource* identity = nullptr;
  CApplicationIdentity* identityCache = nullptr;
  CProjectDescription* project = nullptr;  // null without a project
  const SContainerTexts* container = nullptr;  // null without a library container
  uint32_t currentNation = 0;              // keys the texts by nation
  std::u16string runningText;              // the virtual machine's running text of the project
};

// An integer, a text or nothing.
struct SProjectInformationValue {
  enum EKind : uint8_t { kEmpty, kText, kInteger } kind = kEmpty;
  std::u16string text;
  int64_t integer = 0;
};

// Numbers of the project-information function.
enum : uint32_t {
  kInfoProjectName = 0,
  kInfoRegistryKey = 1,
  kInfoDescriptionText = 2,
  kInfoDataBaseName = 3,
  kInfoTextByNation = 10,
  kInfoProjectWord = 11,
  kInfoRunningText = 12,
  kInfoCountedText = 13,
  kInfoProjectNameAgain = 16,
  kInfoContainerIdentifier = 0x87654321u,
};

SProjectInformationValue ProjectInformation(const SProjectInformationSource& source, uint32_t number);

// visit(name, kind) for the project's records of the kind (see
// CProjectDescription::ListElementsOfKind), then those of every component.
void EnumerateProjectElements(const CProjectDescription& project, uint32_t kind, uint32_t value,
                              const std::function<void(const std::u16string&, uint32_t)>& visit);
// The kinds the listing flags of the language's element listing select,
// with the variant value of each, in the listing's order; the window kinds
// follow the platform's run mode (6: 258, 259 and 260; 30: none; any other
// 2, 8 and 18).
struct SListedKind {
  uint32_t kind;
  uint32_t value;
};
std::vector<SListedKind> ListedKindsOfFlags(uint32_t flags, int32_t runMode);
// The project's elements of the kinds the listing flags select, kind by
// kind in that order.
void EnumerateProjectElementsOfFlags(const CProjectDescription& project, uint32_t flags, int32_t runMode,
                                     const std::function<void(const std::u16string&, uint32_t)>& visit);
// The same for each kind whose bit is set in kinds (bit k: kind k), kind
// by kind.
void EnumerateProjectElementsOfKinds(const CProjectDescription& project, uint32_t kinds,
                                     const std::function<void(const std::u16string&, uint32_t)>& visit);
