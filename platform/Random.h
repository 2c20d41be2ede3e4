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

}  // namespace platform
