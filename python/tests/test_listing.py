"""The file listing from Python: a folder of pydicom-made DICOS files of two scans and an
unreadable file, searched by folder and by file names; the tree, the per-file logs, copies,
indexing past the count, the refusals of the native hook arguments, and a search stopped
by Cancel from another thread."""
import copy
import os
import threading
import time

import pydicom
import pytest
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

import pyZorva as z

DICOS_CT = "1.2.840.10008.5.1.4.1.1.501.1"
DICOS_TDR = "1.2.840.10008.5.1.4.1.1.501.3"

# file name: (OOI ID, scan UID, series UID, SOP class, SOP instance)
LISTING_FILES = {
    "a.dcs": ("OOI-1", "1.2.7", "1.2.7.1", DICOS_CT, "1.2.7.1.1"),
    "b.dcs": ("OOI-1", "1.2.7", "1.2.7.1", DICOS_CT, "1.2.7.1.2"),
    "c.dcs": ("OOI-1", "1.2.8", "1.2.8.1", DICOS_TDR, "1.2.8.1.1"),
}
BROKEN = "broken.dcs"


def _write(path, ooi, scan, series, sop_class, instance):
    ds = Dataset()
    ds.add_new(0x00080016, "UI", sop_class)
    ds.add_new(0x00080018, "UI", instance)
    ds.add_new(0x00080020, "DA", "20240305")
    ds.add_new(0x00080021, "DA", "20240305")
    ds.add_new(0x00080030, "TM", "093005")
    ds.add_new(0x00080031, "TM", "093006")
    ds.add_new(0x00100020, "LO", ooi)
    ds.add_new(0x0020000D, "UI", scan)
    ds.add_new(0x0020000E, "UI", series)
    ds.add_new(0x00200010, "SH", "SCAN-1")
    ds.add_new(0x4010103A, "CS", "V03")
    ds.add_new(0x40101042, "CS", "BAGGAGE")
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = instance
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    meta.add_new(0x00020004, "CS", "V03")
    ds.file_meta = meta
    ds.preamble = b"\0" * 128
    ds.is_implicit_VR = False
    ds.is_little_endian = True
    ds.save_as(path, write_like_original=False)


@pytest.fixture
def folder(tmp_path):
    for name, keys in LISTING_FILES.items():
        _write(str(tmp_path / name), *keys)
    (tmp_path / BROKEN).write_bytes(b"not a DICOS file at all")
    return tmp_path


def _check_tree(listing, root):
    assert listing.GetNumberOfFiles() == 3
    oois = list(listing)
    assert len(oois) == 1
    scans = list(oois[0])
    assert oois[0].GetNumberOfScans() == 2 and oois[0].GetNumberOfFiles() == 3
    by_scan = {}
    for scan in scans:
        for series in scan:
            for inst in series:
                assert inst.GetNumberOfFilenames() == 1
                by_scan.setdefault(scan.GetNumberOfFiles(), []).append(
                    (inst.GetUID().Get(), inst.IsCT(), inst.IsTDR()))
                assert inst.HasFile(inst[0])
    assert sorted(by_scan) == [1, 2]
    assert sorted(by_scan[2]) == [("1.2.7.1.1", True, False), ("1.2.7.1.2", True, False)]
    assert by_scan[1] == [("1.2.8.1.1", False, True)]


def _check_logs(logs):
    assert len(logs) == 1
    name, log = logs[0]
    assert isinstance(name, z.Filename) and isinstance(log, z.ErrorLog)
    assert str(name.GetFullPath()).endswith(BROKEN)
    assert log.NumErrors() > 0


def test_folder_search_gives_tree_and_logs(folder):
    listing = z.DicosFileListing()
    logs = ["stale"]
    assert listing.FindDicosFiles(z.Folder(str(folder)), False, logs)
    _check_tree(listing, folder)
    _check_logs(logs)
    uid = z.DcsString("x")
    assert listing.GetSopInstanceUID(z.Filename(str(folder / "c.dcs")), uid)
    assert uid.Get() == "1.2.8.1.1"
    assert not listing.GetSopInstanceUID(z.Filename("/no/such/file.dcs"), uid)
    assert uid.Get() == ""


def test_name_search_matches_folder_search(folder):
    by_folder = z.DicosFileListing()
    by_folder.FindDicosFiles(z.Folder(str(folder)), False, [])
    names = [z.Filename(str(folder / n)) for n in sorted(list(LISTING_FILES) + [BROKEN])]
    by_names = z.DicosFileListing()
    logs = []
    assert by_names.FindDicosFiles(names, logs, set(), False, False, None, None)
    _check_logs(logs)
    assert by_names == by_folder
    dup = copy.copy(by_names)
    assert dup == by_names and copy.deepcopy(by_names) == by_names
    by_names.FreeMemory()
    assert by_names.GetNumberOfFiles() == 0 and by_names != dup


def test_cancel_from_another_thread_stops_the_search(folder):
    # Enough missing files for a search of a second or more; each adds its log.
    names = [z.Filename(str(folder / ("missing%d.dcs" % i))) for i in range(100000)]
    listing = z.DicosFileListing()
    outcome = {}

    def search():
        logs = []
        outcome["found"] = listing.FindDicosFiles(names, logs)
        outcome["logs"] = len(logs)

    worker = threading.Thread(target=search)
    worker.start()
    # The search clears a cancel made before it starts: ask until it has returned.
    deadline = time.monotonic() + 120
    while worker.is_alive() and time.monotonic() < deadline:
        listing.Cancel()
        time.sleep(0.001)
    worker.join(timeout=60)
    assert not worker.is_alive()
    assert outcome["found"] is False and outcome["logs"] < len(names)
    # The next search runs normally.
    assert listing.FindDicosFiles(z.Folder(str(folder)), False, [])
    assert listing.GetNumberOfFiles() == 3


def test_list_fillers(folder):
    listing = z.DicosFileListing()
    listing.FindDicosFiles(z.Folder(str(folder)), False, [])
    scans = [1]
    assert listing[0].GetScans(scans)
    assert len(scans) == 2 and all(isinstance(s, z.Scan) for s in scans)
    series = scans[0][0]
    instances = []
    assert series.GetInstances(instances)
    assert len(instances) == series.GetNumberOfInstances()
    names = []
    assert instances[0].GetFilenames(names)
    assert len(names) == 1 and isinstance(names[0], z.Filename)


@pytest.mark.parametrize("cls", ["Series", "Scan", "ObjectOfInspection", "SopInstance", "DicosFileListing"])
def test_empty_objects(cls):
    obj = getattr(z, cls)()
    assert list(obj) == []
    with pytest.raises(IndexError):
        obj[0]
    with pytest.raises(TypeError):
        obj[-1]
    assert obj == getattr(z, cls)() and (obj == None) is False  # noqa: E711
    with pytest.raises(TypeError):
        hash(obj)


@pytest.mark.parametrize("kwargs", [
    {"pfnProgress": 1}, {"pHint": 5}, {"pfnProgress": lambda *a: True}, {"pHint": object()},
    {"setIncludeFileExtensions": {1}},
])
def test_search_refuses_native_hooks_and_bad_extensions(folder, kwargs):
    listing = z.DicosFileListing()
    with pytest.raises(TypeError):
        listing.FindDicosFiles(z.Folder(str(folder)), False, [], **kwargs)
    assert listing.GetNumberOfFiles() == 0


def test_unreachable_calls_raise_type_error():
    with pytest.raises(TypeError):
        z.SopInstance().AddFile(z.Filename("x.dcs"), None)
    with pytest.raises(TypeError):
        z.DicosFileListing().FindDicosFiles(z.Folder("/tmp"), False, None)
