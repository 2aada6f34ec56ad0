#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "attributes/DicosData.h"

using namespace ZORVA;

namespace test_dicos_data {

// Counts the objects alive, so that a leak or a double delete shows.
struct Counted {
    static int s_nAlive;
    Counted() { ++s_nAlive; }
    virtual ~Counted() { --s_nAlive; }
};
int Counted::s_nAlive = 0;

struct DerivedCounted : Counted {
    int m_nValue = 7;
};

Counted* MakeDerived() { return new DerivedCounted(); }
Counted* MakeNothing() { return nullptr; }
Counted* ThrowBadAlloc() { throw std::bad_alloc(); }
Counted* ThrowOther() { throw std::runtime_error("callback failed"); }

}  // namespace test_dicos_data

using namespace test_dicos_data;

TEST(DicosDataTest, NewContainerIsEmpty)
{
    Utils::DicosData<AttributeManager> data;
    EXPECT_EQ(data.m_pData, nullptr);
    EXPECT_EQ(data.m_vAttributeManagers.GetSize(), 0u);
    EXPECT_EQ(data.m_vAttributeManagers.GetBuffer(), nullptr);
    EXPECT_TRUE(data.GetClientIP().IsEmpty());
    EXPECT_EQ(data.GetServerPort(), 0u);
}

TEST(DicosDataTest, FreeMemoryDeletesObjectManagersAndSessionAndCanRepeat)
{
    Counted::s_nAlive = 0;
    Utils::DicosData<Counted> data;
    ASSERT_TRUE(data.Allocate(nullptr));
    ASSERT_TRUE(data.ResetFiles(2));
    data.m_vAttributeManagers[0].first = Filename("a.dcs");
    data.m_vAttributeManagers[0].second = new AttributeManager();
    data.m_vAttributeManagers[1].first = Filename("b.dcs");  // no manager kept
    EXPECT_EQ(data.m_vAttributeManagers[1].second, nullptr);
    data.SetClientIP(DcsString("10.0.0.1"));
    data.SetServerPort(104);
    EXPECT_EQ(Counted::s_nAlive, 1);

    data.FreeMemory();
    EXPECT_EQ(Counted::s_nAlive, 0);
    EXPECT_EQ(data.m_pData, nullptr);
    EXPECT_EQ(data.m_vAttributeManagers.GetSize(), 0u);
    EXPECT_TRUE(data.GetClientIP().IsEmpty());
    EXPECT_EQ(data.GetServerPort(), 0u);
    data.FreeMemory();
    EXPECT_EQ(data.m_pData, nullptr);
    EXPECT_EQ(data.m_vAttributeManagers.GetSize(), 0u);
}

TEST(DicosDataTest, DestructorAndFreeMemoryThroughTheBaseDeleteEverything)
{
    Counted::s_nAlive = 0;
    {
        Utils::DicosData<Counted> data;
        ASSERT_TRUE(data.Allocate(&MakeDerived));
        ASSERT_TRUE(data.ResetFiles(1));
        data.m_vAttributeManagers[0].second = new AttributeManager();
    }
    EXPECT_EQ(Counted::s_nAlive, 0);

    Utils::DicosData<Counted> data;
    ASSERT_TRUE(data.Allocate(nullptr));
    Utils::DicosDataBase& base = data;
    base.FreeMemory();
    EXPECT_EQ(Counted::s_nAlive, 0);
    EXPECT_EQ(data.m_pData, nullptr);

    std::unique_ptr<Utils::DicosDataBase> pBase(new Utils::DicosData<Counted>());
    ASSERT_TRUE(static_cast<Utils::DicosData<Counted>*>(pBase.get())->Allocate(nullptr));
    EXPECT_EQ(Counted::s_nAlive, 1);
    pBase.reset();
    EXPECT_EQ(Counted::s_nAlive, 0);
}

TEST(DicosDataTest, AllocateReplacesTheObjectAndReportsFailures)
{
    struct Case {
        const char* name;
        Counted* (*pfn)();
        bool bHolds;
        bool bDerived;
    };
    const Case cases[] = {
        {"plain construction", nullptr, true, false},
        {"allocator entry", &MakeDerived, true, true},
        {"entry returning null", &MakeNothing, false, false},
        {"entry running out of memory", &ThrowBadAlloc, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counted::s_nAlive = 0;
        Utils::DicosData<Counted> data;
        ASSERT_TRUE(data.Allocate(nullptr));  // an earlier object is replaced
        EXPECT_EQ(data.Allocate(c.pfn), c.bHolds);
        EXPECT_EQ(data.m_pData != nullptr, c.bHolds);
        EXPECT_EQ(Counted::s_nAlive, c.bHolds ? 1 : 0);
        if (c.bDerived) {
            EXPECT_NE(dynamic_cast<DerivedCounted*>(data.m_pData), nullptr);
        }
    }

    Counted::s_nAlive = 0;
    Utils::DicosData<Counted> data;
    ASSERT_TRUE(data.Allocate(nullptr));
    EXPECT_THROW(data.Allocate(&ThrowOther), std::runtime_error);
    EXPECT_EQ(data.m_pData, nullptr);
    EXPECT_EQ(Counted::s_nAlive, 0);
}

TEST(DicosDataTest, TakenObjectOutlivesTheContainer)
{
    Counted::s_nAlive = 0;
    Counted* pKept = nullptr;
    {
        Utils::DicosData<Counted> data;
        ASSERT_TRUE(data.Allocate(nullptr));
        ASSERT_TRUE(data.ResetFiles(1));
        data.m_vAttributeManagers[0].second = new AttributeManager();
        pKept = data.TakeData();
        EXPECT_EQ(data.m_pData, nullptr);
    }
    EXPECT_EQ(Counted::s_nAlive, 1);
    delete pKept;
    EXPECT_EQ(Counted::s_nAlive, 0);
}

TEST(DicosDataTest, EchoContainerHoldsNoByte)
{
    Utils::DicosData<unsigned char> data;
    data.SetClientPort(5);
    data.FreeMemory();
    EXPECT_EQ(data.m_pData, nullptr);
    EXPECT_EQ(data.GetClientPort(), 0);
}
