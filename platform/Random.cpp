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

std::deque<double>& Queue()
{
    static std::deque<double> queue;
    return queue;
}

}  // namespace

double Rnd()
{
    if (!Queue().empty()) {
        const double v = Queue().front();
        Queue().pop_front();
        return v;
    }
    // 53 random bits give every double in [0, 1) on an even grid, never 1 itself.
    return static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740992.0);
}

int RandomInt(int n) { return static_cast<int>(std::floor(n * Rnd())) + 1; }

void Randomize()
{
    Randomize(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void Randomize(uint64_t seed) { Engine().seed(seed); }

void QueueRnd(std::initializer_list<double> values)
{
    for (double v : values)
        Queue().push_back(v);
}

void ClearRndQueue() { Queue().clear(); }

int QueuedRndCount() { return static_cast<int>(Queue().size()); }

}  // namespace platform
