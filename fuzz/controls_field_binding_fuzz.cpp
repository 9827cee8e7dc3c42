// Feeds arbitrary text to the field binding's parser, then its description
// reader: an accepted text names a file and an item, a refused one leaves
// the binding unbound, and any bytes read as a description neither crash
// nor read past the data.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/binding/FieldBinding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));
  CFieldBinding binding;
  const int32_t accepted = binding.SetText(text, nullptr);
  if (!text.empty() && accepted == (binding.pszFile.empty() || binding.pszItem.empty())) std::abort();
  if (!accepted && binding.nIndex != CFieldBinding::kNoIndex) std::abort();
  binding.RenameFile(u"RENAMED");

  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  CFieldBinding described;
  described.ReadFromDescription(stream);
  if (stream.nPosition() > size) std::abort();
  return 0;
}
