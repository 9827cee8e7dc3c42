// Combination type descriptions from outside: read into a type of a library
// whose type 0 is that type, whose members are then built and read back
// from the text of all of them.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "vm/builtins/combinations/CombinationDescriptions.h"
#include "vm/builtins/combinations/CombinationValues.h"

namespace {

struct OneTypeLibrary : ICombinationLibrary {
  CCombinationType* pType = nullptr;
  CCombinationType* pTypeByNumber(int32_t n) noexcept override { return n == 0 ? pType : nullptr; }
  CCombinationTypeRef* pTypeRefByNumber(int32_t) noexcept override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryStream stream;
  if (size > 0 && !stream.WriteBytes(data, uint32_t(size)))
    return 0;
  stream.bSetPosition(0);
  OneTypeLibrary library;
  library.pType = new CCombinationType(u"Fuzz", &library);
  if (bReadCombinationDesc(*library.pType, stream, 0) && bResolveMembers(*library.pType)) {
    std::u16string all;
    for (const auto& pMember : library.pType->Members())
      all += pMember->Name() + u"+";
    CCombinationValue value(pCombinationFromText(*library.pType, all.c_str(), u"+", kFromTextSkipUnknown, nullptr));
    for (const auto& pMember : library.pType->Members())
      if (CCombinationSet* pSet = pMemberSet(*pMember, &library, nullptr))
        pSet->Release();
    std::u16string text;
    nCombinationToText(value, &text, u"+", u"");
  }
  library.pType->ClearCachedSets();
  library.pType->Release();
  return 0;
}
