#pragma once
// JPEG encoding of a picture through libjpeg-turbo (baseline, 24-bit
// colour, quality 0..100).

#include "platform/Graphics.h"

#include <string>

// The JPEG file's bytes of the bitmap; empty for an empty bitmap.
// EInvalidGraphicOperation when the encoder fails.
std::string EncodeJpeg(const TBitmap& Bitmap, int Quality = 90);
