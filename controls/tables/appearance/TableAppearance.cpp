#include "controls/tables/appearance/TableAppearance.h"

#include "controls/appearance/descriptions/StyleDesc.h"

CTableAppearance::CTableAppearance() noexcept {
  styles[kCellsStyle].nBackColour = kCellsBackground;
  styles[kSelectionStyle].nBackColour = kSelectionBackground;
  styles[kSelectionStyle].nFontColour = kSelectionText;
  styles[kEvenRowStyle].nBackColour = kEvenRowBackground;
  styles[kOddRowStyle].nBackColour = kOddRowBackground;
}

CTableAppearance::~CTableAppearance() { delete pDescription; }

bool CTableAppearance::bWrite(CBinaryStream& stream) noexcept { return !pDescription || pDescription->bWrite(stream); }

void CTableAppearance::Read(CBinaryStream& stream) noexcept {
  if (pDescription) pDescription->Read(stream);
}

// The description's frames load their images through the table.
void CTableAppearance::Apply(CField& field) noexcept {
  if (pDescription) pDescription->SetImage(&field, nullptr);
}

bool CTableAppearance::bRowsHaveBackground() const noexcept {
  return !bUnset(styles[kEvenRowStyle].nBackColour) || !bUnset(styles[kOddRowStyle].nBackColour);
}
