"""import_file(): the tunes sorvo-import reads, each with the chart file and
the row of metadata.tsv sorvo-import writes for it, and its analysis."""

from pathlib import Path

import pytest

import sorvo

FIXTURES = Path(__file__).resolve().parents[1] / "library" / "fixtures"
# A text of links (two tunes and one without chords), a **jazz file, a score.
INPUTS = ["links.txt", "gentle_rain.jazz", "blue_day.musicxml"]
NUMBERS = {"year", "tempo", "index", "bars"}


def metadata_rows(table):
    """The rows of a metadata.tsv as dicts of typed values."""
    header, *lines = table.decode("utf-8").split("\n")[:-1]
    names = header.split("\t")
    return [{name: None if text == "" else int(text) if name in NUMBERS else text
             for name, text in zip(names, line.split("\t"))} for line in lines]


@pytest.mark.parametrize("name", INPUTS)
def test_tunes_are_what_sorvo_import_writes(name, run_import, tmp_path):
    path = str(FIXTURES / name)
    tunes = sorvo.import_file(path)
    done = run_import("-o", tmp_path, path)
    assert done.returncode == (1 if any(tune.skipped for tune in tunes) else 0), done.stdout
    written = [tune for tune in tunes if tune.skipped is None]
    rows = metadata_rows((tmp_path / "metadata.tsv").read_bytes())
    assert [tune.metadata() for tune in written] == rows
    for tune, row in zip(written, rows):
        assert {column: getattr(tune, column) for column in row} == row
        assert tune.chart == (tmp_path / tune.file).read_bytes().decode("utf-8")
    for tune in tunes:
        if tune.skipped is not None:
            assert (tune.chart, tune.file) == (None, None)
            assert f'skipped "{tune.title}" ({path}): {tune.skipped}\n'.encode() in done.stdout


def test_a_compressed_score_reads_as_the_score_it_holds(run_import, tmp_path):
    import zipfile
    archive = tmp_path / "blue_day.mxl"
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as packed:
        packed.writestr("META-INF/container.xml", '<?xml version="1.0" encoding="UTF-8"?>\n<container><rootfiles>'
                        '<rootfile full-path="score/blue_day.musicxml"/></rootfiles></container>\n')
        packed.write(FIXTURES / "blue_day.musicxml", "score/blue_day.musicxml")
    tune, = sorvo.import_file(archive)
    plain, = sorvo.import_file(FIXTURES / "blue_day.musicxml")
    assert tune.chart == plain.chart and tune.source == str(archive)
    assert {**tune.metadata(), "source": None} == {**plain.metadata(), "source": None}
    assert run_import("-o", tmp_path / "out", archive).returncode == 0
    assert metadata_rows((tmp_path / "out" / "metadata.tsv").read_bytes()) == [tune.metadata()]


def test_each_kind_of_input_gives_its_tunes():
    assert [(t.title, t.index, t.skipped) for t in sorvo.import_file(FIXTURES / "links.txt")] == [
        ("The Blues", 1, None), ("Waltz for Two", 2, None), ("Nothing", 3, "empty chart")]
    rain, = sorvo.import_file(str(FIXTURES / "gentle_rain.jazz").encode())
    assert (rain.title, rain.composer, rain.year, rain.key, rain.meter) == (
        "The Gentle Rain", "Some Someone", 1965, "Bbm", "4/4, 3/4")
    day, = sorvo.import_file(FIXTURES / "blue_day.musicxml")
    assert (day.file, day.tempo, day.notes, day.source) == (
        "blue-day.vrel", 132, "2 bars in 6/8 written as 4/4", str(FIXTURES / "blue_day.musicxml"))


@pytest.mark.parametrize("name", INPUTS)
def test_a_tune_analyses_as_its_chart_text(name, run_sorvo, tmp_path):
    for tune in sorvo.import_file(FIXTURES / name):
        if tune.skipped is not None:
            continue
        analysis = tune.analyse()
        read = sorvo.analyse(tune.chart, file=tune.file)
        assert analysis.file == tune.file
        assert (analysis.text(), analysis.rows(), analysis.summary()) == (read.text(), read.rows(), read.summary())
        assert (analysis.chords, analysis.regions, analysis.groups) == (read.chords, read.regions, read.groups)
        chart = tmp_path / tune.file
        chart.write_text(tune.chart)
        assert analysis.text() == run_sorvo(chart).stdout.decode()


def test_a_skipped_tune_has_no_analysis():
    path = str(FIXTURES / "links.txt")
    nothing = sorvo.import_file(path)[2]
    with pytest.raises(sorvo.ChartError) as raised:
        nothing.analyse()
    error = raised.value
    assert (error.kind, error.message, error.file, error.line) == ("Failure", "empty chart", path, None)


def bad_inputs(folder):
    """Inputs sorvo-import cannot read, each in another way, by the error's kind."""
    (folder / "notes.txt").write_text("No links here, only words.\n")
    (folder / "broken.musicxml").write_text("<score-partwise><part-list>\n")
    (folder / "huge.txt").write_bytes(b"x" * (16 * 1024 * 1024 + 1))
    return {"Unknown_input": folder / "notes.txt", "Unreadable_score": folder / "broken.musicxml",
            "Input_too_large": folder / "huge.txt", "Sys_error": folder / "missing.jazz"}


def test_bad_input_is_a_chart_error_naming_the_file_as_sorvo_import_reports_it(run_import, tmp_path):
    for kind, path in bad_inputs(tmp_path).items():
        with pytest.raises(sorvo.ChartError) as raised:
            sorvo.import_file(path)
        error = raised.value
        assert (error.kind, error.file, error.line) == (kind, str(path), None)
        reported = run_import("-o", tmp_path / "out", path).stderr.decode()
        said = f"cannot read {error.message}" if kind == "Sys_error" else f"{path}: {error.message}"
        assert reported == f"sorvo-import: {said}\n", kind
        assert str(error).startswith(f"{path}: ")


def test_a_data_frame_of_tunes_carries_their_metadata():
    pandas = pytest.importorskip("pandas")
    tunes = [tune for name in INPUTS for tune in sorvo.import_file(FIXTURES / name)]
    skipped = [tune for tune in tunes if tune.skipped is not None]
    written = [tune for tune in tunes if tune.skipped is None]
    assert len(skipped) == 1
    plain = sorvo.analyse("|C | G7 | C | C |\n")

    def records(frame):
        return frame.astype(object).where(frame.notna(), None).to_dict("records")

    def with_metadata(row, tune, taken):
        metadata = {name: value for name, value in tune.metadata().items() if name != "file"}
        return {**row, **{("tune_" + name if name in taken else name): value for name, value in metadata.items()}}

    # Tunes, analysed for the frame, and one chart's analysis alone.
    frame = sorvo.to_dataframe(tunes + [plain])
    chord_columns = set(plain.rows()[0])
    expected = [with_metadata(row, tune, chord_columns) for tune in written for row in tune.analyse().rows()]
    empty = with_metadata({}, written[0], chord_columns)
    expected += [{**row, **{name: None for name in empty}} for row in plain.rows()]
    assert records(frame) == expected
    assert "tune_key" in frame and "title" in frame and "file" in frame
    assert frame["year"].dtype == "Int64" and frame["bars"].dtype == "Int64" and frame["title"].dtype == object
    assert list(frame.loc[frame.title == "The Gentle Rain", "year"].unique()) == [1965]

    # Pairs analysed once for both tables; failures passed over.
    pairs = [(tune, tune.analyse()) for tune in written]
    failed = sorvo.analyse_files([FIXTURES / "links.txt"])[0]
    summary = sorvo.to_dataframe(pairs + [failed, (skipped[0], failed)], summary=True)
    summary_columns = set(plain.summary())
    assert records(summary) == [with_metadata(a.summary(), t, summary_columns) for t, a in pairs]
    assert "tune_bars" in summary and "key" in summary
    assert list(summary["bars"]) == list(summary["tune_bars"])
    assert list(sorvo.to_dataframe(pairs).columns) == list(frame.columns)
    assert isinstance(summary, pandas.DataFrame)
    # Tunes without an analysis still give the metadata columns, with no rows.
    assert list(sorvo.to_dataframe(skipped).columns) == list(frame.columns) and len(sorvo.to_dataframe(skipped)) == 0
