#pragma once

/** The fixed frame of the picture engine: every stage draws into a picture of this size, and only
    the display pass works at the component's real size. */
inline constexpr int pictureWidth = 640;
inline constexpr int pictureHeight = 480;

/** The bloom grid: one cell per 4 x 4 picture pixels. */
inline constexpr int bloomWidth = pictureWidth / 4;
inline constexpr int bloomHeight = pictureHeight / 4;
