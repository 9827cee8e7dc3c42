// The functions of the function table that move values between a window's
// fields and their data items.
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/functions/FieldTransfers.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/window/Window.h"

namespace {

template <FieldTransfer direction>
void TransferHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (CWindow* window = pCallWindow(call, 0)) bTransferFields(*window, call.pszText(1), direction, call.pError());
}

constexpr uint32_t kNothing[] = {kSigNone, 0};
constexpr uint32_t kWindow[] = {kSigNone, kSigText, 0};
constexpr uint32_t kWindowAndFilter[] = {kSigNone, kSigText, kSigText, 0};

template <FieldTransfer direction>
constexpr ControlsSyntaxRow kTransfer[] = {{TransferHandler<direction>, kNothing},
                                           {TransferHandler<direction>, kWindow},
                                           {TransferHandler<direction>, kWindowAndFilter}};

constexpr ControlsFunctionRow kRows[] = {
    {3, u"FichierVersChamps", u"FieldsFromItems", kTransfer<FieldTransfer::kFromItems>},
    {4, u"ChampsVersFichier", u"FieldsToItems", kTransfer<FieldTransfer::kToItems>},
};

}  // namespace

std::span<const ControlsFunctionRow> WindowFieldsFunctionRows() noexcept { return kRows; }
