#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Usage: scripts/deps.sh [qt6 | package]
set -euo pipefail

packages=(cmake g++ make pkg-config
  qtbase5-dev libqt5serialport5-dev libqcustomplot-dev libmodbus-dev
  qttools5-dev qttools5-dev-tools qttranslations5-l10n
  libmosquitto-dev mosquitto mosquitto-clients openssl locales libc-l10n
  prometheus-cpp-dev prometheus libsystemd-dev systemd
  fonts-liberation xvfb xauth)
if [ "${1:-}" = qt6 ]; then
  packages+=(qt6-base-dev qt6-serialport-dev libgl-dev
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n)
fi
# The .deb's dependencies come from dpkg-shlibdeps; CI validates the installed launcher entry and
# metadata.
if [ "${1:-}" = package ]; then
  packages+=(dpkg-dev file desktop-file-utils appstream lintian)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
