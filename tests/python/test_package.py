"""The package as installed: its version, its documentation and its type
stubs."""

import ast
import inspect
from pathlib import Path

import sorvo
from sorvo import _sorvo


def test_the_version_is_the_commands(run_export):
    printed = run_export("--version").stdout.decode().split()
    assert sorvo.__version__ == printed[-1] and sorvo.__version__[0].isdigit()


def public(names):
    return [name for name in names if not name.startswith("_")]


def test_every_public_name_has_a_docstring():
    for name in public(sorvo.__all__):
        thing = getattr(sorvo, name)
        assert inspect.getdoc(thing), name
        if inspect.isclass(thing):
            for member in public(dir(thing)):
                if member in ("args", "with_traceback", "add_note") or member in ("kind", "message", "file", "line"):
                    continue  # ValueError's own, and ChartError's attributes (documented on the class)
                assert inspect.getdoc(getattr(thing, member)), f"{name}.{member}"


def test_the_stubs_and_py_typed_are_installed_and_name_what_the_module_has():
    folder = Path(sorvo.__file__).parent
    assert (folder / "py.typed").is_file()
    stubs = ast.parse((folder / "_sorvo.pyi").read_text())
    classes = {node.name: node for node in stubs.body if isinstance(node, ast.ClassDef)}
    functions = {node.name for node in stubs.body if isinstance(node, ast.FunctionDef)}
    module_classes = {name for name in public(dir(_sorvo)) if inspect.isclass(getattr(_sorvo, name))}
    module_functions = {name for name in public(dir(_sorvo)) if callable(getattr(_sorvo, name))} - module_classes
    assert set(classes) == module_classes
    assert functions == module_functions
    for name, node in classes.items():
        stubbed = {item.name for item in node.body if isinstance(item, ast.FunctionDef)}
        runtime = set(public(dir(getattr(_sorvo, name)))) - {"__match_args__"}
        assert stubbed == runtime, name
