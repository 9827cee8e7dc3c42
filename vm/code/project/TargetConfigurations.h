#pragma once
// The target configurations a project was built for (a platform, a device
// model, a screen and an output file, each with a first window of its own),
// as the project description stores them in its configuration list, and
// the object components read one through: its operations in the order of
// their slots, the platforms' differences included (the screen size a
// density platform reports, the Windows Mobile words and skin picture).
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
  // The class chosen by the kind that opens the stored data; the record's
  // own kind is what operation 5 answers.
  uint32_t platformClass = 0;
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

// A configuration as components see it; the configuration list holds one
// reference to each.
class CTargetConfiguration : public STargetConfiguration {
 public:
  explicit CTargetConfiguration(uint32_t kind) noexcept : STargetConfiguration(kind) {}
  CTargetConfiguration(const CTargetConfiguration&) = delete;
  CTargetConfiguration& operator=(const CTargetConfiguration&) = delete;

  virtual ~CTargetConfiguration() = default;                                 // 1
  virtual void Release() noexcept;                                           // 2
  virtual uint32_t nObjectKind() const noexcept { return 18; }               // 3
  virtual void Slot4() noexcept {}                                           // 4
  virtual uint32_t nPlatformKind() const noexcept { return platformKind; }   // 5
  virtual uint32_t nWord6() const noexcept;                                  // 6
  virtual void SetWord6(uint32_t value) noexcept;                            // 7
  virtual uint32_t nWordK2() const noexcept;                                 // 8
  virtual void SetWordK2(uint32_t value) noexcept { k2 = value; }            // 9
  virtual const uint32_t* pScreenSize() noexcept;                            // 10
  virtual void SetScreenSize(uint32_t newWidth, uint32_t newHeight) noexcept;  // 11
  virtual const char16_t* pszFileName() const noexcept { return fileName.c_str(); }  // 12
  virtual void SetFileName(const char16_t* path) noexcept;                   // 13
  virtual uint32_t nDeviceModel() const noexcept { return deviceModel; }     // 14
  virtual void Slot15() noexcept {}                                          // 15
  virtual int32_t nWordM1() const noexcept;                                  // 16
  virtual void SetWordM1(uint32_t value) noexcept;                           // 17
  virtual uint32_t nWordM2() const noexcept;                                 // 18
  virtual void SetWordM2(uint32_t value) noexcept;                           // 19
  virtual uint32_t nWordM3() const noexcept;                                 // 20
  virtual void SetWordM3(uint32_t value) noexcept;                           // 21
  virtual uint32_t nWord22() const noexcept;                                 // 22
  virtual void SetWord22(uint32_t value) noexcept;                           // 23
  virtual uint32_t nWord24() const noexcept;                                 // 24
  virtual void SetWord24(uint32_t value) noexcept;                           // 25
  virtual uint32_t nWordM7() const noexcept;                                 // 26
  virtual void SetWordM7(uint32_t value) noexcept;                           // 27
  virtual uint32_t nSlot28() const noexcept { return 0; }                    // 28
  virtual const char16_t* pszSkinPicture() const noexcept;                   // 29
  virtual const char16_t* pszDisplayName() noexcept { return pszDisplayNameBody(0); }  // 30
  virtual void SetName(const char16_t* text) noexcept;                       // 31
  virtual void Slot32() noexcept {}                                          // 32
  virtual void Slot33() noexcept {}                                          // 33
  virtual uint32_t nWordK1() const noexcept { return k1; }                   // 34
  virtual void SetWordK1(uint32_t value) noexcept { k1 = value; }            // 35
  virtual uint32_t nWordK3() const noexcept { return k3; }                   // 36
  virtual void SetWordK3(uint32_t value) noexcept { k3 = value; }            // 37
  virtual uint32_t nWordK4() const noexcept { return k4; }                   // 38
  virtual void SetWordK4(uint32_t value) noexcept { k4 = value; }            // 39
  virtual uint32_t nWord40() const noexcept;                                 // 40
  virtual void SetWord40(uint32_t value) noexcept;                           // 41
  virtual uint32_t nSlot42() const noexcept { return 0; }                    // 42
  virtual void Slot43() noexcept {}                                          // 43
  virtual void SetDensity(uint32_t value) noexcept { density = value; }      // 44
  virtual uint32_t nDensity() const noexcept { return density; }             // 45
  virtual const uint32_t* pPixelSize() const noexcept { return &width; }     // 46
  virtual uint64_t nIdentifier() const noexcept { return identifier; }       // 47
  virtual bool bEquals(CTargetConfiguration& other) noexcept;                // 48
  virtual uint32_t nWordA1() const noexcept;                                 // 49
  virtual void SetWordA1(uint32_t value) noexcept;                           // 50
  virtual uint32_t nSlot51() const noexcept { return 0; }                    // 51
  virtual uint32_t nWord52() const noexcept;                                 // 52
  virtual void SetWord52(uint32_t value) noexcept;                           // 53
  virtual void SetWordK5(uint32_t value) noexcept { k5 = value; }            // 54
  virtual uint32_t nWordK5() const noexcept { return k5; }                   // 55
  virtual uint32_t nReferenceDensity() const noexcept { return 160; }        // 56
  virtual const char16_t* pszDisplayNameBody(uint32_t argument) noexcept;    // 57
  virtual bool bWordK6Set() const noexcept { return k6 == 1; }               // 58
  virtual uint32_t nWordK6() const noexcept { return k6; }                   // 59
  virtual uint32_t nSlot60() const noexcept { return 1; }                    // 60
  virtual uint32_t nSlot61() const noexcept { return platformClass == kPlatformIos ? 0 : 1; }  // 61
  virtual const char16_t* pszPlatformName() const noexcept;                  // 62
  virtual void Slot63() noexcept {}                                          // 63
  virtual uint32_t nPlatformFamily() const noexcept;                         // 64
  virtual void Slot65() noexcept {}                                          // 65
  virtual uint32_t nSlot66() const noexcept { return 0; }                    // 66
  virtual uint32_t nSlot67() const noexcept { return 1; }                    // 67
  // Reads the configuration data (the platform kind first); false when it
  // does not read.
  virtual bool bRead(const uint8_t* data, uint32_t size) noexcept;           // 68
  virtual void Slot69() noexcept {}                                          // 69
  virtual uint32_t nDefaultNameMessage() const noexcept { return 0; }        // 70

 private:
  // Android, Windows Phone and Windows Store apps report a size in
  // density-independent pixels.
  bool bDensityPlatform() const noexcept;
  void ComputeIndependentSize() noexcept;

  uint32_t m_nReferences = 1;
};

// The holder's one reference: released, not deleted.
struct SConfigurationRelease {
  void operator()(CTargetConfiguration* configuration) const noexcept { configuration->Release(); }
};
using TargetConfigurationRef = std::unique_ptr<CTargetConfiguration, SConfigurationRelease>;

// The configuration of a platform kind with its defaults and one
// reference; null for an unknown kind.
TargetConfigurationRef NewTargetConfiguration(uint32_t kind);

// One entry of the configuration list: the configuration (none when its
// platform kind is unknown) and the entry's first window.
struct SConfigurationHolder {
  TargetConfigurationRef configuration;
  std::u16string firstWindow;
  std::u16string firstWindowComponent;
  bool operator==(const SConfigurationHolder& other) const;
};

// The list of a description of version V (one configuration below 359); a
// stored size of 0 ends it. False when it does not read.
bool bReadConfigurationList(CDescriptionInput& input, uint32_t version, std::vector<SConfigurationHolder>& list);
// The configuration data of one entry read from its own bytes.
TargetConfigurationRef pReadConfiguration(const uint8_t* data, uint32_t size, bool& ok);
