"""The network client, server and callbacks: Python client and server on the loopback,
DCMTK's echoscu and storescu against a Python server, the receive forms, the example
authentication policies, overrides that raise, and stopping with callbacks in use.
Every wait is bounded; servers listen on 127.0.0.1 on a port the system picks."""

import os
import shutil
import socket
import struct
import subprocess
import sys
import textwrap
import threading
import time

import pytest

import pyZorva as z

HAVE_DCMTK = shutil.which("storescu") is not None and shutil.which("echoscu") is not None
needs_dcmtk = pytest.mark.skipif(not HAVE_DCMTK, reason="DCMTK's storescu and echoscu are not installed")
needs_ct = pytest.mark.skipif(not hasattr(z, "CT"), reason="pyZorva.CT is not bound in this build")
TIMEOUT = 20.0


def _ct_writer():
    path = os.environ.get("ZORVA_TEST_WRITE_CT")
    if not path and os.environ.get("ZORVA_BUILD_DIR"):
        path = os.path.join(os.environ["ZORVA_BUILD_DIR"], "python", "test_python_write_ct")
    return path if path and os.path.exists(path) else None


@pytest.fixture(scope="module")
def ct_file(tmp_path_factory):
    """A small valid CT (3 frames of 4 x 6 uint16) written by the toolkit."""
    writer = _ct_writer()
    if writer is None:
        pytest.skip("the CT writer test_python_write_ct is not built (set ZORVA_TEST_WRITE_CT)")
    path = str(tmp_path_factory.mktemp("ct") / "ct.dcs")
    env = dict(os.environ)
    env.pop("LD_PRELOAD", None)  # the sanitizer build's writer carries its own runtime
    subprocess.run([writer, path], check=True, timeout=60, env=env)
    return path


def wait_until(pred, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if pred():
            return True
        time.sleep(0.01)
    return pred()


def start_server(callback, auth=None, method=z.enumMethodUserAPI, setup=None):
    server = z.DcsServer()
    assert server.SetIP(z.DcsString("127.0.0.1"))
    assert server.SetPort(0)
    if setup:
        setup(server)
    assert server.StartListening(callback, auth, method)
    assert wait_until(server.IsActivelyAcceptingConnections)
    return server, server.GetPort()


def make_client(port, calling="CLI", called="SRV"):
    client = z.DcsClient()
    assert client.SetServerPortandIP(port, z.DcsString("127.0.0.1"))
    assert client.SetSourceApplication(z.DcsApplicationEntity(calling))
    assert client.SetDestinationApplication(z.DcsApplicationEntity(called))
    assert client.SetReadTimeoutInMilliseconds(5000)
    return client


def require_names(server, title):
    """The server checks both titles: its own, and the client's through the authentication callback."""
    assert server.SetApplicationName(z.DcsApplicationEntity(title))
    server.RequireApplicationNames()


def storescu(port, path, *extra, calling="CLIENT"):
    args = ["storescu", "-R", "-nh", "-xe", "-to", "10", "-ta", "10", "-td", "10", "-aet", calling, "-aec", "SERVER",
            *extra, "127.0.0.1", str(port), path]
    return subprocess.run(args, capture_output=True, timeout=60)


def echoscu(port, calling="CLIENT"):
    args = ["echoscu", "-to", "10", "-ta", "10", "-td", "10", "-aet", calling, "-aec", "SERVER", "127.0.0.1", str(port)]
    return subprocess.run(args, capture_output=True, timeout=60)


class Recorder(z.DataProcessingMultipleConnections):
    """Keeps what each routed operation received."""

    def __init__(self):
        super().__init__()
        self.calls = []
        self.lock = threading.Lock()

    def record(self, *item):
        with self.lock:
            self.calls.append(item)

    def names(self):
        with self.lock:
            return [c[0] for c in self.calls]

    def OnReceiveDicosEcho(self, sessiondata, errorlog):
        self.record("echo", sessiondata.ClientAppName.Get(), sessiondata.ClientIp.Get(), type(errorlog))

    def OnConnected(self, sessiondata):
        self.record("connected", sessiondata.ServerPort)

    def OnBeginSession(self, sessiondata):
        self.record("begin", sessiondata.ClientAppName.Get())

    def OnServerReady(self):
        self.record("ready")


# ---- the enumerations and the classes' shapes --------------------------------------------


def test_enumerations_and_class_attributes():
    # The server's four result names are exported over the client's.
    assert int(z.enumResultSuccess) == 3 and z.enumResultSuccess == z.RESULT_IDCSSERVER.enumResultSuccess
    assert int(z.DcsClient.RESULT_DCSCLIENT.enumResultSuccess) == 2
    assert z.DcsClient.SOPCLASSUID is z.SOPCLASSUID and z.DcsClient().RESULT_DCSCLIENT is z.RESULT_DCSCLIENT
    assert z.DcsServer.RETRIEVE_METHOD is z.RETRIEVE_METHOD and z.IDcsServer.RESULT_IDCSSERVER is z.RESULT_IDCSSERVER
    assert int(z.enumSopAll) == 255 and int(z.enumMethodUserAPI) == 2
    assert int(getattr(z, "enumResultAbortedExpectedData,")) == 13
    assert z.RESULT_IDCSSERVER(17) == z.enumResultFailedToReceiveCompleteData
    for cls in (z.IClient, z.IDcsServer, z.IReceiveCallback, getattr(z, "Network::IReceiveCallback"),
                getattr(z, "ZORVA::DataProcessingMultipleConnections"), z.IClientAuthenticationCallback,
                getattr(z, "ZORVA::AuthenticationCallbackConnectsSpecificClientApps")):
        with pytest.raises(TypeError, match="No constructor defined"):
            cls()
    assert hasattr(z.IReceiveCallback, "RecieveDicosEcho") and not hasattr(z.IReceiveCallback, "ReceiveDicosEcho")
    assert hasattr(z.DataProcessingMultipleConnections, "OnReceiveDicosEcho")
    assert not hasattr(z.DataProcessingConnectsSpecificClientApps, "OnReceiveDicosEcho")
    cb = z.DataProcessingMultipleConnections()
    assert isinstance(cb, getattr(z, "Network::IReceiveCallback"))
    assert isinstance(cb, getattr(z, "ZORVA::DataProcessingMultipleConnections"))
    assert isinstance(z.DcsClient(), z.IClient)


def test_client_defaults_and_refusals():
    c = z.DcsClient()
    assert c.GetResult() == z.RESULT_DCSCLIENT.enumResultNone
    assert (c.GetPort(), c.GetReadTimeoutInMilliseconds(), c.GetWriteTimeoutInMilliseconds()) == (0, 1000, 1000)
    assert c.IsPrioritizingDataCompression() and not c.IsDataCompressionDisabled()
    assert not c.IsValid() and not c.IsConnectedToServer() and c.GetErrorLog().NumErrors() == 0
    assert c.SetReadTimeoutInMilliseconds() and not c.SetReadTimeoutInMilliseconds(0)
    with pytest.raises(TypeError):
        c.SetReadTimeoutInMilliseconds(-1)
    with pytest.raises(TypeError):
        c.StartDicosSession()
    with pytest.raises(TypeError):
        c.SetServerPortandIP(104, "127.0.0.1")
    # Refused before anything is sent: the result stays, the log says why.
    assert not c.StartDicosSession(z.enumSopCT)
    assert c.GetResult() == z.RESULT_DCSCLIENT.enumResultNone
    assert "Invalid source application name" in c.GetErrorLog().GetErrorLog().Get()
    assert c.SetSourceApplication(z.DcsApplicationEntity("A")) and c.SetDestinationApplication(z.DcsApplicationEntity("B"))
    assert not c.StartDicosSession(z.enumSopCT)
    assert c.GetResult() == z.RESULT_DCSCLIENT.enumResultFailed
    assert "Failed to send A-Associate-RQ" in c.GetErrorLog().GetErrorLog().Get()
    c.PrioritizeDataCompression(False)
    assert not c.IsPrioritizingDataCompression() and not c.IsDataCompressionDisabled()
    c.DisableDataCompression()
    assert c.IsDataCompressionDisabled()
    # Copies carry settings, not logs; __assign__ returns a new object.
    b = z.DcsClient()
    assert b.SetServerPortandIP(4242, z.DcsString("127.0.0.1"))
    r = c.__assign__(b)
    assert r is not c and c.GetPort() == 4242 and z.DcsClient(c).GetErrorLog().NumErrors() == 0
    assert c.SetApplicationContextName(z.DcsUniqueIdentifier("1.2.840.10008.3.1.1.1"))
    assert c.GetApplicationContextName().Get() == "1.2.840.10008.3.1.1.1"


def test_server_defaults_log_and_overloads():
    s = z.DcsServer()
    assert (s.GetReadTimeoutInMilliseconds(), s.GetWriteTimeoutInMilliseconds(), s.GetPort()) == (1000, 1000, 0)
    assert s.IsIdle() and not s.IsBusy() and s.IsTLSClientCertificateRequired()
    assert s.IsPrioritizingDataCompression() and not s.IsDataCompressionDisabled()
    assert s.SetReadTimeoutInMilliseconds() and not s.SetReadTimeoutInMilliseconds(0)
    with pytest.raises(TypeError):
        s.SetReadTimeoutInMilliseconds(-1)
    with pytest.raises(TypeError):
        s.SetIP("127.0.0.1")
    with pytest.raises(TypeError):
        s.StartListening(None)
    # An authentication argument of another class fits no signature: the binding layer's
    # TypeError lists them.
    for wrong in (z.DataProcessingMultipleConnections(), 5, "GateNodeTz"):
        with pytest.raises(TypeError, match=r"StartListening\(\): incompatible function arguments(.|\n)*"
                                            r"pIClientVerificationCallback: Optional\["):
            s.StartListening(z.DataProcessingMultipleConnections(), wrong)
    assert s.IsIdle()
    assert s.UpdateCallback(z.RETRIEVE_METHOD.enumMethodTagAPI) and s.UpdateCallback(z.enumMethodTagAPI)
    with pytest.raises(TypeError):
        s.UpdateCallback(0)
    # GetErrorLog replaces the text of the caller's DcsString.
    text = z.DcsString("old text")
    assert s.GetErrorLog(text) is None and text.Get() == ""
    with pytest.raises(TypeError):
        s.GetErrorLog("text")
    assert not s.IsValidUserName(z.DcsString("OperK"))
    # Lists are filled in place.
    assert s.IncludeSopClassUID(z.DcsUniqueIdentifier("1.2.3.4"))
    uids = ["stale"]
    s.GetListOfSupportedSopClassUIDs(uids)
    assert [u.Get() for u in uids] == ["1.2.3.4"] and isinstance(uids[0], z.DcsUniqueIdentifier)
    devices = ["stale"]
    s.GetConnectedDevices(devices)
    assert devices == []
    assert s.SetMaximumNumberOfSessions(4) and s.GetMaximumNumberOfSessions() == 4


def test_records_are_settable_copies():
    ad = z.AuthenticationData()
    ad.ClientAppName = z.DcsString("GateNodeTz")
    ad.UserName = z.DcsString("OperK")
    ad.Passcode = z.DcsString("Gorm4x")
    ad.ClientPort = 1234
    copy = z.AuthenticationData(ad)
    ad.UserName = z.DcsString("other")
    assert (copy.ClientAppName.Get(), copy.UserName.Get(), copy.Passcode.Get(), copy.ClientPort) == (
        "GateNodeTz", "OperK", "Gorm4x", 1234)
    assert isinstance(copy, z.SessionData)
    with pytest.raises(TypeError):
        ad.UserName = "OperK"
    assert "ClientPort 1234" in copy.ToString()


# ---- echo: Python client and echoscu to a Python server ------------------------------------


def test_python_client_echo_reaches_python_overrides():
    cb = Recorder()
    server, port = start_server(cb)
    try:
        client = make_client(port)
        assert client.Echo()
        assert client.GetResult() == z.RESULT_DCSCLIENT.enumResultSuccess
        assert not client.IsConnectedToServer()
        assert wait_until(lambda: "echo" in cb.names())
        echo = [c for c in cb.calls if c[0] == "echo"][0]
        assert echo[1:] == ("CLI", "127.0.0.1", z.ErrorLog)
        # The server-ready notice and the session and connection events never reach Python.
        assert not {"ready", "connected", "begin"} & set(cb.names())
        # A session of the client's own.
        assert client.ConnectToServer() and client.StartDicosSession(int(z.enumSopEcho) | int(z.enumSopCT))
        assert client.CanSendCT() and client.Echo()
        devices, active = [], []

        def listed():
            server.GetConnectedDevices(devices)
            server.GetConnectedDevicesWithActiveDicosSessions(active)
            return [d.Get() for d in devices] == ["127.0.0.1"] and [d.Get() for d in active] == ["127.0.0.1"]

        assert wait_until(listed)
        assert client.StopDicosSession()
        client.DisconnectFromServer()
    finally:
        server.StopListening()
    assert server.IsIdle()


def test_client_calls_run_without_the_gil():
    import socket
    with socket.socket() as listener:
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        client = make_client(listener.getsockname()[1])
        assert client.SetReadTimeoutInMilliseconds(500)
        stamps, busy, stop = [], [], threading.Event()

        def peer():  # accepts, never answers, closes after a while
            conn, _ = listener.accept()
            time.sleep(0.6)
            conn.close()

        threading.Thread(target=peer).start()

        def tick():
            while not stop.is_set():
                stamps.append(time.monotonic())
                if len(stamps) == 20:
                    try:
                        client.GetPort()
                    except RuntimeError as e:
                        busy.append(str(e))
                time.sleep(0.005)

        t = threading.Thread(target=tick)
        start = time.monotonic()
        t.start()
        assert not client.Echo()
        end = time.monotonic()
        stop.set()
        t.join(TIMEOUT)
    assert end - start >= 0.5
    assert sum(1 for s in stamps if start < s < end) > 20
    # The client has no lock of its own: another thread's call on it is refused meanwhile.
    assert busy and "in use" in busy[0]


@needs_dcmtk
def test_echoscu_to_python_server():
    cb = Recorder()
    server, port = start_server(cb)
    try:
        result = echoscu(port, calling="ECHOER")
        assert result.returncode == 0, result.stderr
        assert wait_until(lambda: "echo" in cb.names())
        assert [c for c in cb.calls if c[0] == "echo"][0][1] == "ECHOER"
    finally:
        server.StopListening()


# ---- storescu of a CT in each form ------------------------------------------------------------


class Keeper(z.DataProcessingMultipleConnections):
    def __init__(self, take=False):
        super().__init__()
        self.received = []
        self.take = take
        self.taken = []

    def OnReceiveDicosFile(self, data, errorlog):
        entry = {"class": type(data).__name__, "files": data.GetNumberOfFiles(), "has": data.HasObject(),
                 "client": data.GetClientApplicationName().Get(), "size": data.GetDataSize(), "data": data}
        if isinstance(data, z.DicosDataAttributeManager):
            entry["attributes"] = data.GetNumberOfAttributes()
        if self.take:
            try:
                self.taken.append(data.TakeObject())
            except TypeError as e:
                entry["take_error"] = str(e)
            entry["has_after"] = data.HasObject()
        self.received.append(entry)


def store_ct(ct_file, cb, method=z.enumMethodUserAPI):
    """storescu sends the CT to a server delivering to cb in that form: what cb kept of it."""
    server, port = start_server(cb, method=method)
    try:
        result = storescu(port, ct_file)
        assert result.returncode == 0, result.stderr
        assert wait_until(lambda: len(cb.received) == 1)
    finally:
        server.StopListening()
    del server  # the delivery thread ends: nothing more arrives
    return cb.received[0]


@pytest.mark.lifetime
@needs_dcmtk
@pytest.mark.parametrize("method, expected", [
    (z.enumMethodTagAPI, "DicosDataAttributeManager"),
    (z.enumMethodModuleAPI, "DicosDataCTModule"),
    (z.enumMethodUserAPI, "DicosDataCT"),
])
def test_storescu_ct_arrives_in_each_form(ct_file, method, expected):
    got = store_ct(ct_file, Keeper(), method)
    assert got["class"] == expected and got["has"] and got["client"] == "CLIENT"
    assert got["files"] == (0 if expected == "DicosDataAttributeManager" else 1)
    assert got["size"] > 144  # the 3 x 4 x 6 16-bit pixels and the attributes
    if expected == "DicosDataAttributeManager":
        assert got["attributes"] > 20
    # The data was lent for the call only.
    with pytest.raises(RuntimeError):
        got["data"].HasObject()


@needs_dcmtk
@pytest.mark.lifetime
def test_storescu_ct_take_object(ct_file):
    cb = Keeper(take=True)
    got = store_ct(ct_file, cb)
    # A scan the toolkit made is a ZORVA::CT, with every method of CT.
    assert got["has_after"] is False and len(cb.taken) == 1 and isinstance(cb.taken[0], getattr(z, "ZORVA::CT"))
    assert cb.taken[0].GetNumberOfSections() == 1


@needs_dcmtk
@needs_ct
@pytest.mark.lifetime
def test_taken_ct_pixels_read_after_the_callback(ct_file):
    cb = Keeper(take=True)
    store_ct(ct_file, cb)
    ct = cb.taken[0]
    local = z.CT()
    assert local.Read(filename=z.Filename(ct_file), errorlog=z.ErrorLog())
    got = ct.GetSectionByIndex(0).GetPixelData().get_data()
    want = local.GetSectionByIndex(0).GetPixelData().get_data()
    assert got.shape == want.shape == (3, 4, 6) and (got == want).all()


@needs_dcmtk
@pytest.mark.parametrize("cls, method", [
    (z.DataProcessingMultipleConnections, z.enumMethodUserAPI),  # the CT body
    (z.DataProcessingConnectsSpecificClientApps, z.enumMethodTagAPI),  # the attribute-tree body
])
def test_example_bodies_print_the_connection(ct_file, capfd, cls, method):
    cb = cls()
    server, port = start_server(cb, method=method)
    expected = "127.0.0.1\n127.0.0.1\n%d\n" % port
    out = []

    def printed():
        out.append(capfd.readouterr().out)
        return expected in "".join(out)

    try:
        assert storescu(port, ct_file).returncode == 0
        assert wait_until(printed)
    finally:
        server.StopListening()


def send_oversized_command(port):
    """A peer on a plain socket that opens an association for CT and then sends more than
    64 KiB of one command set: the server drops the unfinished message and reports a
    reading error to its receive callback."""
    def item(kind, body):
        return struct.pack(">BBH", kind, 0, len(body)) + body

    context = item(0x20, bytes([1, 0, 0, 0]) + item(0x30, z.GetCT().Get().encode()) + item(0x40, b"1.2.840.10008.1.2"))
    user = item(0x50, item(0x51, struct.pack(">I", 16384)) + item(0x52, b"1.2.3.4"))
    request = (struct.pack(">HH", 1, 0) + b"SERVER".ljust(16) + b"RAWPEER".ljust(16) + bytes(32) +
               item(0x10, b"1.2.840.10008.3.1.1.1") + context + user)
    fragment = struct.pack(">IBB", 16002, 1, 0x01) + bytes(16000)  # command, not the last fragment
    with socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT) as peer:
        peer.sendall(struct.pack(">BBI", 1, 0, len(request)) + request)
        assert peer.recv(1) == b"\x02"  # A-ASSOCIATE-AC
        try:
            for _ in range(5):
                peer.sendall(struct.pack(">BBI", 4, 0, len(fragment)) + fragment)
            peer.recv(1)  # the server ends the association
        except OSError:
            pass


@pytest.mark.parametrize("cls", [z.DataProcessingMultipleConnections, z.DataProcessingConnectsSpecificClientApps])
def test_reading_error_reaches_the_override_and_the_example_body(capfd, cls):
    """A reading error reaches a Python override of OnReceiveDicosFileError in place of the
    example body, with a copy of the log and the session record; the body (run here by the
    override through its base class, and directly) prints the log's lines, then an empty
    line. The output is read once the delivery has returned: a capture read while the
    server's thread writes may lose the writes."""
    class Override(cls):
        def __init__(self):
            super().__init__()
            self.calls = []
            self.run_body = False

        def OnReceiveDicosFileError(self, errorlog, sessiondata):
            if self.run_body:
                super().OnReceiveDicosFileError(errorlog, sessiondata)
            self.calls.append((errorlog, sessiondata))

    override = Override()
    server, port = start_server(override)
    try:
        send_oversized_command(port)
        assert wait_until(lambda: len(override.calls) == 1)
        assert capfd.readouterr().out == ""  # the body did not run
        override.run_body = True
        send_oversized_command(port)
        assert wait_until(lambda: len(override.calls) == 2)
        printed = capfd.readouterr().out
    finally:
        server.StopListening()
    for log, session in override.calls:
        assert type(log) is z.ErrorLog and type(session) is z.SessionData
        errors, warnings = [], []
        log.GetErrorLog(errors, warnings)
        lines = [line.Get() for line in errors + warnings]
        assert "a partial data set was dropped" in lines[0]
        assert lines[-1] == "Error: Server IP: 127.0.0.1, Server Port: %d, Client IP: 127.0.0.1, Client Port: %d, " \
                            "Session ID: %s" % (port, session.ClientPort, session.SessionID.Get())
    assert printed == "".join(line + "\n" for line in lines) + "\n"
    # Without an override the body runs.
    cls().OnReceiveDicosFileError(log, session)
    assert capfd.readouterr().out == printed


# ---- authentication policies -----------------------------------------------------------------


def record(app="", user="", passcode=""):
    ad = z.AuthenticationData()
    ad.ClientAppName = z.DcsString(app)
    ad.UserName = z.DcsString(user)
    ad.Passcode = z.DcsString(passcode)
    return ad


@pytest.mark.parametrize("policy, check, rec, expected", [
    (z.AuthenticationCallbackConnectsSpecificClientApps, "AuthenticateClientApplicationName", record("GateNodeTz"), True),
    (z.AuthenticationCallbackConnectsSpecificClientApps, "AuthenticateClientApplicationName", record("gatenodetz"), False),
    (z.AuthenticationCallbackConnectsSpecificClientApps, "AuthenticateClientApplicationName", record("GateNodeTz "), False),
    (z.AuthenticationCallbackConnectsSpecificClientApps, "AuthenticateClientApplicationName", record("GateNodeT"), False),
    (z.AuthenticationCallbackConnectsSpecificClientApps, "AuthenticateClientApplicationName", record(""), False),
    (z.AuthenticationCallbackConnectsSpecificClientApps, "AuthenticateUserNameAndPasscode", record("", "OperK", "Gorm4x"), False),
    (z.AuthenticationCallbackClientsPresentValidUserNamePasscode, "AuthenticateUserNameAndPasscode", record("", "OperK", "Gorm4x"), True),
    (z.AuthenticationCallbackClientsPresentValidUserNamePasscode, "AuthenticateUserNameAndPasscode", record("", "OperK", "Gorm4y"), False),
    (z.AuthenticationCallbackClientsPresentValidUserNamePasscode, "AuthenticateUserNameAndPasscode", record("", "OperK", ""), False),
    (z.AuthenticationCallbackClientsPresentValidUserNamePasscode, "AuthenticateUserNameAndPasscode", record("", "OperK", "Gorm4xx"), False),
    (z.AuthenticationCallbackClientsPresentValidUserNamePasscode, "AuthenticateUserName", record("", "OperK"), False),
    (z.AuthenticationCallbackClientsPresentValidUserNamePasscode, "AuthenticateClientApplicationName", record("GateNodeKp"), False),
    (z.AuthenticationCallbackConnectionsFromClientsValidUserName, "AuthenticateUserName", record("", "OperM"), True),
    (z.AuthenticationCallbackConnectionsFromClientsValidUserName, "AuthenticateUserName", record("", "operm"), False),
    (z.AuthenticationCallbackConnectionsFromClientsValidUserName, "AuthenticateUserNameAndPasscode", record("", "OperM", "Gorm4y"), False),
    (z.AuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode, "AuthenticateClientApplicationName", record("GateNodeVm"), True),
    (z.AuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode, "AuthenticateUserNameAndPasscode", record("", "OperT", "Gorm4z"), True),
    (z.AuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode, "AuthenticateUserNameAndPasscode", record("", "OperT", "Gorm4x"), False),
])
def test_policy_checks(policy, check, rec, expected):
    assert getattr(policy(), check)(rec) is expected


def test_policy_settings_and_routing():
    names = z.AuthenticationCallbackConnectionsFromClientsValidUserName()
    assert names.OnIsUserNameValid(z.DcsString("OperM")) and not names.OnIsUserNameValid(z.DcsString("OPERM"))
    names.SetUserNames(["Alice", z.DcsString("Bob")])
    assert [n.Get() for n in names.GetUserNames()] == ["Alice", "Bob"]
    assert names.AuthenticateUserName(record("", "Bob")) and not names.AuthenticateUserName(record("", "OperM"))
    with pytest.raises(TypeError):
        names.OnIsUserNameValid(None)
    pairs = z.AuthenticationCallbackClientsPresentValidUserNamePasscode()
    pairs.SetUserNamesAndPasscodes([("Ann", "s3cret")])
    assert [n.Get() for n in pairs.GetUserNames()] == ["Ann"]
    assert pairs.AuthenticateUserNameAndPasscode(record("", "Ann", "s3cret"))
    assert not pairs.AuthenticateUserNameAndPasscode(record("", "OperK", "Gorm4x"))
    assert not any("s3cret" in str(getattr(pairs, a, "")) for a in dir(pairs) if not a.startswith("__"))

    class Everyone(z.AuthenticationCallbackConnectsSpecificClientApps):
        def __init__(self, answer):
            super().__init__()
            self.answer = answer

        def OnAuthenticateClientApplicationName(self, ad):
            if self.answer == "base":
                return super().OnAuthenticateClientApplicationName(ad)
            return self.answer

    assert Everyone(1).AuthenticateClientApplicationName(record("anyone")) is True
    assert Everyone(None).AuthenticateClientApplicationName(record("GateNodeKp")) is False
    assert Everyone("base").AuthenticateClientApplicationName(record("GateNodeKp")) is True
    with pytest.raises(RuntimeError):
        Everyone("text").AuthenticateClientApplicationName(record("x"))

    class OnlyNames(z.AuthenticationCallbackAllowConnectsFromSpecificClientsPresentValidUserNamePasscode):
        def OnAuthenticateClientApplicationName(self, ad):
            return True

    only = OnlyNames()
    assert only.AuthenticateClientApplicationName(record("x"))
    assert only.AuthenticateUserNameAndPasscode(record("", "OperK", "Gorm4x"))
    assert not only.AuthenticateUserNameAndPasscode(record("", "OperK", "Gorm4z"))

    class Raises(z.AuthenticationCallbackConnectsSpecificClientApps):
        def OnAuthenticateClientApplicationName(self, ad):
            raise ValueError("no")

    with pytest.raises(ValueError):  # from Python it propagates
        Raises().AuthenticateClientApplicationName(record("x"))


@needs_dcmtk
@pytest.mark.parametrize("policy, setup, accepted, refused", [
    (z.AuthenticationCallbackConnectsSpecificClientApps, lambda s: require_names(s, "SERVER"),
     dict(calling="GateNodeTz"), dict(calling="GateNodeTZ")),
    (z.AuthenticationCallbackClientsPresentValidUserNamePasscode, lambda s: s.RequireUserNameAndPasscodeFromClient(),
     dict(extra=("--user", "OperK", "--password", "Gorm4x")), dict(extra=("--user", "OperK", "--password", "Gorm4y"))),
    (z.AuthenticationCallbackConnectionsFromClientsValidUserName, lambda s: s.RequireUserNameFromClient(),
     dict(extra=("--user", "OperT")), dict(extra=("--user", "operT"))),
])
def test_policies_against_storescu_identities(ct_file, policy, setup, accepted, refused):
    cb = Keeper()
    auth = policy()
    server, port = start_server(cb, auth, setup=setup)
    try:
        for case, ok in ((accepted, True), (refused, False)):
            result = storescu(port, ct_file, *case.get("extra", ()), calling=case.get("calling", "CLIENT"))
            assert (result.returncode == 0) is ok, (case, result.stderr)
        assert wait_until(lambda: len(cb.received) == 1)
        time.sleep(0.2)
        assert len(cb.received) == 1
    finally:
        server.StopListening()


def test_server_checks_and_python_client_identities(monkeypatch):
    caught = []
    monkeypatch.setattr(sys, "unraisablehook", lambda u: caught.append(u.exc_type))

    class Names(z.AuthenticationCallbackConnectionsFromClientsValidUserName):
        def OnIsUserNameValid(self, dsUserName):
            if dsUserName.Get() == "boom":
                raise RuntimeError("boom")
            return dsUserName.Get().startswith("Op")

    server, port = start_server(Recorder(), Names(), setup=lambda s: s.RequireUserNameFromClient())
    try:
        # The server's checks called from Python reach the override through the
        # user-name check; its exception propagates to the caller.
        assert server.IsValidUserName(z.DcsString("Opal"))
        assert not server.IsValidUserName(z.DcsString("Zed"))
        with pytest.raises(RuntimeError, match="boom"):
            server.IsValidUserName(z.DcsString("boom"))
        assert caught == [] and server.IsValidUserName(z.DcsString("Opal"))
        # On a server thread the exception goes to sys.unraisablehook and the client is refused.
        for user, ok in (("Opal", True), ("Zed", False), ("boom", False)):
            client = make_client(port)
            assert client.SetUserName(z.DcsString(user))
            assert client.Echo() is ok, user
        assert caught == [RuntimeError]
    finally:
        server.StopListening()

    pairs = z.AuthenticationCallbackClientsPresentValidUserNamePasscode()
    server, port = start_server(Recorder(), pairs, setup=lambda s: s.RequireUserNameAndPasscodeFromClient())
    try:
        assert server.IsValidUserNameAndPasscode(z.DcsString("OperM"), z.DcsString("Gorm4y"))
        assert not server.IsValidUserNameAndPasscode(z.DcsString("OperM"), z.DcsString("Gorm4x"))
        for passcode, ok in (("Gorm4x", True), ("Gorm4z", False)):
            client = make_client(port)
            assert client.SetPasscodeAndUserName(z.DcsString(passcode), z.DcsString("OperK"))
            assert client.Echo() is ok, passcode
    finally:
        server.StopListening()


# ---- overrides that raise, stopping with callbacks in use --------------------------------------


def test_only_the_slots_a_class_supplies_reach_python():
    class Quiet(z.DataProcessingConnectsSpecificClientApps):
        def __init__(self):
            super().__init__()
            self.calls = []

        def OnReceiveDicosEcho(self, sessiondata, errorlog):
            self.calls.append("echo")

    class Events(z.AuthenticationCallbackConnectsSpecificClientApps):
        def __init__(self):
            super().__init__()
            self.calls = []

        def OnAuthenticateUserNameAndPasscode(self, ad):
            self.calls.append("pair")
            return True

        def OnAuthenticateUserName(self, ad):
            self.calls.append("name")
            return True

        def OnConnectedToClient(self, sd):
            self.calls.append("connected")

        def OnDicosConnectionStarted(self, sd):
            self.calls.append("started")

    cb, auth = Quiet(), Events()
    server, port = start_server(cb, auth, setup=lambda s: s.RequireUserNameAndPasscodeFromClient())
    try:
        # The client-name policy leaves the pair check to the interface: refused, whatever
        # a Python method of that name would answer.
        client = make_client(port)
        assert client.SetPasscodeAndUserName(z.DcsString("Gorm4x"), z.DcsString("OperK"))
        assert not client.Echo()
    finally:
        server.StopListening()
    # The second example class prints no echo: its echo is not routed either.
    server, port = start_server(cb)
    try:
        assert make_client(port).Echo()
    finally:
        server.StopListening()
    assert auth.calls == [] and cb.calls == []


def test_raising_override_leaves_the_server_delivering(monkeypatch):
    caught = []
    monkeypatch.setattr(sys, "unraisablehook", lambda u: caught.append((u.exc_type, str(u.object))))

    class Flaky(z.DataProcessingMultipleConnections):
        def __init__(self):
            super().__init__()
            self.n = 0

        def OnReceiveDicosEcho(self, sessiondata, errorlog):
            self.n += 1
            if self.n == 1:
                raise ValueError("first echo refused")

    class Refuser(z.AuthenticationCallbackConnectsSpecificClientApps):
        def OnAuthenticateClientApplicationName(self, ad):
            if ad.ClientAppName.Get() == "BAD":
                raise KeyError("bad")
            return True

    cb, auth = Flaky(), Refuser()
    server, port = start_server(cb, auth, setup=lambda s: require_names(s, "SRV"))
    try:
        assert not make_client(port, calling="BAD").Echo()  # the check raised: refused
        client = make_client(port)
        assert client.Echo() and client.Echo()
        assert wait_until(lambda: cb.n == 2)
    finally:
        server.StopListening()
    kinds = [c[0] for c in caught]
    assert KeyError in kinds and ValueError in kinds
    assert any("OnReceiveDicosEcho" in c[1] for c in caught)


# Each case in a process of its own, so that a wait that never ends (a server waiting with
# the interpreter lock held for a thread that needs it) fails at the time-out.
SCRIPT_IN_USE = textwrap.dedent("""
    import sys, threading, time
    sys.path.insert(0, sys.argv[1])
    import pyZorva as z

    entered, release = threading.Event(), threading.Event()

    class Slow(z.DataProcessingMultipleConnections):
        def OnReceiveDicosEcho(self, sessiondata, errorlog):
            entered.set()
            release.wait()  # ends only when another Python thread runs

    server = z.DcsServer()
    assert server.SetIP(z.DcsString("127.0.0.1")) and server.SetPort(0)
    assert server.StartListening(Slow())
    c = z.DcsClient()
    c.SetServerPortandIP(server.GetPort(), z.DcsString("127.0.0.1"))
    c.SetSourceApplication(z.DcsApplicationEntity("A"))
    c.SetDestinationApplication(z.DcsApplicationEntity("B"))
    assert c.Echo()
    assert entered.wait(20)
    case = sys.argv[2]
    if case == "stop-and-del":
        ticks = []
        t = threading.Thread(target=lambda: [ticks.append(1) or time.sleep(0.01) for _ in range(20)])
        t.start()
        server.StopListening()
        t.join()
        assert len(ticks) == 20 and server.IsIdle()
        threading.Timer(0.3, release.set).start()
        del server  # joins the delivery thread, still in Slow
    elif case == "wait":
        threading.Timer(0.3, server.StopListening).start()
        server.WaitForThreadToComplete()
        assert server.IsIdle()
        release.set()
    else:
        threading.Timer(0.3, release.set).start()
    print("done", case, flush=True)
    # The interpreter exits with the server (if any) still running.
""")


@pytest.mark.lifetime
@pytest.mark.parametrize("case", ["stop-and-del", "wait", "exit"])
def test_servers_end_with_a_callback_in_use(case):
    module_dir = os.path.dirname(z.__file__)
    result = subprocess.run([sys.executable, "-c", SCRIPT_IN_USE, module_dir, case], capture_output=True,
                            timeout=60)
    assert result.returncode == 0, result.stderr
    assert ("done " + case).encode() in result.stdout


@pytest.mark.lifetime
def test_update_callback_keeps_both_objects_alive():
    first, second = Recorder(), Recorder()
    server, port = start_server(first)
    assert server.UpdateCallback(second)
    del first, second  # the server keeps them
    assert make_client(port).Echo()
    server.StopListening()
    del server


# ---- CT.SendOverNetwork (runs once CT is bound) ----------------------------------------------


@needs_ct
@pytest.mark.lifetime
def test_ct_send_over_network_in_each_form(ct_file):
    ct = z.CT()
    assert ct.Read(filename=z.Filename(ct_file), errorlog=z.ErrorLog())
    for method, expected in ((z.enumMethodTagAPI, "DicosDataAttributeManager"),
                             (z.enumMethodModuleAPI, "DicosDataCTModule"), (z.enumMethodUserAPI, "DicosDataCT")):
        cb = Keeper(take=method == z.enumMethodUserAPI)
        server, port = start_server(cb, method=method)
        try:
            client = make_client(port)
            assert client.ConnectToServer()
            assert ct.SendOverNetwork(dclient=client, errorlog=z.ErrorLog())
            client.DisconnectFromServer()
            assert wait_until(lambda: len(cb.received) == 1)
        finally:
            server.StopListening()
        assert cb.received[0]["class"] == expected
        if cb.take:
            got = cb.taken[0].GetSectionByIndex(0).GetPixelData().get_data()
            assert (got == ct.GetSectionByIndex(0).GetPixelData().get_data()).all()


@pytest.fixture
def storescp(tmp_path):
    """DCMTK's storescp on a free loopback port, storing into a folder: (port, folder)."""
    if shutil.which("storescp") is None:
        pytest.skip("DCMTK's storescp is not installed")
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    folder = tmp_path / "received"
    folder.mkdir()
    scp = subprocess.Popen(["storescp", "-aet", "SRV", "-od", str(folder), "-pm", str(port)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        yield port, folder
    finally:
        scp.terminate()
        scp.wait(10)


def test_python_client_echo_to_storescp(storescp):
    port, _ = storescp
    client = make_client(port)
    assert client.SetApplicationContextName(z.DcsUniqueIdentifier("1.2.840.10008.3.1.1.1"))
    assert wait_until(client.Echo, timeout=10), client.GetErrorLog().GetErrorLog().Get()
    assert client.GetResult() == z.RESULT_DCSCLIENT.enumResultSuccess


@needs_ct
def test_ct_send_over_network_to_storescp(ct_file, storescp, tmp_path):
    port, folder = storescp
    ct = z.CT()
    assert ct.Read(filename=z.Filename(ct_file), errorlog=z.ErrorLog())
    local = tmp_path / "local.dcs"
    assert ct.Write(filename=z.Filename(str(local)), errorLog=z.ErrorLog(), nTransferSyntax=z.enumLittleEndianExplicit)
    client = make_client(port)
    assert client.SetApplicationContextName(z.DcsUniqueIdentifier("1.2.840.10008.3.1.1.1"))
    assert wait_until(client.ConnectToServer, timeout=10)
    # Another thread keeps stamping the clock while the send runs: with the interpreter
    # lock released it gets stamps in between the send's start and end.
    stamps, running = [], [True]

    def stamp():
        while running[0]:
            stamps.append(time.monotonic())

    t = threading.Thread(target=stamp)
    t.start()
    try:
        time.sleep(0.01)
        start = time.monotonic()
        assert ct.SendOverNetwork(dclient=client, errorlog=z.ErrorLog())
        end = time.monotonic()
    finally:
        running[0] = False
        t.join(TIMEOUT)
    client.DisconnectFromServer()
    assert any(start < s < end for s in stamps)
    assert wait_until(lambda: len(list(folder.iterdir())) == 1)
    import pydicom
    got = pydicom.dcmread(str(next(folder.iterdir())))
    want = pydicom.dcmread(str(local))
    # The same data set as the local write, element by element (the file meta aside).
    assert got == want


def test_ct_send_over_network_through_an_unconnected_client(ct_file):
    ct = z.CT()
    assert ct.Read(filename=z.Filename(ct_file), errorlog=z.ErrorLog())
    client = make_client(9)  # never connected
    log = z.ErrorLog()
    assert ct.SendOverNetwork(dclient=client, errorlog=log) is False
    assert "Client is not connected to a host" in log.GetErrorLog().Get()
