#!/bin/sh
# Installs the Debian 12 packages the build and the tests need.
set -e
if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config \
  qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev libxkbcommon-dev libxcb1-dev valgrind \
  libgtest-dev libgmock-dev libssl-dev zlib1g-dev liblzma-dev libbz2-dev libzstd-dev \
  innoextract osslsigncode desktop-file-utils appstream >/dev/null
