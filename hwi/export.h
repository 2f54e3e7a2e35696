// Symbol visibility of the hardware-interface library. The library is built with hidden visibility;
// only what carries ZELVIK_HWI_EXPORT is part of its binary interface.
#pragma once

#if defined(_WIN32)
#if defined(ZELVIK_HWI_BUILDING)
#define ZELVIK_HWI_EXPORT __declspec(dllexport)
#else
#define ZELVIK_HWI_EXPORT __declspec(dllimport)
#endif
#else
#define ZELVIK_HWI_EXPORT __attribute__((visibility("default")))
#endif
