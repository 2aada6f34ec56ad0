// The multi-frame dimension module: the Dimension Organization Sequence (0020,9221),
// one item per organization UID, and the Dimension Index Sequence (0020,9222), one
// DimensionIndexItem per dimension index. An index item names the attribute that
// serves as the index, the functional group holding it, their private creators when
// they are private tags, the organization it belongs to and a label.
//
// An index item's Dimension Organization UID is required when the module holds at
// least one organization UID (the item operations take bNoDimensionOrganization,
// true when the module holds none), in the strict read and in the validation alike.
#ifndef ZORVA_MODULES_MULTIFRAMEDIMENSIONMODULE_H
#define ZORVA_MODULES_MULTIFRAMEDIMENSIONMODULE_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsValueTypes.h"
#include "core/ImplHolder.h"
#include "core/Tag.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class MultiframeDimensionModule {
public:
    class MultiframeDimensionModuleImpl;

    class DimensionIndexItem {
    public:
        class DimensionIndexItemImpl;

        // Both pointers unset (FFFF,FFFF), every text empty.
        DimensionIndexItem();
        DimensionIndexItem(const DimensionIndexItem& item);
        virtual ~DimensionIndexItem();

        DimensionIndexItem& operator=(const DimensionIndexItem& item);
        bool operator==(const DimensionIndexItem& item) const;
        bool operator!=(const DimensionIndexItem& item) const;

        void FreeMemory();

        // Strict read (after FreeMemory) of one Dimension Index Sequence item.
        virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bNoDimensionOrganization);
        // Writes every set pointer and non-empty text; false after an "Unable to save".
        virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Lenient read: what is found overwrites, nothing is required.
        virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog, bool bNoDimensionOrganization);

        // The setters store what they are given; only IsValid judges the values.
        bool SetDimensionIndexPointer(const Tag& tag);
        bool GetDimensionIndexPointer(Tag& tag) const;
        Tag& GetDimensionIndexPointer();
        const Tag& GetDimensionIndexPointer() const;
        bool SetFunctionalGroupPointer(const Tag& tag);
        bool GetFunctionalGroupPointer(Tag& tag) const;
        Tag& GetFunctionalGroupPointer();
        const Tag& GetFunctionalGroupPointer() const;

        bool SetDimensionIndexPrivateCreator(const DcsLongString& strCreator);
        DcsString GetDimensionIndexPrivateCreator() const;
        bool SetFunctionalGroupPrivateCreator(const DcsLongString& strCreator);
        DcsString GetFunctionalGroupPrivateCreator() const;
        bool SetDimensionOrganizationUID(const DcsUniqueIdentifier& strUID);
        DcsString GetDimensionOrganizationUID() const;
        bool SetDimensionDescriptionLabel(const DcsLongString& strLabel);
        DcsString GetDimensionDescriptionLabel() const;

    private:
        ImplHolder<DimensionIndexItemImpl> m_pImpl;
    };

    MultiframeDimensionModule();
    MultiframeDimensionModule(const MultiframeDimensionModule& module);
    virtual ~MultiframeDimensionModule();

    MultiframeDimensionModule& operator=(const MultiframeDimensionModule& module);
    bool operator==(const MultiframeDimensionModule& module) const;
    bool operator!=(const MultiframeDimensionModule& module) const;

    // Strict read (both lists emptied first).
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes both sequences (an empty list as a sequence without items).
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: what is found overwrites.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    void FreeMemory();

    bool SetDimensionOrganizationUIDs(const Array1D<DcsUniqueIdentifier>& vUIDs);
    bool GetDimensionOrganizationUIDs(Array1D<DcsString>& vUIDs) const;
    void DeleteDimensionOrganizationUIDs();

    bool SetDimensionIndexSequence(const Array1D<DimensionIndexItem>& vItems);
    bool GetDimensionIndexSequence(Array1D<DimensionIndexItem>& vItems) const;
    Array1D<DimensionIndexItem>& GetDimensionIndexSequence();
    const Array1D<DimensionIndexItem>& GetDimensionIndexSequence() const;

private:
    ImplHolder<MultiframeDimensionModuleImpl> m_pImpl;
};

}  // namespace ZORVA

#endif
