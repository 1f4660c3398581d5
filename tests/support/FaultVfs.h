#pragma once

#include <string>

namespace testing_support {

// A SQLite file layer over the default one that fails chosen operations the way a full disk, a
// failing disk, missing permissions or a lock held elsewhere would. It is the default for every
// connection opened while it lives, so the code under test needs no hook of its own. No root
// needed, unlike read-only mounts or tiny file systems.
class FaultVfs {
public:
    struct Faults {
        int read = 0;          // error code for reads, 0 for none (SQLITE_IOERR_READ, ...)
        int write = 0;         // for writes (SQLITE_FULL, SQLITE_IOERR_WRITE)
        int sync = 0;          // for syncs
        int lock = 0;          // for taking a file lock (SQLITE_BUSY)
        int shm = 0;           // for mapping the shared-memory index of a WAL database
        int openForWrite = 0;  // for opening a file to write it (SQLITE_CANTOPEN, SQLITE_PERM)
        // Only files whose path ends with this are failed; empty for every file.
        std::string pathEnd;
    };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // The faults in force; change them at any time.
    static Faults& Set();
    // How many operations were failed so far.
    static int Failed();
    // While held, every sync waits (at most 10 s) until released: a disk that has not answered yet.
    static void HoldSyncs(bool hold);
};

}  // namespace testing_support
