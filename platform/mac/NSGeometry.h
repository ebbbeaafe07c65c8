/*
 * Cocoa's geometry names alias the CoreGraphics types, so the make-functions only forward and
 * values pass between both APIs unconverted.
 */
#pragma once
// Cocoa's rectangles, points and sizes: CoreGraphics' own.
#include "platform/mac/CoreGraphics.h"

typedef CGRect NSRect;
typedef CGPoint NSPoint;
typedef CGSize NSSize;
inline NSRect NSMakeRect(double x, double y, double w, double h) { return CGRectMake(x, y, w, h); }
inline NSSize NSMakeSize(double w, double h) { return CGSizeMake(w, h); }
inline NSPoint NSMakePoint(double x, double y) { return CGPointMake(x, y); }
