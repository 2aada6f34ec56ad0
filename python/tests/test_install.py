"""`cmake --install` puts the module into the interpreter's site directory under the
prefix, from where a fresh interpreter imports it."""
import os
import pathlib
import subprocess
import sys

import pytest

BUILD = os.environ.get("ZORVA_BUILD_DIR")
CMAKE = os.environ.get("ZORVA_CMAKE", "cmake")


@pytest.mark.skipif(not BUILD, reason="run by CTest, which names the build folder")
def test_install_into_a_prefix(tmp_path):
    subprocess.run([CMAKE, "--install", BUILD, "--prefix", str(tmp_path), "--component", "python"],
                   check=True, capture_output=True)
    site = tmp_path / "lib" / f"python{sys.version_info.major}.{sys.version_info.minor}" / "dist-packages"
    installed = list(site.glob("pyZorva*.so"))
    assert len(installed) == 1
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["PYTHONPATH"] = str(site)
    out = subprocess.run(
        [sys.executable, "-c", "import pyZorva; print(pyZorva.__file__); print(pyZorva.GetCTRaw().Get())"],
        check=True, capture_output=True, text=True, env=env, cwd=str(tmp_path)).stdout.split()
    assert pathlib.Path(out[0]).resolve() == installed[0].resolve()
    assert out[1] == "1.2.840.10008.5.1.4.1.1.501.7.1"
