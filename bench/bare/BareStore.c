/* The yardstick for a headless start: open an SQLite database in the given folder the way the game's
   store does (WAL), read the first-start flag and quit. Like the game's start, it writes (and syncs)
   only what is not stored yet: the flag on the first run, nothing after. */
#include <sqlite3.h>
#include <stdio.h>

static int found(void* seen, int columns, char** values, char** names) {
    (void)columns;
    (void)names;
    *(int*)seen = values[0] != NULL;
    return 0;
}

/* Peak resident memory, printed for the benchmark (from outside it would include the parent's). */
static void printPeak(void) {
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (f && fgets(line, sizeof line, f)) {
        if (sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    }
    if (f) fclose(f);
    printf("peak resident memory %ld KiB\n", kib);
    fflush(stdout);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: bare_store DIR\n");
        return 2;
    }
    char path[4096];
    snprintf(path, sizeof path, "%s/bare.db", argv[1]);
    sqlite3* db = NULL;
    if (sqlite3_open(path, &db) != SQLITE_OK) {
        fprintf(stderr, "bare_store: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    int seen = 0;
    int rc = sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL;"
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT);"
                          "SELECT value FROM prefs WHERE key = 'FirstTime';",
                          found, &seen, NULL);
    if (rc == SQLITE_OK && !seen)
        rc = sqlite3_exec(db, "BEGIN; INSERT OR REPLACE INTO prefs VALUES('FirstTime', '1'); COMMIT;", NULL,
                          NULL, NULL);
    sqlite3_close(db);
    printPeak();
    return rc == SQLITE_OK ? 0 : 1;
}
