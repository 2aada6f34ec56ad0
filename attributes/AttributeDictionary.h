// The dictionary the attribute layer asks about tags: the VR of a tag read in
// implicit VR and of a tag named in a meta-group message, and whether a tag is
// known (dumps, the non-DICOS selection). The tables are not kept here: the file
// layer installs its dictionary (LookupVR and IsTagInDictionary of
// dicosfile/Dictionary.h) as the default whenever it is linked in. Without an
// installed dictionary no tag is known, so an implicit-VR read stops at the
// first public tag.
//
// The default is read and replaced atomically; an installed dictionary must stay
// alive while it is installed and answer from any thread.
#ifndef ZORVA_ATTRIBUTES_ATTRIBUTEDICTIONARY_H
#define ZORVA_ATTRIBUTES_ATTRIBUTEDICTIONARY_H

namespace ZORVA {

class AttributeManager;
class DcsString;
class Tag;

class AttributeDictionary {
public:
    virtual ~AttributeDictionary();

    // True when the tag is known for the manager's kind of data set (the VR of
    // some tags depends on the data set); strVR then holds its two-letter VR.
    virtual bool LookupVR(const Tag& tag, DcsString& strVR, AttributeManager* pManager) const = 0;
    // True when LookupVR knows the tag for that manager.
    virtual bool IsKnownTag(const Tag& tag, AttributeManager* pManager) const = 0;

    // The installed default, null when none is installed.
    static const AttributeDictionary* GetDefault();
    // Installs the default (null removes it); returns the one it replaces.
    static const AttributeDictionary* SetDefault(const AttributeDictionary* pDictionary);
};

// The same questions to the default dictionary; false when none is installed
// (strVR is then emptied).
bool DictionaryLookupVR(const Tag& tag, DcsString& strVR, AttributeManager* pManager);
bool DictionaryKnowsTag(const Tag& tag, AttributeManager* pManager);

}  // namespace ZORVA

#endif
