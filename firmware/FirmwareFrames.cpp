/*
 * Fills one upload frame with the magic and that frame's slice of the image.
 */
#include "firmware/FirmwareFrames.h"

#include <algorithm>

FirmwareFrame BuildFirmwareFrame(std::span<const std::uint8_t> image, std::size_t index) {
    FirmwareFrame frame{};
    std::copy(FirmwareFrameMagic.begin(), FirmwareFrameMagic.end(), frame.begin());
    const std::size_t offset = index * FirmwareFrameData;
    // A zeroed frame leaves a short last slice padded and the final byte zero.
    if (offset < image.size()) {
        const auto chunk = image.subspan(offset, std::min(FirmwareFrameData, image.size() - offset));
        std::copy(chunk.begin(), chunk.end(), frame.begin() + FirmwareFrameMagic.size());
    }
    return frame;
}
