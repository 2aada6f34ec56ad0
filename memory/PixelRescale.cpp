// In-place rescaling of pixel blocks. The loops are written so that the compiler can
// vectorise them; this unit asks for that explicitly.
#if defined(__GNUC__) && !defined(__clang__) && defined(__OPTIMIZE__)
#pragma GCC optimize("O3")
#endif

#include "memory/PixelRescale.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace ZORVA {
namespace PixelRescale {

namespace {

// Sanitizer builds take the plain path: the resolver of the clones runs while the
// program is being relocated, before a sanitizer runtime is up (ThreadSanitizer
// dies there before main). ZORVA_PLAIN_PATH is set by the build for every sanitizer
// and fuzz build (UndefinedBehaviorSanitizer has no predefined macro of its own).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__OPTIMIZE__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__) && !defined(ZORVA_PLAIN_PATH)
#define ZORVA_RESCALE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZORVA_RESCALE_CLONES
#endif

// Integers of 8 and 16 bits: single precision.
template <typename T>
ZORVA_RESCALE_CLONES void ApplySmall(T* p, std::size_t n, float fSlope, float fIntercept)
{
    const float fLo = static_cast<float>(std::numeric_limits<T>::lowest());
    const float fHi = static_cast<float>(std::numeric_limits<T>::max());
    if (std::isfinite(fSlope) && std::isfinite(fIntercept))
    {
        // No NaN can arise: clamp and convert without a test per element.
        for (std::size_t i = 0; i < n; ++i)
        {
            float r = static_cast<float>(p[i]) * fSlope + fIntercept;
            r = r < fLo ? fLo : r;
            r = r > fHi ? fHi : r;
            p[i] = static_cast<T>(static_cast<std::int32_t>(r));
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        float r = static_cast<float>(p[i]) * fSlope + fIntercept;
        if (std::isnan(r))
            r = 0.0f;
        r = r < fLo ? fLo : r;
        r = r > fHi ? fHi : r;
        p[i] = static_cast<T>(static_cast<std::int32_t>(r));
    }
}

// Integers of 32 bits: double precision, whose range holds every result exactly enough.
template <typename T>
ZORVA_RESCALE_CLONES void ApplyInt32(T* p, std::size_t n, float fSlope, float fIntercept)
{
    const double dSlope = fSlope;
    const double dIntercept = fIntercept;
    const double dLo = static_cast<double>(std::numeric_limits<T>::lowest());
    const double dHi = static_cast<double>(std::numeric_limits<T>::max());
    const bool bFinite = std::isfinite(fSlope) && std::isfinite(fIntercept);
    for (std::size_t i = 0; i < n; ++i)
    {
        double r = static_cast<double>(p[i]) * dSlope + dIntercept;
        if (!bFinite && std::isnan(r))
            r = 0.0;
        r = r < dLo ? dLo : r;
        r = r > dHi ? dHi : r;
        p[i] = static_cast<T>(static_cast<std::int64_t>(r));
    }
}

// Integers of 64 bits: the limits are not exact in double, so compare against the
// powers of two that bound the range.
template <typename T>
void ApplyInt64(T* p, std::size_t n, float fSlope, float fIntercept)
{
    const double dSlope = fSlope;
    const double dIntercept = fIntercept;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double r = static_cast<double>(p[i]) * dSlope + dIntercept;
        if constexpr (std::is_signed<T>::value)
        {
            if (std::isnan(r))
                p[i] = 0;
            else if (r <= -9223372036854775808.0)
                p[i] = std::numeric_limits<T>::lowest();
            else if (r >= 9223372036854775808.0)
                p[i] = std::numeric_limits<T>::max();
            else
                p[i] = static_cast<T>(r);
        }
        else
        {
            if (!(r > 0.0))
                p[i] = 0;
            else if (r >= 18446744073709551616.0)
                p[i] = std::numeric_limits<T>::max();
            else
                p[i] = static_cast<T>(r);
        }
    }
}

} // namespace

template <typename T>
void Apply(T* p, std::size_t n, float fSlope, float fIntercept)
{
    if constexpr (std::is_same<T, float>::value)
    {
        for (std::size_t i = 0; i < n; ++i)
            p[i] = p[i] * fSlope + fIntercept;
    }
    else if constexpr (sizeof(T) <= 2)
        ApplySmall(p, n, fSlope, fIntercept);
    else if constexpr (sizeof(T) == 4)
        ApplyInt32(p, n, fSlope, fIntercept);
    else
        ApplyInt64(p, n, fSlope, fIntercept);
}

template void Apply<signed char>(signed char*, std::size_t, float, float);
template void Apply<unsigned char>(unsigned char*, std::size_t, float, float);
template void Apply<short>(short*, std::size_t, float, float);
template void Apply<unsigned short>(unsigned short*, std::size_t, float, float);
template void Apply<int>(int*, std::size_t, float, float);
template void Apply<unsigned int>(unsigned int*, std::size_t, float, float);
template void Apply<long>(long*, std::size_t, float, float);
template void Apply<unsigned long>(unsigned long*, std::size_t, float, float);
template void Apply<float>(float*, std::size_t, float, float);

} // namespace PixelRescale
} // namespace ZORVA
