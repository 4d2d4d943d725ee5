"""Harmonic analysis of jazz lead-sheet chord charts.

The analysis of a chart is an Analysis: its chords, key regions, groups and
arrows as read-only objects, and the text and tables the commands make of it:

    import sorvo
    analysis = sorvo.analyse_file("examples/slow_boat_blues.vrel")
    print(analysis.text())                    # as the sorvo command prints it
    rows = analysis.rows()                    # as sorvo-export writes them
    labels = [chord.label for chord in analysis.chords]

A chart that cannot be read or analysed raises ChartError, a ValueError;
analyse_files() returns the ChartError in that chart's place instead, so
that one bad chart in a collection leaves the others whole.

import_file() reads what sorvo-import reads (playlists, links, **jazz files,
MusicXML scores) into Tune objects, each with its metadata, its chart and its
analysis; to_dataframe() joins the rows of many analyses with their tunes'
metadata in a pandas DataFrame:

    tunes = sorvo.import_file("Jazz Combo.html")
    frame = sorvo.to_dataframe(tunes)         # a row a chord, with the metadata
"""

from __future__ import annotations

# Type checkers take this as true; importing typing would add to every
# program's start-up.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Iterable, Optional, Tuple, Union


class ChartError(ValueError):
    """A chart that cannot be read or analysed, as the commands report it.

    kind is the error's kind as sorvo names it ("Failure" for text that is no
    chart or a chord the analysis cannot read, "Sys_error" for a file that
    cannot be read); message its text ("Invalid input line: Tempo 120");
    file the chart's file and line the line, from 1, where they are known
    (else None). str() reads as sorvo-export's report without the command's
    name, 'charts/a.vrel:4: Failure("Invalid input line: Tempo 120")', or,
    for a chart given as text without a file, as sorvo's:
    'Failure("Invalid input line: Tempo 120")'.
    """

    def __init__(self, text: str, kind: str = "Failure", message: Optional[str] = None,
                 file: Optional[str] = None, line: Optional[int] = None) -> None:
        super().__init__(text)
        self.kind = kind
        self.message = text if message is None else message
        self.file = file
        self.line = line


from ._sorvo import (  # noqa: E402  (the extension module looks ChartError up here)
    Analysis,
    Chord,
    Dominant,
    DominantChain,
    NoReading,
    Numeral,
    OnDegree,
    PassingChord,
    Region,
    Resolve,
    Substitute,
    ThroughPassing,
    TritoneSubstitute,
    Turnaround,
    Tune,
    TwoFive,
    UnresolvedDominant,
    Written,
    analyse,
    analyse_file,
    analyse_files,
    import_file,
)
from . import _sorvo  # noqa: E402

__version__: str = _sorvo.version()
"""The version of the library, as the commands' --version print it."""

__all__ = [
    "Analysis", "ChartError", "Chord", "Dominant", "DominantChain", "NoReading", "Numeral", "OnDegree",
    "PassingChord", "Region", "Resolve", "Substitute", "ThroughPassing", "TritoneSubstitute", "Tune", "Turnaround",
    "TwoFive", "UnresolvedDominant", "Written", "analyse", "analyse_file", "analyse_files", "import_file",
    "to_dataframe", "__version__",
]

_dtypes = {"text": object, "number": "Int64", "decimal": "float64"}


def to_dataframe(items: Iterable[Union[Analysis, ChartError, Tune, Tuple[Tune, Union[Analysis, ChartError]]]],
                 *, summary: bool = False) -> Any:
    """The rows of many analyses as one pandas DataFrame, as sorvo-export writes them.

    One row a chord as written (or, with summary=True, one row a chart, as
    sorvo-export --summary), in the order of the items and of their chords.
    Each item is an Analysis; a Tune, which is analysed here; or a
    (tune, analysis) pair, such as [(t, t.analyse()) for t in tunes] makes
    once for both tables. The rows of a tune or pair carry the tune's
    metadata columns (Tune.metadata()) after the export's: the rows' own
    file column stands for the tune's, and a name the export uses for
    something else takes the prefix tune_ (tune_key beside each chord's key,
    tune_bars beside the summary's bars); in the rows of an Analysis alone
    they are empty. Without any tune among the items there are no metadata
    columns. Whole-number columns have pandas' nullable Int64 type, shares
    float64, text columns hold str or None. A ChartError, as analyse_files()
    returns it for a failing chart, a skipped tune and a tune whose analysis
    fails are passed over, as sorvo-export leaves failing charts out. Needs
    pandas; raises ImportError saying so without it.
    """
    try:
        import pandas  # type: ignore[import]
    except ImportError as error:
        raise ImportError("sorvo.to_dataframe needs pandas, which is not installed "
                          "(Debian: apt install python3-pandas; elsewhere: pip install pandas)") from error
    columns = _sorvo.table_columns([_analysed(item) for item in items], summary)
    return pandas.DataFrame({name: pandas.Series(values, dtype=_dtypes[kind], name=name)
                             for name, kind, values in columns})


def _analysed(item: Any) -> Any:
    """A Tune as a (tune, analysis) pair, its ChartError in the analysis's place for one that cannot be
    analysed; any other item as it is."""
    if not isinstance(item, Tune):
        return item
    try:
        return (item, item.analyse())
    except ChartError as error:
        return (item, error)
