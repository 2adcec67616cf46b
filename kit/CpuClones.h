#pragma once

/** How vectorised loops get a wider path on machines that have AVX2, decided here at compile
    time and nowhere else.

    KELVO_CLONES_AVX2 in front of a function with a plain loop builds it twice, for AVX2 and for
    the baseline, and picks one when the module loads (an ifunc). Where that cannot work it is
    empty and the loop is built once for the baseline, which the compiler still vectorises:
    - compilers or targets without target_clones (not x86, not ELF);
    - ThreadSanitizer builds: the ifunc resolver runs before the sanitizer's runtime is set up,
      and the program dies before main.

    KELVO_TARGET_AVX2 is defined, as the attribute that compiles one function for AVX2, where the
    compiler can build such functions and ask the processor at run time
    (__builtin_cpu_supports); code written with AVX2 intrinsics keeps a plain path for the rest. */

#if defined(__SANITIZE_THREAD__)
    #define KELVO_THREAD_SANITIZER 1
#elif defined(__has_feature)
    #if __has_feature(thread_sanitizer)
        #define KELVO_THREAD_SANITIZER 1
    #endif
#endif

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    #define KELVO_TARGET_AVX2 __attribute__ ((target ("avx2")))
#endif

#if defined(KELVO_TARGET_AVX2) && defined(__ELF__) && defined(__has_attribute) && ! defined(KELVO_THREAD_SANITIZER)
    #if __has_attribute(target_clones)
        #define KELVO_CLONES_AVX2 __attribute__ ((target_clones ("avx2", "default")))
    #endif
#endif

#ifndef KELVO_CLONES_AVX2
    #define KELVO_CLONES_AVX2
#endif

#ifdef KELVO_TARGET_AVX2
/** Whether this processor runs the functions built with KELVO_TARGET_AVX2. */
inline bool hasAvx2() noexcept
{
    static const bool available = __builtin_cpu_supports ("avx2");
    return available;
}
#endif
