#pragma once
// CInsetStyleDesc: the description of the scroll bar (and, embedded, of
// several composite descriptions): an inner frame set in by two margins,
// three state frames, a colour and, in a tail, two texts and a flag. Its
// captioned frame shows no caption. CTaggedInsetStyleDesc, the internal
// window field's, stores one after a tag and a version of its own;
// CNestedInsetStyleDesc, the menu's, one after a marker, in a tail.
#include <cstdint>
#include <string>

#include "controls/appearance/descriptions/StyleDesc.h"

class CInsetStyleDesc : public CStyleDesc {
 public:
  static constexpr int32_t kVersionWritten = 6;
  // A version above this one, compared unsigned, refuses the record.
  static constexpr uint32_t kNewestVersion = 100;
  static constexpr int32_t kStateFrames = 3;

  CInsetStyleDesc() noexcept;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  // The inner frame takes the captioned frame's content set in by the
  // margins.
  void SetRect(const platform::ui::Rect& rect) noexcept override;

  CFrameStyle InnerFrame{CFrameStyle::kBackgroundOnly};
  int32_t nHorizontalMargin = 0, nVerticalMargin = 0;
  CFrameStyle StateFrames[kStateFrames];
  uint32_t nColour = 0xF4000000;
  std::u16string pszFirstText, pszSecondText;
  int32_t nFlag = 1;

 private:
  void ReadTail(CBinaryStream& stream, int32_t version) noexcept;
};

// A description that stores an inset description inside its own record.
class CInsetCarrierStyleDesc : public CStyleDesc {
 public:
  void SetImage(CField* owner, CImageInterface* image) noexcept override {
    CStyleDesc::SetImage(owner, image);
    Inset.SetImage(owner, image);
  }

  CInsetStyleDesc Inset;
};

class CTaggedInsetStyleDesc : public CInsetCarrierStyleDesc {
 public:
  static constexpr uint32_t kTag = 0x12345EF3;
  // Without the tag the record is of version 900: the base record alone.
  static constexpr int32_t kVersionWritten = 901, kOldestVersion = 900, kNewestVersion = 1000;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
};

class CNestedInsetStyleDesc : public CInsetCarrierStyleDesc {
 public:
  // The word before the tail; a smaller one leaves the inset unread.
  static constexpr int32_t kMarker = 12025;
  // Base records older than this one stop there.
  static constexpr int32_t kFirstNesting = 7004;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
};
