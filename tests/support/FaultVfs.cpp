/*
 * Sits between SQLite and its default file layer, passing each call on unless a fault is set for
 * it. The constructor registers the layer as the default, so xOpen wraps each file opened from
 * then on and hands SQLite a method table whose entries forward to the real file. Faults, the
 * failure count and the sync hold are globals, because SQLite calls plain functions that carry no
 * FaultVfs object. Connections have to be closed before the FaultVfs goes, since the forwarding
 * functions need `g_real`.
 */
#include "support/FaultVfs.h"

#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <sqlite3.h>

namespace testing_support {

namespace {

// The default layer found by the constructor. Non-null also means that a FaultVfs is alive.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};
FaultVfs::Faults g_faults;
int g_failed = 0;
// Guards `g_holdSyncs` alone, which a test changes while another thread may be waiting in xSync.
std::mutex g_holdMx;
std::condition_variable g_holdCv;
bool g_holdSyncs = false;

// Our file header, followed in the same block by the real layer's file.
struct File {
    // Has to stay the first member: SQLite knows only a sqlite3_file pointer, and the functions
    // below cast it back to File.
    sqlite3_file base;
    sqlite3_file* real;
    char path[1024];
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Compares the tail of the path: with `pathEnd` "-wal", "progress.db-wal" is failed and
// "progress.db" is not. A path shorter than `pathEnd` never matches.
bool applies(sqlite3_file* f) {
    if (g_faults.pathEnd.empty()) return true;
    const std::string path = reinterpret_cast<File*>(f)->path;
    const std::string& end = g_faults.pathEnd;
    return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
}

// Counts a failure only when a code is set and the path matches, so Failed() tells a test whether
// its fault was really hit. The caller then returns the code without touching the real file.
bool fault(sqlite3_file* f, int code) {
    if (code == 0 || !applies(f)) return false;
    ++g_failed;
    return true;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    if (fault(f, g_faults.read)) return g_faults.read;
    return real(f)->pMethods->xRead(real(f), p, n, off);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (fault(f, g_faults.write)) return g_faults.write;
    return real(f)->pMethods->xWrite(real(f), p, n, off);
}
// Shares the write fault, as truncating also changes the file.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (fault(f, g_faults.write)) return g_faults.write;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    {
        // The wait comes before the fault check, so a sync fault set during the hold is met on
        // release. The lock is dropped at the end of this block, before the real sync, so
        // HoldSyncs does not have to wait for the disk.
        std::unique_lock lk(g_holdMx);
        g_holdCv.wait_for(lk, std::chrono::seconds(10), [] { return !g_holdSyncs; });
    }
    if (fault(f, g_faults.sync)) return g_faults.sync;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) {
    if (fault(f, g_faults.lock)) return g_faults.lock;
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (fault(f, g_faults.shm)) return g_faults.shm;
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
// No memory-mapped reads: every read goes through xRead, where faults are injected.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Filled by position, so the order must be that of sqlite3_io_methods. Version 3 is the one that
// includes xFetch and xUnfetch.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose even after a failed open if the methods are set, so they stay null until
    // the real file has its own.
    file->base.pMethods = nullptr;
    // The real layer's file begins right behind our header, in the room the constructor asks for
    // through `szOsFile`.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->path[0] = '\0';
    // Copied before the fault check, which reads it. SQLite passes no name for some temporary
    // files; their path stays empty and matches no `pathEnd` but the empty one.
    if (name) std::strncpy(file->path, name, sizeof file->path - 1);
    file->path[sizeof file->path - 1] = '\0';
    if ((flags & SQLITE_OPEN_READWRITE) && fault(f, g_faults.openForWrite)) return g_faults.openForWrite;
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // Goes by the real file's methods and not by `rc`: a failed open that set them still needs its
    // xClose, which reaches the real file only through ours.
    if (file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void xDlError(sqlite3_vfs*, int n, char* msg) { g_real->xDlError(g_real, n, msg); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_real->xDlSym(g_real, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int xSleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

FaultVfs::FaultVfs() {
    assert(!g_real && "one FaultVfs at a time");
    g_real = sqlite3_vfs_find(nullptr);
    g_faults = Faults{};
    g_failed = 0;
    g_vfs = sqlite3_vfs{};
    // Version 2 adds xCurrentTimeInt64; the system-call entries of version 3 are not offered.
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file: our header plus whatever the real layer
    // needs.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "pitchblock-fault";
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    g_vfs.xDlOpen = xDlOpen;
    g_vfs.xDlError = xDlError;
    g_vfs.xDlSym = xDlSym;
    g_vfs.xDlClose = xDlClose;
    g_vfs.xRandomness = xRandomness;
    g_vfs.xSleep = xSleep;
    g_vfs.xCurrentTime = xCurrentTime;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 1 makes it the default, so connections that name no layer get this one.
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultVfs::~FaultVfs() {
    // Lets waiting syncs go first, before the layer is taken away. The real layer is then
    // registered again with 1 to be the default as before.
    HoldSyncs(false);
    sqlite3_vfs_unregister(&g_vfs);
    sqlite3_vfs_register(g_real, 1);
    g_real = nullptr;
}

FaultVfs::Faults& FaultVfs::Set() { return g_faults; }
int FaultVfs::Failed() { return g_failed; }

void FaultVfs::HoldSyncs(bool hold) {
    {
        std::lock_guard lk(g_holdMx);
        g_holdSyncs = hold;
    }
    // Notified after the lock is released, so a woken sync can take the mutex at once.
    g_holdCv.notify_all();
}

}  // namespace testing_support
