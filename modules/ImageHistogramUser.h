// The mix-in that gives a user-level object an image histogram: it owns one
// ImageHistogramModule (never null: an allocation failure leaves the constructor as
// std::bad_alloc) and forwards to it. Nothing here logs.
#ifndef ZORVA_MODULES_IMAGEHISTOGRAMUSER_H
#define ZORVA_MODULES_IMAGEHISTOGRAMUSER_H

#include "core/ImplHolder.h"
#include "memory/Array1D.h"
#include "modules/ImageHistogramModule.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class ImageHistogramUser {
public:
    // An empty histogram module.
    ImageHistogramUser();
    // A deep copy of the other's module.
    ImageHistogramUser(const ImageHistogramUser& user);
    ~ImageHistogramUser();
    // A deep copy of the other's module.
    ImageHistogramUser& operator=(const ImageHistogramUser& user);

    // The modules compared.
    bool operator==(const ImageHistogramUser& user) const;
    bool operator!=(const ImageHistogramUser& user) const;

    // The given module copied into the owned one; true.
    bool Read(const ImageHistogramModule& module, ErrorLog& errorlog);
    // The owned module copied into the given one; true.
    bool Write(ImageHistogramModule& module, ErrorLog& errorlog) const;
    // Empties the histogram sequence.
    void FreeMemory();

    // Copies the items in / out.
    bool SetHistogramSequence(const Array1D<ImageHistogramModule::HistogramSequenceItem>& vItems);
    bool GetHistogramSequence(Array1D<ImageHistogramModule::HistogramSequenceItem>& vItems) const;
    // The module's own items.
    Array1D<ImageHistogramModule::HistogramSequenceItem>& GetHistogramSequence();
    const Array1D<ImageHistogramModule::HistogramSequenceItem>& GetHistogramSequence() const;

    // The owned module, never null.
    ImageHistogramModule* GetImageHistogram();
    const ImageHistogramModule* GetImageHistogram() const;

    // Whether the histogram can be written into an object whose data set is given:
    // the module writes without error and every item is valid against the data set's
    // SOP Class UID and Pixel Representation (the bin values of its width, in its
    // sign). An object asks this with its own data set before it writes the histogram.
    bool IsImageHistogramValid(AttributeManager& dataSet) const;
    // The same without a data set: the checks that need none (at least one item; each
    // with a bin width, a number of bins, as many counts as bins, a valid explanation
    // and a first and a last value of one width).
    bool IsImageHistogramValid() const;

private:
    ImplHolder<ImageHistogramModule> m_pHistogram;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_IMAGEHISTOGRAMUSER_H
