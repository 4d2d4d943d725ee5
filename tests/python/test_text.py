"""Analysis.text() is what sorvo prints, and a chart sorvo refuses raises
the ChartError that says what sorvo says."""

import pytest

import sorvo
from charts import FAILING, FAILING_LINES, GOOD
from conftest import EXAMPLES


def reported(process):
    """sorvo's report of a failure, Kind("escaped message"), from its first line."""
    first = process.stderr.decode("utf-8", "surrogateescape").split("\n")[0]
    assert first.startswith("Uncaught exception: ")
    return first[len("Uncaught exception: "):]


@pytest.mark.parametrize("path", EXAMPLES, ids=lambda p: p.name)
def test_text_of_every_example_is_what_sorvo_prints(path, run_sorvo):
    printed = run_sorvo(path)
    assert printed.returncode == 0
    assert sorvo.analyse_file(path).text() == printed.stdout.decode()
    assert sorvo.analyse(path.read_text()).text() == printed.stdout.decode()


@pytest.mark.parametrize("name", GOOD)
def test_text_of_small_charts_is_what_sorvo_prints(name, run_sorvo, write_chart):
    path = write_chart(GOOD[name])
    printed = run_sorvo(path)
    assert printed.returncode == 0, printed.stderr
    assert sorvo.analyse_file(path).text() == printed.stdout.decode()
    assert sorvo.analyse(GOOD[name]).text() == printed.stdout.decode()


@pytest.mark.parametrize("name", FAILING)
def test_a_chart_sorvo_refuses_raises_its_error(name, run_sorvo, run_export, write_chart):
    path = write_chart(FAILING[name])
    printed = run_sorvo(path)
    assert printed.returncode == 2 and printed.stdout == b""
    shown = reported(printed)
    with pytest.raises(sorvo.ChartError) as from_file:
        sorvo.analyse_file(path)
    error = from_file.value
    assert "sorvo-export: " + str(error) + "\n" == run_export(path).stderr.decode()
    assert str(error).endswith(": " + shown) and shown.startswith(error.kind + "(")
    assert (error.file, error.line) == (path, FAILING_LINES.get(name))
    with pytest.raises(sorvo.ChartError) as from_text:
        sorvo.analyse(FAILING[name])
    assert str(from_text.value) == shown
    assert (from_text.value.kind, from_text.value.message) == (error.kind, error.message)
    assert (from_text.value.file, from_text.value.line) == (None, FAILING_LINES.get(name))


def test_the_message_is_the_errors_text_unescaped(run_sorvo, write_chart):
    path = write_chart('Name "x"\n')
    assert reported(run_sorvo(path)) == r'Failure("Invalid input line: Name \"x\"")'
    with pytest.raises(sorvo.ChartError) as raised:
        sorvo.analyse_file(path)
    assert raised.value.message == 'Invalid input line: Name "x"'


def test_a_file_that_cannot_be_read_is_a_system_error(run_sorvo, run_export, tmp_path):
    missing = str(tmp_path / "missing.vrel")
    with pytest.raises(sorvo.ChartError) as raised:
        sorvo.analyse_file(missing)
    assert str(raised.value) == f"{missing}: {reported(run_sorvo(missing))}"
    assert "sorvo-export: " + str(raised.value) + "\n" == run_export(missing).stderr.decode()
    assert (raised.value.kind, raised.value.file, raised.value.line) == ("Sys_error", missing, None)
    assert raised.value.message == f"{missing}: No such file or directory"
    with pytest.raises(sorvo.ChartError, match="Is a directory"):
        sorvo.analyse_file(tmp_path)


def test_a_chart_error_is_a_value_error_and_pickles():
    import pickle
    with pytest.raises(ValueError) as raised:
        sorvo.analyse("|C |\n|Hm7 |\n", file="tune.vrel")
    error = pickle.loads(pickle.dumps(raised.value))
    assert isinstance(error, sorvo.ChartError)
    assert (str(error), error.kind, error.message, error.file) == (
        str(raised.value), "Failure", "Invalid chord: Hm7", "tune.vrel")


def test_bytes_a_str_carries_as_surrogates_are_read_as_the_files_bytes(write_chart):
    latin1 = b"Name: Caf\xe9\n|C | G7 | C | C |\n"
    from_file = sorvo.analyse_file(write_chart(latin1))
    assert sorvo.analyse(latin1.decode("utf-8", "surrogateescape")).rows() == sorvo.analyse(latin1).rows()
    assert sorvo.analyse(latin1).name == from_file.name == "Caf\xe9"


def test_text_that_is_not_text_is_a_type_error():
    with pytest.raises(TypeError, match="str or bytes"):
        sorvo.analyse(12)
