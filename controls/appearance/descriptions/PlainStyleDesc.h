#pragma once
// CPlainStyleDesc: the description of the static text, the base alone in a
// record of its own: the word 701, the base record, a reserved word. A
// record that does not start with 701 is the older form (700): the base
// record only. CInsetHolderStyleDesc, the image field's, shares the record
// and holds an inset description that the record does not carry.
#include <cstdint>

#include "controls/appearance/descriptions/InsetStyleDesc.h"
#include "controls/appearance/descriptions/StyleDesc.h"

class CPlainStyleDesc : public CStyleDesc {
 public:
  static constexpr int32_t kRecordVersion = 701;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
};

class CInsetHolderStyleDesc : public CPlainStyleDesc {
 public:
  CInsetStyleDesc Inset;
};
