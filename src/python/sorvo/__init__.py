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
"""

from __future__ import annotations

# Type checkers take this as true; importing typing would add to every
# program's start-up.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Iterable, Optional, Union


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
    TwoFive,
    UnresolvedDominant,
    Written,
    analyse,
    analyse_file,
    analyse_files,
)
from . import _sorvo  # noqa: E402

__version__: str = _sorvo.version()
"""The version of the library, as the commands' --version print it."""

__all__ = [
    "Analysis", "ChartError", "Chord", "Dominant", "DominantChain", "NoReading", "Numeral", "OnDegree",
    "PassingChord", "Region", "Resolve", "Substitute", "ThroughPassing", "TritoneSubstitute", "Turnaround",
    "TwoFive", "UnresolvedDominant", "Written", "analyse", "analyse_file", "analyse_files", "to_dataframe",
    "__version__",
]

_dtypes = {"text": object, "number": "Int64", "decimal": "float64"}


def to_dataframe(analyses: Iterable[Union[Analysis, ChartError]], *, summary: bool = False) -> Any:
    """The rows of many analyses as one pandas DataFrame, as sorvo-export writes them.

    One row a chord as written (or, with summary=True, one row a chart, as
    sorvo-export --summary), in the order of the analyses and of their
    chords. Whole-number columns have pandas' nullable Int64 type, shares
    float64, text columns hold str or None. ChartError items, as
    analyse_files() returns them for failing charts, are passed over, as
    sorvo-export leaves failing charts out. Needs pandas; raises ImportError
    saying so without it.
    """
    try:
        import pandas  # type: ignore[import]
    except ImportError as error:
        raise ImportError("sorvo.to_dataframe needs pandas, which is not installed "
                          "(Debian: apt install python3-pandas; elsewhere: pip install pandas)") from error
    columns = _sorvo.table_columns(analyses, summary)
    return pandas.DataFrame({name: pandas.Series(values, dtype=_dtypes[kind], name=name)
                             for name, kind, values in columns})
