"""Type stubs of the extension module sorvo._sorvo; use it through the package sorvo."""

import os
from typing import Any, Iterable, Optional, Union

from . import ChartError

_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]

class Numeral:
    """A degree of the key as a roman numeral with its alteration: bIII is Numeral(3, -1)."""
    __match_args__ = ("degree", "alteration")
    @property
    def degree(self) -> int: ...
    @property
    def alteration(self) -> int: ...

class OnDegree:
    """A chord read as the degree of its root with its kind: IIm7, IMaj, bVII7."""
    __match_args__ = ("numeral", "kind")
    @property
    def numeral(self) -> Numeral: ...
    @property
    def kind(self) -> str: ...

class UnresolvedDominant:
    """A dominant seventh that resolves to nothing that follows it: (II7)."""
    __match_args__ = ("numeral",)
    @property
    def numeral(self) -> Numeral: ...

class Dominant:
    """A dominant seventh falling a fifth to the chord on the target degree: V7/II."""
    __match_args__ = ("target", "heads_chain")
    @property
    def target(self) -> Numeral: ...
    @property
    def heads_chain(self) -> bool: ...

class TritoneSubstitute:
    """A dominant seventh falling a semitone to the chord on the target degree: subV7/V."""
    __match_args__ = ("target", "heads_chain")
    @property
    def target(self) -> Numeral: ...
    @property
    def heads_chain(self) -> bool: ...

class NoReading:
    """A chord the key gives no reading of: ?."""
    __match_args__ = ()

_Reading = Union[OnDegree, UnresolvedDominant, Dominant, TritoneSubstitute, NoReading]

class Turnaround:
    """Four chords leading back to the start of a phrase: I VI II V and its kin."""
    __match_args__ = ("first", "last")
    @property
    def first(self) -> int: ...
    @property
    def last(self) -> int: ...
    @property
    def name(self) -> str: ...

class TwoFive:
    """A II and the V it leads to."""
    __match_args__ = ("first", "last", "substitute_five")
    @property
    def first(self) -> int: ...
    @property
    def last(self) -> int: ...
    @property
    def substitute_five(self) -> bool: ...
    @property
    def name(self) -> str: ...

class DominantChain:
    """Dominants each resolving to the next, II-Vs among them."""
    __match_args__ = ("first", "last")
    @property
    def first(self) -> int: ...
    @property
    def last(self) -> int: ...
    @property
    def name(self) -> str: ...

class PassingChord:
    """A dominant reaching its target through a passing chord: the passing chord and the target."""
    __match_args__ = ("first", "last")
    @property
    def first(self) -> int: ...
    @property
    def last(self) -> int: ...
    @property
    def name(self) -> str: ...

_Group = Union[Turnaround, TwoFive, DominantChain, PassingChord]

class Resolve:
    """A dominant falling a fifth to its target."""
    __match_args__ = ("source", "target")
    @property
    def source(self) -> int: ...
    @property
    def target(self) -> int: ...
    @property
    def name(self) -> str: ...

class Substitute:
    """A tritone substitute falling a semitone to its target."""
    __match_args__ = ("source", "target")
    @property
    def source(self) -> int: ...
    @property
    def target(self) -> int: ...
    @property
    def name(self) -> str: ...

class ThroughPassing:
    """A dominant reaching its target through the passing chord between them."""
    __match_args__ = ("source", "passing", "target")
    @property
    def source(self) -> int: ...
    @property
    def passing(self) -> int: ...
    @property
    def target(self) -> int: ...
    @property
    def name(self) -> str: ...

_Arrow = Union[Resolve, Substitute, ThroughPassing]

class Chord:
    """A chord as the analysis hears it, with its reading in its key region."""
    __match_args__ = ("index", "symbol", "root", "bass", "kind", "onset", "beats", "bar", "label", "reading",
                      "silent", "region", "key", "groups", "arrow", "written")
    @property
    def index(self) -> int: ...
    @property
    def symbol(self) -> str: ...
    @property
    def root(self) -> str: ...
    @property
    def bass(self) -> Optional[str]: ...
    @property
    def kind(self) -> Optional[str]: ...
    @property
    def onset(self) -> int: ...
    @property
    def beats(self) -> int: ...
    @property
    def bar(self) -> int: ...
    @property
    def label(self) -> str: ...
    @property
    def reading(self) -> _Reading: ...
    @property
    def silent(self) -> bool: ...
    @property
    def region(self) -> int: ...
    @property
    def key(self) -> str: ...
    @property
    def groups(self) -> tuple[_Group, ...]: ...
    @property
    def arrow(self) -> Optional[_Arrow]: ...
    @property
    def written(self) -> int: ...

class Region:
    """A stretch of chords read in one key."""
    __match_args__ = ("index", "key", "tonic", "minor", "first", "last")
    @property
    def index(self) -> int: ...
    @property
    def key(self) -> str: ...
    @property
    def tonic(self) -> str: ...
    @property
    def minor(self) -> bool: ...
    @property
    def first(self) -> int: ...
    @property
    def last(self) -> int: ...

class Written:
    """A chord as the chart writes it: one chord of a bar."""
    __match_args__ = ("index", "bar", "position", "onset", "beats", "symbol", "chord")
    @property
    def index(self) -> int: ...
    @property
    def bar(self) -> int: ...
    @property
    def position(self) -> int: ...
    @property
    def onset(self) -> int: ...
    @property
    def beats(self) -> int: ...
    @property
    def symbol(self) -> str: ...
    @property
    def chord(self) -> int: ...

class Analysis:
    """The analysis of one chart."""
    @property
    def file(self) -> Optional[str]: ...
    @property
    def name(self) -> str: ...
    @property
    def key(self) -> Optional[str]: ...
    @property
    def meter(self) -> int: ...
    @property
    def bars(self) -> int: ...
    @property
    def chords(self) -> tuple[Chord, ...]: ...
    @property
    def regions(self) -> tuple[Region, ...]: ...
    @property
    def written(self) -> tuple[Written, ...]: ...
    @property
    def groups(self) -> tuple[_Group, ...]: ...
    @property
    def arrows(self) -> tuple[_Arrow, ...]: ...
    def text(self) -> str:
        """The analysis as the sorvo command prints it, byte for byte."""
    def rows(self) -> list[dict[str, Any]]:
        """The rows sorvo-export writes for the chart, one dict a chord as written."""
    def summary(self) -> dict[str, Any]:
        """The chart's line of sorvo-export --summary, as a dict."""

class Tune:
    """A tune imported by import_file(): its row of metadata.tsv as attributes, its chart and its analysis."""
    @property
    def file(self) -> Optional[str]:
        """The name sorvo-import gives its chart file ('the-gentle-rain.vrel'); None for a skipped tune."""
    @property
    def title(self) -> str: ...
    @property
    def composer(self) -> Optional[str]: ...
    @property
    def year(self) -> Optional[int]: ...
    @property
    def style(self) -> Optional[str]: ...
    @property
    def key(self) -> Optional[str]: ...
    @property
    def meter(self) -> Optional[str]: ...
    @property
    def tempo(self) -> Optional[int]: ...
    @property
    def source(self) -> str: ...
    @property
    def index(self) -> int: ...
    @property
    def bars(self) -> int: ...
    @property
    def notes(self) -> Optional[str]: ...
    @property
    def sections(self) -> Optional[str]:
        """The sections the source marks, in the order played: 'i:4 A:8 A:8 B:8 A:8'; None when it marks none."""
    @property
    def chart(self) -> Optional[str]:
        """The text of the chart file sorvo-import writes; None for a skipped tune."""
    @property
    def skipped(self) -> Optional[str]:
        """Why the tune has no chart, or None."""
    def analyse(self) -> Analysis:
        """The analysis of the tune's chart; raises ChartError for a skipped tune."""
    def metadata(self) -> dict[str, Any]:
        """The tune's row of metadata.tsv as a dict."""

def analyse(text: Union[str, bytes], file: Optional[_Path] = None) -> Analysis:
    """Analyses the text of a chart file; raises ChartError."""

def analyse_file(path: _Path) -> Analysis:
    """Analyses the chart file at path; raises ChartError naming the file."""

def analyse_files(paths: Iterable[_Path], threads: Optional[int] = None) -> list[Union[Analysis, ChartError]]:
    """Analyses many chart files on several threads; a failing chart's ChartError stands in its place."""

def import_file(path: _Path) -> list[Tune]:
    """The tunes of a playlist, a text of links, a **jazz file or a MusicXML score; raises ChartError naming the file."""

def table_columns(items: Iterable[object], summary: bool = False) -> list[tuple[str, str, list[Any]]]:
    """The rows of the Analysis objects and (Tune, Analysis) pairs among the items as (name, type, values) columns."""

def version() -> str:
    """The version of the library and its commands."""
