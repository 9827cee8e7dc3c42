#pragma once
// CFrameSettings: an instance of the machine's language type "Cadre", five
// numeric settings (three integers and two reals). The second real is kept
// twice; its setter writes both copies. Copying takes the five values and
// the second copy, resetting brings back the defaults 0, 0, 1, 15, 0.
#include <cstdint>

#include "vm/variables/signals/VmTypeInstance.h"

extern const SVmTypeInfo kFrameSettingsType;  // "Cadre"

class CFrameSettings final : public CVmTypeInstance {
 public:
  static CFrameSettings* pCreate() noexcept;
  static CFrameSettings* pFromObject(IObjectBase* pObject) noexcept;

  int32_t nInteger1() const noexcept { return m_nInteger1; }
  double dReal1() const noexcept { return m_dReal1; }
  int32_t nInteger2() const noexcept { return m_nInteger2; }
  int32_t nInteger3() const noexcept { return m_nInteger3; }
  double dReal2() const noexcept { return m_dReal2; }
  double dReal2Copy() const noexcept { return m_dReal2Copy; }

  void SetInteger1(int32_t n) noexcept { m_nInteger1 = n; }
  void SetReal1(double d) noexcept { m_dReal1 = d; }
  void SetInteger2(int32_t n) noexcept { m_nInteger2 = n; }
  void SetInteger3(int32_t n) noexcept { m_nInteger3 = n; }
  void SetReal2(double d) noexcept;

  bool bReset() noexcept override;
  bool bCopyContent(IObjectBase* pOther) noexcept override;

 private:
  CFrameSettings() noexcept : CVmTypeInstance(kFrameSettingsType) {}
  ~CFrameSettings() override = default;

  int32_t m_nInteger1 = 0;
  double m_dReal1 = 0;
  int32_t m_nInteger2 = 1;
  int32_t m_nInteger3 = 15;
  double m_dReal2 = 0;
  double m_dReal2Copy = 0;
};
