#pragma once
// The stored forms of combination types in a library's description stream
// (sized blocks as in StoredForms.h):
//   type:   block { skipped block; block { component count, components };
//           block { rule count, rule blocks of four 32-bit ids } };
//   component: 32-bit kind; 1: a member description, 2: block { linked type
//           number };
//   member: block { name string record, owner id, member id } then block {
//           part count, part blocks { type number, member index }, tagged
//           associated value };
//   names:  block { count, blocks each holding one name string record };
//   pair:   block { version 1, two 32-bit values } (vm/code/codestore/ValuePair.h).
#include <cstdint>
#include <string_view>
#include <vector>

#include "vm/builtins/combinations/CombinationTypes.h"
#include "vm/code/codestore/ValuePair.h"

class CBinaryStream;

// Reads a type's components and rules (texts in the code page given, 1252
// for 0). False on a damaged block or an unknown component kind.
bool bReadCombinationDesc(CCombinationType& type, CBinaryStream& stream, uint32_t nCodePage) noexcept;
bool bReadCombinationItem(CCombinationItemDesc& item, CBinaryStream& stream, uint32_t nCodePage) noexcept;


bool WriteCombinationItem(CBinaryStream& stream, const CCombinationItemDesc& item) noexcept;
bool WriteCombinationDesc(CBinaryStream& stream, CCombinationType& type) noexcept;
bool WriteCombinationNameList(CBinaryStream& stream, const std::vector<std::u16string_view>& names) noexcept;
