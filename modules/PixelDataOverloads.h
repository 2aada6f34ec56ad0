#pragma once
// Definitions of the pixel data overloads of a class built on ImagePixelMacro: an
// overload the class takes forwards to the macro, one it refuses is false without
// touching the held pixel data or the caller's array.

#define ZORVA_PIXEL_DATA_FORWARDED(Class, Container)                      \
    bool Class::SetPixelData(const Container& vData)                      \
    {                                                                     \
        return ImagePixelMacro::SetPixelData(vData);                      \
    }                                                                     \
    bool Class::GetPixelData(Container& vData) const                      \
    {                                                                     \
        return ImagePixelMacro::GetPixelData(vData);                      \
    }

#define ZORVA_PIXEL_DATA_REFUSED(Class, Container)                        \
    bool Class::SetPixelData(const Container& /*vData*/)                  \
    {                                                                     \
        return false;                                                     \
    }                                                                     \
    bool Class::GetPixelData(Container& /*vData*/) const                  \
    {                                                                     \
        return false;                                                     \
    }
