/*
 * Moves values between a window's linked fields and the item values last given to SetItemValues,
 * which keeps just the pointer, so the object must outlive its use here. The window walks the
 * matching fields and calls back for each; linked ones go to bTransfer.
 */
#include "controls/windows/functions/FieldTransfers.h"

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/window/Window.h"

namespace {

IItemValues* gItemValues = nullptr;

bool bTransfer(CField& field, FieldTransfer direction, CXError* error) {
  if (!gItemValues) {
    RaiseControlsError(error, kErrOperationNotSupported, field.pszGetName());
    return false;
  }
  const bool done = direction == FieldTransfer::kFromItems ? field.bReadLink(*gItemValues, error)
                                                            : field.bWriteLink(*gItemValues, error);
  // A transfer that reports success still fails when an error is pending; that error is moved into
  // the caller's.
  return done && !bTakePendingErrorInto(error);
}

}  // namespace

void SetItemValues(IItemValues* values) noexcept { gItemValues = values; }

bool bTransferFields(CWindow& window, std::u16string_view filter, FieldTransfer direction, CXError* error) noexcept {
  return window.bForEachMatchingField(filter, [direction, error](CField& field) {
    // Unlinked fields and formula bindings answer true, so the walk goes on past them.
    return field.Binding.text.empty() || field.Binding.formula || bTransfer(field, direction, error);
  });
}
