#include "controls/tables/appearance/TableAppearance.h"

CTableAppearance::CTableAppearance() noexcept {
  styles[kCellsStyle].nBackColour = kCellsBackground;
  styles[kSelectionStyle].nBackColour = kSelectionBackground;
  styles[kSelectionStyle].nFontColour = kSelectionText;
  styles[kEvenRowStyle].nBackColour = kEvenRowBackground;
  styles[kOddRowStyle].nBackColour = kOddRowBackground;
}

bool CTableAppearance::bRowsHaveBackground() const noexcept {
  return !bUnset(styles[kEvenRowStyle].nBackColour) || !bUnset(styles[kOddRowStyle].nBackColour);
}
