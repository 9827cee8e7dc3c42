/*
 * Gives the control factory its creators for the standard control kinds by running one install
 * function per kind. An installer such as InstallButtonKind or InstallActiveXKind registers a
 * creator under the control type number of its class, and nothing is created at this point. The
 * calls pass no data to each other and report no result.
 */
#include "controls/standard/StandardKinds.h"

#include "controls/standard/activex/ActiveXField.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/calendar/Calendar.h"
#include "controls/standard/camera/Camera.h"
#include "controls/standard/chart/ChartField.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/fieldgroup/FieldGroup43.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"
#include "controls/standard/gauge/Gauge.h"
#include "controls/standard/image/ImageField.h"
#include "controls/standard/internalwindow/GroupField31.h"
#include "controls/standard/menus/MenuKind.h"
#include "controls/standard/multimedia/Multimedia.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/scrollbar/ScrollBar.h"
#include "controls/standard/shape/ShapeField.h"
#include "controls/standard/slider/SliderField.h"
#include "controls/standard/spin/SpinButton.h"
#include "controls/standard/statictext/StaticText.h"
#include "controls/standard/tablecolumn/PropertyColumn.h"
#include "controls/standard/tablecolumn/TableColumn.h"

// A further standard kind needs both its header above and its call in this list; with the header
// alone its creator is not registered from here.
void InstallStandardKinds() noexcept {
  InstallStaticTextKind();
  InstallButtonKind();
  InstallEditKind();
  InstallTableColumnKind();
  InstallPropertyColumnKind();
  InstallMenuKind();
  InstallOptionKinds();
  InstallSpinButtonKind();
  InstallSliderKind();
  InstallGaugeKind();
  InstallScrollBarKind();
  InstallCalendarKind();
  InstallCameraKind();
  InstallActiveXKind();
  InstallMultimediaKind();
  InstallFieldGroupFieldKind();
  InstallFieldGroup43Kind();
  InstallGroupField31Kind();
  InstallShapeFieldKind();
  InstallImageFieldKind();
  InstallChartFieldKind();
}
