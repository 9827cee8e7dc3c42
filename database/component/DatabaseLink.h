#pragma once
// The database library's link object: its initialisation chooses the
// engine's defaults for the run platform.
#include <cstdint>

#include "common/component/ComponentLink.h"

class CEngineManager;

inline constexpr uintptr_t kRunWithoutInterface = 30;

class CDatabaseLink final : public CComponentLink {
 public:
  static CComponentLink* pCreate() noexcept;
  bool Init() noexcept override;
};

// A run without a user interface (run code 30) takes access mode 1031 and
// keeps no index page in memory; any other run takes access mode 1030.
// Contexts made afterwards follow the run's kind. Answers true.
bool LinkInit(CEngineManager& manager, uintptr_t runCode) noexcept;
