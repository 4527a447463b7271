#pragma once
// Holds the drawing layer open for the life of the application's windows.
// The drawing layer needs no start-up of its own; the guard keeps the order
// in which the program starts and ends it, so that no drawing object
// outlives the application's dialogs.
class GdiplusStartupGuard {
 public:
  GdiplusStartupGuard() = default;
  ~GdiplusStartupGuard() = default;
  GdiplusStartupGuard(const GdiplusStartupGuard&) = delete;
  GdiplusStartupGuard& operator=(const GdiplusStartupGuard&) = delete;
};
