#pragma once
// CStateSetStyleDesc: the appearance description of a control whose look
// follows its state (the button): the seven-state style set, two shared
// image settings, layout and colour words, per-state word pairs, an
// optional image frame and per-state gradients, in its own record (tag 271,
// read back from every version since 255).
#include <cstdint>
#include <memory>

#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/appearance/states/StateStyleSet.h"

class CStateSetStyleDesc : public CStyleDesc {
 public:
  static constexpr int32_t kTag = 271;
  static constexpr int32_t kOldestVersion = 255;
  static constexpr int32_t kNewestAccepted = 513;
  enum ImageMode : int32_t { kNoImage = 0, kImageFrameMode = 3 };

  CStateSetStyleDesc() noexcept;
  ~CStateSetStyleDesc() override;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void SetImage(CField* owner, CImageInterface* image) noexcept override;
  CImageFrame& EnsureImageFrame() noexcept;
  void EnsureGradients(int32_t state) noexcept;

  CStateStyleSet States;
  CImageSettingsRef* pImageA;  // one reference each
  CImageSettingsRef* pImageB;
  int32_t nW1 = 2, nW2 = 1, nW3 = 1, nW4 = 1;
  uint32_t nColour1;
  int32_t nW5 = 1;
  int32_t nImageMode = kNoImage;
  std::unique_ptr<CImageFrame> pImageFrame;
  uint32_t bFlagF = 0;
  int32_t nW6 = 0;
  int32_t nFirstWords[CStateStyleSet::kStates] = {};
  int32_t nSecondWords[CStateStyleSet::kStates] = {1, 1, 1, 1, 1, 1, 1};
  uint32_t nColour2;
  int32_t nW7 = 120, nW8 = 0;
  uint32_t bGradients = 0;
};
