#include "engine/timesource.h"

#include <chrono>

namespace
{
class dmSteadyTimeSource : public dmTimeSource
{
public:
    long long NowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};
} // namespace

const dmTimeSource& dmTimeSource::Steady()
{
    static const dmSteadyTimeSource steady;
    return steady;
}
