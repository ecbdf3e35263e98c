// How much the message dialog grows with the length of its text: every started 30 characters
// add 10 to `a`; the dialog grows by b = a × 1.25 in width and h = a − b / 4 in height.
#pragma once

struct MessageGrowth {
    int a;
    int width;  // b
    int height; // h
};

// All in 32-bit integers, divisions truncated; b is a × 1.25 in double precision, truncated.
MessageGrowth MessageGrowthFor(int length);
