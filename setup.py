"""Builds the extension module sorvo._sorvo with CMake, from the same sources
as the commands, and installs it into the package (see pyproject.toml)."""

import os
import re
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent


def project_version():
    """The version CMakeLists.txt gives the project, which the commands print."""
    text = (SOURCE / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(sorvo VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Configures a Release build with the Python module on and builds that one
    target into the place setuptools packs the extension from."""

    def build_extension(self, ext):
        target = Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build = Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DSORVO_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}",
                        f"-DCMAKE_LIBRARY_OUTPUT_DIRECTORY={target}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "sorvo_python", "-j", jobs], check=True)


setup(
    version=project_version(),
    ext_modules=[Extension("sorvo._sorvo", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Beside CMake's own build folders, not in the build/ of the README.
    options={"build": {"build_base": "build-python"}},
)
