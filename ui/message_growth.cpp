/*
 * Turns text length into dialog growth; for example, 65 characters give a 30, width 37, height 21.
 */
#include "ui/message_growth.h"

MessageGrowth MessageGrowthFor(int length) {
    // Negative lengths count as zero.
    if (length < 0) length = 0;
    const int a = (length / 30) * 10 + 10;
    const int b = static_cast<int>(a * 1.25);
    return MessageGrowth{a, b, a - b / 4};
}
