// Frame Content with dimension index values in every frame of a CT or AIT3D aggregate,
// for the tests of the dimension index values.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "AggregateTestUtil.h"
#include "core/DcsDateTime.h"
#include "modules/FrameContentMacro.h"
#include "modules/MultiframeDimensionModule.h"

namespace AggregateTest {

// The organization of the dimension the pydicom peer adds (aggregates_peer.py index).
const char* const kPeerOrganization = "1.2.826.0.1.3680043.2.1125.32.61";

// The Frame Content of frame nFrame (from 0): the date-times and duration an ORIGINAL
// frame needs, and nValues dimension index values nFrame + 1, nFrame + 2, ...
inline FrameContentMacro IndexedContent(uint32_t nFrame, uint32_t nValues)
{
    FrameContentMacro content;
    char time[8];
    std::snprintf(time, sizeof(time), "0715%02u", (nFrame + 1) % 60);
    content.SetFrameReferenceDateTime(DcsDateTime(DcsDate("20261214"), DcsTime("071500")));
    content.SetFrameAcquisitionDateTime(DcsDateTime(DcsDate("20261214"), DcsTime(time)));
    content.SetFrameAcquisitionDuration(2.5);
    Array1D<unsigned int> values;
    for (uint32_t v = 0; v < nValues; ++v)
        values.Add(nFrame + 1 + v);
    content.SetDimensionIndexValues(values);
    return content;
}

// Gives every per-frame item of the aggregate its indexed Frame Content.
template <class Aggregate>
void IndexFrames(Aggregate& aggregate, uint32_t nValues)
{
    auto& frames = aggregate.GetMultiframeFunctionalGroups().GetPerFrameFunctionalGroups();
    for (uint32_t f = 0; f < frames.GetSize(); ++f)
        frames[f].SetFrameContent(IndexedContent(f, nValues));
}

// The dimension index values of each frame, as "1\2" texts ("-" without Frame Content).
template <class Aggregate>
std::vector<std::string> IndexValuesOf(const Aggregate& aggregate)
{
    std::vector<std::string> out;
    const auto& frames = aggregate.GetMultiframeFunctionalGroups().GetPerFrameFunctionalGroups();
    for (uint32_t f = 0; f < frames.GetSize(); ++f) {
        const FrameContentMacro* pContent = frames[f].GetFrameContent();
        if (!pContent) {
            out.push_back("-");
            continue;
        }
        std::string s;
        const Array1D<unsigned int>& values = pContent->GetDimensionIndexValues();
        for (uint32_t i = 0; i < values.GetSize(); ++i)
            s += (i ? "\\" : "") + std::to_string(values[i]);
        out.push_back(s);
    }
    return out;
}

// The dimension organization the pydicom peer adds.
inline MultiframeDimensionModule PeerDimension()
{
    MultiframeDimensionModule dimension;
    Array1D<DcsUniqueIdentifier> organizations;
    organizations.Add(DcsUniqueIdentifier(kPeerOrganization));
    dimension.SetDimensionOrganizationUIDs(organizations);
    Array1D<MultiframeDimensionModule::DimensionIndexItem> indices(1);
    indices[0].SetDimensionIndexPointer(Tag(0x0020, 0x9057));
    indices[0].SetFunctionalGroupPointer(Tag(0x0020, 0x9111));
    indices[0].SetDimensionOrganizationUID(DcsUniqueIdentifier(kPeerOrganization));
    indices[0].SetDimensionDescriptionLabel(DcsLongString("Stack position"));
    dimension.SetDimensionIndexSequence(indices);
    return dimension;
}

}  // namespace AggregateTest
