// The small constant tables, built on first use.
#include "dicosfile/ConstantTables.h"

#include "core/DcsTextValues.h"
#include "core/Tag.h"

namespace ZORVA {

const DcsCodeString& AitSecondaryInspectionContextID()
{
    static const DcsCodeString value("DCS3");
    return value;
}

const DcsCodeString& AitSecondaryInspectionSchemeDesignator()
{
    static const DcsCodeString value("TSA");
    return value;
}

const DcsCodeString& AitSecondaryInspectionMappingResource()
{
    static const DcsCodeString value("DCMR");
    return value;
}

const TagInfo& GetHierarchicalReferenceTagInfo(HIERARCHICAL_REFERENCE_TAG nOrder)
{
    static const TagInfo infos[HierarchicalReferenceTagCount] = {
        TagInfo(Tag(0x0020, 0x000D), "Scan Instance UID", "UI"),
        TagInfo(Tag(0x0008, 0x1115), "Referenced Series Sequence", "SQ"),
        TagInfo(Tag(0x0020, 0x000E), "Series Instance UID", "UI"),
        TagInfo(Tag(0x0008, 0x0054), "Retrieve AE Title", "AE"),
        TagInfo(Tag(0x0088, 0x0130), "Storage Media File-Set ID", "SH"),
        TagInfo(Tag(0x0088, 0x0140), "Storage Media UID", "UI"),
        TagInfo(Tag(0x0008, 0x1199), "Referenced SOP Sequence", "SQ"),
        TagInfo(Tag(0x0040, 0xA170), "Purpose of Reference Code Sequence", "SQ"),
    };
    static const TagInfo unset(Tag(), "", "");
    return static_cast<uint32_t>(nOrder) < HierarchicalReferenceTagCount ? infos[nOrder] : unset;
}

const TagInfo& GetAIT2DImageTagInfo(AIT2D_IMAGE_TAG nOrder)
{
    static const TagInfo infos[AIT2DImageTagCount] = {
        TagInfo(Tag(0x4010, 0x1070), "AIT Device type", "CS"),
        TagInfo(Tag(0x0028, 0x0002), "Samples Per Pixel", "US"),
        TagInfo(Tag(0x0028, 0x0004), "Photometric Interpretation", "CS"),
        TagInfo(Tag(0x0028, 0x0103), "Pixel Representation", "US"),
        TagInfo(Tag(0x0028, 0x1040), "Pixel Intensity Relationship", "CS"),
        TagInfo(Tag(0x0028, 0x1041), "Pixel Intensity Relationship Sign", "SS"),
        TagInfo(Tag(0x0018, 0x1400), "Acquisition Device Description", "LO"),
        TagInfo(Tag(0x0018, 0x1401), "Acquisition Device Code", "LO"),
        TagInfo(Tag(0x0050, 0x0004), "Calibration Image", "CS"),
        TagInfo(Tag(0x0008, 0x0068), "Presentation Intent Type Table 38", "CS"),
    };
    static const TagInfo unset(Tag(), "", "");
    return static_cast<uint32_t>(nOrder) < AIT2DImageTagCount ? infos[nOrder] : unset;
}

const Tag& GetQueryKeyTag(uint32_t nOrder)
{
    static const Tag keys[QueryKeyTagCount] = {
        Tag(0x0008, 0x0052),  // Query/Retrieve Level
        // patient
        Tag(0x0010, 0x0020), Tag(0x0010, 0x0010), Tag(0x0010, 0x0030), Tag(0x0010, 0x0032),
        Tag(0x0010, 0x0040), Tag(0x0010, 0x1000), Tag(0x0010, 0x1001), Tag(0x0010, 0x2160),
        Tag(0x0010, 0x4000), Tag(0x0020, 0x1200), Tag(0x0020, 0x1202), Tag(0x0020, 0x1204),
        // study
        Tag(0x0020, 0x000D), Tag(0x0008, 0x0020), Tag(0x0008, 0x0030), Tag(0x0008, 0x0050),
        Tag(0x0020, 0x0010), Tag(0x0008, 0x0061), Tag(0x0008, 0x0062), Tag(0x0008, 0x0090),
        Tag(0x0008, 0x1030), Tag(0x0010, 0x1010), Tag(0x0010, 0x1020), Tag(0x0010, 0x1030),
        Tag(0x0010, 0x2180), Tag(0x0010, 0x21B0), Tag(0x0020, 0x1070), Tag(0x0020, 0x1206),
        Tag(0x0020, 0x1208),
        // series
        Tag(0x0020, 0x000E), Tag(0x0008, 0x0060), Tag(0x0020, 0x0011), Tag(0x0020, 0x1209),
        Tag(0x0008, 0x103E), Tag(0x0008, 0x0021), Tag(0x0008, 0x0031),
        // image
        Tag(0x0020, 0x0013), Tag(0x0008, 0x001A), Tag(0x0040, 0x0512),
    };
    static const Tag unset;
    return nOrder < QueryKeyTagCount ? keys[nOrder] : unset;
}

}  // namespace ZORVA
