/* The yardstick for a headless start: open an SQLite database in the given folder the way the game's
   store does (WAL), write one row in a transaction, and quit. */
#include <sqlite3.h>
#include <stdio.h>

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
    int rc = sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL;"
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT);"
                          "BEGIN; INSERT OR REPLACE INTO prefs VALUES('FirstTime', '1'); COMMIT;",
                          NULL, NULL, NULL);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}
