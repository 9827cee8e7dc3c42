#pragma once
// COptionSwitchSet: whether the integrity rules of links are in force. One
// state per rule kind holds for every link; a link whose rules were set on
// their own keeps its states, for the side of its source file and for the
// side of its target file.
#include <cstdint>
#include <map>
#include <string>

// Rule kinds 1, 2 and 3; kind 4 stands for the three.
inline constexpr uint32_t kEveryIntegrityRule = 4;

class COptionSwitchSet {
 public:
  // Each answers the previous state: 1 when every state the call sets was
  // on. A state of 0 turns the rules off, any other on.
  int32_t nSetGlobal(uint32_t kind, int32_t state);
  int32_t nSetForLink(const std::u16string& link, uint32_t kind, int32_t state);
  int32_t nSetForLinkSide(const std::u16string& link, bool source, uint32_t kind, int32_t state);
  // Whether the rules of the kind are on for the link from one side (its
  // global state while the link has none of its own); kinds other than 1
  // to 3 are always on.
  bool bIsCheckOn(const std::u16string& link, uint32_t kind, bool source) const;
  // Whether the rules of the kind are off globally and for every link on
  // both sides; false for kinds other than 1 to 3.
  bool bIsKindOffEverywhere(uint32_t kind) const noexcept;
  // The links' own states are forgotten; the global ones stay.
  void Clear() noexcept { m_links.clear(); }

 private:
  uint8_t& LinkEntry(const std::u16string& link);

  uint8_t m_global = 0x7;                   // kind 2 in bit 0, kind 3 in bit 1, kind 1 in bit 2
  std::map<std::u16string, uint8_t> m_links;  // by folded link name: source side low, target side shifted by 3
};
