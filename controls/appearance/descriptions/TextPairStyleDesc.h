#pragma once
// CTextPairStyleDesc: the description of list-like controls, a pair of
// text styles (the rows and the selected row) over a frame, an inset
// description and two frames. CTripleFrameStyleDesc, the tree view's, adds
// three line-limited captioned frames and six colours, in a record of its
// own unless the owner asks for the pair's record alone.
#include <cstdint>

#include "controls/appearance/captions/CaptionedFrame.h"
#include "controls/appearance/descriptions/InsetStyleDesc.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/text/TextStyle.h"

// The two text styles of a list and the word stored with them.
class CTextPair {
 public:
  CTextPair() noexcept;
  virtual ~CTextPair() = default;

  int32_t nWord = 15;
  int32_t nSecondWord = 0;
  CTextStyle First, Second;
  int32_t nThirdWord = 0, nLastWord = -1;
};

class CTextPairStyleDesc : public CStyleDesc {
 public:
  static constexpr int32_t kVersionWritten = 5;
  // Versions 2 to 102; any other first word belongs to an older record (1)
  // without the inset description.
  static constexpr int32_t kOldestVersion = 2, kNewestVersion = 102;

  CTextPairStyleDesc() noexcept;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void SetImage(CField* owner, CImageInterface* image) noexcept override;
  void SetNumber(int32_t number) noexcept override {
    CStyleDesc::SetNumber(number);
    Inset.SetNumber(number);
  }
  // The text margin of both styles of the pair, kept in the state word too.
  virtual void SetMargin(int32_t margin) noexcept;
  virtual int32_t nGetMargin() const noexcept { return Pair.First.nMargin; }

  CTextPair Pair;
  CFrameStyle PairFrame{CFrameStyle::kSunken};
  CInsetStyleDesc Inset;
  int32_t nStateWord = 2;
  // Stored by the list-element descriptions that extend this one.
  CFrameStyle ListFrames[2] = {CFrameStyle(CFrameStyle::kBackgroundOnly), CFrameStyle(CFrameStyle::kBackgroundOnly)};
  // Set by the owner: the record is the pair's alone.
  uint32_t bCompatible = 0;
};

// The appearance of a list box or a table combo over a new text pair
// description; its caption is hidden, as the lists draw none. Null when
// memory runs out.
IFieldAppearance* pMakeListAppearance(CTextPairStyleDesc** style = nullptr) noexcept;

class CTripleFrameStyleDesc : public CTextPairStyleDesc {
 public:
  static constexpr int32_t kVersionWritten = 800;
  static constexpr int32_t kCaptions = 3, kColours = 6;

  CTripleFrameStyleDesc() noexcept;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void SetImage(CField* owner, CImageInterface* image) noexcept override;
  // The widest border of the three captioned frames.
  int32_t nMaxBorderWidth() const noexcept;

  CLineLimitedCaptionFrame Captions[kCaptions];
  uint32_t Colours[kColours] = {0xF4800000, 0xF4800000, 0xF4800000, 0xF5000000, 0xF4000000, 0xF4000000};

 private:
  bool bWriteCaptions(CBinaryStream& stream) noexcept;
  void ReadCaptions(CBinaryStream& stream) noexcept;
};
