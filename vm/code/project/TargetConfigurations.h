#pragma once
// The target configurations a project was built for (a platform, a device
// model, a screen and an output file, each with a first window of its own),
// as the project description stores them in its configuration list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDescriptionInput;

// Platform kinds of a configuration.
enum : uint32_t {
  kPlatformWindowsMobile = 1,
  kPlatformAndroid = 2,
  kPlatformWindowsPhone = 3,
  kPlatformIos = 4,
  kPlatformWindowsStore = 5,
  kPlatformWindowsDesktop = 6,
};

struct STargetConfiguration {
  uint32_t recordVersion = 0;
  uint64_t identifier = 0;
  std::u16string name;
  uint32_t platformKind = 0;
  uint32_t deviceModel = 0;  // the thousands tell the platform
  uint32_t k1 = 0, k2 = 0, k3 = 0, k4 = 0, k5 = 0, k6 = 0;
  uint32_t width = 0, height = 0;
  std::u16string fileName;  // of the output, without folder
  uint32_t independentWidth = 0, independentHeight = 0;
  uint32_t density = 0;
  uint32_t platformVersion = 0;  // of the platform block
  // Android A1, A2; iOS I1, I2; Windows Phone P1, P2; Windows Mobile M1 to M8.
  uint32_t a1 = 0, a2 = 0;
  uint32_t i1 = 0, i2 = 40;
  uint32_t p1 = 0, p2 = 0;
  uint32_t m1 = 0, m2 = 1, m3 = 0, m4 = 26, m5 = 0xC4CEE4, m6 = 13, m7 = 0, m8 = 0;

  explicit STargetConfiguration(uint32_t kind) noexcept;
  bool operator==(const STargetConfiguration&) const = default;
};

// One entry of the configuration list: the configuration (none when its
// platform kind is unknown) and the entry's first window.
struct SConfigurationHolder {
  std::unique_ptr<STargetConfiguration> configuration;
  std::u16string firstWindow;
  std::u16string firstWindowComponent;
  bool operator==(const SConfigurationHolder& other) const;
};

// The list of a description of version V (one configuration below 359); a
// stored size of 0 ends it. False when it does not read.
bool bReadConfigurationList(CDescriptionInput& input, uint32_t version, std::vector<SConfigurationHolder>& list);
// The configuration data of one entry read from its own bytes.
std::unique_ptr<STargetConfiguration> pReadConfiguration(const uint8_t* data, uint32_t size, bool& ok);
