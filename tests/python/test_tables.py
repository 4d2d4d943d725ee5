"""Analysis.rows() and .summary() hold what sorvo-export writes, typed, and
to_dataframe() puts them in a pandas DataFrame."""

import re
import sys

import pytest

import sorvo
from charts import FAILING, GOOD
from conftest import EXAMPLES

# The export's columns of whole numbers and of shares; the others are text.
NUMBERS = {"bar", "beat", "onset", "duration", "region", "group_id", "arrow_to", "chords", "bars", "regions",
           "twofives", "dominant_chains", "turnarounds", "passing", "secondary_dominants", "substitute_dominants",
           "key_changes"}
SHARES = {"home_share"}
ESCAPES = {"\\t": "\t", "\\n": "\n", "\\r": "\r", "\\\\": "\\"}


def value(column, text):
    if text == "":
        return None
    if column in NUMBERS:
        return int(text)
    if column in SHARES:
        return float(text)
    return re.sub(r"\\[tnr\\]", lambda m: ESCAPES[m.group()], text)


def parsed(tsv):
    """The rows of sorvo-export's TSV as dicts of typed values."""
    header, *lines = tsv.decode("utf-8").split("\n")[:-1]
    names = header.split("\t")
    return [{name: value(name, text) for name, text in zip(names, line.split("\t"))} for line in lines]


def charts(write_chart):
    return [str(path) for path in EXAMPLES] + [write_chart(text, f"{n}.vrel") for n, text in enumerate(GOOD.values())]


def test_rows_and_summary_are_what_sorvo_export_writes(run_export, write_chart):
    for path in charts(write_chart):
        analysis = sorvo.analyse_file(path)
        assert analysis.rows() == parsed(run_export(path).stdout), path
        assert [analysis.summary()] == parsed(run_export("--summary", path).stdout), path


@pytest.mark.parametrize("name", GOOD)
def test_a_chart_given_as_text_is_named_as_standard_input(name, run_export):
    text = GOOD[name].encode() if isinstance(GOOD[name], str) else GOOD[name]
    assert sorvo.analyse(GOOD[name]).rows() == parsed(run_export("-", stdin=text).stdout)
    assert sorvo.analyse(GOOD[name], file="tune.vrel").summary()["file"] == "tune.vrel"


def test_numbers_are_ints_shares_floats_and_empty_values_none():
    analysis = sorvo.analyse("|C | G7 | C | C |\n")
    first = analysis.rows()[0]
    assert (first["bar"], first["onset"], first["region"]) == (1, 0, 1)
    assert all(type(first[column]) is int for column in ("bar", "beat", "onset", "duration", "region"))
    assert first["bass"] is None and first["chart_key"] is None and first["arrow_to"] is None
    assert type(analysis.summary()["home_share"]) is float and analysis.summary()["home_share"] == 1.0


def test_a_data_frame_holds_the_rows_of_the_analyses_that_did_not_fail(write_chart):
    pandas = pytest.importorskip("pandas")
    paths = [str(EXAMPLES[0]), write_chart(FAILING["invalid chord"]), str(EXAMPLES[1])]
    analyses = sorvo.analyse_files(paths)
    assert isinstance(analyses[1], sorvo.ChartError)
    frame = sorvo.to_dataframe(analyses)
    expected = analyses[0].rows() + analyses[2].rows()
    assert len(frame) == len(expected)
    records = frame.astype(object).where(frame.notna(), None).to_dict("records")
    assert records == expected
    assert frame["onset"].dtype == "Int64" and frame["arrow_to"].dtype == "Int64"
    assert frame["label"].dtype == object
    summary = sorvo.to_dataframe(analyses, summary=True)
    assert list(summary["file"]) == [paths[0], paths[2]]
    assert summary["home_share"].dtype == "float64" and summary["twofives"].dtype == "Int64"
    empty = sorvo.to_dataframe([])
    assert len(empty) == 0 and list(empty.columns) == list(expected[0])
    assert isinstance(pandas.DataFrame(), type(empty))


def test_without_pandas_a_data_frame_is_an_import_error_saying_so(monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)
    with pytest.raises(ImportError, match="sorvo.to_dataframe needs pandas"):
        sorvo.to_dataframe([sorvo.analyse("|C | G7 | C | C |\n")])
