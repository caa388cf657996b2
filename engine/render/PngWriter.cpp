/*
 * Writes RGBA pixels to PNG files and reads them back through libpng's simplified interface. Both
 * readers load the whole file into memory first, then have libpng parse the header from that
 * buffer, so the buffer must outlive the decoding. Failures are logged and returned as false. Once
 * a read has begun, it has to be either finished or released with png_image_free.
 */
#include "engine/render/PngWriter.h"

#include <png.h>

#include <cstring>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace sh {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Widened to size_t before multiplying, so large sizes do not overflow int. A 2x2 image needs
    // 16 bytes; extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("png: cannot write ", path, ": ", width, "x", height, " with ", rgba.size(), " bytes");
        return false;
    }
    png_image image;
    // libpng requires the struct zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // The 0 says the samples are already 8 bits and need no conversion; the positive row stride
    // means the top row comes first.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr)) {
        Log::Error("png: cannot write ", path, ": ", image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool ReadPngSize(const std::string& path, int& width, int& height) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadRegularFile(path, bytes, &why)) {
        Log::Error("png: cannot read ", path, ": ", why);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Log::Error("png: cannot read ", path, ": ", image.message);
        return false;
    }
    const bool ok = image.width > 0 && image.height > 0 && image.width <= kMaxPngSide && image.height <= kMaxPngSide;
    if (!ok)
        Log::Error("png: ", path, " claims ", image.width, "x", image.height, " pixels; at most ", kMaxPngSide,
                   " on a side are read");
    // Set even when the size is refused, so a caller can see what the header claimed. The earlier
    // failures leave both untouched.
    width = int(image.width);
    height = int(image.height);
    // The pixels are never read, so libpng's state has to be released here.
    png_image_free(&image);
    return ok;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadRegularFile(path, bytes, &why)) {
        Log::Error("png: cannot read ", path, ": ", why);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Log::Error("png: cannot read ", path, ": ", image.message);
        return false;
    }
    // The header's claim is checked before anything is allocated for it.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide || image.height > kMaxPngSide) {
        Log::Error("png: ", path, " claims ", image.width, "x", image.height, " pixels; at most ", kMaxPngSide,
                   " on a side are read");
        png_image_free(&image);
        return false;
    }
    // Must come after the begin call, which fills in the file's own format; changing it makes
    // libpng convert to RGBA while decoding.
    image.format = PNG_FORMAT_RGBA;
    // With the side limit above, this is at most 8192 x 8192 x 4 bytes, or 256 MiB.
    rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    // Stride 0 means tightly packed rows. No background colour is needed because the output keeps
    // its alpha. Finishing also releases libpng's state.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        Log::Error("png: cannot read ", path, ": ", image.message);
        png_image_free(&image);
        // Avoids handing back a partly decoded picture. Width and height are assigned only after
        // full success.
        rgba.clear();
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    return true;
}

}  // namespace sh
