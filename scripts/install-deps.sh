#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: packages already present are skipped; apt-get update runs once,
# only when something is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config locales clang libclang-rt-14-dev binutils
  libgtest-dev libbenchmark-dev
  zlib1g-dev libopenjp2-7-dev libgdcm-dev libssl-dev
  pybind11-dev python3-dev python3-numpy python3-pytest
  # independent peers used only by tests and benchmarks
  python3-pydicom python3-gdcm dcmtk libdcmtk-dev libopenjp2-tools openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

ensure_locale() {
  # A locale with a decimal comma, so the tests can prove that number text
  # never depends on the process locale.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -eq 0 ]; then
  ensure_locale
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_locale
