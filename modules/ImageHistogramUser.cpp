// The image histogram mix-in.
#include "modules/ImageHistogramUser.h"

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"

namespace ZORVA {

namespace {

typedef ImageHistogramModule::HistogramSequenceItem Item;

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

ImageHistogramUser::ImageHistogramUser() = default;
ImageHistogramUser::ImageHistogramUser(const ImageHistogramUser& user) = default;
ImageHistogramUser::~ImageHistogramUser() = default;

ImageHistogramUser& ImageHistogramUser::operator=(const ImageHistogramUser& user)
{
    if (this != &user)
        *m_pHistogram = *user.m_pHistogram;
    return *this;
}

bool ImageHistogramUser::operator==(const ImageHistogramUser& user) const
{
    return *m_pHistogram == *user.m_pHistogram;
}

bool ImageHistogramUser::operator!=(const ImageHistogramUser& user) const
{
    return !(*this == user);
}

bool ImageHistogramUser::Read(const ImageHistogramModule& module, ErrorLog&)
{
    *m_pHistogram = module;
    return true;
}

bool ImageHistogramUser::Write(ImageHistogramModule& module, ErrorLog&) const
{
    module = *m_pHistogram;
    return true;
}

void ImageHistogramUser::FreeMemory()
{
    m_pHistogram->FreeMemory();
}

bool ImageHistogramUser::SetHistogramSequence(const Array1D<Item>& vItems)
{
    return m_pHistogram->SetHistogramSequence(vItems);
}

bool ImageHistogramUser::GetHistogramSequence(Array1D<Item>& vItems) const
{
    return m_pHistogram->GetHistogramSequence(vItems);
}

Array1D<Item>& ImageHistogramUser::GetHistogramSequence()
{
    return m_pHistogram->GetHistogramSequence();
}

const Array1D<Item>& ImageHistogramUser::GetHistogramSequence() const
{
    return m_pHistogram->GetHistogramSequence();
}

ImageHistogramModule* ImageHistogramUser::GetImageHistogram()
{
    return m_pHistogram.Get();
}

const ImageHistogramModule* ImageHistogramUser::GetImageHistogram() const
{
    return m_pHistogram.Get();
}

bool ImageHistogramUser::IsImageHistogramValid(AttributeManager& dataSet) const
{
    if (!WritesCleanly(*m_pHistogram))
        return false;
    ErrorLog scratchLog;
    return const_cast<ImageHistogramModule&>(*m_pHistogram).IsValid(dataSet, scratchLog);  // a check changes nothing
}

bool ImageHistogramUser::IsImageHistogramValid() const
{
    if (!WritesCleanly(*m_pHistogram))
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
