/*
 * Measures and sleeps on std::chrono::steady_clock in double seconds; Now's epoch is unspecified,
 * so only differences between its values mean anything.
 */
#include "MMX_SteadyTimeSource.h"

#include <chrono>
#include <thread>

double MMX_SteadyTimeSource::Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void MMX_SteadyTimeSource::Sleep(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

MMX_SteadyTimeSource& MMX_SteadyTimeSource::Instance()
{
    static MMX_SteadyTimeSource source;
    return source;
}
