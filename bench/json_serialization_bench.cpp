// Writing and reading an array of 1000 reals as JSON through the serializer
// (and the XML component's writer and reader), beside rapidjson doing the
// same text in the same run.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "common/errors/CXError.h"
#include "vm/arrays/Array.h"
#include "vm/serialization/JsonSerializer.h"
#include "vm/storage/StorageValues.h"
#include "vm/variables/VariableObject.h"

namespace {

constexpr int32_t kCount = 1000;

// Holds the bytes handed to it, as a buffer variable does.
class CBytes final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 1; }
  void AddRef() noexcept override {}
  int32_t Release() noexcept override { return 1; }
  void DeleteThis(bool) noexcept override {}
  bool bSetBytes(const void* p, uint32_t n, const char16_t*, CXError*) noexcept override {
    text.assign(static_cast<const char*>(p), n);
    return true;
  }
  bool bGetBytes(const void** pp, uint32_t* pn, const char16_t*, CXError*) noexcept override {
    *pp = text.data(), *pn = uint32_t(text.size());
    return true;
  }
  std::string text;
};

// The XML component from the framework folder beside this program's folder.
IJsonFactory* NewFactory() {
  static void* module = [] {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return static_cast<void*>(nullptr);
    std::string folder(self);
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

CArray* Reals() {
  CXError error;
  CArray* array = pNewArray(kArrayInstantiated, CValueType(12, 0));
  array->bInitDimensions(1, &kCount, kArrayInstantiated, nullptr, nullptr, &error);
  for (int32_t i = 0; i < kCount; ++i) StoreStorage<double>(array->pElementAtLinear(uint32_t(i)), i * 1.25 - 7);
  return array;
}

void JsonSerializerWrite(benchmark::State& state) {
  CArray* array = Reals();
  uint8_t slot[4];
  StoreStorage(slot, array);
  const CValueType type(kVtDynamicArray, 0);
  CBytes out;
  CXError error;
  for (auto _ : state) {
    CJsonSerializer writer(nullptr, &error, kSerializeJson, NewFactory());
    if (!writer.bSerialize(slot, type, &out)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(out.text.data());
  }
  array->Release(nullptr);
}
BENCHMARK(JsonSerializerWrite);

void RapidJsonWrite(benchmark::State& state) {
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (int32_t i = 0; i < kCount; ++i) writer.Double(i * 1.25 - 7);
    writer.EndArray();
    benchmark::DoNotOptimize(buffer.GetString());
  }
}
BENCHMARK(RapidJsonWrite);

std::string Text() {
  CArray* array = Reals();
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
  CArray* array = Reals();
  uint8_t slot[4];
  StoreStorage(slot, array);
  CXError error;
  for (auto _ : state) {
    CJsonSerializer reader(nullptr, &error, kSerializeJson, NewFactory());
    if (!reader.bDeserialize(&in, slot, CValueType(kVtDynamicArray, 0))) state.SkipWithError("read failed");
  }
  LoadStorage<CArray*>(slot)->Release(nullptr);
}
BENCHMARK(JsonSerializerRead);

void RapidJsonRead(benchmark::State& state) {
  const std::string text = Text();
  std::vector<double> values(kCount);
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    for (rapidjson::SizeType i = 0; i < document.Size(); ++i) values[i] = document[i].GetDouble();
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(RapidJsonRead);

}  // namespace
