/*
 * Looks up a fixed list of export names in one module and keeps the results in a single static
 * table. BindVmExports rewrites every entry, so BoundVmExports shows the latest binding, or nulls
 * before the first.
 */
#include "launcher/binding/VmExports.h"

namespace launcher {

namespace {

VmExports& Table() {
  static VmExports table;
  return table;
}

// The entry's type comes from the field passed in, and the cast accepts any function: a name
// paired with the wrong field still compiles.
template <typename Fn>
void Bind(platform::ModuleHandle module, const char* name, Fn* entry) {
  *entry = module ? reinterpret_cast<Fn>(platform::GetModuleExport(module, name)) : nullptr;
}

}  // namespace

// The answer refers to the shared table itself, so a later binding also changes what earlier
// callers hold.
const VmExports& BindVmExports(platform::ModuleHandle module) {
  VmExports& t = Table();
  t.module = module;
  Bind(module, "KS_Run_Res_W", &t.runRes);
  Bind(module, "KS_Run_Res_Cmd_W", &t.runResCmd);
  Bind(module, "KS_Run_Service_W", &t.runService);
  Bind(module, "KS_Run_Service_Cmd_W", &t.runServiceCmd);
  Bind(module, "KS_Term_Service", &t.termService);
  Bind(module, "KS_TestEx_W", &t.testEx);
  Bind(module, "KS_ListeDLL_W", &t.listeDll);
  Bind(module, "KS_CheminDLL_W", &t.cheminDll);
  Bind(module, "KS_DonneKVL_W", &t.donneKvl);
  Bind(module, "KS_DonneREP_W", &t.donneRep);
  Bind(module, "KS_DonneZRM_W", &t.donneZrm);
  Bind(module, "KS_DonneFinInit", &t.donneFinInit);
  Bind(module, "KS_InitGoRequete", &t.initGoRequete);
  Bind(module, "KS_ListeKVL_W", &t.listeKvl);
  Bind(module, "KS_SetParam", &t.setParam);
  return t;
}

const VmExports& BoundVmExports() { return Table(); }

}  // namespace launcher
