#pragma once

// Running an engine once on the worker runner's threads and once on the
// calling thread, to compare their bytes.

#include "foundation/MultiThread.h"

namespace reru::test {

class MultiThreadScope {
public:
    explicit MultiThreadScope(bool on) : old_(IsMultiThread()) { SetMultiThread(on); }
    ~MultiThreadScope() { SetMultiThread(old_); }
    MultiThreadScope(const MultiThreadScope&) = delete;
    MultiThreadScope& operator=(const MultiThreadScope&) = delete;

private:
    bool old_;
};

} // namespace reru::test
