# The corpus study of the README: per decade of composition, how often roots
# rise by a fourth, how many chords stand in a II-V, and the mean numbers of
# secondary dominants and of key changes per tune. Run it where
# charts/metadata.tsv, standards.tsv and summary.tsv are (see the README).
import csv, os
from collections import defaultdict

def rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        yield from csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE)

year = {r["file"]: int(r["year"]) for r in rows("charts/metadata.tsv") if r["year"]}
pitch = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
def pitch_class(note):
    return (pitch[note[0]] + note.count("#") - note.count("b")) % 12

per_tune = defaultdict(lambda: {"chords": 0, "in_ii_v": 0, "motions": 0, "fourths": 0, "last": None})
for r in rows("standards.tsv"):
    t = per_tune[os.path.basename(r["file"])]
    t["chords"] += 1
    t["in_ii_v"] += "ii-v:" in r["groups"]
    root = pitch_class(r["root"])
    if t["last"] is not None and root != t["last"]:
        t["motions"] += 1
        t["fourths"] += (root - t["last"]) % 12 == 5
    t["last"] = root
for r in rows("summary.tsv"):
    t = per_tune[os.path.basename(r["file"])]
    t["key_changes"], t["secondary"] = int(r["key_changes"]), int(r["secondary_dominants"])

decades = defaultdict(list)
for file, t in per_tune.items():
    if file in year:
        decades[year[file] // 10 * 10].append(t)
print("decade  tunes  fourths  in_ii_v  secondary/tune  key_changes/tune")
for decade, tunes in sorted(decades.items()):
    share = lambda part, whole: sum(t[part] for t in tunes) / sum(t[whole] for t in tunes)
    mean = lambda key: sum(t[key] for t in tunes) / len(tunes)
    print(f"{decade}s  {len(tunes):5}  {share('fourths', 'motions'):7.3f}  {share('in_ii_v', 'chords'):7.3f}"
          f"  {mean('secondary'):14.2f}  {mean('key_changes'):16.2f}")
