#pragma once

/** Whether this processor runs AVX2 instructions: the eight-lane loops of the frame stages are
    compiled for it alongside the baseline ones and chosen at run time. */
inline bool hasAvx2() noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    static const bool available = __builtin_cpu_supports ("avx2");
    return available;
#else
    return false;
#endif
}
