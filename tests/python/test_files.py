"""analyse_files(): many charts on several threads, results in the order of
the paths, a failing chart's error in its place and the others whole."""

import pytest

import sorvo
from charts import FAILING, GOOD
from conftest import EXAMPLES


def outcome(result):
    """What a result says, comparable across runs."""
    if isinstance(result, sorvo.ChartError):
        return ("error", str(result), result.kind, result.message, result.file, result.line)
    return ("analysis", result.file, result.text(), result.rows(), result.summary())


@pytest.fixture
def collection(write_chart, tmp_path):
    """Examples, small charts, failing charts and a missing file, mixed."""
    good = [write_chart(text, f"good{n}.vrel") for n, text in enumerate(GOOD.values())]
    bad = [write_chart(text, f"bad{n}.vrel") for n, text in enumerate(FAILING.values())]
    mixed = [str(path) for path in EXAMPLES] + [p for pair in zip(good, bad) for p in pair] + good[len(bad):]
    return mixed + [str(tmp_path / "missing.vrel")]


def test_results_come_in_the_order_of_the_paths_whatever_the_threads(collection):
    paths = collection * 8
    one = [outcome(result) for result in sorvo.analyse_files(paths, threads=1)]
    assert one == [outcome(result) for result in sorvo.analyse_files(paths, threads=4)]
    assert one == [outcome(result) for result in sorvo.analyse_files(paths)]
    alone = []
    for path in collection:
        try:
            alone.append(outcome(sorvo.analyse_file(path)))
        except sorvo.ChartError as error:
            alone.append(outcome(error))
    assert one == alone * 8


def test_a_failing_chart_leaves_the_others_whole(write_chart, run_sorvo):
    first = write_chart(GOOD["cadences"], "first.vrel")
    bad = write_chart(FAILING["invalid line"], "bad.vrel")
    last = write_chart(GOOD["minor key"], "last.vrel")
    results = sorvo.analyse_files([first, bad, last], threads=2)
    assert [type(result) for result in results] == [sorvo.Analysis, sorvo.ChartError, sorvo.Analysis]
    assert (results[1].file, results[1].line, results[1].message) == (bad, 4, "Invalid input line: Tempo 120")
    assert results[0].text() == run_sorvo(first).stdout.decode()
    assert results[2].text() == run_sorvo(last).stdout.decode()
    assert (results[0].file, results[2].file) == (first, last)


def test_paths_may_be_path_objects_and_an_empty_list_gives_none(tmp_path):
    assert sorvo.analyse_files([]) == []
    assert sorvo.analyse_files(iter([EXAMPLES[0]]), threads=3)[0].file == str(EXAMPLES[0])


def test_arguments_that_are_no_list_of_paths_or_no_thread_count_are_refused():
    with pytest.raises(ValueError, match="threads must be at least 1"):
        sorvo.analyse_files([EXAMPLES[0]], threads=0)
    with pytest.raises(TypeError, match="not one path"):
        sorvo.analyse_files(str(EXAMPLES[0]))
    # The file system would read the name only up to the null byte.
    with pytest.raises(ValueError, match="null byte"):
        sorvo.analyse_files([str(EXAMPLES[0]) + "\0.txt"])
    with pytest.raises(ValueError, match="null byte"):
        sorvo.analyse_file(str(EXAMPLES[0]) + "\0.txt")


def test_other_python_threads_run_while_the_charts_are_analysed():
    import threading
    import time
    paths = [str(path) for path in EXAMPLES] * 400
    done = threading.Event()
    span = {}

    def analyse():
        span["start"] = time.perf_counter()
        sorvo.analyse_files(paths, threads=1)
        span["end"] = time.perf_counter()
        done.set()

    worker = threading.Thread(target=analyse)
    ticks = []
    worker.start()
    while not done.is_set():
        ticks.append(time.perf_counter())
    worker.join()
    during = [t for t in ticks if span["start"] <= t <= span["end"]]
    gaps = [b - a for a, b in zip([span["start"]] + during, during + [span["end"]])]
    # Holding the interpreter lock, the call would stop this thread for all of it.
    assert max(gaps) < (span["end"] - span["start"]) / 2
