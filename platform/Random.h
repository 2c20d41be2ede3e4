#pragma once

#include <cstdint>
#include <initializer_list>

// The program's one uniform random generator. Tests seed it, or queue exact values that the next
// calls return before the generator is used again.
namespace platform {

// A value from 0 up to (not including) 1.
double Rnd();
// A whole number from 1 to n: Int(n * Rnd()) + 1.
int RandomInt(int n);
// Seeds from the clock.
void Randomize();
void Randomize(uint64_t seed);
// Values the next Rnd calls return, in order (each in [0, 1)).
void QueueRnd(std::initializer_list<double> values);
void ClearRndQueue();
int QueuedRndCount();

// While one of these lives, Rnd draws from a second generator of its own (seeded with the main one, never
// from the queue), so that rolls spent on trial moves leave the main sequence as it was. Nests.
class ScopedSideStream {
public:
    ScopedSideStream();
    ~ScopedSideStream();
    ScopedSideStream(const ScopedSideStream&) = delete;
    ScopedSideStream& operator=(const ScopedSideStream&) = delete;
};

}  // namespace platform
