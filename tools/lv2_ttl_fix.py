#!/usr/bin/env python3
"""Corrects the description that JUCE 7.0.5 writes into an LV2 bundle, in place, so that it validates.

Usage: lv2_ttl_fix.py BUNDLE_DIR

JUCE writes:
  - the maker's e-mail as a bare IRI, which hosts resolve to a path beside the file: it becomes a mailto:
    IRI (or is left out when the build gives none);
  - doap:maintainer and doap:release on a plug-in that it does not declare a doap:Project;
  - in the UI's description, ui:noUserResize (a feature) among the extension data and opts:interface
    (extension data) among the optional features;
  - presets that select a program through a property it defines nowhere: it is defined in the manifest.
A description already corrected is left as it is.
"""
import os
import re
import sys


def fix_mbox(text):
    def mbox(m):
        address = m.group(2)
        if not address:
            return ""
        if not address.startswith("mailto:"):
            address = "mailto:" + address
        return "%sfoaf:mbox <%s> ;\n" % (m.group(1), address)
    return re.sub(r"^(\s*)foaf:mbox <([^>]*)> ;\n", mbox, text, flags=re.M)


def fix_dsp(text):
    text = fix_mbox(text)
    # The plug-in's own block is the one that carries doap:name.
    return re.sub(r"^(\ta lv2:(?:Instrument)?Plugin) ;\n(\tdoap:name )", r"\1 , doap:Project ;\n\2", text, flags=re.M)


def fix_ui(text):
    text = re.sub(r"(\tlv2:extensionData\n(?:\t\t\S+ ,\n)*?)\t\tui:noUserResize ,\n", r"\1", text)
    return re.sub(r"(\tlv2:optionalFeature\n(?:\t\t\S+ ,\n)*?)\t\topts:interface ,\n", r"\1", text)


def fix_manifest(text):
    programs = sorted(set(re.findall(r"state:state \[ <([^>]+:Program)> ", text)))
    if not programs or "@prefix rdf: " in text:
        return text
    text = "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n" + text
    for uri in programs:
        text += ("<%s>\n\ta rdf:Property ;\n\trdfs:label \"program\" ;\n"
                 "\trdfs:comment \"The index of the plug-in's program that a preset selects.\" .\n\n" % uri)
    return text


FIXES = {"dsp.ttl": fix_dsp, "ui.ttl": fix_ui, "manifest.ttl": fix_manifest}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: lv2_ttl_fix.py BUNDLE_DIR\n")
        return 2
    for name, fix in FIXES.items():
        path = os.path.join(argv[1], name)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        fixed = fix(text)
        if fixed != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(fixed)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
