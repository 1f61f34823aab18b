#!/usr/bin/env bash
# On a fresh Debian 12 machine: installs the packages, builds, installs the plug-ins into the user's VST3 and
# LV2 folders, the Standalone applications into ~/.local/share/lirvane (linked from ~/.local/bin) and the
# forwarding server lirvane-relay into ~/.local/bin, then starts the Standalone Synth edition. Each bundle
# and Standalone folder carries the user's guide (guide.html) that the panel's "Help" opens.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_packages.sh
tools/build.sh
apps=~/.local/share/lirvane
mkdir -p ~/.vst3 ~/.lv2 ~/.local/bin "$apps"
for e in Lirvane_Analyzer Lirvane_DovoZO Lirvane_Synth; do
  art=build/src/processor/${e}_artefacts/Release
  rm -rf ~/.vst3/"$e".vst3 ~/.lv2/"$e".lv2 "${apps:?}/$e"
  cp -r "$art/VST3/$e.vst3" ~/.vst3/
  cp -r "$art/LV2/$e.lv2" ~/.lv2/
  # The Standalone keeps its resources beside it, so it is installed as its folder.
  cp -r "$art/Standalone" "$apps/$e"
  ln -sf "$apps/$e/$e" ~/.local/bin/"$e"
done
install -m 755 build/src/network/lirvane-relay ~/.local/bin/lirvane-relay
echo "installed into ~/.vst3, ~/.lv2, $apps and ~/.local/bin (lirvane-relay)"
echo "the user's guide: $apps/Lirvane_Synth/guide.html"
exec "$apps/Lirvane_Synth/Lirvane_Synth"
