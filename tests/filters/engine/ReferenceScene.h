#pragma once

// The picture the blur engines are compared on against their plain
// references: a random 300 x 270 layer with a selection that reaches off the
// canvas, optionally masked through a mask that sits off the canvas origin;
// and the run of an engine once on the calling thread and once on the worker
// runner, so both results meet the same checks.

#include <gtest/gtest.h>

#include <cstdint>

#include "filters/engine/FilterInfo.h"
#include "foundation/MultiThread.h"
#include "image/ImageTile.h"
#include "image/Rect.h"
#include "tests/filters/engine/FilterTestImages.h"

namespace reru::test {

template <class TTile>
struct TReferenceScene {
    TTile original;
    CImageTile8 mask;
    CFilterInfo info;

    TReferenceScene(uint32_t seed, bool masked)
    {
        MakeRandomLayer(original, 300, 270, seed);
        MakeRandomMask(mask, 340, 330, seed + 1);
        info.rect = NRECT(-9, 37, 250, 221);
        if (masked) {
            info.mask = &mask;
            info.offsetX = 21;
            info.offsetY = -13;
        }
    }
    // info points at mask, so the scene stays where it was made.
    TReferenceScene(const TReferenceScene&) = delete;
    TReferenceScene& operator=(const TReferenceScene&) = delete;
};

// Runs filter(img) on a fresh copy of original, first on one thread and then
// on the worker runner, expects it to succeed and hands the result to
// check(img, mode), mode being " serial" or " threaded".
template <class TTile, class TFilter, class TCheck>
void RunSerialAndThreaded(const TTile& original, TFilter filter, TCheck check)
{
    for (bool threaded : {false, true}) {
        SetMultiThread(threaded);
        TTile got;
        got.Copy(original);
        EXPECT_TRUE(filter(got));
        check(got, threaded ? " threaded" : " serial");
    }
}

} // namespace reru::test
