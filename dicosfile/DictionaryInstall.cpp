// Installs the DICOS dictionary (LookupVR, IsTagInDictionary) as the attribute
// layer's default dictionary, and the JPEG, JPEG 2000 and RLE codecs as the pixel
// data's codec table, when the program starts. The file layer's target
// makes every program that links it keep this object (the linker is told that
// zorva_dicosfile_dictionary is needed), so the installation does not depend on
// which other parts of the file layer a program happens to use.
#include "attributes/AttributeDictionary.h"
#include "dicosfile/Dictionary.h"
#include "dicosfile/codecs/Codecs.h"
#include "memory/PixelCodecs.h"

namespace ZORVA {

namespace {

class DicosDictionary final : public AttributeDictionary {
public:
    bool LookupVR(const Tag& tag, DcsString& strVR, AttributeManager* pManager) const override
    {
        return ZORVA::LookupVR(tag, strVR, pManager);
    }
    bool IsKnownTag(const Tag& tag, AttributeManager* pManager) const override
    {
        return IsTagInDictionary(tag, pManager);
    }
};

bool InstallDicosDictionary()
{
    static const DicosDictionary dictionary;
    AttributeDictionary::SetDefault(&dictionary);
    return true;
}

bool InstallPixelCodecs()
{
    SetPixelCodecs(&ToolkitPixelCodecs());
    return true;
}

const bool g_bInstalled = InstallDicosDictionary() && InstallPixelCodecs();

}  // namespace

}  // namespace ZORVA

// The symbol the link options of zorva_dicosfile ask for (see CMakeLists.txt).
extern "C" {
extern const int zorva_dicosfile_dictionary;
const int zorva_dicosfile_dictionary = 1;
}
