#pragma once

#include "gl_recorder.h"
#include "layout_reset.h"

#include <gtest/gtest.h>

// Each test starts from the state the program starts in: a fresh random
// source, an empty circle array and nothing recorded.
class FreshField : public testing::Test {
protected:
    void SetUp() override
    {
        randomState = 1;
        clearRecording();
    }
    void TearDown() override { releaseCircles(); }
};
