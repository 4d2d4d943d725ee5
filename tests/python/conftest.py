"""The Python package's tests run against the built commands: the package
must print and write what they do. Pass their paths:

    python -m pytest tests/python --sorvo build/sorvo --sorvo-export build/sorvo-export \
        --sorvo-import build/sorvo-import
"""

import subprocess
from pathlib import Path

import pytest

EXAMPLES = sorted((Path(__file__).resolve().parents[2] / "examples").glob("*.vrel"))


def pytest_addoption(parser):
    parser.addoption("--sorvo", help="the built sorvo command")
    parser.addoption("--sorvo-export", help="the built sorvo-export command")
    parser.addoption("--sorvo-import", help="the built sorvo-import command")


def command(config, option):
    path = config.getoption(option)
    if not path:
        pytest.fail(f"--{option} was not given: the tests compare the package with the built commands")
    return str(Path(path).resolve())


@pytest.fixture(scope="session")
def run_sorvo(pytestconfig):
    """Runs sorvo on the files; gives the completed process, output as bytes."""
    binary = command(pytestconfig, "sorvo")
    return lambda *files: subprocess.run([binary, *map(str, files)], capture_output=True, check=False)


@pytest.fixture(scope="session")
def run_export(pytestconfig):
    """Runs sorvo-export with the arguments; gives the completed process."""
    binary = command(pytestconfig, "sorvo_export")
    return lambda *arguments, stdin=None: subprocess.run([binary, *map(str, arguments)], input=stdin,
                                                         capture_output=True, check=False)


@pytest.fixture(scope="session")
def run_import(pytestconfig):
    """Runs sorvo-import with the arguments; gives the completed process."""
    binary = command(pytestconfig, "sorvo_import")
    return lambda *arguments: subprocess.run([binary, *map(str, arguments)], capture_output=True, check=False)


@pytest.fixture
def write_chart(tmp_path):
    """Writes a chart's text (str or bytes) into a file of its own; gives its path as str."""
    def write(text, name="chart.vrel"):
        path = tmp_path / name
        path.write_bytes(text if isinstance(text, bytes) else text.encode())
        return str(path)
    return write
