"""What the pydicom peer scripts of the module tests share: the listings they print
for a file and the loops that run their actions, each failure reported on its own
line so the other files and actions still run.

The scripts import it from the folder above their own:
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
"""
import sys

import pydicom


def value_text(element):
    """The value as text, several values joined by a backslash."""
    value = element.value
    if value is None:
        return ""
    if isinstance(value, (list, tuple)) or type(value).__name__ == "MultiValue":
        return "\\".join(str(v) for v in value)
    if isinstance(value, bytes):
        return value.decode("ascii", "replace")
    return str(value)


def dump(ds, prefix=""):
    """Every element, one "GGGG,EEEE VR VALUE" line each; a sequence gives
    "GGGG,EEEE SQ <N items>" and its items' elements follow with the prefix
    "GGGG,EEEE[i]."."""
    for element in ds:
        tag = "%s%04X,%04X" % (prefix, element.tag.group, element.tag.element)
        if element.VR == "SQ":
            print("%s SQ <%d items>" % (tag, len(element.value)))
            for i, item in enumerate(element.value):
                dump(item, "%s[%d]." % (tag, i))
        else:
            print("%s %s %s" % (tag, element.VR, value_text(element)))


def read(path):
    """"file=PATH", then the dump of the file."""
    print("file=%s" % path)
    dump(pydicom.dcmread(path))


def error_text(error):
    return "%s: %s" % (type(error).__name__, " | ".join(str(error).splitlines()))


def run_actions(argv, actions, usage):
    """Runs each "ACTION:PATH" argument in order through actions[ACTION](PATH); a
    failure prints "error=ARGUMENT: ..." and the rest still run. Exit status 1 when
    any failed."""
    if not argv:
        sys.exit(usage)
    status = 0
    for argument in argv:
        action, _, path = argument.partition(":")
        try:
            if action not in actions:
                raise ValueError("unknown action " + action)
            actions[action](path)
        except Exception as error:  # reported for this action only
            print("error=%s: %s" % (argument, error_text(error)))
            status = 1
        sys.stdout.flush()
    return status


def vr_text(element):
    """The VR as its two letters (older pydicom versions print "VR.XX")."""
    return str(element.VR).replace("VR.", "")


def show_named(ds, names, text, prefix=""):
    """The elements named in names (by tag), in data-set order: "Name=VR|value" with
    the value from text(element), a sequence "Name.items=N" with its items' lines
    after it under the prefix "Name[i].". Other elements are skipped."""
    for element in ds:
        name = names.get(element.tag)
        if name is None:
            continue
        vr = vr_text(element)
        if vr == "SQ":
            print("%s%s.items=%d" % (prefix, name, len(element.value)))
            for i, item in enumerate(element.value):
                show_named(item, names, text, "%s%s[%d]." % (prefix, name, i))
        else:
            print("%s%s=%s|%s" % (prefix, name, vr, text(element)))


def read_each(paths, show, **dcmread_options):
    """For each path "file=PATH", then show(data set), or "error=..." when the file
    cannot be read or shown; true when none failed."""
    ok = True
    for path in paths:
        print("file=%s" % path)
        try:
            show(pydicom.dcmread(path, **dcmread_options))
        except Exception as error:  # reported for this file only
            print("error=%s" % error_text(error))
            ok = False
        sys.stdout.flush()
    return ok
