// Buffer descriptions of the array classes: the element storage of a one- or
// two-dimensional array as the counted buffer protocol (Buffer.h) exports it. Shapes
// and strides are formed in 64 bits from the toolkit's unsigned 32-bit sizes. An array
// without storage exports an empty view.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Buffer.h"

namespace pyzorva {

// The struct-module format of one element: "B b H h I i Q q f" (the 64-bit types use
// the long long characters).
template <typename T> constexpr const char* BufferFormat();
template <> constexpr const char* BufferFormat<unsigned char>() { return "B"; }
template <> constexpr const char* BufferFormat<signed char>() { return "b"; }
template <> constexpr const char* BufferFormat<unsigned short>() { return "H"; }
template <> constexpr const char* BufferFormat<short>() { return "h"; }
template <> constexpr const char* BufferFormat<unsigned int>() { return "I"; }
template <> constexpr const char* BufferFormat<int>() { return "i"; }
template <> constexpr const char* BufferFormat<unsigned long>() { return "Q"; }
template <> constexpr const char* BufferFormat<long>() { return "q"; }
template <> constexpr const char* BufferFormat<float>() { return "f"; }

// The base address of an empty view (consumers expect an address even for no element).
inline void* EmptyStorage()
{
    alignas(8) static unsigned char s_storage[8];
    return s_storage;
}

inline void* BaseOf(void* pData)
{
    return pData ? pData : EmptyStorage();
}

// One dimension: shape (nSize), strides (item size).
inline void DescribeVector(BufferDescription& out, void* pData, const void* pOwner, std::uint32_t nSize,
                           std::size_t nItemSize, const char* format)
{
    out.pData = BaseOf(pData);
    out.pOwner = pOwner;
    out.nItemSize = static_cast<py::ssize_t>(nItemSize);
    out.format = format;
    out.shape = {static_cast<py::ssize_t>(pData ? nSize : 0)};
    out.strides = {static_cast<py::ssize_t>(nItemSize)};
    out.bReadOnly = false;
}

// Two dimensions, rows first: shape (nHeight, nWidth), strides (nWidth x item size,
// item size).
inline void DescribeGrid(BufferDescription& out, void* pData, const void* pOwner, std::uint32_t nWidth,
                         std::uint32_t nHeight, std::size_t nItemSize, const char* format)
{
    if (!pData)
        nWidth = nHeight = 0;
    out.pData = BaseOf(pData);
    out.pOwner = pOwner;
    out.nItemSize = static_cast<py::ssize_t>(nItemSize);
    out.format = format;
    out.shape = {static_cast<py::ssize_t>(std::uint64_t(nHeight)), static_cast<py::ssize_t>(std::uint64_t(nWidth))};
    out.strides = {static_cast<py::ssize_t>(std::uint64_t(nWidth) * nItemSize), static_cast<py::ssize_t>(nItemSize)};
    out.bReadOnly = false;
}

} // namespace pyzorva
