"""The analysis as read-only objects: chords, regions, written chords,
groups and arrows, agreeing with the rows sorvo-export writes."""

import pytest

import sorvo
from charts import GOOD
from conftest import EXAMPLES


def test_a_chords_reading_group_and_arrow_as_values():
    analysis = sorvo.analyse(GOOD["cadences"])
    assert (analysis.name, analysis.key, analysis.meter, analysis.bars, analysis.file) == ("Cadences", "C", 4, 4, None)
    chords = analysis.chords
    assert [chord.symbol for chord in chords] == ["Dm7", "G7", "CMaj7", "A7", "Dm7", "G7"]
    two, five = chords[0], chords[1]
    assert (two.kind, two.label, two.onset, two.beats, two.bar, two.key) == ("m7", "IIm7", 0, 2, 0, "C")
    assert two.reading == sorvo.analyse(GOOD["cadences"]).chords[0].reading
    match two.reading:
        case sorvo.OnDegree(sorvo.Numeral(2, 0), "m7"):
            pass
        case other:
            pytest.fail(f"read as {other!r}")
    assert isinstance(five.reading, sorvo.Dominant) and str(five.reading.target) == "I"
    assert five.reading.heads_chain is False and five.silent is False
    assert five.arrow == analysis.arrows[0]
    assert (type(five.arrow), five.arrow.source, five.arrow.target, five.arrow.name) == (sorvo.Resolve, 1, 2, "resolve")
    assert chords[3].label == "V7/II" and (chords[3].onset, chords[3].beats) == (8, 4)
    assert [type(group) for group in analysis.groups] == [sorvo.TwoFive, sorvo.TwoFive]
    assert [(g.first, g.last, g.substitute_five, g.name) for g in analysis.groups] == [
        (0, 1, False, "ii-v"), (4, 5, False, "ii-v")]
    assert two.groups == (analysis.groups[0],) and chords[2].groups == ()
    region, = analysis.regions
    assert (region.key, region.tonic, region.minor, region.first, region.last) == ("C", "C", False, 0, 5)
    assert [(w.bar, w.position, w.symbol, w.chord) for w in analysis.written][:3] == [
        (0, 0, "Dm7", 0), (0, 1, "G7", 1), (1, 0, "CMaj7", 2)]


def test_readings_of_every_case():
    substitutes = sorvo.analyse(GOOD["tritone substitutes"]).chords
    assert type(substitutes[1].reading) is sorvo.TritoneSubstitute and substitutes[1].arrow.name == "subresolve"
    assert type(substitutes[1].arrow) is sorvo.Substitute
    odd = sorvo.analyse(GOOD["chords of no kind"]).chords
    assert odd[0].kind is None and odd[0].label == "?" and type(odd[0].reading) is sorvo.NoReading
    slash = sorvo.analyse(GOOD["slash chords and holds"])
    joined, held = slash.chords[0], slash.chords[1]
    assert (joined.symbol, joined.beats, joined.bass, slash.written[1].symbol, slash.written[1].chord) == (
        "C", 8, None, "C/E", 0)
    assert (held.symbol, held.root, held.bass, held.beats, held.bar) == ("F/A", "F", "A", 3, 2)
    passing = sorvo.analyse(GOOD["passing chord"])
    assert passing.arrows[0] == passing.chords[1].arrow
    match passing.arrows[0]:
        case sorvo.ThroughPassing(1, 2, 3) as arrow:
            assert arrow.name == "passing"
        case other:
            pytest.fail(f"arrow {other!r}")
    assert [group.name for group in passing.chords[2].groups] == ["passing-chord"]


def test_values_are_read_only_compare_by_value_and_print_their_fields():
    chord = sorvo.analyse(GOOD["cadences"]).chords[0]
    with pytest.raises(AttributeError):
        chord.label = "I"
    with pytest.raises(AttributeError):
        chord.reading.numeral.degree = 3
    again = sorvo.analyse(GOOD["cadences"]).chords[0]
    assert chord == again and hash(chord) == hash(again) and chord != sorvo.analyse(GOOD["cadences"]).chords[4]
    assert repr(chord.reading) == "OnDegree(numeral=Numeral(degree=2, alteration=0), kind='m7')"
    assert sorvo.Resolve.__match_args__ == ("source", "target")


@pytest.mark.parametrize("path", EXAMPLES, ids=lambda p: p.name)
def test_the_objects_say_what_the_rows_say(path):
    analysis = sorvo.analyse_file(path)
    chords, groups = analysis.chords, analysis.groups
    rows = analysis.rows()
    assert len(rows) == len(analysis.written)
    for row, written in zip(rows, analysis.written):
        chord = chords[written.chord]
        first = chord.written == written.index
        assert (row["bar"], row["onset"], row["duration"], row["chord"]) == (
            written.bar + 1, written.onset, written.beats, written.symbol)
        if first:
            assert (row["chord"], row["root"], row["bass"], row["kind"]) == (
                chord.symbol, chord.root, chord.bass, chord.kind or "other")
        assert (row["key"], row["region"]) == (chord.key, chord.region + 1)
        assert row["label"] == (chord.label if first and chord.label else None)
        assert row["groups"] == (" ".join(f"{g.name}:{groups.index(g) + 1}" for g in chord.groups) or None)
        arrow = chord.arrow if first else None
        assert row["arrow"] == (arrow.name if arrow else None)
        assert row["arrow_to"] == (chords[arrow.target].written + 1 if arrow else None)
    assert sum(len(set(range(r.first, r.last + 1))) for r in analysis.regions) == len(chords)
