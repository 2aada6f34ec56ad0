// LookupVR per call over a tag stream like that of an implicit-VR DICOS CT file:
// meta group, general and scan attributes, image attributes with pixel-dependent
// VRs, per-frame functional groups, private elements and the pixel data.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsString.h"
#include "core/DcsValueTypes.h"
#include "core/Tag.h"
#include "dicosfile/DcmAttributeManager.h"
#include "dicosfile/Dictionary.h"
#include "dicosfile/DictionaryTables.h"

using namespace ZORVA;

namespace {

struct TagPair {
    uint16_t group, element;
};

// The elements of one CT data set in file order, with the per-frame functional
// group items repeated the way a multi-frame file repeats them.
std::vector<TagPair> CTTagStream()
{
    const TagPair header[] = {
        {0x0002, 0x0000}, {0x0002, 0x0001}, {0x0002, 0x0002}, {0x0002, 0x0003}, {0x0002, 0x0004},
        {0x0002, 0x0010}, {0x0002, 0x0012}, {0x0002, 0x0013}, {0x0008, 0x0005}, {0x0008, 0x0008},
        {0x0008, 0x0012}, {0x0008, 0x0013}, {0x0008, 0x0016}, {0x0008, 0x0018}, {0x0008, 0x0020},
        {0x0008, 0x0021}, {0x0008, 0x0023}, {0x0008, 0x0030}, {0x0008, 0x0031}, {0x0008, 0x0033},
        {0x0008, 0x0060}, {0x0008, 0x0070}, {0x0008, 0x0080}, {0x0008, 0x1010}, {0x0008, 0x1090},
        {0x0009, 0x0010}, {0x0009, 0x1001}, {0x0010, 0x0020}, {0x0010, 0x0021}, {0x0010, 0x0040},
        {0x0018, 0x1000}, {0x0018, 0x1020}, {0x0018, 0x0060}, {0x0018, 0x9309}, {0x0020, 0x000D},
        {0x0020, 0x000E}, {0x0020, 0x0010}, {0x0020, 0x0011}, {0x0020, 0x0013}, {0x0020, 0x0052},
        {0x0020, 0x1040}, {0x0028, 0x0002}, {0x0028, 0x0004}, {0x0028, 0x0008}, {0x0028, 0x0010},
        {0x0028, 0x0011}, {0x0028, 0x0100}, {0x0028, 0x0101}, {0x0028, 0x0102}, {0x0028, 0x0103},
        {0x0028, 0x0106}, {0x0028, 0x0107}, {0x0028, 0x0120}, {0x0028, 0x1050}, {0x0028, 0x1051},
        {0x0028, 0x1052}, {0x0028, 0x1053}, {0x0028, 0x2110}, {0x0040, 0x0555}, {0x0060, 0x3000},
        {0x0060, 0x3002}, {0x0060, 0x3004}, {0x0060, 0x3006}, {0x0060, 0x3008}, {0x0060, 0x3020},
        {0x4010, 0x0001}, {0x4010, 0x0002}, {0x4010, 0x103A}, {0x4010, 0x1042}, {0x4010, 0x1048},
        {0x5200, 0x9229}, {0x0020, 0x9116}, {0x0020, 0x9113}, {0x0028, 0x9110}, {0x0028, 0x0030},
        {0x0018, 0x0050}, {0x5200, 0x9230},
    };
    const TagPair frame[] = {
        {0xFFFE, 0xE000}, {0x0020, 0x9111}, {0x0018, 0x9074}, {0x0020, 0x9157}, {0x0020, 0x9113},
        {0x0020, 0x0032}, {0x0020, 0x9116}, {0x0020, 0x0037}, {0x0028, 0x9145}, {0x0028, 0x1052},
        {0x0028, 0x1053}, {0x0028, 0x1054}, {0x0040, 0x9096}, {0x0040, 0x9216}, {0x0040, 0x9211},
        {0x0040, 0x9224}, {0x0040, 0x9225}, {0xFFFE, 0xE00D},
    };
    std::vector<TagPair> stream(std::begin(header), std::end(header));
    for (int i = 0; i < 16; ++i)
        stream.insert(stream.end(), std::begin(frame), std::end(frame));
    stream.push_back({0x7FE0, 0x0010});
    return stream;
}

void AddText(AttributeManager& manager, uint16_t group, uint16_t element, const char* value)
{
    AttributeString attribute;
    attribute.SetTag(Tag(group, element));
    attribute.SetValue(DcsCodeString(value));
    manager.AddAttribute(attribute);
}

void AddUS(AttributeManager& manager, uint16_t group, uint16_t element, unsigned short value)
{
    AttributeUnsignedInt16Bit attribute;
    attribute.SetTag(Tag(group, element));
    attribute.SetValue(value);
    manager.AddAttribute(attribute);
}

// A CT data set as it stands while it is read: version and pixel description known.
void FillCT(AttributeManager& manager)
{
    AddText(manager, 0x0002, 0x0004, "V03");
    AddText(manager, 0x4010, 0x103A, "V03");
    AddUS(manager, 0x0028, 0x0100, 16);
    AddUS(manager, 0x0028, 0x0101, 16);
    AddUS(manager, 0x0028, 0x0103, 1);
}

void BM_LookupVR_DicosDataSet(benchmark::State& state)
{
    const std::vector<TagPair> stream = CTTagStream();
    AttributeManager manager;
    FillCT(manager);
    DcsString vr;
    size_t i = 0;
    for (auto _ : state) {
        const TagPair& t = stream[i];
        benchmark::DoNotOptimize(LookupVR(t.group, t.element, vr, &manager));
        if (++i == stream.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupVR_DicosDataSet);

void BM_LookupVR_SequenceItem(benchmark::State& state)
{
    const std::vector<TagPair> stream = CTTagStream();
    AttributeManager manager;
    FillCT(manager);
    AttributeSequence* pSequence = nullptr;
    manager.FindOrCreateAttribute(Tag(0x5200, 0x9230), pSequence, true, false);
    pSequence->Allocate(1, &manager);
    AttributeManager* pItem = (*pSequence)[0];
    DcsString vr;
    size_t i = 0;
    for (auto _ : state) {
        const TagPair& t = stream[i];
        benchmark::DoNotOptimize(LookupVR(t.group, t.element, vr, pItem));
        if (++i == stream.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupVR_SequenceItem);

void BM_LookupVR_PlainDicom(benchmark::State& state)
{
    const std::vector<TagPair> stream = CTTagStream();
    DcmAttributeManager manager;
    DcsString vr;
    size_t i = 0;
    for (auto _ : state) {
        const TagPair& t = stream[i];
        benchmark::DoNotOptimize(LookupVR(t.group, t.element, vr, &manager));
        if (++i == stream.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupVR_PlainDicom);

// The table layer alone, without a data set or a result string.
void BM_TablesOnly(benchmark::State& state)
{
    const std::vector<TagPair> stream = CTTagStream();
    size_t i = 0;
    for (auto _ : state) {
        const TagPair& t = stream[i];
        benchmark::DoNotOptimize(DictionaryTables::FindDicosPathVR(t.group, t.element, nullptr));
        if (++i == stream.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TablesOnly);

}  // namespace
