#pragma once

/** Whether the display pass may use eight-lane vectors where the processor has them. Only tests
    switch it off, to hold the four-lane path to the same pixels on machines that have both. */
namespace displaypass
{
extern bool allowEightLanes;
}
