// Writing a large array of structures in the SOAP-encoded XML form through
// the serializer, beside libxml2's own text writer writing the same document
// (the same elements, attributes and texts) in the same run.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <charconv>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/serialization/XmlSerializer.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// Writes 5,000 structures as XML through CXmlSerializer and, for comparison, through libxml2's
// text writer. SRows builds the class description and the filled array once, and CBytes receives
// the serializer's output. The libxml2 side needs no array: it computes the same ids, names and
// prices from the index as it writes. Both report throughput from the size of the last document
// written, so a change to the values in one must be made in the other.
constexpr int32_t kCount = 5000;

// Holds the bytes handed to it, as a buffer variable does.
class CBytes final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 1; }
  // Reference counting does nothing here because the object lives on the benchmark's stack;
  // Release reports one remaining reference and DeleteThis frees nothing.
  void AddRef() noexcept override {}
  int32_t Release() noexcept override { return 1; }
  void DeleteThis(bool) noexcept override {}
  bool bSetBytes(const void* p, uint32_t n, const char16_t*, CXError*) noexcept override {
    // Replaces the earlier content, so after the loop text holds one document, not the sum of the
    // rounds.
    text.assign(static_cast<const char*>(p), n);
    return true;
  }
  std::string text;
};

// The structure of each element: Id (int), Name (string), Price (real).
struct SRows {
  SRows() {
    shape = testclasses::NewClass(u"Row");
    // The codes must agree with how the values are filled in below: 8 with SetInt32, 16 with
    // SetString, 12 with the double. The members are added before Finish is called on the class.
    for (const auto& [name, code] : {std::pair{u"Id", 8}, {u"Name", 16}, {u"Price", 12}}) Add(name, uint16_t(code));
    testclasses::Finish(shape);
    CValueType element(kVtStructure, 0);
    element.SetDescription(shape);
    CXError error;
    array = pNewArray(kArrayInstantiated, element);
    array->bInitDimensions(1, &kCount, kArrayInstantiated, nullptr, nullptr, &error);
    element.Release();
    for (int32_t i = 0; i < kCount; ++i) {
      uint8_t* row = array->pElementAtLinear(uint32_t(i));
      CTypedValue value;
      value.SetInt32(i);
      Put(row, u"Id", value);
      // The letter repeats every 26 rows: row 0 and row 26 are both "row a".
      value.SetString((u"row " + std::u16string(1, char16_t(u'a' + i % 26))).c_str());
      Put(row, u"Name", value);
      value.SetType(12);
      const double price = i * 0.25 + 0.5;
      // The type is set by its code and the eight bytes of the double are copied in. Multiples of
      // a quarter are exact in binary, so row 3 is exactly 1.25.
      std::memcpy(value.pData(), &price, 8);
      Put(row, u"Price", value);
    }
    StoreStorage(slot, array);
  }
  ~SRows() {
    // The array goes first, since its elements are laid out by the shape.
    array->Release(nullptr);
    testclasses::Free({shape});
  }
  void Add(const char16_t* name, uint16_t code) {
    auto* v = new CVariableEntry(shape, name, 2);
    v->type.SetCode(code);
    // The offset counts from the end of the base part, so it must be taken before the instance
    // size grows. If the first member starts at 0 and takes 4 bytes, the second starts at 4.
    v->nOffset = shape->m_nInstanceSize - shape->m_nBasePartSize;
    shape->m_variables.push_back(v);
    shape->m_nInstanceSize += v->type.nStorageSize();
  }
  // Finds the member by name and converts the value to that member's type at the place Add gave
  // it. A name that matches no member writes nothing.
  void Put(uint8_t* row, const char16_t* name, const CTypedValue& value) {
    for (CVariableEntry* v : shape->m_variables)
      if (v->name == name)
        nConvertIntoStorage(value.pData(), value.nType(), row + shape->m_nBasePartSize + v->nOffset, v->type, 0);
  }
  CClassDescription* shape = nullptr;
  CArray* array = nullptr;
  uint8_t slot[4] = {};
};

void XmlSerializerWrite(benchmark::State& state) {
  SRows rows;
  CBytes out;
  CXError error;
  for (auto _ : state) {
    // A new writer per round, so its construction and destruction are timed; the rows and the
    // receiving buffer are reused.
    CXmlSerializer writer(nullptr, &error, kSerializeXml);
    if (!writer.bSerialize(rows.slot, CValueType(kVtDynamicArray, 0), &out)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(out.text.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.text.size()));
}
BENCHMARK(XmlSerializerWrite)->Unit(benchmark::kMillisecond);

// libxml2's text writer, reached by name (the benchmark links no libxml2).
struct SLibXml {
  SLibXml() {
    // The handle is never closed, so the function pointers stay valid for the life of the process.
    void* module = dlopen("libxml2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!module) return;
    Bind(module, "xmlBufferCreate", bufferCreate), Bind(module, "xmlBufferFree", bufferFree);
    Bind(module, "xmlBufferContent", bufferContent), Bind(module, "xmlNewTextWriterMemory", newWriter);
    Bind(module, "xmlFreeTextWriter", freeWriter), Bind(module, "xmlTextWriterSetIndent", setIndent);
    Bind(module, "xmlTextWriterSetIndentString", setIndentString);
    Bind(module, "xmlTextWriterStartDocument", startDocument), Bind(module, "xmlTextWriterEndDocument", endDocument);
    Bind(module, "xmlTextWriterStartElement", startElement), Bind(module, "xmlTextWriterEndElement", endElement);
    Bind(module, "xmlTextWriterWriteAttribute", writeAttribute);
    Bind(module, "xmlTextWriterWriteElement", writeElement);
  }
  template <typename F>
  void Bind(void* module, const char* name, F& target) {
    target = reinterpret_cast<F>(dlsym(module, name));
    // One failed lookup leaves ok false whatever the later ones find.
    ok = ok && target;
  }
  using Text = const unsigned char*;
  bool ok = true;
  // With no libxml2 header included, the compiler cannot check these signatures against the
  // library; they must match its C interface by hand, with void* standing for its buffer and
  // writer pointers.
  void* (*bufferCreate)() = nullptr;
  void (*bufferFree)(void*) = nullptr;
  Text (*bufferContent)(void*) = nullptr;
  void* (*newWriter)(void*, int) = nullptr;
  void (*freeWriter)(void*) = nullptr;
  int (*setIndent)(void*, int) = nullptr;
  int (*setIndentString)(void*, Text) = nullptr;
  int (*startDocument)(void*, const char*, const char*, const char*) = nullptr;
  int (*endDocument)(void*) = nullptr;
  int (*startElement)(void*, Text) = nullptr;
  int (*endElement)(void*) = nullptr;
  int (*writeAttribute)(void*, Text, Text) = nullptr;
  int (*writeElement)(void*, Text, Text) = nullptr;
};

SLibXml::Text T(const char* text) { return reinterpret_cast<SLibXml::Text>(text); }

// to_chars writes no closing zero, so the end passed is one short of the array to leave room for
// it. The result points into the caller's buffer and lasts until that buffer is used again.
// Doubles get the shortest text that reads back exactly, such as 0.5 for row 0 and 1 for row 2.
template <typename N>
const char* Number(char (&buffer)[32], N value) {
  *std::to_chars(buffer, buffer + 31, value).ptr = 0;
  return buffer;
}

void LibXml2TextWriter(benchmark::State& state) {
  // Static, so the library is loaded and its names looked up once, outside the timed loop.
  static const SLibXml x;
  if (!x.ok) {
    state.SkipWithError("libxml2 not found");
    return;
  }
  size_t bytes = 0;
  char a[32], b[32];
  const std::string arrayType = "mrv:structure[" + std::to_string(kCount) + "]";
  for (auto _ : state) {
    void* buffer = x.bufferCreate();
    void* w = x.newWriter(buffer, 0);
    x.setIndent(w, 1);
    x.setIndentString(w, T("\t"));
    x.startDocument(w, "1.0", nullptr, nullptr);
    x.startElement(w, T("DOCUMENT"));
    x.writeAttribute(w, T("xmlns:SOAP_ENC"), T("http://schemas.xmlsoap.org/soap/encoding/"));
    x.startElement(w, T("value"));
    x.writeAttribute(w, T("SOAP_ENC:arrayType"), T(arrayType.c_str()));
    // The first pass writes just references, such as #id0; the second writes the Row elements
    // carrying the matching ids.
    for (int32_t i = 0; i < kCount; ++i) {
      x.startElement(w, T("item"));
      x.writeAttribute(w, T("href"), T(("#id" + std::to_string(i)).c_str()));
      x.endElement(w);
    }
    // Closes value, so the rows become its siblings under DOCUMENT, which endDocument closes.
    x.endElement(w);
    for (int32_t i = 0; i < kCount; ++i) {
      x.startElement(w, T("Row"));
      x.writeAttribute(w, T("id"), T(("id" + std::to_string(i)).c_str()));
      x.writeElement(w, T("Id"), T(Number(a, i)));
      const std::string name = std::string("row ") + char('a' + i % 26);
      x.writeElement(w, T("Name"), T(name.c_str()));
      x.writeElement(w, T("Price"), T(Number(b, i * 0.25 + 0.5)));
      x.endElement(w);
    }
    x.endDocument(w);
    // Freeing the writer flushes it but leaves the buffer to the caller, so the content is read
    // after this and before bufferFree.
    x.freeWriter(w);
    benchmark::DoNotOptimize(x.bufferContent(buffer));
    bytes = std::strlen(reinterpret_cast<const char*>(x.bufferContent(buffer)));
    x.bufferFree(buffer);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(LibXml2TextWriter)->Unit(benchmark::kMillisecond);

}  // namespace
