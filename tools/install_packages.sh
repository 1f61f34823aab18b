#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need (listed in tools/packages.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
# shellcheck disable=SC2046
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $(cat "$here/packages.txt")
