#pragma once
// The link records of the analysis: a named link between a key item of one
// file and an item of another, with the cardinalities of each side (-1 for
// many) and the integrity rules of deletion and modification.
#include <cstdint>
#include <string>

// The rule values a link record carries.
enum LinkRule : uint32_t {
  kRuleNone = 2020,
  kRuleCascade = 2021,
  kRuleRefuse = 2022,
  kRuleClear = 2023,
};

// Bits of the analysis's flags word of a link.
enum : uint32_t {
  kLinkDeleteRefuse = 0x01,
  kLinkModifyRefuse = 0x02,
  kLinkDeleteClear = 0x04,
  kLinkModifyClear = 0x08,
  kLinkDeleteCascade = 0x10,
  kLinkModifyCascade = 0x20,
  kLinkSkipped = 64,
};

struct CAnalysisLink {
  std::u16string name;
  std::u16string sourceFile, sourceItem;
  std::u16string targetFile, targetItem;
  int32_t sourceMinimum = 0, sourceMaximum = -1;
  int32_t targetMinimum = 0, targetMaximum = -1;
  uint32_t flags = 0;

  // The deletion rule (bits 0x10, 0x01, 0x04) and the modification rule
  // (bits 0x20, 0x02, 0x08) as rule values; none: 2020.
  uint32_t nDeleteRule() const noexcept;
  uint32_t nModifyRule() const noexcept;
  bool bSkipped() const noexcept { return (flags & kLinkSkipped) != 0; }
};

void CopyLinkRecord(CAnalysisLink* link, const CAnalysisLink& other);
