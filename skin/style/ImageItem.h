#pragma once
// An image drawn by OpImage: which PNG resource, and how it is placed. It
// holds no pixels; the resource is loaded each time the layer renders.
// A plain value; UI thread only.
struct ImageItem {
  int mode = 0;      // 1: natural size, cut to the layer; other: fitted into the layer, never enlarged
  int effect = 0;    // 0 plain, 1 brighten, 2 grey; any other value draws nothing
  int offsetX = 0;   // added to the layer rectangle's x to place the image
  int offsetY = 0;   // added to the layer rectangle's y
  int insetX = 0;    // columns left out at the image's left edge
  int insetY = 0;    // rows left out at the image's top edge
  int resourceId = 0;                    // resource identifier (its low 16 bits)
  const char16_t* resourceType = nullptr;  // not owned: must outlive the layer ("PNG")
};
