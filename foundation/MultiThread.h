#pragma once
// The process-wide multithreading switch and the thread counts the parallel runner uses.

namespace reru {

bool IsMultiThread();
void SetMultiThread(bool on);
// The machine's processor count, at least 1.
int ProcessorCount();
// Threads per batch for a machine with that many processors: 4 up to 3 processors (small machines
// still get 4), the processor count from 4 to 12, 12 above.
int WorkerCountFor(int processors);
int WorkerCount();
// Lets the calling thread yield the processors to the process's other threads when they are busy
// (work that runs beside the work everything waits for).
void LowerThisThreadsPriority();

}  // namespace reru
