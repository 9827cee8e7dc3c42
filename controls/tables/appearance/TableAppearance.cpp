#include "controls/tables/appearance/TableAppearance.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/fields/Field.h"

namespace {
bool bLanguagePartFollows(CBinaryStream& stream) noexcept {
  if (stream.nRemaining() < 4) return false;
  const uint32_t start = stream.nPosition();
  const int32_t word = int32_t(stream.ReadInt32());
  stream.bSetPosition(start);
  return word >= CField::kOldestBasePart && word <= CField::kNewestBasePart;
}
}  // namespace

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
  if (!pDescription || (bOlderRecordsLackIt && bLanguagePartFollows(stream))) return;
  pDescription->Read(stream);
}

// The description's frames load their images through the table.
void CTableAppearance::Apply(CField& field) noexcept {
  if (pDescription) pDescription->SetImage(&field, nullptr);
}

bool CTableAppearance::bRowsHaveBackground() const noexcept {
  return !bUnset(styles[kEvenRowStyle].nBackColour) || !bUnset(styles[kOddRowStyle].nBackColour);
}
