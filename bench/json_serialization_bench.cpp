// Writing and reading an array of structures (about 10 MB of JSON) through
// the serializer and the XML component's writer and reader, beside rapidjson
// writing and reading the same text in the same run.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/serialization/JsonSerializer.h"
#include "vm/variables/storage/FixedStores.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// Measures JSON throughput in both directions on one set of 200000 rows. A structure class is laid
// out once at run time, arrays of it are filled with computed values, and the serializer writes
// them into an in-memory byte holder or reads them back from it. The rapidjson pair writes the
// same values, or parses the text the serializer produced. Rows, names and input text are prepared
// before the timed loops, and throughput is the text size times the number of passes.
constexpr int32_t kCount = 200000;  // about 10 MB of JSON text

// Holds the bytes handed to it, as a buffer variable does.
class CBytes final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 1; }
  // Counting is switched off because each holder is a local of its benchmark: Release answers 1,
  // so no caller sees the count reach zero, and DeleteThis leaves the object alone.
  void AddRef() noexcept override {}
  int32_t Release() noexcept override { return 1; }
  void DeleteThis(bool) noexcept override {}
  bool bSetBytes(const void* p, uint32_t n, const char16_t*, CXError*) noexcept override {
    // Replaces the earlier text rather than appending, so after many passes the size is still that
    // of one document.
    text.assign(static_cast<const char*>(p), n);
    return true;
  }
  // Hands out a pointer into the text without copying; it holds only until the text is changed or
  // destroyed.
  bool bGetBytes(const void** pp, uint32_t* pn, const char16_t*, CXError*) noexcept override {
    *pp = text.data(), *pn = uint32_t(text.size());
    return true;
  }
  std::string text;
};

// The XML component from the framework folder beside this program's folder.
IJsonFactory* NewFactory() {
  // The lambda runs on the first call only; later calls reuse the handle, and a failed load is
  // remembered as null too.
  static void* module = [] {
    char self[4096] = {};
    // readlink writes no terminator; the zeroed buffer and the byte held back supply it.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return static_cast<void*>(nullptr);
    std::string folder(self);
    // Two cuts drop the program's name and then its folder: /a/bench/prog becomes /a/bench, then
    // /a, and the components are looked for in /a/bin/.
    folder = folder.substr(0, folder.rfind('/'));
    folder = folder.substr(0, folder.rfind('/')) + "/bin/";
    void* xml = dlopen((folder + "kp200xml.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void* vm = dlopen((folder + "kp200vm.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    auto bind = xml ? reinterpret_cast<bool (*)(void*, uint32_t, uint32_t)>(dlsym(xml, "bInitKSConvFromVM")) : nullptr;
    if (bind && vm) bind(vm, 3, 0);
    return xml;
  }();
  auto query = module ? reinterpret_cast<void* (*)(uint32_t)>(dlsym(module, "pQueryProxy")) : nullptr;
  return query ? static_cast<IJsonFactory*>(query(563)) : nullptr;
}

// The row structure: Id (4-byte integer), Price (real), Name (wide string).
struct SRow {
  CClassDescription* pClass = nullptr;
  CValueType type;
  uint32_t nId = 0, nPrice = 0, nName = 0;  // data offsets
};

// Places the new member right behind the furthest end of the members already there, with no
// padding for alignment. With a 4-byte Id and an 8-byte Price the offsets are 0, 4 and 12. The
// entry keeps the offset within the class's own part, while the returned one also counts the base
// part, so it can be added directly to an element's address.
uint32_t AddMember(CClassDescription* d, const std::u16string& name, const CValueType& type) {
  auto* v = new CVariableEntry(d, name, 2);
  v->type.Assign(type);
  uint32_t offset = 0;
  for (CVariableEntry* other : d->m_variables) offset = std::max(offset, other->nOffset + other->type.nStorageSize());
  v->nOffset = offset;
  d->m_variables.push_back(v);
  d->m_nInstanceSize = std::max(d->m_nInstanceSize, d->m_nBasePartSize + offset + type.nStorageSize());
  return d->m_nBasePartSize + offset;
}

// Built on first use and kept for the whole process, so all arrays share one class description and
// the offsets stay valid for each of them.
const SRow& Row() {
  static const SRow row = [] {
    SRow r;
    r.pClass = new CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement);
    r.pClass->SetName(u"Row");
    r.nId = AddMember(r.pClass, u"Id", CValueType(8, 0));
    r.nPrice = AddMember(r.pClass, u"Price", CValueType(12, 0));
    r.nName = AddMember(r.pClass, u"Name", CValueType(16, 0));
    // The table is built only after all three members have their offsets.
    r.pClass->MemberTable().Build(r.pClass, 0, r.pClass->nDataDisplacement(), nullptr);
    r.type = CValueType(kVtStructure, 0);
    r.type.SetDescription(r.pClass);
    return r;
  }();
  return row;
}

std::u16string RowName(int32_t i) {
  std::string digits = "item " + std::to_string(i);
  // Widening char by char is correct here because the name holds only ASCII letters, a space and
  // digits.
  return std::u16string(digits.begin(), digits.end());
}

// The caller owns the returned array and must release it.
CArray* Rows() {
  const SRow& row = Row();
  CXError error;
  CArray* array = pNewArray(kArrayInstantiated, row.type);
  array->bInitDimensions(1, &kCount, kArrayInstantiated, nullptr, nullptr, &error);
  for (int32_t i = 0; i < kCount; ++i) {
    uint8_t* p = array->pElementAtLinear(uint32_t(i));
    StoreStorage<int32_t>(p + row.nId, i);
    // Prices include negative and fractional values: row 0 gets -7, row 5 gets -0.75 and row 6
    // gets 0.5.
    StoreStorage<double>(p + row.nPrice, i * 1.25 - 7);
    CRefString name;
    name.nAssignWideZ(RowName(i).c_str());
    nStoreWideString({&name, kTypeString}, p + row.nName, CValueType(16, 0));
  }
  return array;
}

void JsonSerializerWrite(benchmark::State& state) {
  CArray* array = Rows();
  // Stands in for the storage of an array variable: the serializer takes the address of this slot,
  // not the array itself.
  uint8_t slot[4];
  StoreStorage(slot, array);
  const CValueType type(kVtDynamicArray, 0);
  CBytes out;
  CXError error;
  for (auto _ : state) {
    // A new serializer and a new factory query belong to every pass, so their cost is part of the
    // measured time.
    CJsonSerializer writer(nullptr, &error, kSerializeJson, NewFactory());
    if (!writer.bSerialize(slot, type, &out)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(out.text.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.text.size()));
  array->Release(nullptr);
}
BENCHMARK(JsonSerializerWrite)->Unit(benchmark::kMillisecond);

// rapidjson writes the same objects (names as UTF-8).
void RapidJsonWrite(benchmark::State& state) {
  // The names are made ahead, so the loop times the writing and not the number formatting behind
  // them.
  std::vector<std::string> names(kCount);
  for (int32_t i = 0; i < kCount; ++i) names[size_t(i)] = "item " + std::to_string(i);
  size_t nBytes = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (int32_t i = 0; i < kCount; ++i) {
      writer.StartObject();
      writer.Key("Id"), writer.Int(i);
      writer.Key("Price"), writer.Double(i * 1.25 - 7);
      writer.Key("Name"), writer.String(names[size_t(i)].c_str());
      writer.EndObject();
    }
    writer.EndArray();
    // The buffer ends with the pass, so its size is saved here for the throughput figure.
    nBytes = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(nBytes));
}
BENCHMARK(RapidJsonWrite)->Unit(benchmark::kMillisecond);

// Both read benchmarks take their input from here, so they parse identical text.
std::string Text() {
  CArray* array = Rows();
  uint8_t slot[4];
  StoreStorage(slot, array);
  CBytes out;
  CXError error;
  CJsonSerializer writer(nullptr, &error, kSerializeJson, NewFactory());
  writer.bSerialize(slot, CValueType(kVtDynamicArray, 0), &out);
  array->Release(nullptr);
  return out.text;
}

void JsonSerializerRead(benchmark::State& state) {
  CBytes in;
  in.text = Text();
  // The variable already holds a full array of the row type when the first read starts.
  CArray* array = Rows();
  uint8_t slot[4];
  StoreStorage(slot, array);
  CXError error;
  for (auto _ : state) {
    CJsonSerializer reader(nullptr, &error, kSerializeJson, NewFactory());
    if (!reader.bDeserialize(&in, slot, CValueType(kVtDynamicArray, 0))) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.text.size()));
  // The array is taken from the slot again because a read may have put another one there; the
  // pointer from before the loop might no longer be the one to release.
  LoadStorage<CArray*>(slot)->Release(nullptr);
}
BENCHMARK(JsonSerializerRead)->Unit(benchmark::kMillisecond);

// rapidjson parses the same text into rows of the same three values.
void RapidJsonRead(benchmark::State& state) {
  const std::string text = Text();
  struct SPlainRow {
    int32_t nId;
    double dPrice;
    std::u16string name;
  };
  // Declared outside the loop, so passes after the first reuse the vector's memory and that of its
  // strings.
  std::vector<SPlainRow> rows;
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    rows.resize(document.Size());
    for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
      const auto& object = document[i];
      rows[i].nId = object["Id"].GetInt();
      rows[i].dPrice = object["Price"].GetDouble();
      const char* psz = object["Name"].GetString();
      // Copies byte by byte into 16-bit units, which is enough for these ASCII names but would not
      // decode other UTF-8 text.
      rows[i].name.assign(psz, psz + object["Name"].GetStringLength());
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(RapidJsonRead)->Unit(benchmark::kMillisecond);

}  // namespace
