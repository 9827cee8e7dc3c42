#include "controls/windows/functions/ContextItemValues.h"

#include <string>

#include "common/errors/CXError.h"
#include "controls/lists/source/ContextItemAccess.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

namespace {

// The file and the item of "FILE.ITEM" (the item empty without a dot).
struct SItemName {
  std::u16string file, item;
};

SItemName Split(std::u16string_view name) {
  const size_t dot = name.find(u'.');
  if (dot == std::u16string_view::npos) return {std::u16string(name), {}};
  return {std::u16string(name.substr(0, dot)), std::u16string(name.substr(dot + 1))};
}

template <class Call>
bool bItemCall(std::u16string_view name, CXError* error, Call&& call) noexcept {
  try {
    IDatabaseContextFace* context = pApplicationDatabaseContext();
    if (!context) {
      RaiseControlsError(error, kErrOperationNotSupported, std::u16string(name).c_str());
      return false;
    }
    const SItemName split = Split(name);
    if (call(context, split.file.c_str(), split.item.c_str())) return true;
    CopyContextError(context, error);
  } catch (...) {
  }
  return false;
}

}  // namespace

bool CContextItemValues::bReadItem(std::u16string_view item, CTypedValue* value, CXError* error) noexcept {
  return bItemCall(item, error, [value](IDatabaseContextFace* context, const char16_t* file, const char16_t* name) {
    return bReadContextItem(context, file, name, value);
  });
}

bool CContextItemValues::bWriteItem(std::u16string_view item, const CTypedValue& value, CXError* error) noexcept {
  return bItemCall(item, error, [&value](IDatabaseContextFace* context, const char16_t* file, const char16_t* name) {
    return bWriteContextItem(context, file, name, value);
  });
}

CContextItemValues& TheContextItemValues() noexcept {
  static CContextItemValues values;
  return values;
}
