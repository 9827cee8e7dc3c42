#pragma once
// The descriptions of the rows and parts of list-like tables.
// CListElementStyleDesc extends the list's text pair with two row text
// styles, a column header, frames, an embedded gauge and kind description,
// texts and words, in a record tagged 619 whose later items lie in nested
// tails. CCaptionedListStyleDesc adds a text; CCompactListStyleDesc, the
// hierarchical table's, keeps a compact record of its own (fonts and
// colours instead of whole text styles).
#include <cstdint>
#include <string>

#include "controls/appearance/captions/HeaderStyle.h"
#include "controls/appearance/descriptions/KindStyleDesc.h"
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/standard/gauge/GaugeAppearance.h"

class CListElementStyleDesc : public CTextPairStyleDesc {
 public:
  static constexpr int32_t kTag = 619;
  // A first word outside 600-1000 starts the older form, the base record.
  static constexpr int32_t kFirstTagged = 600, kLastTagged = 1000;
  static constexpr int32_t kOldestVersion = 602, kNewestVersion = 704;
  static constexpr int32_t kLargestH4 = 1000;
  static constexpr int32_t kPlacements = 6;

  CListElementStyleDesc() noexcept;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void SetImage(CField* owner, CImageInterface* image) noexcept override;
  // The text margin of both row styles and of the pair.
  void SetMargin(int32_t margin) noexcept override;
  int32_t nGetMargin() const noexcept override { return TextB.nMargin; }

  CTextStyle TextA, TextB;
  uint32_t W1 = 1, W2 = 0, W3 = 1, W4 = 1, W5 = 0;
  uint32_t K1, K2;
  CHeaderStyle Header;
  uint32_t nHeaderWord = 1;
  int32_t Placements[kPlacements] = {2, 0, 0, 2, 0, 0};
  uint32_t G7 = 0;
  int32_t H1 = 14;
  std::u16string S2;
  CFrameStyle FrameD{CFrameStyle::kRaised};
  uint32_t K3;
  uint32_t H2 = 0;
  int32_t H3 = 17, H4 = 0;
  CGaugeAppearance Gauge;
  CKindStyleDesc Kind;
  CCaptionedFrame FrameE;
  CFrameStyle FrameF{CFrameStyle::kEtched};
  uint32_t K4 = 0xF4000000;
  std::u16string S3, S4;
  uint32_t nLastWord = 0;
  CFrameStyle FrameG{CFrameStyle::kBackgroundOnly};

 private:
  bool bWriteOwn(CBinaryStream& stream) noexcept;
  bool bWriteTail(CBinaryStream& stream) noexcept;
  bool bWritePlacements(CBinaryStream& stream) noexcept;
  // The version (tagged or after the base record); false when refused.
  bool bReadHead(CBinaryStream& stream, int32_t* version) noexcept;
  void ReadOwn(CBinaryStream& stream, int32_t version) noexcept;
  void ReadTail(CBinaryStream& stream, int32_t version) noexcept;
  void ReadPlacements(CBinaryStream& stream) noexcept;
  void AfterRead() noexcept;
};

class CCaptionedListStyleDesc : public CListElementStyleDesc {
 public:
  static constexpr int32_t kVersionWritten = 1;
  // A version above this one, compared unsigned, refuses the record.
  static constexpr uint32_t kNewestVersion = 100;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;

  std::u16string T;
};

class CCompactListStyleDesc : public CCaptionedListStyleDesc {
 public:
  static constexpr int32_t kVersionWritten = 6, kVersionWithLayout = 8;

  CCompactListStyleDesc() noexcept;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;

  int32_t X1 = 1, X2 = 1, X3 = 0, X4 = 0;

 private:
  bool bWriteRest(CBinaryStream& stream) noexcept;
  void ReadRest(CBinaryStream& stream, int32_t version) noexcept;
};
