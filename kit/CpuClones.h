#pragma once

/** KELVO_CLONES_AVX2 in front of a function with a plain loop builds it twice, for AVX2 and for
    the baseline, and picks one when the module loads (an ifunc). Where that cannot work it is
    empty and the loop is built once for the baseline, which the compiler still vectorises:
    - compilers or targets without target_clones (not x86, not ELF);
    - ThreadSanitizer builds: the ifunc resolver runs before the sanitizer's runtime is set up,
      and the program dies before main.
    The choice is made here, at compile time, and nowhere else. */

#if defined(__SANITIZE_THREAD__)
    #define KELVO_THREAD_SANITIZER 1
#elif defined(__has_feature)
    #if __has_feature(thread_sanitizer)
        #define KELVO_THREAD_SANITIZER 1
    #endif
#endif

#if defined(__has_attribute) && ! defined(KELVO_THREAD_SANITIZER)
    #if __has_attribute(target_clones) && (defined(__x86_64__) || defined(__i386__)) && defined(__ELF__)
        #define KELVO_CLONES_AVX2 __attribute__ ((target_clones ("avx2", "default")))
    #endif
#endif

#ifndef KELVO_CLONES_AVX2
    #define KELVO_CLONES_AVX2
#endif
