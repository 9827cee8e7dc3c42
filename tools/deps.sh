#!/usr/bin/env bash
# Installs what the 32-bit build needs on Debian 12, when it is missing.
set -euo pipefail
packages=(
  g++-multilib ninja-build cmake clang libclang-rt-14-dev python3 libxml2-utils valgrind lua5.4 rapidjson-dev bison flex
  zlib1g-dev:i386 libxml2-dev:i386 libicu-dev:i386 libffi-dev:i386
  libgtest-dev:i386 libgmock-dev:i386 libbenchmark-dev:i386 liblua5.4-dev:i386
  libpixman-1-dev:i386 libfreetype-dev:i386 libfontconfig-dev:i386 libpng-dev:i386 libjpeg62-turbo-dev:i386 libsdl2-dev:i386
  libcurl4-openssl-dev:i386 libssl-dev:i386
  libsqlite3-dev:i386 libre2-dev:i386
  libarchive-dev:i386 unzip zip p7zip-full libarchive-tools
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation xvfb
  zbar-tools dmtx-utils qrencode libzint-dev:i386 libzbar-dev:i386
  libcairo2-dev:i386 libuemf-dev:i386 emf2svg poppler-utils python3-reportlab libreoffice-draw-nogui
  tesseract-ocr imagemagick librsvg2-bin python3-lxml
  tzdata
)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done
here=$(dirname "$0")
if [ ${#missing[@]} -eq 0 ]; then
  bash "$here/i386-runner.sh" --ensure >/dev/null
  exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
bash "$here/i386-runner.sh" --ensure >/dev/null
