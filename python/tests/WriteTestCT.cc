// Writes the small CT the network tests send (python/tests/test_network.py): one section
// of 3 frames of 6 x 4 uint16 pixels (value 100 * frame + 10 * row + column), explicit
// VR little endian, to the file named by the argument. Exit status 0 on success.
#include <cstdio>

#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array3DLarge.h"
#include "userapi/CT.h"

using namespace ZORVA;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s file.dcs\n", argv[0]);
        return 2;
    }
    const unsigned kColumns = 6, kRows = 4, kFrames = 3;
    CT ct;
    ct.Initialize(ObjectOfInspectionModule::enumTypeBaggage, ImageCharacteristics::enumHighEnergy,
                  CTTypes::CTImage::enumVolume, ImagePixelMacro::enumMonochrome2);
    ct.SetOOIID(DcsLongString("BAG-0042"));
    ct.SetScanType(GeneralScanModule::enumOperational);
    ct.SetDeviceManufacturer(DcsLongString("Zorva Test Scanner"));
    ct.SetImageAcquisitionDuration(0.5);
    ct.SetInstanceNumber(1);
    ct.GenerateFrameOfReferenceUID();
    Array3DLarge<unsigned short> volume;
    if (!volume.Allocate(kColumns, kRows, kFrames)) return 1;
    for (unsigned z = 0; z < kFrames; ++z) {
        unsigned short* p = volume.GetSlice(z)->GetBuffer();
        for (unsigned y = 0; y < kRows; ++y)
            for (unsigned x = 0; x < kColumns; ++x) *p++ = static_cast<unsigned short>(100 * z + 10 * y + x);
    }
    Section* pSection = ct.AddSection(volume, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    if (pSection == nullptr) return 1;
    pSection->SetSpacingInMM(1.0f, 1.0f, 1.0f);
    pSection->SetSliceThickness(1.0f);
    pSection->SetPositionInMM(0.0f, 0.0f, 0.0f);
    pSection->SetKVP(160.0f);
    pSection->SetFilterType(CTTypes::CTXRayDetails::enumFlat);
    pSection->SetFilterMaterial(CTTypes::CTXRayDetails::enumCopper);
    ErrorLog errorlog;
    if (!ct.Write(Filename(argv[1]), errorlog, DicosFile::enumLittleEndianExplicit)) {
        std::fprintf(stderr, "%s\n", errorlog.GetErrorLog().Get());
        return 1;
    }
    return 0;
}
