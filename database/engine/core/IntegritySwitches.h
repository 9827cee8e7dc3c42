#pragma once
// CLinkSwitches: whether the integrity checks of links are in force, per
// kind of check (1, 2 and 3; kind 4 stands for the three when setting).
// The defaults hold for every link without an entry of its own; an entry
// keeps a state per kind for each side of the link: the side of its
// source file and the side of its linked file.
#include <cstdint>
#include <map>
#include <string>

inline constexpr uint32_t kEveryIntegrityRule = 4;

class CLinkSwitches {
 public:
  // Whether the default of the kind is on: kinds 2 and 3 their bit, kind
  // 4 any of the three; kind 1 and the others false.
  bool bIsDefaultOn(uint32_t kind) const noexcept;
  // The default of the kind (4: of the three) and the kind's states on
  // both sides of every entry take the state; the previous default
  // answers (4: whether any of the three was on).
  bool bSetDefault(uint32_t kind, bool on);
  // The link's entry (made from the defaults when it has none) takes the
  // state for the kind on both sides; whether either side was on before
  // (4: any of the six).
  bool bSetForLink(const std::u16string& link, uint32_t kind, bool on);
  // The same for one side; the previous state of that side (4: any of its
  // three).
  bool bSetForLinkSide(const std::u16string& link, bool source, uint32_t kind, bool on);
  // Whether the check of the kind is on for the link from one side (the
  // default while the link has no entry); kinds other than 1 to 3 are on.
  bool bIsCheckOn(const std::u16string& link, uint32_t kind, bool source) const;
  // Whether the kind is off in the defaults and on both sides of every
  // entry; false for kinds other than 1 to 3.
  bool bIsKindOffEverywhere(uint32_t kind) const noexcept;
  // The entries are forgotten; the defaults stay.
  void Clear() noexcept { m_links.clear(); }

 private:
  uint8_t& LinkEntry(const std::u16string& link);

  uint8_t m_byDefaults = 0x7;                 // kind 2 in bit 0, kind 3 in bit 1, kind 1 in bit 2
  std::map<std::u16string, uint8_t> m_links;  // by folded link name: source side low, linked side shifted by 3
};
