#!/usr/bin/python3
"""Opens exported lead sheets in a real notation program, headless: MuseScore 3
converts each to its own format and to PDF without an error, and its saved
score holds every chord symbol (root, printed kind, bass) and every label text
of the MusicXML file. Exits 77 (skipped) when musescore3 is not installed.

    notation_program_check.py --export build/sorvo-export [--page PNG] CHART...
"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

SKIPPED = 77
FIFTHS = {"F": -1, "C": 0, "G": 1, "D": 2, "A": 3, "E": 4, "B": 5}


def tonal_pitch_class(step, alter):
    """The program's number for a spelled note: C is 14, each fifth up one more."""
    return str(14 + FIFTHS[step] + 7 * int(alter or 0))


def exported_symbols(score):
    """Each chord symbol as (root, printed kind, bass), and the label texts."""
    root = ET.parse(score).getroot()
    symbols = []
    for harmony in root.iter("harmony"):
        kind = harmony.find("kind")
        bass = harmony.find("bass")
        symbols.append((tonal_pitch_class(harmony.findtext("root/root-step"), harmony.findtext("root/root-alter")),
                        kind.get("text") or None,  # the program drops an empty name
                        tonal_pitch_class(bass.findtext("bass-step"), bass.findtext("bass-alter")) if bass is not None else None))
    labels = [words.text for direction in root.iter("direction") if direction.get("placement") == "below"
              and direction.find("direction-type/bracket") is None for words in direction.iter("words")]
    return symbols, labels


def saved_symbols(saved):
    """The same as the program saved them."""
    with zipfile.ZipFile(saved) as archive:
        name = next(n for n in archive.namelist() if n.endswith(".mscx"))
        root = ET.fromstring(archive.read(name))
    symbols = [(h.findtext("root"), h.findtext("name"), h.findtext("base")) for h in root.iter("Harmony")]
    texts = ["".join(t.find("text").itertext()) for t in root.iter("StaffText")]
    return symbols, texts


def convert(score, output):
    result = subprocess.run(["musescore3", "-o", output, score], capture_output=True, text=True, timeout=300,
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    lines = [line for line in result.stderr.splitlines()
             if line.strip() and not line.startswith(("QStandardPaths", "convert <", "\tto <", "... success"))]
    if result.returncode != 0 or not os.path.exists(output) or lines:
        return f"{score} -> {output}: status {result.returncode}: " + " | ".join(lines)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--export", required=True)
    parser.add_argument("--page", help="write the first page of the first chart here, as PNG")
    parser.add_argument("charts", nargs="+")
    arguments = parser.parse_args()
    if shutil.which("musescore3") is None:
        print("musescore3 is not installed: skipped")
        return SKIPPED
    failures = []
    with tempfile.TemporaryDirectory() as work:
        exported = subprocess.run([arguments.export, "--musicxml", "-o", work, *arguments.charts],
                                  capture_output=True, text=True)
        if exported.returncode != 0:
            print(exported.stdout, exported.stderr)
            return 1
        scores = [line.split(": ")[0] for line in exported.stdout.splitlines()]
        for score in scores:
            base = score[:-len(".musicxml")]
            for output in (base + ".mscz", base + ".pdf"):
                failure = convert(score, output)
                if failure:
                    failures.append(failure)
            if not os.path.exists(base + ".mscz"):
                continue
            symbols, labels = exported_symbols(score)
            saved, texts = saved_symbols(base + ".mscz")
            # A chord of no named quality has no printed kind: the program
            # names it from the kind and degrees.
            if len(saved) != len(symbols) or any(
                    (r, k, b) != (sr, sk if k is not None else None, sb)
                    for (r, k, b), (sr, sk, sb) in zip(symbols, saved)):
                failures.append(f"{score}: chord symbols {symbols} saved as {saved}")
            missing = collections.Counter(labels) - collections.Counter(texts)
            if missing:
                failures.append(f"{score}: labels not saved: {sorted(missing.elements())}")
        if arguments.page:
            pdf = scores[0][:-len(".musicxml")] + ".pdf"
            subprocess.run(["pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf,
                            arguments.page[:-len(".png")]], check=True)
    for failure in failures:
        print(failure)
    print(f"{len(scores)} scores opened, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
