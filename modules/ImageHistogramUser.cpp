// The image histogram mix-in.
#include "modules/ImageHistogramUser.h"

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"

namespace ZORVA {

namespace {

typedef ImageHistogramModule::HistogramSequenceItem Item;

// A new module, a copy when a source is given; null when it cannot be had.
ImageHistogramModule* NewModule(const ImageHistogramModule* pSource)
{
    try {
        return pSource ? new ImageHistogramModule(*pSource) : new ImageHistogramModule();
    } catch (...) {
        return nullptr;
    }
}

const ImageHistogramModule& EmptyModule()
{
    static const ImageHistogramModule empty;
    return empty;
}

// A first and a last value both present in one of the four widths.
bool HasBinValuePair(const Item& item)
{
    uint16_t n16 = 0;
    int16_t s16 = 0;
    uint32_t n32 = 0;
    int32_t s32 = 0;
    uint64_t n64 = 0;
    int64_t s64 = 0;
    float f = 0.0f;
    const bool b16 = (item.GetFirstBinValue(n16) || item.GetFirstBinValue(s16)) &&
                     (item.GetLastBinValue(n16) || item.GetLastBinValue(s16));
    const bool b32 = (item.GetFirstBinValue(n32) || item.GetFirstBinValue(s32)) &&
                     (item.GetLastBinValue(n32) || item.GetLastBinValue(s32));
    const bool b64 = (item.GetFirstBinValue(n64) || item.GetFirstBinValue(s64)) &&
                     (item.GetLastBinValue(n64) || item.GetLastBinValue(s64));
    const bool bFloat = item.GetFirstBinValue(f) && item.GetLastBinValue(f);
    return b16 || b32 || b64 || bFloat;
}

bool IsItemSound(const Item& item)
{
    if (item.GetNumberOfBins() == 0 || item.GetBinWidth() == 0)
        return false;
    if (item.GetHistogramData().GetSize() != item.GetNumberOfBins())
        return false;
    if (item.HasExplanation() && !DcsLongString(item.GetExplanation()).IsValid())
        return false;
    return HasBinValuePair(item);
}

// The owned module written into a scratch data set, without error.
bool WritesCleanly(const ImageHistogramModule& module)
{
    AttributeManager scratch;
    ErrorLog scratchLog;
    return const_cast<ImageHistogramModule&>(module).GetAttributes(scratch, scratchLog);  // a write changes nothing
}

}  // namespace

ImageHistogramUser::ImageHistogramUser() : m_pHistogram(NewModule(nullptr)) {}

ImageHistogramUser::ImageHistogramUser(const ImageHistogramUser& user)
    : m_pHistogram(NewModule(user.m_pHistogram))
{
}

ImageHistogramUser::~ImageHistogramUser()
{
    delete m_pHistogram;
}

ImageHistogramUser& ImageHistogramUser::operator=(const ImageHistogramUser& user)
{
    if (this == &user || m_pHistogram == user.m_pHistogram)
        return *this;
    if (!m_pHistogram) {
        m_pHistogram = NewModule(user.m_pHistogram);
        return *this;
    }
    *m_pHistogram = user.m_pHistogram ? *user.m_pHistogram : EmptyModule();
    return *this;
}

bool ImageHistogramUser::operator==(const ImageHistogramUser& user) const
{
    const ImageHistogramModule& a = m_pHistogram ? *m_pHistogram : EmptyModule();
    const ImageHistogramModule& b = user.m_pHistogram ? *user.m_pHistogram : EmptyModule();
    return a == b;
}

bool ImageHistogramUser::operator!=(const ImageHistogramUser& user) const
{
    return !(*this == user);
}

bool ImageHistogramUser::Read(const ImageHistogramModule& module, ErrorLog&)
{
    if (!m_pHistogram)
        return false;
    *m_pHistogram = module;
    return true;
}

bool ImageHistogramUser::Write(ImageHistogramModule& module, ErrorLog&) const
{
    if (!m_pHistogram)
        return false;
    module = *m_pHistogram;
    return true;
}

void ImageHistogramUser::FreeMemory()
{
    if (m_pHistogram)
        m_pHistogram->FreeMemory();
}

bool ImageHistogramUser::SetHistogramSequence(const Array1D<Item>& vItems)
{
    return m_pHistogram && m_pHistogram->SetHistogramSequence(vItems);
}

bool ImageHistogramUser::GetHistogramSequence(Array1D<Item>& vItems) const
{
    return m_pHistogram && m_pHistogram->GetHistogramSequence(vItems);
}

Array1D<Item>& ImageHistogramUser::GetHistogramSequence()
{
    if (!m_pHistogram)
        m_pHistogram = NewModule(nullptr);
    if (m_pHistogram)
        return m_pHistogram->GetHistogramSequence();
    thread_local Array1D<Item> scratch;
    scratch.FreeMemory();
    return scratch;
}

const Array1D<Item>& ImageHistogramUser::GetHistogramSequence() const
{
    return (m_pHistogram ? *m_pHistogram : EmptyModule()).GetHistogramSequence();
}

ImageHistogramModule* ImageHistogramUser::GetImageHistogram()
{
    return m_pHistogram;
}

const ImageHistogramModule* ImageHistogramUser::GetImageHistogram() const
{
    return m_pHistogram;
}

bool ImageHistogramUser::IsImageHistogramValid(AttributeManager& dataSet) const
{
    if (!m_pHistogram || !WritesCleanly(*m_pHistogram))
        return false;
    ErrorLog scratchLog;
    return m_pHistogram->IsValid(dataSet, scratchLog);
}

bool ImageHistogramUser::IsImageHistogramValid() const
{
    if (!m_pHistogram || !WritesCleanly(*m_pHistogram))
        return false;
    const Array1D<Item>& items = m_pHistogram->GetHistogramSequence();
    if (items.GetSize() == 0)
        return false;
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        if (!IsItemSound(items[i]))
            return false;
    return true;
}

}  // namespace ZORVA
