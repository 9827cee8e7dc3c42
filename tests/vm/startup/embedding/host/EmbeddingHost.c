/* A host program in C that drives the virtual machine through its
 * embedding API: it loads kp200vm.so by file name, starts the machine,
 * opens the library container named on its command line, starts the
 * project, calls a procedure with arguments, runs code, reads and writes
 * a property of an element and asks whether a control exists (the failures
 * come back in the error block and leave the machine usable: the procedure
 * is called again), reads the project's first translated text, ends the
 * project and the machine. Each step prints "step=result" and, for results, the
 * kind and value of the first result record; the test that starts it
 * compares the lines. With "start" in place of the container (and, after it,
 * a component folder) it only starts and ends the machine, printing the
 * start's result, its error and whether the control library's application
 * object is there. With "leave" before the container it starts the
 * machine and the project and returns from main without ending either or
 * unloading the library, as a host that forgets the end does; the exit
 * must still be clean. With "compile" before the container it starts the
 * project, compiles a procedure into it, calls it by the name its text
 * declares, and runs code that calls it. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <uchar.h>

typedef uint32_t (*InitFn)(void*, uint32_t, uint32_t);
typedef uint32_t (*InitExFn)(void*, const void*);
typedef uint32_t (*TermFn)(void*);
typedef uint32_t (*OpenNumFn)(void*, const char16_t*, int32_t*);
typedef void (*CloseNumFn)(void*, int32_t);
typedef uint32_t (*HandleFn)(void*);
typedef uint32_t (*PushFn)(void*, const void*, uint32_t);
typedef uint32_t (*CallFn)(void*, uint32_t, uint32_t, uint32_t, uint32_t);
typedef uint32_t (*TextFn)(void*, const char16_t*);
typedef uint32_t (*PropertyFn)(void*, const char16_t*, int32_t);
typedef uint32_t (*ExistsFn)(void*, const char16_t*, uint32_t*);
typedef uint32_t (*OperationFn)(void*, uint32_t, uint32_t, uint32_t);
typedef uint32_t (*GetFn)(void*, void**);

enum { kRecordSize = 58, kCapacity = 4 };

static uint8_t handle[30];
static uint8_t results[kRecordSize * kCapacity];
static uint8_t errors[16];
static void* vm;

static void Put32(uint8_t* block, unsigned offset, uint32_t value) { memcpy(block + offset, &value, 4); }
static uint32_t Get32(const uint8_t* block, unsigned offset) {
  uint32_t value;
  memcpy(&value, block + offset, 4);
  return value;
}

static void* Export(const char* name) {
  void* f = dlsym(vm, name);
  if (!f) printf("missing=%s\n", name);
  return f;
}

/* The wide text of the first record, its characters below 128 printed. */
static void PrintText(const char* step, uint32_t result) {
  const char16_t* text;
  memcpy(&text, results + 22, sizeof text);
  printf("%s=%u text=", step, result);
  for (; text && *text; ++text) putchar(*text < 128 ? (char)*text : '?');
  printf("\n");
}

/* The first record: its kind and its 64-bit integer field. */
static void PrintResult(const char* step, uint32_t result) {
  uint16_t kind;
  int64_t value;
  memcpy(&kind, results, 2);
  memcpy(&value, results + 6, 8);
  printf("%s=%u kind=%u value=%lld count=%u error=%d\n", step, result, kind, (long long)value, Get32(handle, 22),
         (int32_t)Get32(errors, 0));
}

/* A start with the component folder given (8-bit), else the plain start. */
static uint32_t StartMachine(const char* folder) {
  if (!folder) return ((InitFn)Export("nKSEInit"))(handle, 16, 0);
  uint8_t block[44] = {0};
  Put32(block, 0, 16);
  Put32(block, 4, sizeof block);
  Put32(block, 20, (uint32_t)(uintptr_t)folder);
  return ((InitExFn)Export("nKSEInitEx"))(handle, block);
}

static int Start(const char* folder) {
  const uint32_t started = StartMachine(folder);
  void* application = NULL;
  if (started == 0) ((GetFn)Export("nKSEGetIEXE"))(handle, &application);
  const char16_t* message;
  memcpy(&message, errors + 4, sizeof message);
  printf("start=%u error=%d application=%d message=", started, (int32_t)Get32(errors, 0), application != NULL);
  for (; message && *message; ++message) putchar(*message >= 32 && *message < 127 ? (char)*message : '?');
  printf("\n");
  if (started == 0) ((TermFn)Export("KSETerm"))(handle);
  dlclose(vm);
  return 0;
}

/* A procedure compiled into the project, called by its name by the host
 * and by code the host runs. */
static void CompileAndCall(void) {
  typedef uint32_t (*CompileFn)(void*, const char16_t*, uint32_t);
  const uint32_t compiled =
      ((CompileFn)Export("nKSECompile"))(handle, u"PROCEDURE EmbAdd(x, y)\r\nRENVOYER x + y", 0);
  printf("compile=%u error=%d\n", compiled, (int32_t)Get32(errors, 0));
  const int32_t a = 40, b = 2;
  PushFn push = (PushFn)Export("nKSEEmpile");
  push(handle, u"EmbAdd", 8);
  push(handle, &a, 2);
  push(handle, &b, 2);
  PrintResult("call", ((CallFn)Export("nKSEAppelle"))(handle, 0, 0, 0, 3));
  ((HandleFn)Export("KSEReprise"))(handle);
  PrintResult("execute", ((TextFn)Export("nKSEExecute"))(handle, u"Trace(EmbAdd(5, 6))"));
  ((HandleFn)Export("KSEReprise"))(handle);
  PrintResult("unknown", ((TextFn)Export("nKSEExecute"))(handle, u"EmbSub(5, 6)"));
  ((HandleFn)Export("KSEReprise"))(handle);
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  vm = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!vm) {
    printf("load=%s\n", dlerror());
    return 1;
  }
  /* The handle: layout 16 with a capacity of 4 records. */
  uint16_t version = 16;
  memcpy(handle, &version, 2);
  Put32(handle, 6, (uint32_t)(uintptr_t)results);
  Put32(handle, 10, (uint32_t)(uintptr_t)errors);
  Put32(handle, 26, kCapacity);
  if (strcmp(argv[2], "start") == 0) return Start(argc > 3 ? argv[3] : NULL);
  const int leave = strcmp(argv[2], "leave") == 0 && argc > 3;
  const int compile = strcmp(argv[2], "compile") == 0 && argc > 3;
  if (leave || compile) ++argv;

  char16_t container[260];
  size_t n = 0;
  for (const char* p = argv[2]; *p && n + 1 < 260; ++p) container[n++] = (char16_t)(unsigned char)*p;
  container[n] = 0;

  printf("init=%u\n", ((InitFn)Export("nKSEInit"))(handle, 16, 0));
  int32_t number = -1, again = -1;
  printf("open=%u", ((OpenNumFn)Export("nKSEOuvreKVLNum"))(handle, container, &number));
  ((OpenNumFn)Export("nKSEOuvreKVLNum"))(handle, container, &again);
  printf(" number=%d same=%d\n", number, number == again);
  printf("project=%u\n", ((HandleFn)Export("nKSEInitProjet"))(handle));
  if (leave) return 0;
  if (compile) {
    CompileAndCall();
    ((TermFn)Export("KSETerm"))(handle);
    dlclose(vm);
    return 0;
  }

  /* Add(40, 2): the name, then the arguments; the count includes the name. */
  const int32_t a = 40, b = 2;
  PushFn push = (PushFn)Export("nKSEEmpile");
  push(handle, u"Add", 8);
  push(handle, &a, 2);
  push(handle, &b, 2);
  PrintResult("call", ((CallFn)Export("nKSEAppelle"))(handle, 0, 0, 0, 3));

  PrintResult("execute", ((TextFn)Export("nKSEExecute"))(handle, u"Null[1] = 1"));
  ((HandleFn)Export("KSEReprise"))(handle);
  printf("again=%u\n", ((HandleFn)Export("nKSEInitProjet"))(handle));

  /* The project has no control of that name. */
  uint32_t exists = 7;
  printf("exists=%u", ((ExistsFn)Export("nKSEChampExiste"))(handle, u"EDT_Name", &exists));
  printf(" flag=%u\n", exists);
  printf("readprop=%u", ((PropertyFn)Export("nKSELitPropElem"))(handle, u"EDT_Name", 3));
  printf(" error=%d\n", (int32_t)Get32(errors, 0));
  ((HandleFn)Export("KSEReprise"))(handle);
  const int32_t width = 120;
  push(handle, &width, 2);
  printf("writeprop=%u", ((PropertyFn)Export("nKSEEcritPropElem"))(handle, u"EDT_Name", 3));
  printf(" error=%d\n", (int32_t)Get32(errors, 0));
  ((HandleFn)Export("KSEReprise"))(handle);
  push(handle, u"Add", 8);
  push(handle, &a, 2);
  push(handle, &b, 2);
  PrintResult("usable", ((CallFn)Export("nKSEAppelle"))(handle, 0, 0, 0, 3));
  PrintText("text", ((OperationFn)Export("nKSEOperation"))(handle, 1, 1, 0));
  PrintResult("end", ((HandleFn)Export("nKSETermProjet"))(handle));
  ((CloseNumFn)Export("KSEFermeKVLNum"))(handle, number);
  const uint32_t ended = ((TermFn)Export("KSETerm"))(handle);
  printf("term=%u channel=%u\n", ended, Get32(handle, 2));
  dlclose(vm);
  return 0;
}
