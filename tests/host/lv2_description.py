#!/usr/bin/env python3
"""Reads a built LV2 bundle as hosts do (through lilv, the library under lv2info, jalv and Ardour)
and checks what they show: every input control port has minimum <= default <= maximum, scale points
inside its range and a default that is one of them; the five parameters are such ports, with their
kinds and the defaults the plug-in starts with, and are not published a second time as patch
properties; the maker's e-mail and web address are real addresses, not paths.

Usage: lv2_description.py BUNDLE_DIR PLUGIN_URI
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys

LV2 = "http://lv2plug.in/ns/lv2core#"
PATCH_WRITABLE = "http://lv2plug.in/ns/ext/patch#writable"

# name: (kind, the label or value the plug-in starts with)
PARAMETERS = {
    "Tuning_leader": ("toggled", "On"),
    "Tuning_i_dim": ("enumeration", "2357,11,13"),
    "Tuning_N_keys": ("enumeration", "12 keys/oct."),
    "EdSyn_choix_PC": ("integer", 121),
    "Midi_choix_PC": ("integer", 1),
}

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


class Lilv:
    def __init__(self):
        name = ctypes.util.find_library("lilv-0") or "liblilv-0.so.0"
        self.lib = lib = ctypes.CDLL(name)
        p = ctypes.c_void_p
        for fn, res, args in [
            ("lilv_world_new", p, []), ("lilv_world_free", None, [p]),
            ("lilv_world_load_bundle", None, [p, p]), ("lilv_world_load_resource", ctypes.c_int, [p, p]),
            ("lilv_world_get_all_plugins", p, [p]), ("lilv_plugins_get_by_uri", p, [p, p]),
            ("lilv_new_uri", p, [p, ctypes.c_char_p]), ("lilv_new_file_uri", p, [p, ctypes.c_char_p, ctypes.c_char_p]),
            ("lilv_node_free", None, [p]), ("lilv_node_as_string", ctypes.c_char_p, [p]),
            ("lilv_node_as_float", ctypes.c_float, [p]), ("lilv_node_is_float", ctypes.c_bool, [p]),
            ("lilv_node_is_int", ctypes.c_bool, [p]),
            ("lilv_world_find_nodes", p, [p, p, p, p]),
            ("lilv_nodes_begin", p, [p]), ("lilv_nodes_get", p, [p, p]), ("lilv_nodes_next", p, [p, p]),
            ("lilv_nodes_is_end", ctypes.c_bool, [p, p]), ("lilv_nodes_free", None, [p]),
            ("lilv_plugin_get_num_ports", ctypes.c_uint32, [p]), ("lilv_plugin_get_port_by_index", p, [p, ctypes.c_uint32]),
            ("lilv_plugin_get_author_email", p, [p]), ("lilv_plugin_get_author_homepage", p, [p]),
            ("lilv_port_is_a", ctypes.c_bool, [p, p, p]), ("lilv_port_get_symbol", p, [p, p]),
            ("lilv_port_has_property", ctypes.c_bool, [p, p, p]),
            ("lilv_port_get_range", None, [p, p, ctypes.POINTER(p), ctypes.POINTER(p), ctypes.POINTER(p)]),
            ("lilv_port_get_scale_points", p, [p, p]), ("lilv_scale_points_free", None, [p]),
            ("lilv_scale_points_begin", p, [p]), ("lilv_scale_points_get", p, [p, p]),
            ("lilv_scale_points_next", p, [p, p]), ("lilv_scale_points_is_end", ctypes.c_bool, [p, p]),
            ("lilv_scale_point_get_value", p, [p]), ("lilv_scale_point_get_label", p, [p]),
        ]:
            f = getattr(lib, fn)
            f.restype, f.argtypes = res, args
        self.world = lib.lilv_world_new()

    def uri(self, text):
        return self.lib.lilv_new_uri(self.world, text.encode())

    def number(self, node):
        if not node:
            return None
        if not (self.lib.lilv_node_is_float(node) or self.lib.lilv_node_is_int(node)):
            return None
        return self.lib.lilv_node_as_float(node)

    def text(self, node):
        return self.lib.lilv_node_as_string(node).decode() if node else None

    def nodes(self, collection):
        lib, out = self.lib, []
        it = lib.lilv_nodes_begin(collection)
        while not lib.lilv_nodes_is_end(collection, it):
            out.append(lib.lilv_nodes_get(collection, it))
            it = lib.lilv_nodes_next(collection, it)
        return out


def check_range(what, low, default, high, points):
    """points: list of (label, value)"""
    check(None not in (low, default, high), "%s: minimum, default and maximum must all be numbers" % what)
    if None in (low, default, high):
        return
    check(low <= default <= high, "%s: default %g outside %g .. %g" % (what, default, low, high))
    for label, value in points:
        check(value is not None and low <= value <= high,
              "%s: scale point %r = %s outside %g .. %g" % (what, label, value, low, high))
    if points:
        check(any(value == default for _, value in points),
              "%s: default %g is none of its scale points %s" % (what, default, points))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: lv2_description.py BUNDLE_DIR PLUGIN_URI\n")
        return 2
    bundle, plugin_uri = os.path.abspath(argv[1]), argv[2]
    L = Lilv()
    lib, world = L.lib, L.world
    lib.lilv_world_load_bundle(world, lib.lilv_new_file_uri(world, None, (bundle + "/").encode()))
    uri = L.uri(plugin_uri)
    plugin = lib.lilv_plugins_get_by_uri(lib.lilv_world_get_all_plugins(world), uri)
    if not plugin:
        print("%s: no plug-in %s" % (bundle, plugin_uri))
        return 1
    lib.lilv_world_load_resource(world, uri)

    control, input_port = L.uri(LV2 + "ControlPort"), L.uri(LV2 + "InputPort")
    seen = set()
    for i in range(lib.lilv_plugin_get_num_ports(plugin)):
        port = lib.lilv_plugin_get_port_by_index(plugin, i)
        if not (lib.lilv_port_is_a(plugin, port, control) and lib.lilv_port_is_a(plugin, port, input_port)):
            continue
        symbol = L.text(lib.lilv_port_get_symbol(plugin, port))
        d, lo, hi = ctypes.c_void_p(), ctypes.c_void_p(), ctypes.c_void_p()
        lib.lilv_port_get_range(plugin, port, ctypes.byref(d), ctypes.byref(lo), ctypes.byref(hi))
        points = []
        sps = lib.lilv_port_get_scale_points(plugin, port)
        if sps:
            it = lib.lilv_scale_points_begin(sps)
            while not lib.lilv_scale_points_is_end(sps, it):
                sp = lib.lilv_scale_points_get(sps, it)
                points.append((L.text(lib.lilv_scale_point_get_label(sp)), L.number(lib.lilv_scale_point_get_value(sp))))
                it = lib.lilv_scale_points_next(sps, it)
        default = L.number(d)
        check_range("port " + symbol, L.number(lo), default, L.number(hi), points)
        if symbol not in PARAMETERS:
            continue
        seen.add(symbol)
        kind, start = PARAMETERS[symbol]
        has = lambda p: lib.lilv_port_has_property(plugin, port, L.uri(LV2 + p))
        check(has(kind), "port %s: not marked lv2:%s" % (symbol, kind))
        if kind == "enumeration":
            check(has("integer"), "port %s: its values are indices, not marked lv2:integer" % symbol)
        if isinstance(start, str):
            labels = [label for label, value in points if value == default]
            check(labels == [start], "port %s: the default reads %s, the plug-in starts at %r" % (symbol, labels, start))
        else:
            check(default == start, "port %s: default %s, the plug-in starts at %s" % (symbol, default, start))
    check(seen >= set(PARAMETERS), "parameter ports missing: %s" % sorted(set(PARAMETERS) - seen))
    # A host would show each parameter twice, once as a property it may never read back.
    properties = L.nodes(lib.lilv_world_find_nodes(world, uri, L.uri(PATCH_WRITABLE), None))
    check(not properties, "parameters published as patch properties too: %d" % len(properties))

    # What a host shows of the maker: addresses, never a path beside the description.
    email, homepage = lib.lilv_plugin_get_author_email(plugin), lib.lilv_plugin_get_author_homepage(plugin)
    check(email and L.text(email).startswith("mailto:"), "maker e-mail: %s" % L.text(email))
    check(homepage and L.text(homepage).startswith("https://"), "maker web address: %s" % L.text(homepage))
    with open(os.path.join(bundle, "dsp.ttl"), encoding="utf-8") as f:
        check("foaf:mbox <>" not in f.read(), "dsp.ttl holds an empty foaf:mbox")
    shown = subprocess.run(["lv2info", plugin_uri], env=dict(os.environ, LV2_PATH=os.path.dirname(bundle)),
                           capture_output=True, text=True)
    check(shown.returncode == 0 and plugin_uri in shown.stdout, "lv2info cannot read the bundle: " + shown.stderr)
    for line in shown.stdout.splitlines():
        if line.strip().startswith("Author"):
            check("file:" not in line, "lv2info shows " + line.strip())

    for f in failures:
        print("FAIL " + f)
    if not failures:
        print("%s: description consistent" % plugin_uri)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
