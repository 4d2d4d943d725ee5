#!/usr/bin/python3
"""The roadmap page as a real browser shows it.

Makes pages with sorvo-view from chart files, opens them from file:// in
headless Chromium through WebDriver, and checks what is drawn against the
rows sorvo-export gives for the same charts: every chord once with its label,
arrows from dominant to target, key bands over their regions' chords, no
overlapping texts; then the controls, the search, escaping, a failing chart,
and that the page fetches nothing and logs no error. Screenshots of the
tunes are left in the output folder.

Run by ctest; needs chromium, chromium-driver and python3-selenium.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ARGS = None


def start_browser(user_data):
    options = webdriver.ChromeOptions()
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=1200,900", "--user-data-dir=" + user_data):
        options.add_argument(flag)
    options.binary_location = "/usr/bin/chromium"
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def export_rows(chart):
    """sorvo-export's rows of a chart, as dictionaries."""
    out = subprocess.run([ARGS.export, "--format", "jsonl", str(chart)], capture_output=True, check=True, text=True)
    return [json.loads(line) for line in out.stdout.splitlines()]


# Reads, for one tune card, what the tests compare: the chord names, labels,
# bands and arrow ends, with their boxes in page pixels.
READ_CARD = """
const card = arguments[0];
const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
const point = (path, at) => {
  const p = path.getPointAtLength(at).matrixTransform(path.getScreenCTM());
  return [p.x, p.y];
};
return {
  chords: Array.from(card.querySelectorAll('text.chord')).map((e) => ({
    written: +e.dataset.written, chord: +e.dataset.chord, text: e.textContent, box: box(e) })),
  labels: Array.from(card.querySelectorAll('text.label')).map((e) => ({
    chord: +e.dataset.chord, text: e.textContent, box: box(e), explanation: e.getAttribute('aria-label') })),
  bands: Array.from(card.querySelectorAll('rect.band')).map((e) => ({ region: +e.dataset.region, box: box(e) })),
  arrows: Array.from(card.querySelectorAll('g.arrow')).map((g) => {
    const stems = g.querySelectorAll('path.stem');
    const last = stems[stems.length - 1];
    return { from: +g.dataset.from, to: +g.dataset.to, kind: g.dataset.kind,
             start: point(stems[0], 0), end: point(last, last.getTotalLength()) };
  }),
};
"""


# Keys with at most six sharps or flats, as transposed tunes are written.
USUAL_KEYS = {"C", "G", "D", "A", "E", "B", "F#", "F", "Bb", "Eb", "Ab", "Db", "Gb",
              "Am", "Em", "Bm", "F#m", "C#m", "G#m", "D#m", "Dm", "Gm", "Cm", "Fm", "Bbm", "Ebm"}


def overlap(a, b):
    return min(a[2], b[2]) - max(a[0], b[0]) > 0.5 and min(a[3], b[3]) - max(a[1], b[1]) > 0.5


class RoadmapPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.charts = sorted(p for folder in ARGS.charts for p in Path(folder).glob("*.vrel"))
        cls.page = Path(cls.work.name) / "roadmaps.html"
        # A **jazz file, imported on the way, whose sections the page draws.
        imports = sorted(p for folder in ARGS.charts for p in Path(folder).glob("*.jazz"))
        made = subprocess.run([ARGS.view, "-o", str(cls.page)] + [str(c) for c in cls.charts + imports],
                              capture_output=True, text=True)
        cls.view_status, cls.view_errors = made.returncode, made.stderr
        cls.browser = start_browser(str(Path(cls.work.name) / "profile"))
        cls.browser.get(cls.page.as_uri())

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.work.cleanup()

    def card_of(self, title, drawn=True):
        """The tune's card, scrolled to and drawn, as a reader sees it."""
        for card in self.browser.find_elements(By.CSS_SELECTOR, "main > section.tune"):
            if card.find_element(By.TAG_NAME, "h2").get_attribute("textContent") == title:
                if drawn:
                    self.browser.execute_async_script("""
                        const [card, done] = arguments;
                        card.scrollIntoView();
                        const svg = card.querySelector('svg.roadmap');
                        const wait = () => !svg || svg.childElementCount ? done() : requestAnimationFrame(wait);
                        wait();""", card)
                return card
        self.fail("no card titled " + title)

    def drawn_charts(self):
        """Each chart that analyses, with its card and export rows."""
        for chart in self.charts:
            exported = subprocess.run([ARGS.export, str(chart)], capture_output=True)
            if exported.returncode != 0:
                continue
            rows = export_rows(chart)
            title = rows[0]["tune"] or chart.name
            yield chart, self.card_of(title), rows

    def test_00_a_failing_chart_is_a_card_and_the_run_says_so(self):
        self.assertEqual(self.view_status, 1)
        self.assertIn("broken.vrel:2: Failure(", self.view_errors)
        card = self.card_of("broken.vrel")
        self.assertIn("broken.vrel:2: Failure(", card.find_element(By.CSS_SELECTOR, "p.error").text)

    def test_every_chord_once_with_its_label_and_no_overlaps(self):
        for chart, card, rows in self.drawn_charts():
            with self.subTest(chart=chart.name):
                drawn = self.browser.execute_script(READ_CARD, card)
                names = {c["written"]: c for c in drawn["chords"]}
                labels = {}
                for label in drawn["labels"]:
                    self.assertNotIn(label["chord"], labels, "a chord labelled twice")
                    labels[label["chord"]] = label
                # The chords of an unfinished last 4-beat bar are left out, as sorvo leaves them out.
                beats = rows[-1]["onset"] + rows[-1]["duration"]
                shown = [row for row in rows if row["onset"] < beats - beats % 4]
                self.assertEqual(len(names), len(drawn["chords"]))
                self.assertEqual([names[i]["text"] for i in range(len(shown))], [row["chord"] for row in shown])
                for i, row in enumerate(shown):
                    chord = names[i]["chord"]
                    if row["label"]:
                        self.assertEqual(labels[chord]["text"], row["label"], f"row {i + 1}")
                expected_labels = sum(1 for row in shown if row["label"])
                self.assertEqual(len(labels), expected_labels)
                texts = [c["box"] for c in drawn["chords"]] + [l["box"] for l in drawn["labels"]]
                for a in range(len(texts)):
                    for b in range(a + 1, len(texts)):
                        self.assertFalse(overlap(texts[a], texts[b]), f"texts overlap: {texts[a]} {texts[b]}")

    def test_an_imported_tunes_sections_start_rows_with_their_labels_in_the_margin(self):
        card = self.card_of("Marked Form")
        sections = self.browser.execute_script("""
            const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
            const card = arguments[0];
            return { labels: Array.from(card.querySelectorAll('text.section')).map((e) => [e.textContent, box(e)]),
                     chords: Array.from(card.querySelectorAll('text.chord')).map((e) => [e.textContent, box(e)]) };
        """, card)
        self.assertEqual([text for text, _ in sections["labels"]], ["Intro", "A", "A", "B"])
        # Each label stands level with the first chord of its row, left of it.
        for (label, box), (chord, chord_box) in zip(sections["labels"], [sections["chords"][i] for i in (0, 2, 4, 6)]):
            self.assertLess(box[2], chord_box[0] + 0.5, label + " runs into " + chord)
            self.assertFalse(overlap(box, chord_box), label)

    def test_arrows_run_from_each_dominant_to_its_target(self):
        checked = 0
        for chart, card, rows in self.drawn_charts():
            with self.subTest(chart=chart.name):
                drawn = self.browser.execute_script(READ_CARD, card)
                first_name = {}
                for c in drawn["chords"]:
                    first_name.setdefault(c["chord"], c)
                # The arrows sorvo-export gives, as pairs of rows.
                expected = {(i, row["arrow_to"] - 1, row["arrow"]) for i, row in enumerate(rows)
                            if row["arrow"] and row["arrow_to"] - 1 < len(drawn["chords"])}
                seen = set()
                for arrow in drawn["arrows"]:
                    source, target = first_name[arrow["from"]], first_name[arrow["to"]]
                    seen.add((source["written"], target["written"], arrow["kind"]))
                    for end, name in ((arrow["start"], source), (arrow["end"], target)):
                        left, top, right, bottom = name["box"]
                        self.assertTrue(left - 0.5 <= end[0] <= right + 0.5, f"{arrow} misses {name}")
                        self.assertTrue(top - 8 <= end[1] <= top + 2, f"{arrow} misses {name}")
                    checked += 1
                self.assertEqual(seen, expected)
        self.assertGreater(checked, 5)

    def test_each_key_band_covers_its_regions_chords_and_no_other(self):
        for chart, card, rows in self.drawn_charts():
            with self.subTest(chart=chart.name):
                drawn = self.browser.execute_script(READ_CARD, card)
                bands = drawn["bands"]
                for name in drawn["chords"]:
                    left, top, right, bottom = name["box"]
                    middle = ((left + right) / 2, (top + bottom) / 2)
                    under = [b["region"] for b in bands
                             if b["box"][0] <= middle[0] <= b["box"][2] and b["box"][1] <= middle[1] <= b["box"][3]]
                    self.assertEqual(under, [rows[name["written"]]["region"] - 1], name)
                # Bands of one row follow each other without gap or overlap.
                by_row = {}
                for band in bands:
                    by_row.setdefault(round(band["box"][1]), []).append(band["box"])
                for row in by_row.values():
                    row.sort()
                    for a, b in zip(row, row[1:]):
                        self.assertAlmostEqual(a[2], b[0], delta=0.6)

    def test_a_region_starting_with_a_bar_starts_at_its_bar_line(self):
        card = self.card_of("Arrows & Brackets")
        lines = self.browser.execute_script(
            "return Array.from(arguments[0].querySelectorAll('line')).map((e) => e.getBoundingClientRect().left)", card)
        drawn = self.browser.execute_script(READ_CARD, card)
        starts = {}
        for band in drawn["bands"]:
            starts.setdefault(band["region"], band["box"][0])
        rows = export_rows(next(c for c in self.charts if c.name == "arrows.vrel"))
        checked = 0
        for i, row in enumerate(rows):
            if row["beat"] == 1 and (i == 0 or rows[i - 1]["region"] != row["region"]):
                self.assertTrue(any(abs(x - starts[row["region"] - 1]) < 1 for x in lines), row)
                checked += 1
        self.assertGreater(checked, 1)

    def test_transposing_changes_chord_names_and_not_labels(self):
        card = self.card_of("Arrows & Brackets")
        before = self.browser.execute_script(READ_CARD, card)
        self.select("transpose", "Eb")
        after = self.browser.execute_script(READ_CARD, card)
        self.select("transpose", "")
        names = [c["text"] for c in before["chords"]]
        moved = [c["text"] for c in after["chords"]]
        self.assertEqual(moved[names.index("Dm7")], "Fm7")
        self.assertEqual(moved[names.index("Db7")], "Fb7")  # the bII of Eb, spelled from its letter
        self.assertEqual(moved[names.index("C/E")], "Eb/G")
        self.assertEqual([l["text"] for l in after["labels"]], [l["text"] for l in before["labels"]])
        dm7 = next(c for c in before["chords"] if c["text"] == "Dm7")
        label = next(l for l in after["labels"] if l["chord"] == dm7["chord"])
        self.assertEqual(label["text"], "IIm7")

    def shown_names(self, card):
        """The names a card shows: its header key, its contents entry's key,
        the keys where regions start, the chord names, the labels'
        explanations."""
        return self.browser.execute_script("""
            const card = arguments[0];
            const texts = (root, selector) => Array.from(root.querySelectorAll(selector)).map((e) => e.textContent);
            const entry = document.querySelector(`#contents a[href="#${card.id}"]`).parentElement;
            return {
              header: texts(card, 'p.facts .tune-key'), contents: texts(entry, '.tune-key'),
              keys: texts(card, 'text.key-name').filter((t) => t.endsWith(':')).map((t) => t.slice(0, -1)),
              chords: texts(card, 'text.chord'),
              explanations: Array.from(card.querySelectorAll('text.label')).map((e) => e.getAttribute('aria-label')),
            };""", card)

    def test_transposing_writes_usual_keys_and_spells_chords_in_them(self):
        # Tune, key chosen: the tune's key, its regions' keys, its chords.
        cases = [
            # Fb major and Cb major are written E and B.
            ("Late Tram Home", "Db", "Db", "Db Gb E Db",
             "DbMaj7 Bbm7 Eb7 Ebm7 Ab7 DbMaj7 Gm7b5 C7 Fm7 Bb7 Ebm7 Ab7 Db6 "
             "Abm7 Db7 GbMaj7 F#m7 B7 EMaj7 Ebm7 Ab7 Ebm7 Ab7 DbMaj7"),
            ("Late Tram Home", "Gb", "Gb", "Gb B A Gb",
             "GbMaj7 Ebm7 Ab7 Abm7 Db7 GbMaj7 Cm7b5 F7 Bbm7 Eb7 Abm7 Db7 Gb6 "
             "C#m7 F#7 BMaj7 Bm7 E7 AMaj7 Abm7 Db7 Abm7 Db7 GbMaj7"),
            # Ebb major is written D; of F# and Gb major, Gb in a flat key, F# in a sharp one; a bass
            # and a chord written as intervals are moved too.
            ("Far Keys", "Db", "Db", "Db D F A Gb Bbm Db",
             "Ebm7 Ab7 DbMaj7 Em7 A7 DMaj7 Gm7 C7 FMaj7 Bm7 E7 AMaj7 Abm7 Db7 GbMaj7 Cm7b5 F7 Bbm6 "
             "Ebm7 Ab7/C Db7b13/F Ebm7 Ab7 DbMaj7"),
            ("Far Keys", "F#", "F#", "F# G Bb D B D#m F#",
             "G#m7 C#7 F#Maj7 Am7 D7 GMaj7 Cm7 F7 BbMaj7 Em7 A7 DMaj7 C#m7 F#7 BMaj7 E#m7b5 A#7 D#m6 "
             "G#m7 C#7/E# F#7b13/A# G#m7 C#7 F#Maj7"),
            ("Far Keys", "Gb", "Gb", "Gb G Bb D B Ebm Gb",
             "Abm7 Db7 GbMaj7 Am7 D7 GMaj7 Cm7 F7 BbMaj7 Em7 A7 DMaj7 C#m7 F#7 BMaj7 Fm7b5 Bb7 Ebm6 "
             "Abm7 Db7/F Gb7b13/Bb Abm7 Db7 GbMaj7"),
            # A minor tune moved to Db is in C#m.
            ("Slow Boat Blues", "Db", "C#m", "C#m",
             "C#m7 F#m7 C#m7 C#m7 F#m7 F#m7 C#m7 C#m7 A7 G#7b9 C#m7 A7 D#m7b5 G#7"),
            # The bII of Gb would be Abb: written G.
            ("Every Reading", "Gb", "Gb", "Gb Gb Ebm",
             "Gb Cb6 Abm7 Db7 Gb Fdim7 Gb Eb7 Abm7 G7 Gb Bb7 Eb7 Ab7 Db7 GbMaj7 Gbsus Ab7 Cb Fm7b5 Bb7 Ebm Ebm6 Ebm"),
        ]
        for title, tonic, header, keys, chords in cases:
            with self.subTest(title=title, key=tonic):
                card = self.card_of(title)
                self.select("transpose", tonic)
                try:
                    shown = self.shown_names(card)
                finally:
                    self.select("transpose", "")
                self.assertEqual(shown["header"], [header])
                self.assertEqual(shown["contents"], [header])
                self.assertEqual(shown["keys"], keys.split())
                self.assertEqual(shown["chords"], chords.split())
                if (title, tonic) == ("Late Tram Home", "Db"):
                    # The explanations name the keys and chords shown.
                    self.assertIn("F#m7: a minor seventh chord on the II of E major", shown["explanations"])
                    self.assertIn("B7: a dominant seventh chord, the dominant of E major, resolving to EMaj7",
                                  shown["explanations"])

    def test_no_key_chosen_gives_an_unusual_key_or_a_double_accidental(self):
        tonics = self.browser.execute_script(
            "return Array.from(document.querySelectorAll('#transpose option')).map((o) => o.value).filter(Boolean)")
        self.assertEqual(len(tonics), 13)
        cards = [card for chart, card, rows in self.drawn_charts()]
        try:
            for tonic in tonics:
                self.select("transpose", tonic)
                for card in cards:
                    shown = self.shown_names(card)
                    with self.subTest(key=tonic, tune=card.find_element(By.TAG_NAME, "h2").text):
                        for key in shown["header"] + shown["contents"] + shown["keys"]:
                            self.assertIn(key, USUAL_KEYS)
                        for chord in shown["chords"]:
                            self.assertRegex(chord, r"^[A-G][#b]?([^#b].*)?$")
                            self.assertNotRegex(chord, r"/[A-G](##|bb)")
        finally:
            self.select("transpose", "")

    def test_as_written_shows_the_tune_as_written(self):
        cards = [card for chart, card, rows in self.drawn_charts()]
        before = [self.shown_names(card) for card in cards]
        self.select("transpose", "F#")
        self.select("transpose", "")
        self.assertEqual([self.shown_names(card) for card in cards], before)
        self.assertEqual(before[[c.find_element(By.TAG_NAME, "h2").text for c in cards].index("Late Tram Home")]["header"],
                         ["Eb"])

    def test_labels_explain_themselves_on_focus(self):
        card = self.card_of("Arrows & Brackets")
        label = card.find_element(By.XPATH, ".//*[local-name()='text' and @class='label' and text()='V7/II']")
        self.browser.execute_script("arguments[0].focus()", label)
        tip = self.browser.find_element(By.ID, "explanation")
        self.assertTrue(tip.is_displayed())
        self.assertEqual(tip.text, "A7: a dominant seventh chord, the dominant of the II of C major, resolving to Dm7")

    def test_each_reading_and_quality_is_explained(self):
        card = self.card_of("Every Reading")
        drawn = self.browser.execute_script(READ_CARD, card)
        explanations = {(label["text"], label["explanation"]) for label in drawn["labels"]}
        expected = {
            "IMaj": "C: a major triad on the I of C major",
            "IVMaj": "F6: a major chord (major sixth) on the IV of C major",
            "IIm7": "Dm7: a minor seventh chord on the II of C major",
            "V7": "G7: a dominant seventh chord, the dominant of C major, resolving to C",
            "VIIdim": "Bdim7: a diminished seventh chord on the VII of C major",
            "V7/II": "A7: a dominant seventh chord, the dominant of the II of C major, resolving to Dm7",
            "subV7": "Db7: a dominant seventh chord, the tritone substitute for the dominant of C major, resolving to C",
            "(V7/VI)": "E7: a dominant seventh chord, the dominant of the VI of C major, resolving to A7;"
                       " it heads a chain of dominants",
            "?": "Csus: a chord (suspended fourth) with no reading in C major",
            "(IV7)": "D7: a dominant seventh chord on the IV of A minor, a dominant that does not resolve here",
            "IIm7b5": "Bm7b5: a half-diminished seventh chord on the II of A minor",
            "Im": "Am: a minor triad on the I of A minor",
            "Im6": "Am6: a minor sixth chord on the I of A minor",
        }
        for label, explanation in expected.items():
            with self.subTest(label=label):
                self.assertIn((label, explanation), explanations)
        # The names in the explanation are the names shown: moved with the chords.
        self.select("transpose", "Eb")
        try:
            moved = self.browser.execute_script(READ_CARD, card)
            explanations = {label["text"]: label["explanation"] for label in moved["labels"]}
            self.assertEqual(explanations["V7/II"],
                             "C7: a dominant seventh chord, the dominant of the II of Eb major, resolving to Fm7")
        finally:
            self.select("transpose", "")

    def test_bars_per_row_and_what_is_shown(self):
        card = self.card_of("Arrows & Brackets")
        rows_of = "return new Set(Array.from(arguments[0].querySelectorAll('text.chord')).map((e) => e.getAttribute('y'))).size"
        four = self.browser.execute_script(rows_of, card)
        self.select("bars-per-row", "2")
        self.assertEqual(self.browser.execute_script(rows_of, card), 2 * four)
        self.select("bars-per-row", "4")
        self.select("show", "chords")
        self.assertEqual(card.find_elements(By.CSS_SELECTOR, "text.label"), [])
        self.select("show", "labels")
        self.assertEqual(card.find_elements(By.CSS_SELECTOR, "text.chord"), [])
        self.assertTrue(card.find_elements(By.CSS_SELECTOR, "text.label"))
        self.select("show", "both")

    def test_titles_and_styles_are_text(self):
        card = self.card_of("</script><b>")
        self.assertEqual(card.find_elements(By.CSS_SELECTOR, "h2 b"), [])
        self.assertIn('<i>Ballad</i> & "more"', card.find_element(By.CSS_SELECTOR, "p.facts").text)
        self.assertTrue(card.find_elements(By.CSS_SELECTOR, "text.chord"))

    def test_search_narrows_the_list(self):
        entries = lambda: [e for e in self.browser.find_elements(By.CSS_SELECTOR, "#contents > li") if e.is_displayed()]
        everything = len(entries())
        search = self.browser.find_element(By.ID, "search")
        self.browser.execute_script("window.scrollTo(0, 0)")
        try:
            search.send_keys("waltz")
            found = entries()
            self.assertLess(len(found), everything)
            self.assertTrue(found and all("waltz" in e.text.lower() for e in found))
            self.assertFalse(self.card_of("Arrows & Brackets", drawn=False).is_displayed())
        finally:
            search.send_keys(Keys.CONTROL, "a", Keys.DELETE)
        self.assertEqual(len(entries()), everything)

    def test_saving_a_tune_gives_an_svg_file(self):
        card = self.card_of("Arrows & Brackets")
        self.browser.execute_script("""
            window.savedFiles = [];
            const original = URL.createObjectURL;
            URL.createObjectURL = (blob) => { blob.text().then((t) => window.savedFiles.push(t)); return original(blob); };
            arguments[0].querySelector('button.save').click();""", card)
        saved = self.browser.execute_async_script("""
            const done = arguments[0];
            const wait = () => window.savedFiles.length ? done(window.savedFiles) : setTimeout(wait, 20);
            wait();""")
        self.assertEqual(len(saved), 1)
        self.assertTrue(saved[0].startswith('<?xml version="1.0" encoding="UTF-8"?>\n<svg '))
        self.assertIn(' xmlns="http://www.w3.org/2000/svg"', saved[0].split(">")[1])
        self.assertIn("<title>Arrows &amp; Brackets</title>", saved[0])

    def test_printing_draws_every_tune_and_leaves_out_the_controls(self):
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            self.browser.execute_script("window.dispatchEvent(new Event('beforeprint'))")
            self.assertFalse(self.browser.find_element(By.ID, "controls").is_displayed())
            self.assertFalse(self.browser.find_element(By.ID, "search").is_displayed())
            self.assertEqual(self.browser.execute_script(
                "return Array.from(document.querySelectorAll('svg.roadmap')).filter((s) => !s.childElementCount)"
                ".map((s) => s.closest('section').querySelector('h2').textContent)"), [])
        finally:
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
            self.browser.execute_script("window.dispatchEvent(new Event('afterprint'))")

    def test_zz_no_request_and_no_console_error(self):
        errors = [e for e in self.browser.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(errors, [])
        requests = []
        for entry in self.browser.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent" and \
                    message["params"].get("documentURL") == self.page.as_uri():
                requests.append(message["params"]["request"]["url"])
        self.assertTrue(all(url.startswith(("file:", "blob:", "data:")) for url in requests), requests)

    def test_zz_screenshots(self):
        out = Path(ARGS.output)
        out.mkdir(parents=True, exist_ok=True)
        for chart, card, rows in self.drawn_charts():
            # The card just under the controls, which stay at the top.
            self.browser.execute_script(
                "window.scrollTo(0, arguments[0].getBoundingClientRect().top + window.scrollY"
                " - document.querySelector('body > header').offsetHeight)", card)
            card.screenshot(str(out / (chart.stem + ".png")))

    def select(self, control, value):
        self.browser.execute_script(
            "const s = document.getElementById(arguments[0]); s.value = arguments[1];"
            "s.dispatchEvent(new Event('change', { bubbles: true }));", control, value)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--view", required=True)
    parser.add_argument("--export", required=True)
    parser.add_argument("--charts", nargs="+", required=True)
    parser.add_argument("--output", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
