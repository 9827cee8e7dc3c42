#include "database/engine/core/IntegritySwitches.h"

#include "database/descriptions/FileDescription.h"

namespace {

constexpr uint32_t kTargetShift = 3;

uint8_t KindBits(uint32_t kind) noexcept {
  switch (kind) {
    case 1: return 0x4;
    case 2: return 0x1;
    case 3: return 0x2;
    case kEveryIntegrityRule: return 0x7;
    default: return 0;
  }
}

// The previous state of the bits, which then take the state.
int32_t nSwitch(uint8_t& flags, uint8_t bits, int32_t state) noexcept {
  const int32_t previous = (flags & bits) == bits ? 1 : 0;
  flags = uint8_t(state ? flags | bits : flags & ~bits);
  return previous;
}

uint8_t BothSides(uint8_t bits) noexcept { return uint8_t(bits | bits << kTargetShift); }

}  // namespace

int32_t COptionSwitchSet::nSetGlobal(uint32_t kind, int32_t state) {
  const uint8_t bits = KindBits(kind);
  for (auto& [name, flags] : m_links) nSwitch(flags, BothSides(bits), state);
  return nSwitch(m_global, bits, state);
}

int32_t COptionSwitchSet::nSetForLink(const std::u16string& link, uint32_t kind, int32_t state) {
  return nSwitch(LinkEntry(link), BothSides(KindBits(kind)), state);
}

int32_t COptionSwitchSet::nSetForLinkSide(const std::u16string& link, bool source, uint32_t kind, int32_t state) {
  const uint8_t bits = KindBits(kind);
  return nSwitch(LinkEntry(link), source ? bits : uint8_t(bits << kTargetShift), state);
}

bool COptionSwitchSet::bIsCheckOn(const std::u16string& link, uint32_t kind, bool source) const {
  if (kind < 1 || kind > 3) return true;
  const uint8_t bits = KindBits(kind);
  const auto entry = m_links.find(FoldedName(link));
  if (entry == m_links.end()) return (m_global & bits) != 0;
  return (entry->second & (source ? bits : uint8_t(bits << kTargetShift))) != 0;
}

bool COptionSwitchSet::bIsKindOffEverywhere(uint32_t kind) const noexcept {
  if (kind < 1 || kind > 3) return false;
  const uint8_t bits = KindBits(kind);
  if (m_global & bits) return false;
  for (const auto& [name, flags] : m_links)
    if (flags & BothSides(bits)) return false;
  return true;
}

uint8_t& COptionSwitchSet::LinkEntry(const std::u16string& link) {
  return m_links.try_emplace(FoldedName(link), BothSides(m_global)).first->second;
}
