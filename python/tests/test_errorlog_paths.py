"""ErrorLog as far as Python reaches it, and the path values Folder and Filename: their
constructors, their ordering and equality, and the parts they split a path into."""
import copy
import os

import pytest

import pyZorva as z


def test_new_log_is_empty():
    log = z.ErrorLog()
    assert log.NumErrors() == 0 and log.NumWarnings() == 0
    assert isinstance(log.GetErrorLog(), z.DcsString) and log.GetErrorLog().Get() == ""
    errors, warnings = [1, "x"], [z.DcsString("old")]
    assert log.GetErrorLog(errors, warnings) is True
    assert errors == [] and warnings == []
    copies = [z.ErrorLog(log), z.ErrorLog(errorlog=log), copy.copy(log)]
    assert all(type(c) is z.ErrorLog and c is not log and c.NumErrors() == 0 for c in copies)
    log.FreeMemory()
    log.IgnoreErrorLogRedirect()
    log.UseErrorLogRedirect()


@pytest.mark.parametrize("call", [
    lambda log: z.ErrorLog(None),
    lambda log: log.WriteLog(None),
    lambda log: log.WriteLog("/tmp/x.log"),
    lambda log: log.GetErrorLog((), []),
    lambda log: log.GetErrorLog([]),
    lambda log: z.ErrorLog.SetErrorLogRedirect(None),
    lambda log: z.ErrorLog.SetErrorLogRedirect(print),
])
def test_calls_the_log_refuses(call):
    log = z.ErrorLog()
    had = z.ErrorLog.HasRedirect()
    with pytest.raises(TypeError):
        call(log)
    assert z.ErrorLog.HasRedirect() is had is False


def test_write_log(tmp_path):
    log = z.ErrorLog()
    target = tmp_path / "log.txt"
    assert log.WriteLog(z.Filename(str(target))) is True
    assert target.exists()
    # A folder that cannot be written (for a user without the rights to write anywhere)
    # and a "folder" that is a plain file (missing folders are created).
    locked = tmp_path / "locked"
    locked.mkdir()
    locked.chmod(0o500)
    try:
        if not os.access(locked, os.W_OK):
            assert log.WriteLog(z.Filename(str(locked / "log.txt"))) is False
    finally:
        locked.chmod(0o700)
    plain = tmp_path / "plain"
    plain.write_text("")
    assert log.WriteLog(z.Filename(str(plain / "log.txt"))) is False


def test_redirect_enumeration():
    assert int(z.REDIRECT_LOG_TYPE.enumRedirect_Error) == 1
    assert int(z.REDIRECT_LOG_TYPE.enumRedirect_Warning) == 0
    assert not hasattr(z, "enumRedirect_Error") and not hasattr(z, "enumRedirect_Warning")


# Full path -> (folder part, name, extension).
SPLITS = [
    ("", ("", "", "")),
    ("/tmp/a/b.txt", ("/tmp/a/", "b", ".txt")),
    ("relative/name", ("relative/", "name", "")),
    ("/x/y.tar.gz", ("/x/", "y.tar", ".gz")),
]


@pytest.mark.parametrize("path,parts", SPLITS)
def test_filename_parts(path, parts):
    f = z.Filename(path)
    assert (f.GetFullFolder(), f.GetName(), f.GetExtension()) == parts
    assert f.GetDrive() + f.GetDirectory() == parts[0]
    assert f.GetFullPath() == path
    assert f.GetNameAndExtension() == parts[1] + parts[2]
    assert z.Filename(path.encode()) == f
    assert z.Filename(bytearray(path.encode())) == f
    assert z.Filename(strFullPath=path) == f


def test_filename_constructors_and_setters():
    assert z.Filename().GetFullPath() == ""
    with pytest.raises(RuntimeError):
        z.Filename(None)
    with pytest.raises(TypeError):
        z.Folder(None)
    f = z.Filename(z.Folder("/data/"), "scan.dcs")
    assert f.GetFullPath() == "/data/scan.dcs"
    assert f.GetFolder("other") is None
    assert f.GetFullPath() == "/data/other.dcs" and f.GetExtension() == ".dcs"
    folder = f.GetFolder()
    assert type(folder) is z.Folder and folder.GetFullFolder() == "/data/"
    folder.Set("/elsewhere/")
    assert f.GetFullFolder() == "/data/"
    f.SetExtension("txt")
    assert f.GetNameAndExtension() == "other.txt"
    f.Set(strFullpath="/a/b.c")
    assert f.GetFullPath() == "/a/b.c"
    f.Set()
    assert f.GetFullPath() == ""


def test_folder_methods(tmp_path):
    folder = z.Folder("/a/b/c/")
    parent = z.Folder()
    assert folder.GetParentFolder(parent) is True and parent.GetFullFolder() == "/a/b/"
    assert folder.GetSubFolder().rstrip("/") == "c"
    assert z.Folder(z.Folder("/a/"), "b").GetFullFolder().rstrip("/") == "/a/b"
    assert getattr(folder, " GetLastError")() == "" and not hasattr(folder, "GetLastError")
    here = os.getcwd()
    try:
        missing = z.Folder(str(tmp_path / "missing"))
        assert missing.SetCurrentWorkingFolder() is None
        assert os.getcwd() == here and getattr(missing, " GetLastError")() != ""
        target = z.Folder(str(tmp_path))
        target.SetCurrentWorkingFolder()
        assert os.path.samefile(os.getcwd(), tmp_path)
        current = z.Folder()
        assert current.GetCurrentWorkingFolder() is None
        assert os.path.samefile(current.GetFullFolder(), tmp_path)
    finally:
        os.chdir(here)


# (a, b, a < b, a == b): the ordering of both classes over whole paths.
ORDERINGS = [
    (z.Folder("/a/"), z.Folder("/b/"), True, False),
    (z.Folder("/a/"), z.Folder("/a/"), False, True),
    (z.Filename("/d/a.txt"), z.Filename("/d/b.txt"), True, False),
    (z.Filename("/d/b.txt"), z.Filename("/d/a.txt"), False, False),
    (z.Filename("/d/a.txt"), z.Filename("/d/a.txt"), False, True),
    (z.Filename("/d/a.dcs"), z.Filename("/d/a.txt"), True, False),
    (z.Filename("/c/z.txt"), z.Filename("/d/a.txt"), True, False),
    (z.Filename("/d/x.txt"), z.Folder("/d/"), False, True),  # the Folder operators decide
]


@pytest.mark.parametrize("a,b,less,equal", ORDERINGS)
def test_path_ordering(a, b, less, equal):
    assert (a < b) is less and (a == b) is equal and (a != b) is (not equal)
    assert (a > b) is (not less and not equal)
    assert not ((a < b) and (a > b))
    assert (b > a) is (a < b) or type(a) is not type(b)
    assert a == a and not (a < a) and not (a > a)


def test_path_comparison_with_other_types():
    for value in (z.Folder("/a/"), z.Filename("/a/b")):
        assert (value == "/a/") is False and (value != None) is True  # noqa: E711
        with pytest.raises(TypeError):
            value < 3
        with pytest.raises(TypeError):
            hash(value)
