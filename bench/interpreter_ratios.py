#!/usr/bin/env python3
"""Runs the interpreter and procedure-call benchmarks once (median of 3)
and prints every pair beside Lua 5.4 as one line of ratios (ours / Lua's
real time; under 1.0 the machine is faster).

Usage: bench/interpreter_ratios.py <build folder>   (default build-rel)"""
import json
import os
import subprocess
import sys

# Our benchmark, Lua's, and the name shown.
PAIRS = [
    ("bench/interpreter_bench", "BM_Interpreter_EmptyLoop", "BM_Lua_EmptyLoop", "EmptyLoop"),
    ("bench/interpreter_bench", "BM_Interpreter_IntWhile", "BM_Lua_IntWhile", "IntWhile"),
    ("bench/interpreter_bench", "BM_Interpreter_DoubleMath", "BM_Lua_DoubleMath", "DoubleMath"),
    ("bench/interpreter_bench", "BM_Interpreter_StringBuild", "BM_Lua_StringBuild", "StringBuild"),
    ("bench/interpreter_bench", "BM_Interpreter_MemberAccess", "BM_Lua_MemberAccess", "MemberAccess"),
    ("bench/interpreter_bench", "BM_Interpreter_InstanceCreation", "BM_Lua_InstanceCreation", "InstanceCreation"),
    ("bench/interpreter_bench", "BM_Interpreter_ArraySum", "BM_Lua_ArraySum", "ArraySum"),
    ("bench/interpreter_bench", "BM_Interpreter_TextKeys", "BM_Lua_TextKeys", "TextKeys"),
    ("bench/procedure_call_bench", "BM_VmFibonacci27", "BM_LuaFibonacci27", "Fibonacci27"),
    ("bench/procedure_call_bench", "BM_VmTenMillionCalls", "BM_LuaTenMillionCalls", "TenMillionCalls"),
    ("bench/procedure_call_bench", "BM_VmTenMillionMethodCalls", "BM_LuaTenMillionMethodCalls", "MethodCalls"),
]


UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def medians(build, program, names):
    # The interpreter benchmark finds the Lua programs from the build folder.
    wanted = "^(" + "|".join(names) + ")$"
    out = subprocess.run(["./" + program, "--benchmark_filter=" + wanted, "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         cwd=build, check=True, capture_output=True, text=True).stdout
    times = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("aggregate_name") == "median" and not run.get("error_occurred"):
            times[run["run_name"]] = run["real_time"] * UNITS[run["time_unit"]]
    return times


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-rel")
    times = {}
    for program in dict.fromkeys(p for p, _, _, _ in PAIRS):
        times.update(medians(build, program, [n for p, ours, lua, _ in PAIRS if p == program for n in (ours, lua)]))
    cells = []
    for _, ours, lua, shown in PAIRS:
        ratio = f"{times[ours] / times[lua]:.2f}x" if ours in times and lua in times else "failed"
        cells.append(f"{shown} {ratio}")
    print("ours/Lua: " + " | ".join(cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())
