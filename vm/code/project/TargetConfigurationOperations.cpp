// The operations of a target configuration: the values of its record, with
// the differences of each platform.
#include <cmath>

#include "common/files/PathHelpers.h"
#include "vm/code/project/TargetConfigurations.h"

namespace {

constexpr uint32_t kReferenceDensity = 160;

// Windows Mobile skin pictures by screen width.
const char16_t* pszSkinOfWidth(uint32_t width) noexcept {
  if (width < 240) return u"176x220_SP_Defaut.gif";
  if (width < 640) return u"240X320_SP_Defaut.gif";
  if (width < 800) return u"640x240_SP_Defaut.gif";
  return u"800x600_SP_Defaut.gif";
}

// A size in pixels at the density as pixels at the reference density
// (rounded to nearest); -1 without a density.
uint32_t nIndependent(uint32_t pixels, uint32_t density) noexcept {
  if (density == 0) return uint32_t(-1);
  return uint32_t(std::llround(double(uint64_t(pixels) * kReferenceDensity) / double(density)));
}

}  // namespace

void CTargetConfiguration::Release() noexcept {
  if (--m_nReferences == 0) delete this;
}

bool CTargetConfiguration::bDensityPlatform() const noexcept {
  return platformClass == kPlatformAndroid || platformClass == kPlatformWindowsPhone ||
         platformClass == kPlatformWindowsStore;
}

void CTargetConfiguration::ComputeIndependentSize() noexcept {
  independentWidth = nIndependent(width, density);
  independentHeight = nIndependent(height, density);
}

uint32_t CTargetConfiguration::nWord6() const noexcept {
  if (platformClass == kPlatformWindowsDesktop) return 0;
  return platformClass == kPlatformWindowsMobile ? m8 : 1;
}
void CTargetConfiguration::SetWord6(uint32_t value) noexcept {
  if (platformClass == kPlatformWindowsMobile) m8 = value;
}

uint32_t CTargetConfiguration::nWordK2() const noexcept { return platformClass == kPlatformWindowsMobile ? 0 : k2; }

const uint32_t* CTargetConfiguration::pScreenSize() noexcept {
  if (!bDensityPlatform()) return &width;
  // Computed once while both values are still unset.
  if (int32_t(independentWidth) < 1 && int32_t(independentHeight) < 1) ComputeIndependentSize();
  return &independentWidth;
}

void CTargetConfiguration::SetScreenSize(uint32_t newWidth, uint32_t newHeight) noexcept {
  width = newWidth;
  height = newHeight;
  if (bDensityPlatform()) ComputeIndependentSize();
}

void CTargetConfiguration::SetFileName(const char16_t* path) noexcept {
  try {
    const char16_t* name = path ? pszFindFileName(path) : nullptr;
    fileName = name && *name ? name : (path ? path : u"");
  } catch (...) {
    fileName.clear();
  }
}

int32_t CTargetConfiguration::nWordM1() const noexcept {
  return platformClass == kPlatformWindowsMobile ? int32_t(m1) : -1;
}
void CTargetConfiguration::SetWordM1(uint32_t value) noexcept {
  if (platformClass == kPlatformWindowsMobile) m1 = value;
}
uint32_t CTargetConfiguration::nWordM2() const noexcept { return platformClass == kPlatformWindowsMobile ? m2 : 1; }
void CTargetConfiguration::SetWordM2(uint32_t value) noexcept {
  if (platformClass == kPlatformWindowsMobile) m2 = value;
}
uint32_t CTargetConfiguration::nWordM3() const noexcept { return platformClass == kPlatformWindowsMobile ? m3 : 1; }
void CTargetConfiguration::SetWordM3(uint32_t value) noexcept {
  if (platformClass == kPlatformWindowsMobile) m3 = value;
}

uint32_t CTargetConfiguration::nWord22() const noexcept {
  switch (platformClass) {
    case kPlatformIos: return i1;
    case kPlatformWindowsPhone: return p1;
    case kPlatformWindowsMobile: return m4;
    default: return 0;
  }
}
void CTargetConfiguration::SetWord22(uint32_t value) noexcept {
  if (platformClass == kPlatformIos) i1 = value;
  if (platformClass == kPlatformWindowsPhone) p1 = value;
  if (platformClass == kPlatformWindowsMobile) m4 = value;
}

uint32_t CTargetConfiguration::nWord24() const noexcept {
  switch (platformClass) {
    case kPlatformAndroid:
    case kPlatformWindowsPhone: return 5;
    case kPlatformWindowsStore: return 17;
    case kPlatformWindowsMobile: return m6;
    default: return 0;
  }
}
void CTargetConfiguration::SetWord24(uint32_t value) noexcept {
  if (platformClass == kPlatformWindowsMobile) m6 = value;
}

uint32_t CTargetConfiguration::nWordM7() const noexcept { return platformClass == kPlatformWindowsMobile ? m7 : 0; }
void CTargetConfiguration::SetWordM7(uint32_t value) noexcept {
  if (platformClass == kPlatformWindowsMobile) m7 = value;
}

const char16_t* CTargetConfiguration::pszSkinPicture() const noexcept {
  return platformClass == kPlatformWindowsMobile ? pszSkinOfWidth(width) : nullptr;
}

void CTargetConfiguration::SetName(const char16_t* text) noexcept {
  try {
    name = text ? text : u"";
  } catch (...) {
    name.clear();
  }
}

uint32_t CTargetConfiguration::nWord40() const noexcept {
  if (platformClass == kPlatformWindowsMobile) return m5;
  return platformClass == kPlatformWindowsPhone ? p2 : 0;
}
void CTargetConfiguration::SetWord40(uint32_t value) noexcept {
  if (platformClass == kPlatformWindowsMobile) m5 = value;
  if (platformClass == kPlatformWindowsPhone) p2 = value;
}

bool CTargetConfiguration::bEquals(CTargetConfiguration& other) noexcept {
  if (other.nPlatformKind() != nPlatformKind()) return false;
  const uint32_t* size = pScreenSize();
  const uint32_t* otherSize = other.pScreenSize();
  return nWord6() == other.nWord6() && size[0] == otherSize[0] && size[1] == otherSize[1] &&
         nWordK1() == other.nWordK1() && nWord52() == other.nWord52() && nWordK2() == other.nWordK2() &&
         nWord22() == other.nWord22() && nWord24() == other.nWord24() && nWordM2() == other.nWordM2() &&
         nWordM3() == other.nWordM3() && nWordM7() == other.nWordM7() && nWordM1() == other.nWordM1() &&
         nDensity() == other.nDensity();
}

uint32_t CTargetConfiguration::nWordA1() const noexcept { return platformClass == kPlatformAndroid ? a1 : 0; }
void CTargetConfiguration::SetWordA1(uint32_t value) noexcept {
  if (platformClass == kPlatformAndroid) a1 = value;
}

uint32_t CTargetConfiguration::nWord52() const noexcept {
  if (platformClass == kPlatformAndroid) return a2;
  return platformClass == kPlatformIos ? i2 : 0;
}
void CTargetConfiguration::SetWord52(uint32_t value) noexcept {
  if (platformClass == kPlatformAndroid) a2 = value;
  if (platformClass == kPlatformIos) i2 = value;
}

// The default display name comes from the message that operation 70
// numbers; its number 0 names no message, so a configuration without a
// name has the empty display name.
const char16_t* CTargetConfiguration::pszDisplayNameBody(uint32_t) noexcept { return name.c_str(); }

const char16_t* CTargetConfiguration::pszPlatformName() const noexcept {
  switch (platformClass) {
    case kPlatformWindowsMobile: return u"Windows Mobile, CE, Pocket PC...";
    case kPlatformAndroid: return u"Android";
    case kPlatformWindowsPhone: return u"Windows Phone";
    case kPlatformIos: return u"iOS";
    case kPlatformWindowsStore: return u"Windows Store Apps";
    default: return u"Windows (Desktop)";
  }
}

uint32_t CTargetConfiguration::nPlatformFamily() const noexcept {
  return platformClass == kPlatformWindowsDesktop ? kPlatformWindowsMobile : platformClass;
}
