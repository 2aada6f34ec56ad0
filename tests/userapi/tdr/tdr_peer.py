#!/usr/bin/python3
"""pydicom as the independent peer of the user-level TDR.

usage:
  tdr_peer.py dump FILE
      prints the report's values, one "name=value" line each: SOP class, TDR
      type, alarm decision, counts, instance number, the referenced SOP
      instances outside the threat sequence, then per threat item its PTO ID,
      kind (baggage or person data, from its representations), number of
      representations, assessment flags, referenced instances and mass.
  tdr_peer.py make VERSION SOURCE OUT
      a report of DICOS version VERSION (V03 or V02A) made by pydicom from the
      data set of SOURCE, whose threat sequence holds two baggage PTOs of one
      representation: PTO IDs 21 and 34, masses 250 and 99.5, density 1.5,
      one NO_THREAT assessment each ("made by pydicom", probability 0.25),
      alarm decision CLEAR, 2 PTOs and 0 alarm objects, instance number 11.
      For V02A the mass and density move into the threat item, as that
      version kept them, the start and end times go, and the processing
      time moves to (4010,1069).
"""
import sys

import pydicom

THREATS = 0x40101011
PTO_ID = 0x40101010
REPRESENTATIONS = 0x40101037
ASSESSMENTS = 0x40101038
REFERENCES = 0x0008114A
MASS = 0x40101017
DENSITY = 0x40101018


def value(ds, tag, default=""):
    return ds[tag].value if tag in ds else default


def references(ds, skip):
    found = []
    for elem in ds:
        if elem.tag == skip:
            continue
        if elem.VR == "SQ":
            for item in elem.value:
                found += references(item, skip)
        elif elem.tag == 0x00081155:
            found.append(str(elem.value))
    return found


def dump(path):
    ds = pydicom.dcmread(path)
    out = [
        "sop_class=%s" % ds.SOPClassUID,
        "tdr_type=%s" % value(ds, 0x40101027),
        "alarm=%s" % value(ds, 0x40101031),
        "total=%s" % value(ds, 0x40101033),
        "alarms=%s" % value(ds, 0x40101034),
        "instance=%s" % value(ds, 0x00200013),
    ]
    out += ["ref=%s" % uid for uid in references(ds, THREATS)]
    for item in value(ds, THREATS, []):
        pid = item[PTO_ID].value
        reps = value(item, REPRESENTATIONS, [])
        kind = "person" if any(0x40101079 in r for r in reps) else "baggage"
        flags = [a[0x40101015].value for a in value(item, ASSESSMENTS, [])]
        out.append("pto=%s %s reps=%d flags=%s" % (pid, kind, len(reps), ",".join(flags)))
        for rep in reps:
            for ref in value(rep, REFERENCES, []):
                out.append("pto_ref=%s %s" % (pid, ref.ReferencedSOPInstanceUID))
            if MASS in rep:
                out.append("mass=%s %r" % (pid, float(rep[MASS].value)))
    return out


def make(version, source, target):
    ds = pydicom.dcmread(source)
    ds[0x00200013].value = 11
    ds[0x40101031].value = "CLEAR"
    ds[0x40101033].value = 2
    ds[0x40101034].value = 0
    ds[0x4010103A].value = version
    items = ds[THREATS].value
    assert len(items) == 2
    for item, pid, mass in zip(items, (21, 34), (250.0, 99.5)):
        item[PTO_ID].value = pid
        rep = item[REPRESENTATIONS].value[0]
        rep[MASS].value = mass
        rep[DENSITY].value = 1.5
        assessment = item[ASSESSMENTS].value[0]
        assessment[0x40101015].value = "NO_THREAT"
        assessment[0x40101013].value = "made by pydicom"
        assessment[0x40101016].value = 0.25
        if version == "V02A":
            item.add_new(MASS, "FL", mass)
            item.add_new(DENSITY, "FL", 1.5)
            del rep[MASS]
            del rep[DENSITY]
            total = item[0x40101082].value
            for tag in (0x40101080, 0x40101081, 0x40101082):
                del item[tag]
            item.add_new(0x40101069, "FL", total)
    ds.save_as(target, write_like_original=True)
    return []


def main(argv):
    if len(argv) == 3 and argv[1] == "dump":
        lines = dump(argv[2])
    elif len(argv) == 5 and argv[1] == "make":
        lines = make(argv[2], argv[3], argv[4])
    else:
        print(__doc__)
        return 2
    for line in lines:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
