#!/usr/bin/env python3
"""Runs a built LV2 bundle in jalv's console, a host that shows and sets a plug-in's control ports, on a
JACK server of its own (dummy driver, a name no other run uses): `controls` shows the five parameters
at the values the plug-in starts with, `set` of each is taken and shown, and the plug-in keeps running
on the new values until jalv closes it.

Usage: jalv_controls.py BUNDLE_DIR PLUGIN_URI
"""
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

STARTS = {"Tuning_leader": 1, "Tuning_i_dim": 4, "Tuning_N_keys": 0, "EdSyn_choix_PC": 121, "Midi_choix_PC": 1}
SETS = {"Tuning_leader": 0, "Tuning_i_dim": 2, "Tuning_N_keys": 3, "EdSyn_choix_PC": 64, "Midi_choix_PC": 42}
CONTROL = re.compile(r"(\w+) = (-?[0-9.]+)")


class Console:
    """jalv's console: commands in, lines out (read on a thread of their own)."""

    def __init__(self, args, env):
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, env=env, text=True)
        self.lines = []
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.process.stdout:
            self.lines.append(line.rstrip("\n"))

    def controls(self, timeout=20.0):
        """Asks for the controls; returns them once every parameter has been printed (or what came)."""
        start = len(self.lines)
        self.send("controls")
        shown = {}
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and not set(STARTS) <= set(shown) and self.process.poll() is None:
            for line in self.lines[start:]:
                m = CONTROL.search(line)
                if m:
                    shown[m.group(1)] = float(m.group(2))
            time.sleep(0.05)
        return shown

    def send(self, command):
        try:
            self.process.stdin.write(command + "\n")
            self.process.stdin.flush()
        except BrokenPipeError:  # jalv has gone: what it printed says why
            pass


def start_jackd(server, env, log_path, patience=60.0):
    """Starts a JACK server of that name and waits until it answers; None when it never does. A server
    that is starting may refuse a client, so it is asked again; and JACK allows few servers at a time
    on a machine: while that many run (other tests'), it is started again."""
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        with open(log_path, "w") as log:
            jackd = subprocess.Popen(["jackd", "-r", "-n", server, "-d", "dummy", "-r", "48000", "-p", "512"],
                                     stdout=log, stderr=subprocess.STDOUT, env=env)
        while jackd.poll() is None and time.monotonic() < deadline:
            asked = subprocess.run(["jack_wait", "-s", server, "-c"], env=env, capture_output=True, text=True)
            if asked.stdout.strip() == "running":
                return jackd
            time.sleep(0.2)
        if jackd.poll() is None:
            jackd.terminate()
        jackd.wait(timeout=10)
        if "Too many servers" not in open(log_path).read():
            return None
        time.sleep(1.0)
    return None


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: jalv_controls.py BUNDLE_DIR PLUGIN_URI\n")
        return 2
    bundle, uri = os.path.abspath(argv[1]), argv[2]
    server = "lirvane_test_%d" % os.getpid()
    failures = []
    with tempfile.TemporaryDirectory() as home:
        # Only the build's bundle, and no user folder where an installed copy could be found first.
        env = dict(os.environ, HOME=home, LV2_PATH=os.path.dirname(bundle), JACK_DEFAULT_SERVER=server,
                   JACK_NO_START_SERVER="1", JACK_NO_AUDIO_RESERVATION="1")
        jackd_log = os.path.join(home, "jackd.log")
        jackd = start_jackd(server, env, jackd_log)
        jalv = None
        try:
            if jackd is None:
                print("the JACK server did not start:\n" + open(jackd_log).read())
                return 1
            # jalv writes to a pipe: line buffering, so each answer comes when it is printed. A JACK server
            # may refuse a client while others start beside it: jalv then says so and is started again.
            for _ in range(3):
                jalv = Console(["stdbuf", "-oL", "jalv", "-x", "-n", "lirvane", uri], env)
                shown = jalv.controls()
                if jalv.process.poll() is None or "Failed to connect to audio system" not in "\n".join(jalv.lines):
                    break
                time.sleep(1.0)
            for symbol, value in STARTS.items():
                if shown.get(symbol) != value:
                    failures.append("at start %s shows %s, the plug-in starts at %s" % (symbol, shown.get(symbol), value))
            for symbol, value in SETS.items():
                jalv.send("set %s %d" % (symbol, value))
            time.sleep(0.5)  # some fifty blocks with the new values
            shown = jalv.controls()
            for symbol, value in SETS.items():
                if shown.get(symbol) != value:
                    failures.append("after set %s shows %s, not %s" % (symbol, shown.get(symbol), value))
            try:
                jalv.process.stdin.close()  # jalv closes the plug-in and exits at the end of its input
            except BrokenPipeError:
                pass
            if jalv.process.wait(timeout=30) != 0:
                failures.append("jalv ended with status %d" % jalv.process.returncode)
            jalv.reader.join(timeout=5)
        finally:
            if jalv is not None and jalv.process.poll() is None:
                jalv.process.kill()
                jalv.process.wait()
            if jackd is not None:
                jackd.terminate()
                jackd.wait(timeout=10)
    if failures:
        print("\n".join(jalv.lines))
        for f in failures:
            print("FAIL " + f)
        return 1
    print("%s: jalv shows and sets the five parameters" % uri)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
