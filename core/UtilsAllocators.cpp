// Allocation callbacks of the network server, with the fallback on plain
// construction.
//
// Each Allocate... fallback constructs its class in the layer that defines the
// class (AllocateAttributeManager in attributes/AttributeManagerAllocator.cpp),
// with Allocate<T>(callback, Construct<T>) of core/UtilsAllocate.h, so that core
// never refers to a layer above it.

#include "core/Utils.h"

namespace ZORVA {
namespace Utils {

APIAllocators::APIAllocators() { FreeMemory(); }

APIAllocators::APIAllocators(const APIAllocators& allocators) { *this = allocators; }

APIAllocators& APIAllocators::operator=(const APIAllocators& a) {
    if (this == &a) return *this;
    m_pfnAIT2D = a.m_pfnAIT2D;
    m_pfnAIT3D = a.m_pfnAIT3D;
    m_pfnCT = a.m_pfnCT;
    m_pfnDX = a.m_pfnDX;
    m_pfnQR = a.m_pfnQR;
    m_pfnTDR = a.m_pfnTDR;
    m_pfnAIT2DModule = a.m_pfnAIT2DModule;
    m_pfnAIT3DModule = a.m_pfnAIT3DModule;
    m_pfnCTModule = a.m_pfnCTModule;
    m_pfnDXModule = a.m_pfnDXModule;
    m_pfnQRModule = a.m_pfnQRModule;
    m_pfnTDRModule = a.m_pfnTDRModule;
    m_pfnAttributeManager = a.m_pfnAttributeManager;
    return *this;
}

APIAllocators::~APIAllocators() {}

void APIAllocators::FreeMemory() {
    m_pfnAIT2D = nullptr;
    m_pfnAIT3D = nullptr;
    m_pfnCT = nullptr;
    m_pfnDX = nullptr;
    m_pfnQR = nullptr;
    m_pfnTDR = nullptr;
    m_pfnAIT2DModule = nullptr;
    m_pfnAIT3DModule = nullptr;
    m_pfnCTModule = nullptr;
    m_pfnDXModule = nullptr;
    m_pfnQRModule = nullptr;
    m_pfnTDRModule = nullptr;
    m_pfnAttributeManager = nullptr;
}

void APIAllocators::SetAllocators(const APIAllocators& a) {
    if (a.m_pfnAIT2D) m_pfnAIT2D = a.m_pfnAIT2D;
    if (a.m_pfnAIT3D) m_pfnAIT3D = a.m_pfnAIT3D;
    if (a.m_pfnCT) m_pfnCT = a.m_pfnCT;
    if (a.m_pfnDX) m_pfnDX = a.m_pfnDX;
    if (a.m_pfnQR) m_pfnQR = a.m_pfnQR;
    if (a.m_pfnTDR) m_pfnTDR = a.m_pfnTDR;
    if (a.m_pfnAIT2DModule) m_pfnAIT2DModule = a.m_pfnAIT2DModule;
    if (a.m_pfnAIT3DModule) m_pfnAIT3DModule = a.m_pfnAIT3DModule;
    if (a.m_pfnCTModule) m_pfnCTModule = a.m_pfnCTModule;
    if (a.m_pfnDXModule) m_pfnDXModule = a.m_pfnDXModule;
    if (a.m_pfnQRModule) m_pfnQRModule = a.m_pfnQRModule;
    if (a.m_pfnTDRModule) m_pfnTDRModule = a.m_pfnTDRModule;
    if (a.m_pfnAttributeManager) m_pfnAttributeManager = a.m_pfnAttributeManager;
}

// User-level objects: their allocators are in userapi/CT.cpp, userapi/AIT2D.cpp,
// userapi/AIT3D.cpp, userapi/DX.cpp, userapi/QR.cpp and userapi/TDR.cpp, beside their classes.

// Module aggregates (AIT2DModule, AIT3DModule, CTModule, DXModule, QRModule and TDRModule):
// in modality/aggregates/, beside their classes.

}  // namespace Utils
}  // namespace ZORVA
