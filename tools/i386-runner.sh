#!/usr/bin/env bash
# Makes sure this machine can run the 32-bit programs the build makes, and
# says how: "native" when the kernel runs them itself, "emulated" when they
# go through qemu's user-mode emulator (on kernels without 32-bit support, as
# some virtual machines have). With --ensure it registers the emulator when
# the kernel cannot run them. Needs gcc's 32-bit support (g++-multilib).
set -euo pipefail
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
printf 'int main(void){return 0;}\n' >"$probe_dir/probe.c"
gcc -m32 "$probe_dir/probe.c" -o "$probe_dir/probe"
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386
# LeakSanitizer cannot stop an emulated process's threads and would wait at
# every exit, so the emulator is entered through a wrapper that turns leak
# detection off.
wrapper=/usr/local/lib/kp/qemu-i386-run
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

registered() { [ -f "$entry" ] && grep -qx enabled "$entry"; }

register_emulator() {
  command -v qemu-i386 >/dev/null ||
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q qemu-user >&2
  $sudo mkdir -p "$(dirname "$wrapper")"
  printf '%s\n' '#!/bin/sh' \
    "ASAN_OPTIONS=\"\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0\" exec $(command -v qemu-i386) \"\$@\"" |
    $sudo tee "$wrapper" >/dev/null
  $sudo chmod 755 "$wrapper"
  [ -f "$binfmt/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$binfmt"
  if [ -f "$entry" ] && ! grep -qx "interpreter $wrapper" "$entry"; then
    echo -1 | $sudo tee "$entry" >/dev/null
  fi
  if [ ! -f "$entry" ]; then
    local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":qemu-i386:M::$magic:$mask:$wrapper:F" | $sudo tee "$binfmt/register" >/dev/null
  fi
  echo 1 | $sudo tee "$entry" >/dev/null
}

if "$probe_dir/probe" 2>/dev/null; then
  if ! registered; then echo native; exit 0; fi
  [ "${1:-}" = --ensure ] && ! grep -qx "interpreter $wrapper" "$entry" && register_emulator
  echo emulated
  exit 0
fi
[ "${1:-}" = --ensure ] || { echo "32-bit programs cannot run here" >&2; exit 1; }
register_emulator
"$probe_dir/probe" || { echo "32-bit programs still cannot run" >&2; exit 1; }
echo emulated
