#pragma once

#include <filesystem>

namespace engine::storage {

// SQLite makes a WAL database's side files (-wal, -shm) with the database's own mode: one start on
// a write-protected file leaves side files that break every later save, even once the file may be
// written again. Call only while no other program can have the database open (the data folder's
// lock held): a -shm the game cannot write is removed (SQLite rebuilds it from the journal), a
// -wal it cannot write is made again, byte for byte, as a file it can. Returns how many it mended.
int ReclaimSideFiles(const std::filesystem::path& database);

}  // namespace engine::storage
