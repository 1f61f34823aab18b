#!/usr/bin/env bash
# Once the package list is installed: installing what a musician's machine likely runs (JACK 2, PipeWire's
# JACK, Ardour) must remove nothing. A package of the list that pulls JACK 1 (libjack-dev) would make apt
# take JACK 2 away, with every program that depends on it. Only simulates; installs nothing.
set -euo pipefail
command -v apt-get > /dev/null || { echo "no apt-get: JACK check skipped"; exit 0; }
out=$(apt-get install -s --no-install-recommends jackd2 pipewire-jack ardour 2>&1) || {
  echo "$out"
  echo "apt-get could not simulate the install (are the package lists read? apt-get update)"
  exit 1
}
removed=$(echo "$out" | grep '^Remv' || true)
if [ -n "$removed" ]; then
  echo "installing JACK 2, PipeWire's JACK and Ardour beside the package list would remove:"
  echo "$removed"
  exit 1
fi
echo "the package list keeps JACK 2, PipeWire's JACK and Ardour"
