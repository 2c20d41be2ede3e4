#include "platform/Random.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <random>

namespace platform {

namespace {

std::mt19937_64& Engine()
{
    static std::mt19937_64 engine(0x5eed);
    return engine;
}

// The side stream's seed differs from the main one's so the two never run in step.
constexpr uint64_t kSideSeedMix = 0x9e3779b97f4a7c15ULL;

std::mt19937_64& SideEngine()
{
    static std::mt19937_64 engine(0x5eed ^ kSideSeedMix);
    return engine;
}

int& SideDepth()
{
    static int depth = 0;
    return depth;
}

// 53 random bits give every double in [0, 1) on an even grid, never 1 itself.
double Uniform(std::mt19937_64& engine) { return static_cast<double>(engine() >> 11) * (1.0 / 9007199254740992.0); }

std::deque<double>& Queue()
{
    static std::deque<double> queue;
    return queue;
}

}  // namespace

double Rnd()
{
    if (SideDepth() > 0)
        return Uniform(SideEngine());
    if (!Queue().empty()) {
        const double v = Queue().front();
        Queue().pop_front();
        return v;
    }
    return Uniform(Engine());
}

int RandomInt(int n) { return static_cast<int>(std::floor(n * Rnd())) + 1; }

void Randomize()
{
    Randomize(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void Randomize(uint64_t seed)
{
    Engine().seed(seed);
    SideEngine().seed(seed ^ kSideSeedMix);
}

ScopedSideStream::ScopedSideStream() { ++SideDepth(); }

ScopedSideStream::~ScopedSideStream() { --SideDepth(); }

void QueueRnd(std::initializer_list<double> values)
{
    for (double v : values)
        Queue().push_back(v);
}

void ClearRndQueue() { Queue().clear(); }

int QueuedRndCount() { return static_cast<int>(Queue().size()); }

}  // namespace platform
