#pragma once
// The database library's link object: its initialisation chooses the
// engine's defaults for the run platform.
#include <cstdint>

#include "common/component/ComponentLink.h"

class CEngineManager;

inline constexpr uintptr_t kRunWithoutInterface = 30;

// The memory-state report of the run (the report and the component's
// record): no database context adds anything to it; answers true.
bool LinkSaveState(uintptr_t report, uintptr_t record) noexcept;
// The run's change of character set or language (notice 4879): it is
// meant for the server side of the contexts' client/server connections,
// which this engine never opens (a server connection fails to connect),
// so no one is told.
void LinkNotice(uintptr_t notice, uintptr_t value) noexcept;

class CDatabaseLink final : public CComponentLink {
 public:
  static CComponentLink* pCreate() noexcept;
  bool Init() noexcept override;
  void OnChange(uintptr_t notice, uintptr_t value) noexcept override { LinkNotice(notice, value); }
  bool bSaveState(uintptr_t report, uintptr_t record) noexcept override { return LinkSaveState(report, record); }
};

// A run without a user interface (run code 30) takes access mode 1031 and
// keeps no index page in memory; any other run takes access mode 1030.
// Contexts made afterwards follow the run's kind. Answers true.
bool LinkInit(CEngineManager& manager, uintptr_t runCode) noexcept;
