#include "vm/code/project/TargetConfigurations.h"

#include "common/files/PathHelpers.h"
#include "vm/code/project/DescriptionInput.h"

namespace {

constexpr uint32_t kFirstListedVersion = 359;

bool bKnownPlatform(uint32_t kind) { return kind >= kPlatformWindowsMobile && kind <= kPlatformWindowsDesktop; }

// The file part of a stored path; a path without one is kept whole.
std::u16string FilePart(const std::u16string& path) {
  const char16_t* name = pszFindFileName(path.c_str());
  return name && *name ? std::u16string(name) : path;
}

void ReadBaseBlock(CDescriptionInput& input, STargetConfiguration& configuration) {
  const uint32_t end = input.OpenBlock();
  configuration.independentWidth = configuration.independentHeight = 0;
  const uint32_t r = configuration.recordVersion = input.U32();
  configuration.name = input.Text();
  configuration.platformKind = input.U32();
  configuration.deviceModel = input.U32();
  configuration.k2 = input.U32();
  configuration.width = input.U32();
  configuration.height = input.U32();
  configuration.fileName = FilePart(input.Text());
  if (r >= 1) {
    configuration.k1 = input.U32();
    configuration.k3 = input.U32();
    configuration.k4 = input.U32();
  }
  if (r >= 2) configuration.identifier = input.U64();
  if (r >= 11) {
    configuration.k5 = input.U32();
    configuration.k6 = input.U32();
  }
  input.CloseBlock(end);
}

uint32_t nMobileModel(uint32_t model) {
  if (model == 1 || model == 2) return 1001;
  if (model >= 3 && model <= 5) return 1002;
  if (model == 6) return 1003;
  if (model == 7) return 1004;
  return model;
}

void ReadPlatformBlock(CDescriptionInput& input, STargetConfiguration& c, uint32_t kind) {
  if (kind == kPlatformWindowsStore || kind == kPlatformWindowsDesktop) return;
  const uint32_t end = input.OpenBlock();
  const uint32_t v = c.platformVersion = input.U32();
  switch (kind) {
    case kPlatformAndroid:
      if (v > 2) c.density = input.U32();
      if (v < 8 && c.deviceModel < 1000) c.deviceModel = 2000;
      if (v >= 9) c.a1 = input.U32();
      if (v >= 10) c.a2 = input.U32();
      break;
    case kPlatformIos:
      c.i1 = input.U32();
      if (v < 8 && c.deviceModel == 13) c.deviceModel = 4001;
      if (v < 8 && c.deviceModel == 14) c.deviceModel = 4002;
      if (v > 11) c.density = input.U32();
      break;
    case kPlatformWindowsPhone:
      if (v > 3) c.density = input.U32();
      if (v > 4) {
        c.p1 = input.U32();
        c.p2 = input.U32();
      }
      if (v < 6) c.k1 = 22;
      if (v < 8 && c.deviceModel < 1000) c.deviceModel = 3000;
      break;
    default:  // Windows Mobile
      for (uint32_t* word : {&c.m1, &c.m2, &c.m3, &c.m4, &c.m6, &c.m7, &c.m8}) *word = input.U32();
      if (v > 0) c.m5 = input.U32();
      if (v < 7) c.deviceModel = nMobileModel(c.deviceModel);
      break;
  }
  input.CloseBlock(end);
}

}  // namespace

STargetConfiguration::STargetConfiguration(uint32_t kind) noexcept : platformClass(kind), platformKind(kind) {
  if (kind == kPlatformWindowsStore) density = 160;
}

bool SConfigurationHolder::operator==(const SConfigurationHolder& other) const {
  if (firstWindow != other.firstWindow || firstWindowComponent != other.firstWindowComponent) return false;
  if (!configuration || !other.configuration) return !configuration && !other.configuration;
  return static_cast<const STargetConfiguration&>(*configuration) ==
         static_cast<const STargetConfiguration&>(*other.configuration);
}

TargetConfigurationRef NewTargetConfiguration(uint32_t kind) {
  if (!bKnownPlatform(kind)) return nullptr;
  return TargetConfigurationRef(new CTargetConfiguration(kind));
}

bool CTargetConfiguration::bRead(const uint8_t* data, uint32_t size) noexcept {
  try {
    CBinaryStream stream;
    if (size != 0 && !(stream.WriteBytes(data, size) && stream.bSetPosition(0))) return false;
    CDescriptionInput input(stream);
    if (input.U32() != platformClass) return false;
    ReadBaseBlock(input, *this);
    ReadPlatformBlock(input, *this, platformClass);
    return input.bOk();
  } catch (...) {
    return false;
  }
}

TargetConfigurationRef pReadConfiguration(const uint8_t* data, uint32_t size, bool& ok) {
  CBinaryStream stream;
  ok = size == 0 || (stream.WriteBytes(data, size) && stream.bSetPosition(0));
  if (!ok) return nullptr;
  CDescriptionInput input(stream);
  const uint32_t kind = input.U32();
  TargetConfigurationRef configuration = NewTargetConfiguration(kind);
  ok = configuration ? configuration->bRead(data, size) : input.bOk();
  return configuration;
}

bool bReadConfigurationList(CDescriptionInput& input, uint32_t version, std::vector<SConfigurationHolder>& list) {
  const bool listed = version >= kFirstListedVersion;
  const uint32_t count = listed ? input.Count(4) : 1;
  for (uint32_t i = 0; i < count && input.bOk(); ++i) {
    const uint32_t end = listed ? input.OpenBlock() : 0;
    const uint32_t size = input.U32();
    if (!input.bOk()) return false;
    if (size == 0) {
      // The list ends here; the rest of the entry is passed over.
      if (listed) input.CloseBlock(end);
      return input.bOk();
    }
    CBinaryStream& stream = input.Stream();
    if (size > stream.nRemaining()) return false;
    SConfigurationHolder& holder = list.emplace_back();
    bool ok = false;
    holder.configuration = pReadConfiguration(stream.pData() + stream.nPosition(), size, ok);
    if (!ok) return false;
    stream.bSetPosition(stream.nPosition() + size);
    if (listed) {
      holder.firstWindow = input.Text();
      holder.firstWindowComponent = input.Text();
      input.CloseBlock(end);
    }
  }
  return input.bOk();
}
