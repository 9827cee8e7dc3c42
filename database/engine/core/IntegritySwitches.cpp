/*
 * Keeps one byte of check states per link and one byte of defaults, both made of the bits that
 * KindBits gives. The setters change their byte through bSwitch, which answers the old state. The
 * two setters for one link get that byte from LinkEntry, which makes it from the defaults of that
 * moment, while the readers create no entry.
 */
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

// Whether any of the bits was on; they then take the state.
bool bSwitch(uint8_t& flags, uint8_t bits, bool on) noexcept {
  const bool previous = (flags & bits) != 0;
  flags = uint8_t(on ? flags | bits : flags & ~bits);
  return previous;
}

// Repeats the kind bits for the linked side: 0x4 gives 0x24, and 0x7 gives 0x3F.
uint8_t BothSides(uint8_t bits) noexcept { return uint8_t(bits | bits << kTargetShift); }

}  // namespace

bool CLinkSwitches::bIsDefaultOn(uint32_t kind) const noexcept {
  if (kind != 2 && kind != 3 && kind != kEveryIntegrityRule) return false;
  return (m_byDefaults & KindBits(kind)) != 0;
}

bool CLinkSwitches::bSetDefault(uint32_t kind, bool on) {
  const uint8_t bits = KindBits(kind);
  // An entry no longer follows the defaults once it exists, so it has to be switched here too.
  for (auto& [name, flags] : m_links) bSwitch(flags, BothSides(bits), on);
  return bSwitch(m_byDefaults, bits, on);
}

bool CLinkSwitches::bSetForLink(const std::u16string& link, uint32_t kind, bool on) {
  return bSwitch(LinkEntry(link), BothSides(KindBits(kind)), on);
}

bool CLinkSwitches::bSetForLinkSide(const std::u16string& link, bool source, uint32_t kind, bool on) {
  const uint8_t bits = KindBits(kind);
  return bSwitch(LinkEntry(link), source ? bits : uint8_t(bits << kTargetShift), on);
}

bool CLinkSwitches::bIsCheckOn(const std::u16string& link, uint32_t kind, bool source) const {
  if (kind < 1 || kind > 3) return true;
  const uint8_t bits = KindBits(kind);
  const auto entry = m_links.find(FoldedName(link));
  if (entry == m_links.end()) return (m_byDefaults & bits) != 0;
  return (entry->second & (source ? bits : uint8_t(bits << kTargetShift))) != 0;
}

bool CLinkSwitches::bIsKindOffEverywhere(uint32_t kind) const noexcept {
  if (kind < 1 || kind > 3) return false;
  const uint8_t bits = KindBits(kind);
  if (m_byDefaults & bits) return false;
  for (const auto& [name, flags] : m_links)
    if (flags & BothSides(bits)) return false;
  return true;
}

// An existing entry is left as it is. The key is folded as in bIsCheckOn, otherwise a state set
// here would not be found there.
uint8_t& CLinkSwitches::LinkEntry(const std::u16string& link) {
  return m_links.try_emplace(FoldedName(link), BothSides(m_byDefaults)).first->second;
}
