// Reading the picture size from a BMP file's header, for tests that check written pictures.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// The width and height in a BMP file's header; 0 when it is none.
inline void bmp_size(const std::string &bmp, int32_t &width, int32_t &height)
{
    width = height = 0;
    if (bmp.size() < 26 || bmp.compare(0, 2, "BM") != 0)
        return;
    std::memcpy(&width, bmp.data() + 18, 4);
    std::memcpy(&height, bmp.data() + 22, 4);
}
