#pragma once
// Restores a canvas's smoothing mode when the scope that changed it ends,
// however it ends. The canvas must outlive the scope. UI thread only.
#include "platform/paint/Canvas.h"

class SmoothingScope {
 public:
  explicit SmoothingScope(platform::paint::Canvas& graphics)
      : graphics_(graphics), saved_(graphics.GetSmoothingMode()) {}
  SmoothingScope(const SmoothingScope&) = delete;
  SmoothingScope& operator=(const SmoothingScope&) = delete;
  ~SmoothingScope() { graphics_.SetSmoothingMode(saved_); }
  // The mode the canvas had when the scope began.
  int Saved() const { return saved_; }

 private:
  platform::paint::Canvas& graphics_;
  int saved_;
};
