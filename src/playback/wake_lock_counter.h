#pragma once

// The process-wide count of video views that keep the display awake. The platform lock is taken
// when the count leaves zero and released when it returns there.
class WakeLockCounter {
public:
    static void acquire();
    static void release();
    static int count();
};
