// The shared values every AIT test object writes with: UIDs under one root, the
// instance, scan, series and calibration dates.
#pragma once

#include <string>

#include "core/DcsDate.h"
#include "core/DcsUniqueIdentifier.h"

namespace AITTestShared {

template <class Object>
void SetSharedValues(Object& ait, const std::string& strRoot)
{
    using namespace ZORVA;
    ait.SetScanInstanceUID(DcsUniqueIdentifier((strRoot + ".1").c_str()));
    ait.SetSeriesInstanceUID(DcsUniqueIdentifier((strRoot + ".2").c_str()));
    ait.SetSopInstanceUID(DcsUniqueIdentifier((strRoot + ".3").c_str()));
    ait.SetFrameOfReferenceUID(DcsUniqueIdentifier((strRoot + ".4").c_str()));
    ait.SetSopInstanceCreationDateAndTime(DcsDate("20261214"), DcsTime("101700"));
    ait.SetScanStartDateAndTime(DcsDate("20261214"), DcsTime("101000"));
    ait.SetSeriesDateAndTime(DcsDate("20261214"), DcsTime("101100"));
    ait.SetDeviceCalibrationDateAndTime(DcsDate("20261201"), DcsTime("080000"));
    ait.SetContentDateAndTime(DcsDate("20261214"), DcsTime("101600"));
}

}  // namespace AITTestShared
