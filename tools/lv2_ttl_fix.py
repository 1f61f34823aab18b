#!/usr/bin/env python3
"""Corrects the dsp.ttl that JUCE 7.0.5 writes into an LV2 bundle, in place.

Usage: lv2_ttl_fix.py DSP_TTL

JUCE describes a discrete parameter with its range and default in the parameter's own units but its
scale points at normalised positions (0 .. 1), so hosts match no label to the default and send the
plug-in normalised values that it reads as plain ones. JUCE also writes the maker's e-mail as a bare
IRI, which hosts resolve to a path beside the file. This rewrites, for every lv2:Parameter:
  - the scale points at their values in the parameter's range;
  - a discrete parameter as lv2:integer; one whose labels are only its numbers loses the enumeration
    (hosts then show a stepped number instead of a list of 100 numbers);
and the maker's e-mail as a mailto: IRI (or leaves it out when the build gives none).
URIs, labels and port symbols are kept. A description already in the parameter's units is left as it is.
"""
import re
import sys

BLOCK = re.compile(r"^(plug:\S+\n\ta lv2:Parameter ;\n.*?) \.\n", re.S | re.M)
NUMBER = r"(-?[0-9.eE+-]+)"


def number_text(v):
    # JUCE writes six significant digits, so a step of a 127-value range comes back 1e-5 off a whole number.
    return str(int(round(v))) if abs(v - round(v)) < 1e-3 else "%g" % v


def field(block, name):
    m = re.search(r"\tlv2:%s %s" % (name, NUMBER), block)
    if not m:
        raise ValueError("no lv2:%s in\n%s" % (name, block))
    return float(m.group(1))


def fix_parameter(block):
    points = re.findall(r'\[\n\t\trdfs:label "((?:[^"\\]|\\.)*)" ;\n\t\trdf:value %s ;\n\t\]' % NUMBER, block)
    if not points:
        return block
    lo, hi = field(block, "minimum"), field(block, "maximum")
    values = [float(v) for _, v in points]
    normalised = all(0.0 <= v <= 1.0 for v in values) and values[-1] == 1.0
    if normalised:
        values = [lo + v * (hi - lo) for v in values]
    toggled = "lv2:toggled" in block
    head = block[: block.index("\tlv2:portProperty")].rstrip(" \t;\n")
    if toggled:
        properties = "lv2:enumeration , lv2:toggled"
    elif all(label == number_text(v) for (label, _), v in zip(points, values)):
        return head + " ;\n\tlv2:portProperty lv2:integer"
    else:
        properties = "lv2:enumeration , lv2:integer"
    scale = ", ".join('[\n\t\trdfs:label "%s" ;\n\t\trdf:value %s ;\n\t]' % (label, number_text(v))
                      for (label, _), v in zip(points, values))
    return head + " ;\n\tlv2:portProperty %s ;\n\tlv2:scalePoint %s" % (properties, scale)


def fix_mbox(text):
    def mbox(m):
        address = m.group(2)
        if not address:
            return ""
        if not address.startswith("mailto:"):
            address = "mailto:" + address
        return "%sfoaf:mbox <%s> ;\n" % (m.group(1), address)
    return re.sub(r"^(\s*)foaf:mbox <([^>]*)> ;\n", mbox, text, flags=re.M)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: lv2_ttl_fix.py DSP_TTL\n")
        return 2
    path = argv[1]
    with open(path, encoding="utf-8") as f:
        text = f.read()
    try:
        fixed = BLOCK.sub(lambda m: fix_parameter(m.group(1)) + " .\n", text)
    except ValueError as e:
        sys.stderr.write("%s: %s\n" % (path, e))
        return 1
    fixed = fix_mbox(fixed)
    if fixed != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(fixed)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
