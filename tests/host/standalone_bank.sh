#!/bin/sh
# Starts a built Standalone application for a moment, as tools/install.sh installs it (by its bare name,
# through a link on the search path, from another folder), and fails when its engine did not find the sound
# bank that the build put beside it. Exits 77 (skipped) without an X display.
exe="$1"
[ -n "$DISPLAY" ] || { echo "needs an X display (run under xvfb-run)"; exit 77; }
[ -x "$exe" ] || { echo "no such application: $exe"; exit 1; }
home=$(mktemp -d)  # the application keeps its settings in the user's folders: a fresh one each run
# The engine's log at level 1: a bank it cannot read is then reported on standard error too.
mkdir -p "$home/.config/Tandrel-Synth" && : > "$home/.config/Tandrel-Synth/log1"
# Its window below the host tests' editor places (the screen is 3200x3400 there), where it covers none of
# them; on a smaller screen the framework keeps it inside.
cat > "$home/.config/$(basename "$exe").settings" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="windowX" val="0"/>
  <VALUE name="windowY" val="2500"/>
</PROPERTIES>
EOF
mkdir "$home/bin" && ln -s "$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")" "$home/bin/"
out=$(cd "$home" && HOME="$home" PATH="$home/bin:$PATH" timeout -s INT 4 "$(basename "$exe")" 2>&1)
rm -rf "$home"
if echo "$out" | grep -q "can't read"; then
  echo "$out"
  exit 1
fi
echo "$exe started and found its sound bank"
