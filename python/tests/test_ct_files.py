"""CT files from Python against independent peers: a scan built from numpy pixels and
written in three transfer syntaxes reads back in pydicom (JPEG and RLE after DCMTK's
dcmdjpeg and dcmdrle) to the same pixels and attributes; a pydicom-made multi-frame CT,
also re-encoded by dcmcjpeg and dcmcrle, reads through pyZorva to pydicom's pixel_array,
with the per-file log list; reads and writes run without the interpreter lock."""
import gc
import shutil
import subprocess
import threading
import time

import numpy as np
import pydicom
import pytest
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

import pyZorva as z

ZCT = getattr(z, "ZORVA::CT")
DICOS_CT = "1.2.840.10008.5.1.4.1.1.501.1"


def built_ct(pixels):
    ct = z.CT(z.enumTypeBaggage, z.enumHighEnergy)
    ct.SetImageAcquisitionDuration(1.0)
    vol = z.Volume()
    z.Volume.set_data(vol, pixels)
    section = ct.AddSection(vol)
    section.SetSpacingInMM(0.5, 0.5, 1.0)
    return ct


def read_ct(path):
    ct = z.CT()
    log = z.ErrorLog()
    assert ct.Read(z.Filename(str(path)), log), log.GetErrorLog().Get()
    return ct


def tool(*args):
    if shutil.which(args[0]) is None:
        pytest.skip(args[0] + " is not installed")
    subprocess.run(args, check=True, capture_output=True, timeout=60)


def frames_as_is(path, out):
    """A copy whose Number of Frames has DICOM's VR IS: the toolkit writes it as US, and
    DCMTK's codecs then handle the first frame only."""
    ds = pydicom.dcmread(str(path))
    frames = int(ds.NumberOfFrames)
    del ds.NumberOfFrames
    ds.add_new(0x00280008, "IS", str(frames))
    ds.save_as(str(out), write_like_original=True)
    return out


# (transfer syntax, DCMTK tool that decodes it for pydicom or None)
SYNTAXES = [("enumLittleEndianExplicit", None), ("enumLosslessJPEG", "dcmdjpeg"), ("enumLosslessRLE", "dcmdrle")]


@pytest.mark.parametrize("syntax,decoder", SYNTAXES)
def test_written_scan_reads_in_pydicom(tmp_path, syntax, decoder):
    pixels = (np.arange(3 * 5 * 7, dtype=np.uint16).reshape(3, 5, 7) * 37) % 4096
    path = tmp_path / "scan.dcs"
    log = z.ErrorLog()
    assert built_ct(pixels).Write(z.Filename(str(path)), log, getattr(z, syntax)), log.GetErrorLog().Get()
    if decoder:
        tool(decoder, str(frames_as_is(path, tmp_path / "is.dcs")), str(tmp_path / "plain.dcs"))
        path = tmp_path / "plain.dcs"
    ds = pydicom.dcmread(str(path))
    assert (ds.Rows, ds.Columns, int(ds.NumberOfFrames)) == (5, 7, 3)
    assert ds.SOPClassUID == DICOS_CT
    np.testing.assert_array_equal(ds.pixel_array, pixels)


def pydicom_multiframe(tmp_path, template):
    """A multi-frame CT of pydicom's: the template's attributes with four 5 x 7 frames of
    its own, one axial plane 1.5 mm apart each."""
    ds = pydicom.dcmread(str(template))
    pixels = ((np.arange(4 * 5 * 7).reshape(4, 5, 7) * 211) % 4096).astype(np.uint16)
    ds.Rows, ds.Columns = 5, 7
    if "NumberOfFrames" in ds:
        del ds.NumberOfFrames
    ds.add_new(0x00280008, "IS", "4")
    ds.PixelData = pixels.tobytes()
    ds.SOPInstanceUID = generate_uid()
    ds.file_meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
    shared = ds.SharedFunctionalGroupsSequence[0]
    for keyword in ("PlaneOrientationSequence", "PlanePositionSequence"):
        if keyword in shared:
            delattr(shared, keyword)
    items = []
    for k in range(4):
        item = Dataset()
        place = Dataset()
        place.ImagePositionPatient = [0.0, 0.0, 1.5 * k]
        item.PlanePositionSequence = Sequence([place])
        turn = Dataset()
        turn.ImageOrientationPatient = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0]
        item.PlaneOrientationSequence = Sequence([turn])
        items.append(item)
    ds.PerFrameFunctionalGroupsSequence = Sequence(items)
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.is_implicit_VR = False
    ds.is_little_endian = True
    path = tmp_path / "peer.dcs"
    ds.save_as(str(path), write_like_original=False)
    return path, pydicom.dcmread(str(path)).pixel_array


@pytest.mark.parametrize("encoder", [None, "dcmcjpeg", "dcmcrle"])
def test_pydicom_multiframe_reads_through_pyzorva(tmp_path, encoder):
    template = tmp_path / "template.dcs"
    assert built_ct(np.zeros((2, 4, 4), np.uint16)).Write(z.Filename(str(template)), z.ErrorLog(),
                                                          z.enumLittleEndianExplicit)
    path, expected = pydicom_multiframe(tmp_path, template)
    if encoder:
        tool(encoder, str(path), str(tmp_path / "encoded.dcs"))
        path.unlink()
        path = tmp_path / "encoded.dcs"
    ct = read_ct(path)
    assert ct.GetNumberOfSections() == 1
    section = ct.GetSectionByIndex(0)
    assert (section.GetWidth(), section.GetHeight(), section.GetDepth()) == (7, 5, 4)
    np.testing.assert_array_equal(np.asarray(section.GetPixelData()), expected)
    # The same file through the file listing: the read of one SOP instance fills the
    # per-file log list, one (Filename, ErrorLog) tuple per file.
    listing = z.DicosFileListing()
    assert listing.FindDicosFiles(z.Folder(str(tmp_path)), False, [])
    instances = [inst for ooi in listing for scan in ooi for series in scan for inst in series
                 if inst.GetUID().Get() == str(pydicom.dcmread(str(path)).SOPInstanceUID)]
    assert len(instances) == 1
    logs = ["stale"]
    again = z.CT()
    assert again.Read(instances[0], logs)
    assert len(logs) == 1
    name, log = logs[0]
    assert isinstance(name, z.Filename) and isinstance(log, z.ErrorLog)
    assert str(name.GetFullPath()).endswith(path.name) and log.NumErrors() == 0
    np.testing.assert_array_equal(np.asarray(again.GetSectionByIndex(0).GetPixelData()), expected)


def test_write_one_file_per_group_fills_the_log_list(tmp_path):
    ct = built_ct(np.ones((2, 4, 6), np.uint16))
    vol = z.Volume()
    z.Volume.set_data(vol, np.full((3, 5, 5), 7, np.uint16))
    ct.AddSection(vol)
    logs = [None]
    assert ct.Write(z.Filename(str(tmp_path / "part.dcs")), logs, z.enumLittleEndianExplicit)
    assert ct.GetNumberOfFilesToCreate() == 2 and len(logs) == 2
    for name, log in logs:
        assert pydicom.dcmread(str(name.GetFullPath())).SOPClassUID == DICOS_CT
        assert log.NumErrors() == 0


def test_log_list_forms_reach_overrides(tmp_path):
    class Logging(z.CT):
        def Write(self, filename, logs, syntax=z.enumLosslessJPEG):
            if isinstance(logs, list):  # the per-file form: a list of the override's own
                assert logs == []
                logs.append((z.Filename("made.dcs"), z.ErrorLog()))
                return True
            return super().Write(filename, logs, syntax)

    caller = ["stale"]
    assert ZCT.Write(Logging(), z.Filename(str(tmp_path / "x.dcs")), caller)
    assert len(caller) == 1 and str(caller[0][0].GetFullPath()).endswith("made.dcs")


def test_read_failure_and_refusals(tmp_path):
    ct = z.CT()
    log = z.ErrorLog()
    assert ct.Read(z.Filename(str(tmp_path / "missing.dcs")), log, None) is False
    assert log.NumErrors() > 0
    with pytest.raises(TypeError):
        ct.Read(z.MemoryBuffer(), z.ErrorLog())
    with pytest.raises(TypeError):
        ct.Write(filename=z.Filename("x.dcs"), errorlog=z.ErrorLog())
    with pytest.raises(TypeError):
        ct.Write(z.Filename("x.dcs"), "not a list")


def test_send_to_a_closed_port_fails_with_a_reason():
    ct = built_ct(np.ones((1, 2, 2), np.uint16))
    log = z.ErrorLog()
    assert ct.SendOverNetwork(1, z.DcsString("127.0.0.1"), z.DcsApplicationEntity("SRC"),
                              z.DcsApplicationEntity("DST"), log) is False
    assert log.NumErrors() > 0


@pytest.mark.lifetime
def test_read_view_outlives_the_scan(tmp_path):
    pixels = np.arange(2 * 3 * 4, dtype=np.uint16).reshape(2, 3, 4)
    path = tmp_path / "scan.dcs"
    assert built_ct(pixels).Write(z.Filename(str(path)), z.ErrorLog(), z.enumLittleEndianExplicit)
    ct = read_ct(path)
    volume = ct.GetSectionByIndex(0).GetPixelData()
    view = np.asarray(volume)
    # The frames of the file are one block: every view is the scan's own memory.
    assert volume.IsOneBlock() and np.shares_memory(view, np.asarray(volume))
    it = ct.Begin()
    del ct, volume
    gc.collect()
    assert it.deref().GetDepth() == 2  # the iterator keeps the scan alive
    del it
    gc.collect()
    np.testing.assert_array_equal(view, pixels)
    again = read_ct(path)
    exported = np.asarray(again.GetSectionByIndex(0).GetPixelData())
    with pytest.raises(BufferError):
        again.Read(z.Filename(str(path)), z.ErrorLog())
    del exported
    assert again.Read(z.Filename(str(path)), z.ErrorLog())


def test_other_threads_run_during_read_and_write(tmp_path):
    """While one thread reads or writes a large scan, another keeps running; a call on the
    busy scan from that thread raises RuntimeError."""
    pixels = np.random.default_rng(5).integers(0, 4096, (160, 512, 512), dtype=np.uint16)
    ct = built_ct(pixels)
    path = z.Filename(str(tmp_path / "big.dcs"))
    window = {}
    ticks = []
    refused = []

    def call(name, fn):
        window[name] = [time.perf_counter()]
        assert fn()
        window[name].append(time.perf_counter())

    def other():
        while len(window) < 2 or any(len(w) < 2 for w in window.values()):
            ticks.append(time.perf_counter())
            if window and any(len(w) == 1 for w in window.values()):
                try:
                    ct.GetNumberOfSections()
                except RuntimeError:
                    refused.append(True)
            time.sleep(0.0005)

    runner = threading.Thread(target=other)
    runner.start()
    call("write", lambda: ct.Write(path, z.ErrorLog(), z.enumLittleEndianExplicit))
    reader = z.CT()
    call("read", lambda: reader.Read(path, z.ErrorLog()))
    runner.join(30)
    for name, (start, end) in window.items():
        inside = [t for t in ticks if start + 0.005 < t < end - 0.005]
        assert end - start < 0.05 or len(inside) >= 3, (name, end - start, len(inside))
    assert refused
    np.testing.assert_array_equal(np.asarray(reader.GetSectionByIndex(0).GetPixelData()), pixels)
