/*
 * Passes the charts' numbered errors and warnings on with the chart module's information, and gets
 * the drawing factory from the component manager. Errors go to the caller's error object; warnings
 * are built in a local one and handed to the execution context. A null error, context or manager
 * ends the call quietly.
 */
#include "charts/component/ChartServices.h"

#include <string>

#include "charts/chart/ChartErrors.h"
#include "charts/component/ChartModule.h"
#include "common/component/ComponentGlue.h"
#include "common/component/ComponentManager.h"
#include "common/component/DrawingInterfaces.h"
#include "common/errors/CXError.h"
#include "vm/interpreter/context/IExecContext.h"

namespace charts {

namespace {
constexpr int32_t kWarningLevel = 0x10001;
}  // namespace

void RaiseChartError(CXError* error, int32_t code) noexcept {
  if (error) error->SetError(ChartModuleInfo(), uint32_t(code), u"");
}

void RaiseChartError(CXError* error, int32_t code, int32_t argument) noexcept {
  if (!error) return;
  // The digits and the minus sign are plain ASCII, so widening each char gives valid UTF-16: -12
  // becomes u"-12".
  const std::string digits = std::to_string(argument);
  const std::u16string insert(digits.begin(), digits.end());
  error->SetError(ChartModuleInfo(), uint32_t(code), insert.c_str());
}

void RaiseChartWarning(IExecContext* context, int32_t code, const std::u16string& chartName) noexcept {
  if (!context || !context->nContextServiceOperation218()) return;
  CXError warning;
  warning.SetError(ChartModuleInfo(), uint32_t(code), chartName.c_str());
  // Set after SetError, so this level stands whatever SetError leaves there.
  warning.nLevel = kWarningLevel;
  context->HandleSpecialLevel(&warning);
}

IComponentManager* pComponentManager() noexcept {
  return static_cast<IComponentManager*>(component::Services().manager);
}

IDrawingObjectFactory* pRequestPaintGate() noexcept {
  IComponentManager* manager = pComponentManager();
  if (!manager) return nullptr;
  CXError error;
  return static_cast<IDrawingObjectFactory*>(
      manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponentNumber, kDrawingFactoryName, &error));
}

}  // namespace charts
