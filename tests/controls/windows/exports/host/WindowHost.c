/* A host program in C that embeds the virtual machine and opens the
 * application's window through the control library's window exports: it
 * loads kp200vm.so by file name, starts the machine, opens the library
 * container named on its command line, starts the project and gives it
 * no parent window (which starts the control library), then takes the
 * control library the machine loaded (its file named third) and
 * opens the window named fourth modally, opens it again without modal run,
 * finds its system window by name, runs it modally, and asks for it once
 * more. Each step prints "step=result" with the call record's result
 * kind and integer and whether it holds an error; the test that starts it
 * compares the lines. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <uchar.h>

typedef uint32_t (*InitFn)(void*, uint32_t, uint32_t);
typedef uint32_t (*TermFn)(void*);
typedef uint32_t (*OpenNumFn)(void*, const char16_t*, int32_t*);
typedef uint32_t (*HandleFn)(void*);
typedef void* (*SetContextFn)(void*, void*);
typedef void* (*GetContextFn)(void*);
typedef uint32_t (*SetParentFn)(void*, void*);
typedef int32_t (*OpenFn)(uint32_t*, const char16_t*, uint32_t);
typedef int32_t (*Open2Fn)(uint32_t*, const char16_t*, uint32_t, int32_t);
typedef uint32_t* (*ModalFn)(uint32_t*, const char16_t*);
typedef uint32_t (*FindFn)(uint32_t, const char16_t*);

static uint8_t handle[30];
static uint8_t results[58 * 4];
static uint8_t errors[16];

static void Put32(uint8_t* block, unsigned offset, uint32_t value) { memcpy(block + offset, &value, 4); }

static void* Export(void* module, const char* name) {
  void* f = dlsym(module, name);
  if (!f) printf("missing=%s\n", name);
  return f;
}

static void PrintRecord(const char* step, int32_t result, const uint32_t* record) {
  printf("%s=%d kind=%u integer=%d error=%d\n", step, result, record[3], (int32_t)record[4], record[1] != 0);
}

static void Wide(const char* text, char16_t* out, size_t size) {
  size_t n = 0;
  for (; *text && n + 1 < size; ++text) out[n++] = (char16_t)(unsigned char)*text;
  out[n] = 0;
}

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  void* vm = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!vm) {
    printf("load=%s\n", dlerror());
    return 1;
  }
  uint16_t version = 16;
  memcpy(handle, &version, 2);
  Put32(handle, 6, (uint32_t)(uintptr_t)results);
  Put32(handle, 10, (uint32_t)(uintptr_t)errors);
  Put32(handle, 26, 4);
  char16_t container[260], window[64];
  Wide(argv[2], container, 260);
  Wide(argv[4], window, 64);

  printf("init=%u\n", ((InitFn)Export(vm, "nKSEInit"))(handle, 16, 0));
  int32_t number = -1;
  printf("open=%u\n", ((OpenNumFn)Export(vm, "nKSEOuvreKVLNum"))(handle, container, &number));
  printf("project=%u\n", ((HandleFn)Export(vm, "nKSEInitProjet"))(handle));
  /* Giving the machine the host's parent window (none here) starts the
   * control library. */
  printf("parent=%u\n", ((SetParentFn)Export(vm, "nKSESetParent"))(handle, NULL));
  ((SetContextFn)Export(vm, "pKSEModifieContexteElement"))(handle, NULL);
  void* context = ((GetContextFn)Export(vm, "pKSEGetContexteElement"))(handle);

  void* controls = dlopen(argv[3], RTLD_NOW | RTLD_NOLOAD);
  printf("controls=%d context=%d\n", controls != NULL, context != NULL);
  if (controls && context) {
    uint32_t record[7] = {0};
    record[2] = (uint32_t)(uintptr_t)context;
    PrintRecord("modal", ((OpenFn)Export(controls, "KSE_bOuvre"))(record, window, 0), record);
    PrintRecord("modeless", ((Open2Fn)Export(controls, "KSE_bOuvre2"))(record, window, 0, 0), record);
    printf("handle=%d\n", ((FindFn)Export(controls, "KSE_hHandle"))(0, window) != 0);
    ModalFn run = (ModalFn)Export(controls, "KSE_DoModal");
    PrintRecord("run", run(record, window) == record, record);
    PrintRecord("again", run(record, window) == record, record);
    dlclose(controls);
  }
  printf("end=%u\n", ((HandleFn)Export(vm, "nKSETermProjet"))(handle));
  ((TermFn)Export(vm, "KSETerm"))(handle);
  dlclose(vm);
  return 0;
}
