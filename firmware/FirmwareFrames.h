#pragma once

// The frames of the firmware upload stream: "Data", 1024 bytes of the image (the last frame padded
// with zero bytes) and one zero byte, back to back with nothing before or after.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::string_view FirmwareFrameMagic = "Data";
inline constexpr std::size_t FirmwareFrameData = 1024;
inline constexpr std::size_t FirmwareFrameSize = 4 + FirmwareFrameData + 1;
static_assert(FirmwareFrameMagic.size() == 4);

using FirmwareFrame = std::array<std::uint8_t, FirmwareFrameSize>;

// Frames an image of `imageSize` bytes travels in: one per started 1024 bytes.
constexpr std::size_t FirmwareFrameCount(std::size_t imageSize) {
    return (imageSize + FirmwareFrameData - 1) / FirmwareFrameData;
}

// Frame `index` (from 0, below FirmwareFrameCount) of the image.
FirmwareFrame BuildFirmwareFrame(std::span<const std::uint8_t> image, std::size_t index);
