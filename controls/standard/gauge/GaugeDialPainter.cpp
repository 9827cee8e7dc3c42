/*
 * Builds a dial for each paint from the gauge's current size and style, so no dial state is kept
 * between paints.
 */
#include "controls/standard/gauge/GaugeDialPainter.h"

#include "controls/objectmodel/colours/Colours.h"
#include "controls/standard/gauge/Gauge.h"
#include "controls/standard/gauge/GaugeAppearance.h"
#include "controls/standard/gauge/GaugeDial.h"

void CGaugeDialPainter::Paint(platform::ui::Hdc dc) noexcept {
  CGaugeDial(gauge_.pStyle()->Dial, gauge_.nClientWidth, gauge_.nClientHeight)
      .Paint(dc, gauge_.value, gauge_.minimum, gauge_.maximum, nColourToRgb(gauge_.pStyle()->nPositiveColour));
}
