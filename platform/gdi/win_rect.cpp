/*
 * Implements the user32 rectangle helpers on plain RECT values. Each function checks its pointers
 * first and returns FALSE for a null one, writing nothing. One local emptiness test is shared by
 * IsRectEmpty, IntersectRect and UnionRect, so a rectangle with right not greater than left, or
 * bottom not greater than top, counts as empty in all of them.
 */
#include "platform/gdi/win_rect.h"

#include <algorithm>

namespace win {

namespace {
// A zero-width rectangle such as {3,0,3,9} is empty, as is an inverted one.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
} // namespace

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* src) {
    if (!dest || !src) return FALSE;
    *dest = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || Empty(*rect); }

BOOL PtInRect(const RECT* rect, POINT p) {
    if (!rect) return FALSE;
    return p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    // Example: {0,0,10,10} and {5,5,20,20} give {5,5,10,10}; {0,0,4,4} and {6,6,9,9} give the
    // inverted {6,6,4,4}, which the next test treats as no overlap.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (Empty(*a) || Empty(*b) || Empty(r)) {
        *dest = {0, 0, 0, 0};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) return FALSE;
    if (Empty(*a) && Empty(*b)) {
        *dest = {0, 0, 0, 0};
        return FALSE;
    }
    // An empty side is ignored rather than stretching the box: an empty {100,100,100,100} with
    // {0,0,5,5} gives {0,0,5,5}.
    if (Empty(*a)) {
        *dest = *b;
    } else if (Empty(*b)) {
        *dest = *a;
    } else {
        *dest = {std::min(a->left, b->left), std::min(a->top, b->top),
                 std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    // A negative dx shrinks the rectangle and can make it empty: {0,0,4,4} inflated by -3 becomes
    // {3,3,1,1}.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

} // namespace win
